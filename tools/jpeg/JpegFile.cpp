/*
 * Compresses an RGB frame into an in-memory JPEG through libjpeg with fixed settings, so the same
 * pixels always give the same bytes. Rows are fed one scanline at a time, and the buffer that
 * libjpeg grows is copied into a vector and then released.
 */
#include "tools/jpeg/JpegFile.h"

#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace quillmont::tools {

namespace {

constexpr int kQuality = 75;
constexpr UINT16 kDotsPerInch = 96;

// libjpeg reports errors through a callback that must not return.
[[noreturn]] void ThrowJpegError(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  throw std::runtime_error(message);
}

}  // namespace

// The image's rows must each hold width × 3 bytes of RGB.
std::vector<std::uint8_t> EncodeFrameJpeg(const RgbImage& image) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jerr.error_exit = ThrowJpegError;
  jpeg_create_compress(&cinfo);

  // jpeg_mem_dest fills these in and allocates the buffer, which the caller must release with
  // free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  try {
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Must follow in_color_space, which it reads to choose the JPEG colour space; jpeg_set_quality
    // must come after it, since it rewrites the quantisation tables.
    jpeg_set_defaults(&cinfo);  // 4:2:0, typical Huffman tables, JFIF marker
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    // Keeps the standard Huffman tables instead of tables built per image, so the output does not
    // depend on symbol statistics.
    cinfo.optimize_coding = FALSE;
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = kDotsPerInch;
    cinfo.Y_density = kDotsPerInch;
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.dct_method = JDCT_ISLOW;  // exact integer DCT, the same on every machine

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      // libjpeg takes a non-const row pointer, hence the cast.
      JSAMPROW row = const_cast<JSAMPROW>(image.At(0, static_cast<int>(cinfo.next_scanline)));
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
  } catch (...) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    throw;
  }
  // Copied out before the buffer is freed.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return bytes;
}

}  // namespace quillmont::tools
