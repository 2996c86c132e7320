/*
 * Encodes a frame with libpng straight into a file. A libpng error jumps back into WritePng, which
 * then runs the same cleanup as a success but returns false.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "engine/log/log.h"

namespace platform {
namespace {

// libpng requires that an error handler never return, so this logs and jumps to the setjmp in
// WritePng.
void OnPngError(png_structp png, png_const_charp message) {
  engine::Log::Errorf("png: ", message);
  std::longjmp(png_jmpbuf(png), 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // A 2 x 2 frame needs 16 bytes; extra bytes are ignored. The cast makes the product size_t, so
  // it cannot overflow int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    engine::Log::Errorf("screenshot ", path, ": no frame to write");
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    engine::Log::Errorf("screenshot ", path, ": cannot write the file");
    return false;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    engine::Log::Errorf("screenshot ", path, ": cannot start the PNG encoder");
    return false;
  }
  // Rows are read from `rgba` in place; the list of row pointers is all that is made.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  // Row y starts at y * width * 4, so row 2 of a 100-pixel-wide frame is at byte 800.
  for (int y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4);
  // Volatile keeps the value defined after a longjmp. The row list is built before setjmp so that
  // no jump skips its destructor.
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a full disk may only show up here.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) engine::Log::Errorf("screenshot ", path, ": cannot write the file");
  return ok;
}

}  // namespace platform
