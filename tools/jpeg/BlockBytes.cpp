/*
 * Measures how many entropy-coded bits each 16 x 16 MCU of a baseline 4:2:0 JPEG costs, without
 * re-encoding it. libjpeg reads the quantised coefficients, and the code length of each symbol is
 * taken from the file's own Huffman tables. The MCUs are then walked in scan order, adding each
 * symbol's code length and its extra bits. Each component keeps its own running DC predictor, so
 * blocks must be measured in the same order the scan codes them.
 */
#include "tools/jpeg/BlockBytes.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace quillmont::tools {

namespace {

// Side of one 4:2:0 MCU in pixels; a 500 px wide image gives (500 + 15) / 16 = 32 MCU columns.
constexpr int kMcu = 16;
constexpr int kMaxCodeLength = 16;
// In JPEG terms this is run 15, size 0 (ZRL).
constexpr int kZeroRunSymbol = 0xF0;  // sixteen zeros
constexpr int kEndOfBlock = 0x00;

// Coefficients are kept in natural order; the scan takes them in zigzag order.
constexpr std::array<int, DCTSIZE2> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// libjpeg's error_exit must not return, so this throws out of the library and into
// MeasureBlockBytes' catch, which frees the decompressor.
[[noreturn]] void ThrowJpegError(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  throw std::runtime_error(message);
}

// Code length of every symbol of one Huffman table, 0 for symbols it does not code.
std::array<int, 256> CodeLengths(const JHUFF_TBL* table) {
  // huffval lists symbols by increasing code length, and bits[length] says how many have each
  // length. With bits[2] = 1 and bits[3] = 5, huffval[0] gets length 2 and huffval[1..5] get 3.
  if (table == nullptr) throw std::runtime_error("a scan component has no Huffman table");
  std::array<int, 256> lengths{};
  int next = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    for (int k = 0; k < table->bits[length]; ++k) lengths[table->huffval[next++]] = length;
  }
  return lengths;
}

// How many bits a value's magnitude takes: its Huffman category.
int Category(int value) {
  // A category also counts the extra bits sent after the symbol: -5 has magnitude 101 in binary,
  // so category 3; zero gives 0.
  int magnitude = value < 0 ? -value : value;
  int bits = 0;
  while (magnitude != 0) {
    ++bits;
    magnitude >>= 1;
  }
  return bits;
}

// One per colour component. previousDc carries over from block to block, so Bits must see that
// component's blocks in scan order.
struct ComponentCoder {
  std::array<int, 256> dc{}, ac{};
  int previousDc = 0;

  int Bits(const JCOEF* block) {
    // The DC value is coded as a difference from the previous block's: previous 40 and this 37
    // give -3, category 2, so dc[2] + 2 bits.
    const int diff = block[0] - previousDc;
    previousDc = block[0];
    int bits = dc[static_cast<std::size_t>(Category(diff))] + Category(diff);
    int run = 0;
    for (int k = 1; k < DCTSIZE2; ++k) {
      const int value = block[kZigzag[static_cast<std::size_t>(k)]];
      if (value == 0) {
        ++run;
        continue;
      }
      // Zeros before a nonzero value are coded as one ZRL per sixteen. A run of 20 costs one ZRL
      // and leaves 4.
      for (; run > 15; run -= 16) bits += ac[kZeroRunSymbol];
      const int size = Category(value);
      // The symbol packs the run in the high nibble and the size in the low one. Run 2 with value
      // 3 gives symbol 0x22 plus 2 extra bits.
      bits += ac[static_cast<std::size_t>(run << 4 | size)] + size;
      run = 0;
    }
    // Trailing zeros cost only an EOB; no ZRLs are counted for them. A block whose last zigzag
    // coefficient is nonzero ends with run 0 and needs no EOB.
    if (run > 0) bits += ac[kEndOfBlock];
    return bits;
  }
};

}  // namespace

BlockBytes MeasureBlockBytes(const std::vector<std::uint8_t>& jpeg) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  // Replaced before jpeg_create_decompress so that errors raised while creating it also throw.
  jerr.error_exit = ThrowJpegError;
  jpeg_create_decompress(&cinfo);
  BlockBytes out;
  try {
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    // These checks fix the layout the loop below relies on: one scan, Huffman coding, 2 x 2 luma
    // blocks and one Cb and one Cr block per MCU.
    if (cinfo.progressive_mode || cinfo.arith_code || cinfo.num_components != 3 ||
        cinfo.comp_info[0].h_samp_factor != 2 || cinfo.comp_info[0].v_samp_factor != 2 ||
        cinfo.comp_info[1].h_samp_factor != 1 || cinfo.comp_info[2].h_samp_factor != 1) {
      throw std::runtime_error("not a baseline 4:2:0 JPEG");
    }
    // Decodes to quantised DCT coefficients only, with no inverse DCT, held as one virtual block
    // array per component.
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&cinfo);
    out.columns = static_cast<int>((cinfo.image_width + kMcu - 1) / kMcu);
    out.rows = static_cast<int>((cinfo.image_height + kMcu - 1) / kMcu);
    out.bytes.assign(static_cast<std::size_t>(out.columns) * static_cast<std::size_t>(out.rows),
                     0.0);

    std::array<ComponentCoder, 3> coders;
    for (std::size_t c = 0; c < coders.size(); ++c) {
      const jpeg_component_info& info = cinfo.comp_info[c];
      // The component's table numbers pick which of the file's DHT tables it uses. A missing table
      // throws in CodeLengths.
      coders[c].dc = CodeLengths(cinfo.dc_huff_tbl_ptrs[info.dc_tbl_no]);
      coders[c].ac = CodeLengths(cinfo.ac_huff_tbl_ptrs[info.ac_tbl_no]);
    }
    // One interleaved scan: per MCU, the 2 x 2 luminance blocks in rows, then Cb, then Cr.
    std::size_t next = 0;
    // MCU row r covers luma block rows 2r and 2r + 1 and chroma block row r, so each component's
    // blocks are fetched read-only for that band.
    for (int row = 0; row < out.rows; ++row) {
      JBLOCKARRAY luma =
          (*cinfo.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo), coefficients[0],
                                           static_cast<JDIMENSION>(2 * row), 2, FALSE);
      JBLOCKARRAY cb =
          (*cinfo.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo), coefficients[1],
                                           static_cast<JDIMENSION>(row), 1, FALSE);
      JBLOCKARRAY cr =
          (*cinfo.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo), coefficients[2],
                                           static_cast<JDIMENSION>(row), 1, FALSE);
      for (int column = 0; column < out.columns; ++column) {
        int bits = 0;
        for (int y = 0; y < 2; ++y) {
          // Top-left, top-right, bottom-left, bottom-right, the order the scan codes them, which
          // keeps the luma DC predictor in step.
          for (int x = 0; x < 2; ++x) bits += coders[0].Bits(luma[y][2 * column + x]);
        }
        bits += coders[1].Bits(cb[0][column]);
        bits += coders[2].Bits(cr[0][column]);
        // Fractions are kept: 1234 bits gives 154.25 bytes.
        out.bytes[next++] = bits / 8.0;
      }
    }
    jpeg_finish_decompress(&cinfo);
  } catch (...) {
    // The decompressor is freed on any failure before the exception goes on to the caller.
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  jpeg_destroy_decompress(&cinfo);
  return out;
}

}  // namespace quillmont::tools
