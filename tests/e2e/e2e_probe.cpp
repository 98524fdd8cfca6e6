// e2e_probe.cpp -- what the end-to-end scripts need measured or made: pixels and mean colours
// of screenshots (xwd files) and pictures (PNG), whether a screenshot shows a picture drawn at
// the screen's top-left corner or a line of debug text, flat map files, long silent sounds and
// large pictures, the close request a window manager sends, a display server that never
// answers, and when a program's first byte of output comes.
//
//   e2e_probe pixel FILE X Y            prints "R G B"
//   e2e_probe mean FILE X Y W H         prints the region's mean "R G B"
//   e2e_probe shows SHOT PICTURE        exit 0 when the screenshot shows the picture
//   e2e_probe near FILE X Y R G B TOL   exit 0 when the pixel is within TOL of (R, G, B)
//   e2e_probe text FILE X Y R G B TEXT  exit 0 when every pixel of TEXT's glyphs, drawn with the
//                                       debug text's font from (X, Y), is within 24 of (R, G, B)
//   e2e_probe flatmap FILE W H TILE     writes a map file of W x H cells of floor tile TILE
//   e2e_probe silentwav FILE CH RATE S  writes a 16-bit WAV of S seconds of silence, its data
//                                       a sparse file's hole
//   e2e_probe picture KIND FILE W H     writes a W x H picture of colour bands, KIND png, bmp or
//                                       tga
//   e2e_probe spawn PIDFILE ENDFILE COMMAND ARGS...
//                                       runs the command, its process id in PIDFILE; once it
//                                       has ended, writes "exited N" or "killed by N" to ENDFILE,
//                                       and on a second line "at MS", when it was reaped
//   e2e_probe kill SIGNAL PID           sends the signal (a name: TERM, INT, HUP, QUIT, KILL,
//                                       STOP, CONT) and prints when it did, "MS"
//   e2e_probe now                       prints "MS", now
//   e2e_probe firstbyte FIFO ATFILE COPY
//                                       reads the named pipe FIFO until every writer has closed
//                                       it, copying it to COPY; when its first byte comes,
//                                       writes "MS" to ATFILE
//   (MS: milliseconds of the monotonic clock, the same for every command)
//   e2e_probe close NAME                sends the close request (WM_DELETE_WINDOW) to every
//                                       top-level window named NAME that takes one; exit 0
//                                       when one did
//   e2e_probe mute SOCKET               listens on a unix socket at SOCKET and takes every
//                                       connection without a word, as an X server that never
//                                       answers; runs until killed
//   e2e_probe keeps                     sets a property of the root window and leaves, then
//                                       comes back: exit 0 when the X server kept it, which a
//                                       server that resets when its last client leaves does not
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/image/png.h"
#include "platform/text/glyphs.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/wav_fixture.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top

  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

long long MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "e2e_probe: %s\n", why.c_str());
  std::exit(2);
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path + ": cannot be read");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

int Shift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    s++;
  }
  return s;
}

// An xwd screenshot of a TrueColor screen, 24 or 32 bits per pixel.
Picture ReadXwd(const std::string& path, const std::vector<uint8_t>& b) {
  if (b.size() < 100) Fail(path + ": too short for an xwd file");
  uint32_t header = Big32(b, 0), format = Big32(b, 8), width = Big32(b, 16), height = Big32(b, 20),
           order = Big32(b, 28), bpp = Big32(b, 44), line = Big32(b, 48), rmask = Big32(b, 56),
           gmask = Big32(b, 60), bmask = Big32(b, 64), ncolors = Big32(b, 76);
  if (Big32(b, 4) != 7 || format != 2 || (bpp != 32 && bpp != 24))
    Fail(path + ": not a 24- or 32-bit xwd screenshot");
  size_t data = size_t(header) + size_t(ncolors) * 12;
  if (data + size_t(line) * height > b.size()) Fail(path + ": xwd data cut short");
  Picture p;
  p.width = int(width);
  p.height = int(height);
  p.rgba.resize(size_t(width) * height * 4);
  int bytes = int(bpp / 8);
  for (uint32_t y = 0; y < height; y++) {
    for (uint32_t x = 0; x < width; x++) {
      const uint8_t* s = &b[data + size_t(y) * line + size_t(x) * bytes];
      uint32_t v = 0;
      for (int i = 0; i < bytes; i++)
        v |= uint32_t(s[i]) << (order == 0 ? 8 * i : 8 * (bytes - 1 - i));
      uint8_t* d = &p.rgba[(size_t(y) * width + x) * 4];
      d[0] = uint8_t((v & rmask) >> Shift(rmask));
      d[1] = uint8_t((v & gmask) >> Shift(gmask));
      d[2] = uint8_t((v & bmask) >> Shift(bmask));
      d[3] = 255;
    }
  }
  return p;
}

Picture Read(const std::string& path) {
  std::vector<uint8_t> bytes = ReadAll(path);
  if (!IsPNG(bytes.data(), bytes.size())) return ReadXwd(path, bytes);
  TPixmap px;
  bool alpha = false;
  std::string why;
  if (!DecodePNG(bytes.data(), bytes.size(), px, alpha, why)) Fail(path + ": " + why);
  Picture p;
  p.width = px.width;
  p.height = px.height;
  p.rgba = px.pixels;
  return p;
}

int Int(const char* s) {
  return std::atoi(s);
}

void Inside(const Picture& p, int x, int y, const std::string& what) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) Fail(what + ": outside the picture");
}

// The picture drawn at the top-left corner with mask blending on a black screen: every 8th
// pixel of the screen checked, 98% of them within 8 of what the picture puts there (a pixel of
// alpha below one half, and the screen outside the picture, stay black).
bool Shows(const Picture& shot, const Picture& picture) {
  int checked = 0, matched = 0;
  for (int y = 4; y < shot.height; y += 8) {
    for (int x = 4; x < shot.width; x += 8) {
      uint8_t want[3] = {0, 0, 0};
      if (x < picture.width && y < picture.height && picture.At(x, y)[3] >= 128)
        std::memcpy(want, picture.At(x, y), 3);
      const uint8_t* got = shot.At(x, y);
      bool near = true;
      for (int c = 0; c < 3; c++) near = near && std::abs(int(got[c]) - int(want[c])) <= 8;
      checked++;
      matched += near ? 1 : 0;
    }
  }
  return checked > 0 && matched * 100 >= checked * 98;
}

void Put32(std::string& s, size_t at, int32_t v) {
  for (int i = 0; i < 4; i++) s[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
}

// Sends WM_DELETE_WINDOW, as a window manager's close button does, to the top-level windows
// named name that list it among their protocols. Gives how many got it.
int CloseWindows(const char* name) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) Fail("cannot open the X display");
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  int sent = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; i++) {
      char* title = nullptr;
      bool named =
          XFetchName(display, children[i], &title) && title && std::strcmp(title, name) == 0;
      if (title) XFree(title);
      Atom* listed = nullptr;
      int n = 0;
      bool takes = false;
      if (named && XGetWMProtocols(display, children[i], &listed, &n)) {
        for (int k = 0; k < n; k++) takes = takes || listed[k] == close;
        XFree(listed);
      }
      if (!takes) continue;
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = children[i];
      e.xclient.message_type = protocols;
      e.xclient.format = 32;
      e.xclient.data.l[0] = long(close);
      e.xclient.data.l[1] = CurrentTime;
      if (XSendEvent(display, children[i], False, NoEventMask, &e)) sent++;
    }
    if (children) XFree(children);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return sent;
}

// Whether a root window property set by a connection that has closed is still there for the
// next one.
bool KeepsState() {
  const char* name = "TILTBALL_E2E_PROBE";
  Display* display = XOpenDisplay(nullptr);
  if (!display) Fail("cannot open the X display");
  const unsigned char value[] = "kept";
  XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), XA_STRING,
                  8, PropModeReplace, value, 4);
  XCloseDisplay(display);
  // Waits for the server to have seen the first connection leave.
  usleep(200000);
  display = XOpenDisplay(nullptr);
  if (!display) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* got = nullptr;
  const Atom atom = XInternAtom(display, name, True);
  const bool kept =
      atom != None &&
      XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1, False, XA_STRING, &type,
                         &format, &count, &after, &got) == Success &&
      count == 4 && std::memcmp(got, value, 4) == 0;
  if (got) XFree(got);
  XCloseDisplay(display);
  return kept;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "pixel" && argc == 5) {
    Picture p = Read(argv[2]);
    int x = Int(argv[3]), y = Int(argv[4]);
    Inside(p, x, y, "pixel");
    const uint8_t* c = p.At(x, y);
    std::printf("%d %d %d\n", c[0], c[1], c[2]);
    return 0;
  }
  if (command == "near" && argc == 9) {
    Picture p = Read(argv[2]);
    int x = Int(argv[3]), y = Int(argv[4]), tol = Int(argv[8]);
    Inside(p, x, y, "pixel");
    const uint8_t* c = p.At(x, y);
    for (int i = 0; i < 3; i++)
      if (std::abs(int(c[i]) - Int(argv[5 + i])) > tol) return 1;
    return 0;
  }
  if (command == "text" && argc == 9) {
    Picture p = Read(argv[2]);
    const int x = Int(argv[3]), y = Int(argv[4]);
    const std::string text = argv[8];
    Inside(p, x, y, "text");
    Inside(p, x + int(text.size()) * GLYPHWIDTH - 1, y + GLYPHHEIGHT - 1, "text");
    for (size_t i = 0; i < text.size(); i++) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c < FIRSTGLYPH || c > LASTGLYPH) Fail("no glyph for a character of the text");
      for (int row = 0; row < GLYPHHEIGHT; row++) {
        for (int column = 0; column < GLYPHWIDTH; column++) {
          if (!(GLYPHS[c - FIRSTGLYPH][GLYPHHEIGHT - 1 - row] & (0x80 >> column))) continue;
          const uint8_t* got = p.At(x + int(i) * GLYPHWIDTH + column, y + row);
          for (int k = 0; k < 3; k++)
            if (std::abs(int(got[k]) - Int(argv[5 + k])) > 24) return 1;
        }
      }
    }
    return 0;
  }
  if (command == "mean" && argc == 7) {
    Picture p = Read(argv[2]);
    int x = Int(argv[3]), y = Int(argv[4]), w = Int(argv[5]), h = Int(argv[6]);
    Inside(p, x, y, "region");
    Inside(p, x + w - 1, y + h - 1, "region");
    double sum[3] = {0, 0, 0};
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++)
        for (int c = 0; c < 3; c++) sum[c] += p.At(i, j)[c];
    double n = double(w) * h;
    std::printf("%.0f %.0f %.0f\n", sum[0] / n, sum[1] / n, sum[2] / n);
    return 0;
  }
  if (command == "shows" && argc == 4) {
    return Shows(Read(argv[2]), Read(argv[3])) ? 0 : 1;
  }
  if (command == "flatmap" && argc == 6) {
    int w = Int(argv[3]), h = Int(argv[4]), tile = Int(argv[5]);
    size_t cells = w > 0 && h > 0 ? size_t(w) * h : 0;
    std::string bytes(1024 + cells * 6 + 1, '\0');
    Put32(bytes, 0, w);
    Put32(bytes, 4, h);
    for (size_t i = 0; i < cells; i++) {
      bytes[1024 + 2 * i] = char(tile & 0xFF);
      bytes[1024 + 2 * i + 1] = char((tile >> 8) & 0xFF);
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return out ? 0 : 2;
  }
  if (command == "silentwav" && argc == 6) {
    return WriteSilentWAV(argv[2], Int(argv[3]), Int(argv[4]), Int(argv[5])) ? 0 : 2;
  }
  if (command == "picture" && argc == 6) {
    const std::string kind = argv[2];
    const int w = Int(argv[4]), h = Int(argv[5]);
    // Bands of colour, none of them black (which masking would make transparent).
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 255);
    for (size_t p = 0; p < size_t(w) * size_t(h); p++) {
      const size_t x = p % size_t(w), y = p / size_t(w);
      rgba[p * 4] = uint8_t(40 + x % 200);
      rgba[p * 4 + 1] = uint8_t(40 + y % 200);
      rgba[p * 4 + 2] = uint8_t(40 + (x + y) % 200);
    }
    std::string bytes;
    if (kind == "png") {
      std::vector<uint8_t> rgb;
      rgb.reserve(rgba.size() / 4 * 3);
      for (size_t p = 0; p < rgba.size(); p += 4) rgb.insert(rgb.end(), &rgba[p], &rgba[p + 3]);
      bytes = RGBPNG(w, h, rgb);
    } else if (kind == "bmp") {
      bytes = BMPFile(w, h, rgba, 24);
    } else if (kind == "tga") {
      bytes = TGAFile(w, h, rgba, 24, 0);
    } else {
      Fail("no picture of kind " + kind);
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return out ? 0 : 2;
  }
  if (command == "spawn" && argc >= 5) {
    pid_t pid = fork();
    if (pid < 0) Fail("cannot fork");
    if (pid == 0) {
      execvp(argv[4], argv + 4);
      _exit(127);
    }
    { std::ofstream(argv[2]) << pid << "\n"; }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    const long long at = MonotonicMs();
    std::ofstream end(std::string(argv[3]) + ".part");
    if (WIFEXITED(status)) end << "exited " << WEXITSTATUS(status) << "\n";
    if (WIFSIGNALED(status)) end << "killed by " << WTERMSIG(status) << "\n";
    end << "at " << at << "\n";
    end.close();
    std::rename((std::string(argv[3]) + ".part").c_str(), argv[3]);
    return 0;
  }
  if (command == "kill" && argc == 4) {
    const struct {
      const char* name;
      int number;
    } signals[] = {{"TERM", SIGTERM}, {"INT", SIGINT},   {"HUP", SIGHUP},  {"QUIT", SIGQUIT},
                   {"KILL", SIGKILL}, {"STOP", SIGSTOP}, {"CONT", SIGCONT}};
    for (const auto& sig : signals) {
      if (std::strcmp(argv[2], sig.name) != 0) continue;
      const long long at = MonotonicMs();
      if (kill(pid_t(Int(argv[3])), sig.number) != 0) Fail("cannot send the signal");
      std::printf("%lld\n", at);
      return 0;
    }
    Fail(std::string("no signal named ") + argv[2]);
  }
  if (command == "now" && argc == 2) {
    std::printf("%lld\n", MonotonicMs());
    return 0;
  }
  if (command == "firstbyte" && argc == 5) {
    const int in = open(argv[2], O_RDONLY);
    if (in < 0) Fail(std::string(argv[2]) + ": cannot be opened");
    std::ofstream copy(argv[4], std::ios::binary);
    bool first = true;
    char block[4096];
    for (;;) {
      const ssize_t n = read(in, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (first) {
        const long long at = MonotonicMs();
        { std::ofstream(std::string(argv[3]) + ".new") << at << "\n"; }
        std::rename((std::string(argv[3]) + ".new").c_str(), argv[3]);
        first = false;
      }
      copy.write(block, n);
      copy.flush();
    }
    close(in);
    return copy ? 0 : 2;
  }
  if (command == "close" && argc == 3) {
    return CloseWindows(argv[2]) > 0 ? 0 : 1;
  }
  if (command == "keeps" && argc == 2) {
    return KeepsState() ? 0 : 1;
  }
  if (command == "mute" && argc == 3) {
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::snprintf(at.sun_path, sizeof at.sun_path, "%s", argv[2]);
    if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        listen(server, 16) != 0)
      Fail("cannot listen");
    for (;;) accept(server, nullptr, nullptr);  // kept open, never read or answered
  }
  std::fputs(
      "usage: e2e_probe pixel|near|text|mean|shows|flatmap|silentwav|picture|spawn|kill|now|"
      "firstbyte|close|keeps|mute ...\n",
      stderr);
  return 2;
}
