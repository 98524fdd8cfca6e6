// png.cpp -- PNG decoding through libpng. libpng reports errors by jumping back to a setjmp;
// that jump stays inside RunDecoder, whose frame holds nothing with a destructor.
#include "platform/image/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/byteorder.h"
#include "platform/files/bytesource.h"
#include "platform/image/picture.h"
#include "platform/signals.h"

namespace {

constexpr png_uint_32 ROWSPERSTEP = 64;  // rows decoded between two looks for an exit signal

// Everything the decoder fills lives here, outside RunDecoder's frame.
struct Decoding {
  SourceStream* source;
  TPixmap* out;
  std::vector<png_bytep>* rows;
  bool alpha;
  char message[160];
  std::string fault;  // why the picture was refused without libpng's error
};

void ReadBytes(png_structp png, png_bytep data, size_t length) {
  SourceStream& source = *static_cast<SourceStream*>(png_get_io_ptr(png));
  if (static_cast<long long>(length) > source.Size() - source.Tell())
    png_error(png, "file ends early");
  source.Read(data, length);
}

// True when every chunk up to IEND lies inside the file. libpng takes a chunk's stated length in
// memory, and clears it, before it reads the chunk, and only warns when the length is absurd.
bool ChunksFit(const uint8_t* bytes, size_t size) {
  size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = Be32(bytes + at);
    if (length > size - at - 12) return false;
    if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
    at += 12 + size_t(length);
  }
  // Cut short between chunks, or inside a chunk's first 12 bytes: before the rows libpng says so
  // itself, but after them it reads no further, so a chunk there that names itself must be IEND.
  return size - at < 8 || std::memcmp(bytes + at + 4, "IEND", 4) == 0;
}

void OnError(png_structp png, png_const_charp message) {
  auto* d = static_cast<Decoding*>(png_get_error_ptr(png));
  std::snprintf(d->message, sizeof d->message, "%s", message ? message : "error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Reads the picture as 8-bit RGBA into d->out. False when libpng reported an error.
bool RunDecoder(png_structp png, png_infop info, Decoding* d) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, d->source, ReadBytes);
  // Our own limits decide, with a reason of their own, before any pixel memory is taken.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(png, info);

  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  d->fault = PictureSizeFault(width, height);
  if (!d->fault.empty()) return false;
  int type = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  d->alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || trns;

  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (!d->alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected pixel layout");

  d->out->width = int(width);
  d->out->height = int(height);
  d->out->pixels.assign(size_t(width) * height * 4, 0);
  d->rows->resize(height);
  for (png_uint_32 y = 0; y < height; y++)
    (*d->rows)[y] = d->out->pixels.data() + size_t(y) * width * 4;
  for (int pass = 0; pass < passes; pass++) {
    for (png_uint_32 y = 0; y < height; y++) {
      if (y % ROWSPERSTEP == 0 && WayOutStops()) {
        d->fault = "interrupted";
        return false;
      }
      png_read_row(png, (*d->rows)[y], nullptr);
    }
  }
  return true;
}

}  // namespace

bool IsPNG(const uint8_t* bytes, size_t size) {
  return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

bool DecodePNG(const uint8_t* bytes, size_t size, TPixmap& out, bool& alpha, std::string& why) {
  out = TPixmap{};
  alpha = false;
  if (!IsPNG(bytes, size)) {
    why = "not a PNG picture";
    return false;
  }
  if (!ChunksFit(bytes, size)) {
    why = "damaged PNG picture (file ends early)";
    return false;
  }
  std::vector<png_bytep> rows;
  MemorySource memory(bytes, size);
  SourceStream stream(memory);
  Decoding d{&stream, &out, &rows, false, {}, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, OnError, OnWarning);
  if (!png) {
    why = "not enough memory to decode";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  bool ok = info && RunDecoder(png, info, &d);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) {
    out = TPixmap{};
    if (!d.fault.empty())
      why = d.fault;
    else
      why = std::string("damaged PNG picture (") + (d.message[0] ? d.message : "no memory") + ")";
    return false;
  }
  alpha = d.alpha;
  return true;
}
