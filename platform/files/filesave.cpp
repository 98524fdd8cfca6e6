// filesave.cpp -- files written whole: atomically beside the old file, or in place.
#include "platform/files/filesave.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/signals.h"

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save writes: path itself, or where its chain of symbolic links ends (which need
// not exist yet). Empty when the chain does not end.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; hops++) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return "";
    std::string to(target.data(), static_cast<size_t>(n));
    path = to[0] == '/' ? to : Folder(path) + "/" + to;
  }
  return "";
}

// A temporary file in folder, made exclusively (never through a link) under a name no one can
// guess. -1 with errno set when none can be made.
int CreateTemporary(const std::string& folder, const std::string& base, mode_t mode,
                    std::string& name) {
  for (int attempt = 0; attempt < 16; attempt++) {
    uint64_t random = 0;
    if (getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random));
    name = folder + "/." + base + "." + suffix;
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The old file's owner and permission bits onto the new one; the owner only where it may be
// given (changing it first, since that can clear set-id bits).
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // An owner we may not give: the new file stays ours, with the old one's mode.
    }
  }
  fchmod(fd, old.st_mode & 07777);
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Rewrites target where it stands: for a folder that takes no new file, or will not let one
// replace target.
int SaveInPlace(const std::string& target, const uint8_t* data, size_t size) {
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat info;
  if (fd < 0) return 0;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return 0;
  }
  // The way out lets the file be written whole before it ends the process (signals.h).
  DeferEndAtOnce();
  bool ok = ftruncate(fd, 0) == 0 && WriteAll(fd, data, size);
  AllowEndAtOnce();
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  return ok ? 1 : -1;
}

}  // namespace

int SaveFile(const std::string& path, const uint8_t* data, size_t size) {
  const std::string target = FollowLinks(path);
  if (target.empty()) return 0;
  // A file that is there must be a regular one we may write; it is not replaced otherwise.
  struct stat old;
  const bool exists = lstat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return 0;
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    close(fd);
  } else if (errno != ENOENT) {
    return 0;
  }

  const std::string folder = Folder(target);
  const std::string base =
      target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
  // A process ended at once from here until the rename (the deadline during a slow fsync, a lost
  // display) leaves no temporary file behind, and the file itself the old one, whole; once renamed,
  // the file is the new one.
  std::string temp;
  DeferEndAtOnce();
  const int fd = CreateTemporary(folder, base, exists ? 0600 : 0666, temp);
  const int made = errno;
  if (fd >= 0) RemoveIfEndedAtOnce(temp.c_str());
  AllowEndAtOnce();
  if (fd < 0) {
    const bool folder_locked = made == EACCES || made == EPERM;
    return exists && folder_locked ? SaveInPlace(target, data, size) : 0;
  }
  if (exists) KeepOwnerAndMode(fd, old);
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    // A sticky folder takes our new file but will not let it replace another user's; the file
    // itself could be opened for writing (above), so it is rewritten where it stands.
    const bool refused = ok && (errno == EPERM || errno == EACCES);
    unlink(temp.c_str());
    RemoveIfEndedAtOnce(nullptr);
    if (refused && exists) return SaveInPlace(target, data, size);
    return -1;
  }
  RemoveIfEndedAtOnce(nullptr);
  SyncFolder(folder);
  return 1;
}
