// pictureload_nosdl_test.cpp -- a picture loading beside SDL's start: its thread calls no SDL
// function, SDL's decoders run only once the picture is taken and not on the thread that takes
// it, yet every kind of picture, and every fault, comes out as LoadImage gives it. The SDL
// functions the picture decoders call, and the PNG and JPEG decoders' own first calls, are
// wrapped at link time to note the thread that calls them and whether Take had begun.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/image/image.h"
#include "platform/image/pictureload.h"
#include "platform/loaderror.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/rungame.h"
#include "tests/support/tempdir.h"

namespace {

struct Call {
  std::string what;
  std::thread::id thread;
  bool taking;
};
std::mutex calls_lock;
std::vector<Call> calls;
std::atomic<bool> taking{false};
// Set for a child whose TERM comes while SDL decodes a BMP.
bool term_in_bmp_decode = false;

void Note(const char* what) {
  std::lock_guard<std::mutex> hold(calls_lock);
  calls.push_back({what, std::this_thread::get_id(), taking.load()});
}

std::vector<Call> TakeCalls() {
  std::lock_guard<std::mutex> hold(calls_lock);
  std::vector<Call> taken;
  taken.swap(calls);
  return taken;
}

}  // namespace

extern "C" {
SDL_RWops* __real_SDL_RWFromConstMem(const void* mem, int size);
SDL_Surface* __real_SDL_LoadBMP_RW(SDL_RWops* src, int freesrc);
SDL_Surface* __real_IMG_LoadTGA_RW(SDL_RWops* src);
SDL_Surface* __real_SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 format, Uint32 flags);
const char* __real_SDL_GetError();
png_structp __real_png_create_read_struct(png_const_charp version, png_voidp error_ptr,
                                          png_error_ptr error_fn, png_error_ptr warn_fn);
tjhandle __real_tjInitDecompress();

SDL_RWops* __wrap_SDL_RWFromConstMem(const void* mem, int size) {
  Note("SDL");
  return __real_SDL_RWFromConstMem(mem, size);
}
SDL_Surface* __wrap_SDL_LoadBMP_RW(SDL_RWops* src, int freesrc) {
  Note("SDL");
  if (term_in_bmp_decode) raise(SIGTERM);
  return __real_SDL_LoadBMP_RW(src, freesrc);
}
SDL_Surface* __wrap_IMG_LoadTGA_RW(SDL_RWops* src) {
  Note("SDL");
  return __real_IMG_LoadTGA_RW(src);
}
SDL_Surface* __wrap_SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 format, Uint32 flags) {
  Note("SDL");
  return __real_SDL_ConvertSurfaceFormat(src, format, flags);
}
const char* __wrap_SDL_GetError() {
  Note("SDL");
  return __real_SDL_GetError();
}
png_structp __wrap_png_create_read_struct(png_const_charp version, png_voidp error_ptr,
                                          png_error_ptr error_fn, png_error_ptr warn_fn) {
  Note("PNG");
  return __real_png_create_read_struct(version, error_ptr, error_fn, warn_fn);
}
tjhandle __wrap_tjInitDecompress() {
  Note("JPEG");
  return __real_tjInitDecompress();
}
}

namespace {

std::vector<uint8_t> Pattern(int w, int h, bool alpha) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const bool black = (x + y) % 3 == 0;
      rgba.insert(rgba.end(), {uint8_t(black ? 0 : 40 * x), uint8_t(black ? 0 : 30 * y),
                               uint8_t(black ? 0 : 200), uint8_t(alpha ? 60 * x : 255)});
    }
  }
  return rgba;
}

std::vector<uint8_t> RGB(const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> rgb;
  for (size_t p = 0; p < rgba.size(); p += 4)
    rgb.insert(rgb.end(), {rgba[p], rgba[p + 1], rgba[p + 2]});
  return rgb;
}

TEST(PictureLoadWithoutSdl, CallsNoSdlFunctionOnItsThreadAndGivesWhatLoadImageGives) {
  TempDir dir;
  const auto opaque = Pattern(5, 4, false), translucent = Pattern(5, 4, true);
  const std::string bmp = BMPFile(5, 4, translucent, 32, BMPFields::V4ALPHA);
  const std::string tga = TGAFile(5, 4, opaque, 24, 0, true);
  std::string damaged_png = RGBPNG(5, 4, RGB(opaque));
  damaged_png[damaged_png.size() - 20] ^= 0x5A;  // in the pixel data, before the IEND chunk
  const struct {
    const char* name;
    std::string bytes;    // the file's content
    const char* decoder;  // what decodes it: "PNG" and "JPEG" on the loading thread, "SDL" in Take
  } cases[] = {
      {"PNG", RGBPNG(5, 4, RGB(opaque)), "PNG"},
      {"PNG with alpha", RGBAPNG(5, 4, translucent), "PNG"},
      {"damaged PNG", damaged_png, "PNG"},
      {"JPEG", JPEGFile(5, 4, opaque), "JPEG"},
      {"damaged JPEG", JPEGFile(5, 4, opaque).substr(0, 200), "JPEG"},
      {"BMP", bmp, "SDL"},
      {"damaged BMP", bmp.substr(0, bmp.size() - 7), "SDL"},
      {"TGA", tga, "SDL"},
      {"cut TGA", tga.substr(0, tga.size() - 5), ""},  // refused before SDL reads it
      {"not a picture", "RIFF....WAVEfmt ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("picture", c.bytes);
    SetLoadError("untouched");
    const std::thread::id taker = std::this_thread::get_id();
    TakeCalls();

    taking = false;
    PictureLoad load("picture", AUTOIMAGEFLAGS, PictureLoad::NoSdl{});
    // Time for the loading thread to do all it would before the picture is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    taking = true;
    std::string why = "?";
    std::shared_ptr<TImage> image = load.Take(why);
    const std::vector<Call> during = TakeCalls();
    EXPECT_EQ(LoadError(), "untouched");

    for (const Call& call : during) {
      SCOPED_TRACE(call.what);
      EXPECT_NE(call.thread, taker);
      if (call.what == "SDL") {
        EXPECT_TRUE(call.taking);
      }
    }
    bool decoded = false;
    for (const Call& call : during) decoded |= call.what == c.decoder;
    EXPECT_EQ(decoded, *c.decoder != '\0');

    std::shared_ptr<TImage> expected = LoadImage("picture", AUTOIMAGEFLAGS);
    ASSERT_EQ(image == nullptr, expected == nullptr);
    if (!expected) {
      EXPECT_EQ(why, LoadError());
      continue;
    }
    EXPECT_EQ(why, "");
    EXPECT_EQ(image->flags, expected->flags);
    ASSERT_EQ(image->pixmaps.size(), 1u);
    EXPECT_EQ(image->pixmaps[0]->width, 5);
    EXPECT_EQ(image->pixmaps[0]->pixels, expected->pixmaps[0]->pixels);
  }
  SetLoadError("untouched");
  PictureLoad missing("none", AUTOIMAGEFLAGS, PictureLoad::NoSdl{});
  std::string why;
  EXPECT_EQ(missing.Take(why), nullptr);
  EXPECT_EQ(why, "file is missing");
  EXPECT_EQ(LoadError(), "untouched");
}

TEST(PictureLoadWithoutSdl, ATermWhileSDLDecodesAPictureThatTurnsOutDamagedEndsTheGameForTheTerm) {
  // The decode on a thread of its own takes no signal on the way; the fault it finds is not the
  // game's end, the signal is.
  TempDir dir;
  static std::string cut;
  cut = dir.file("cut.bmp");
  WriteFile(cut, BMPFile(64, 64, std::vector<uint8_t>(64 * 64 * 4, 200), 24).substr(0, 80));
  EXPECT_EXIT(RunGameOn<HeadlessBackend>([]() -> int {
                term_in_bmp_decode = true;
                PictureLoad load(cut, AUTOIMAGEFLAGS, PictureLoad::NoSdl{});
                std::string why;
                if (!load.Take(why)) LoadFailed(cut, why);
                return 0;
              }),
              testing::ExitedWithCode(128 + SIGTERM), "^$");
}

}  // namespace
