// tempdir.cpp -- temporary folders and small file helpers for tests.
#include "tests/support/tempdir.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TempDir::TempDir(bool enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tiltball-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : pattern;
  if (enter) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
    if (chdir(path_.c_str()) != 0) previous_.clear();
  }
}

TempDir::~TempDir() {
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
  }
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const {
  return path_ + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

void LimitFileSize(long bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

void LockFolder(const std::string& top, const std::string& folder) {
  if (geteuid() == 0) {
    for (auto& entry : std::filesystem::recursive_directory_iterator(top))
      if (lchown(entry.path().c_str(), 65534, 65534) != 0) std::_Exit(90);
    if (chown(top.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
      std::_Exit(91);
  }
  if (chmod(folder.c_str(), 0500) != 0) std::_Exit(92);
}
