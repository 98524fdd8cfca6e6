// slow_setup.cpp -- preloaded into the game by the display stress script: each connection to an X
// server waits SLOW_X_SETUP_MS milliseconds between its connect and the setup request that
// follows, as the process of a machine under load may wait for a processor there.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
  using Connect = int (*)(int, const sockaddr*, socklen_t);
  static const Connect real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
  const int status = real(fd, address, length);
  if (status != 0 || !address || address->sa_family != AF_UNIX) return status;
  // X servers listen at "/tmp/.X11-unix/X<n>", the abstract name starting with a zero byte.
  const auto* unix_address = reinterpret_cast<const sockaddr_un*>(address);
  const size_t path =
      length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
  if (memmem(unix_address->sun_path, path, ".X11-unix/X", 11) == nullptr) return status;
  if (const char* ms = std::getenv("SLOW_X_SETUP_MS")) usleep(useconds_t(std::atoi(ms)) * 1000);
  return status;
}
