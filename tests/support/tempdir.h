// tempdir.h -- a fresh temporary folder that a test works in, removed afterwards.
#pragma once

#include <string>

class TempDir {
 public:
  // Creates the folder; with enter set, also makes it the working directory until destroyed.
  explicit TempDir(bool enter = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

// Writes bytes to a file (creating its folders); reads a whole file ("" when missing).
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Makes this process's writes past `bytes` of a file fail, as on a full volume (for a death
// test's child).
void LimitFileSize(long bytes);

// For a death test's child: makes folder (inside top) refuse new files to this process. Root
// passes every folder mode, so as root the child first becomes nobody, everything under top
// given to nobody. Ends the child with status 90 to 92 when it cannot.
void LockFolder(const std::string& top, const std::string& folder);

// For a death test's child: makes every open that would create a file fail with EPERM, as in a
// folder marked immutable or append-only (a seccomp filter on O_CREAT), whoever the process is.
// Ends the child with status 93 when it cannot.
void RefuseNewFiles();
