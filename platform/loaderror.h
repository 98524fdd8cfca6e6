// loaderror.h -- why the last load gave null, for the caller's error message.
#pragma once

#include <new>
#include <string>

// Why the last LoadBank, LoadImage, LoadAnimImage, LoadSound, FileReader::Open or FileReader::Read
// on this thread failed, in a few words ("file is missing", "not a regular file", "too large (N
// bytes)", ...). Set by each failed load and kept until the next; a load that succeeds leaves it
// as it was. Empty until the first failure. Each thread has its own, so loads may run on several
// threads at once.
const std::string& LoadError();
void SetLoadError(const std::string& why);

// The reason of a load that could not get the memory it needed.
constexpr char OUTOFMEMORY[] = "out of memory";

// Runs load, a load that gives null when it fails, taking memory that runs out in it as its
// failure: null, with LoadError OUTOFMEMORY. The same on every thread, so no exception leaves a
// load, wherever it runs.
template <typename Load>
auto OutOfMemoryFails(Load load) -> decltype(load()) {
  try {
    return load();
  } catch (const std::bad_alloc&) {
    SetLoadError(OUTOFMEMORY);
    return nullptr;
  }
}

// Ends the program on a file it could not load: "<path>: <why>" and a line end on standard error
// (RuntimeError), exit status 255.
[[noreturn]] void LoadFailed(const std::string& path, const std::string& why);
