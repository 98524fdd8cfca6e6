// loaderror.cpp -- the reason the last load failed.
#include "platform/loaderror.h"

#include "platform/app.h"

namespace {

thread_local std::string load_error;

}  // namespace

const std::string& LoadError() {
  return load_error;
}

void SetLoadError(const std::string& why) {
  load_error = why;
}

void LoadFailed(const std::string& path, const std::string& why) {
  RuntimeError(path + ": " + why + "\n");
}
