// tempdir.cpp -- temporary folders and small file helpers for tests.
#include "tests/support/tempdir.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

TempDir::TempDir(bool enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tiltball-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place. If it fails, path_ still holds the pattern.
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : pattern;
  if (enter) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
    // previous_ stays set only when the change of folder worked, so the destructor never goes back
    // after a failed enter.
    if (chdir(path_.c_str()) != 0) previous_.clear();
  }
}

TempDir::~TempDir() {
  // The process leaves the folder before removing it, so its working directory is not left inside
  // a removed tree.
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
  }
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const {
  return path_ + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  // Missing parent folders are made first; an existing file is truncated.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened reads as an empty string.
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

void LimitFileSize(long bytes) {
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

void LockFolder(const std::string& top, const std::string& folder) {
  // Root ignores permission bits, so everything under top is handed to uid and gid 65534 and the
  // process drops to them. The group is set before the user, since after setuid the group can no
  // longer be changed. Exit statuses 90 to 92 name the step that failed.
  if (geteuid() == 0) {
    for (auto& entry : std::filesystem::recursive_directory_iterator(top))
      if (lchown(entry.path().c_str(), 65534, 65534) != 0) std::_Exit(90);
    if (chown(top.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
      std::_Exit(91);
  }
  // Mode 0500 gives the owner read and search but no write, so nothing can be made inside the
  // folder.
  if (chmod(folder.c_str(), 0500) != 0) std::_Exit(92);
}

void RefuseNewFiles() {
  // The low word of a call's argument.
  const auto arg = [](int i) {
    // Each argument in seccomp_data is 64 bits; its low word is at offset 0 on little-endian
    // machines and 4 on big-endian ones.
    const size_t low = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 0 : 4;
    return uint32_t(offsetof(seccomp_data, args) + 8 * size_t(i) + low);
  };
  std::vector<sock_filter> program;
  // For each call: on its number with O_CREAT in its flags (argument `flags`; always when -1),
  // EPERM; else on to the next.
  const auto refuse = [&](uint32_t call, int flags) {
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    // On another call number, the jump skips the rest of this block: 1 instruction (the return)
    // when there is no flags check, 3 (load, test, return) when there is. Likewise the flag test
    // skips the return when O_CREAT is clear.
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, uint8_t(flags < 0 ? 1 : 3)));
    if (flags >= 0) {
      program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg(flags)));
      program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 0, 1));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
  };
  // The flags are argument 2 of openat(dirfd, path, flags) and argument 1 of open(path, flags).
  // creat always creates, so it is refused outright.
  refuse(__NR_openat, 2);
#ifdef __NR_open
  refuse(__NR_open, 1);
#endif
#ifdef __NR_creat
  refuse(__NR_creat, -1);
#endif
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  // PR_SET_NO_NEW_PRIVS lets a process without CAP_SYS_ADMIN install a filter. If either step
  // fails, the process ends with status 93.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
    std::_Exit(93);
}
