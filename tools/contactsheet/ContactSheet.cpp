// Lays the 36 committed frames of one density out at full size, six to a row, each labelled with
// its number, lift setting and cam position, and writes the sheet as PNG for review.
//
//   quillmont_contact_sheet [--scale S] FRAMES_DIR OUTPUT_PNG
//
// FRAMES_DIR holds frames drawn at S device pixels per frame pixel (1 unless given): frames/ for
// the 1x set, frames/2x/ for the 2x set.
// The frames are decoded from the JPEG files, so the sheet shows exactly what the viewer shows.

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"
#include "frameformat/FrameFileName.h"

namespace {

using quillmont::kFrameCount;
using quillmont::kFrameHeight;
using quillmont::kFrameWidth;

// At 1x; a denser sheet grows them with its frames, so it reads the same.
constexpr int kColumns = 6;
constexpr int kMargin = 6;
constexpr int kLabelHeight = 22;
constexpr int kGlyphScale = 2;

// 5 x 7 glyphs, one row per byte, bit 4 leftmost: enough for "07 L0 P7".
struct Glyph {
  char c;
  std::array<std::uint8_t, 7> rows;
};
constexpr std::array<Glyph, 13> kGlyphs{{
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
}};

void DrawText(QImage& sheet, int x, int y, int glyphScale, const std::string& text) {
  for (char ch : text) {
    for (const Glyph& g : kGlyphs) {
      if (g.c != ch) continue;
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (!(g.rows[static_cast<std::size_t>(row)] & (0x10 >> col))) continue;
          for (int dy = 0; dy < glyphScale; ++dy) {
            for (int dx = 0; dx < glyphScale; ++dx) {
              sheet.setPixel(x + col * glyphScale + dx, y + row * glyphScale + dy,
                             qRgb(220, 220, 220));
            }
          }
        }
      }
    }
    x += 6 * glyphScale;
  }
}

// The frame as the viewer decodes it; throws FrameDecodeError when it is broken.
quillmont::RgbImage DecodeFrame(const std::filesystem::path& path, int scale) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw quillmont::FrameDecodeError("cannot be read");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  quillmont::FrameDecoder decoder;
  return decoder.Decode(bytes, scale);
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 1;
  int first = 1;
  if (argc == 5 && std::strcmp(argv[1], "--scale") == 0) {
    scale = std::atoi(argv[2]);
    first = 3;
  }
  if (argc != first + 2 ||
      std::find(std::begin(quillmont::kFrameScales), std::end(quillmont::kFrameScales), scale) ==
          std::end(quillmont::kFrameScales)) {
    std::fprintf(stderr, "usage: %s [--scale 1|2] FRAMES_DIR OUTPUT_PNG\n", argv[0]);
    return 2;
  }
  const int margin = kMargin * scale, labelHeight = kLabelHeight * scale;
  const int glyphScale = kGlyphScale * scale;
  const int rows = kFrameCount / kColumns;
  const int cellWidth = kFrameWidth * scale + margin;
  const int cellHeight = labelHeight + kFrameHeight * scale + margin;
  QImage sheet(margin + kColumns * cellWidth, margin + rows * cellHeight, QImage::Format_RGB888);
  sheet.fill(qRgb(48, 48, 48));  // grey between the frames, so each frame's black edge shows

  const std::filesystem::path dir = argv[first];
  for (int k = 0; k < kFrameCount; ++k) {
    const std::filesystem::path path = dir / quillmont::FrameFileName(k);
    quillmont::RgbImage frame;
    try {
      frame = DecodeFrame(path, scale);
    } catch (const quillmont::FrameDecodeError& error) {
      std::fprintf(stderr, "%s %s\n", path.c_str(), error.what());
      return 1;
    }
    const int x = margin + (k % kColumns) * cellWidth;
    const int y = margin + (k / kColumns) * cellHeight;
    char label[16];
    std::snprintf(label, sizeof label, "%02d L%d P%d", k, quillmont::LiftOf(k),
                  quillmont::PositionOf(k));
    DrawText(sheet, x, y + (labelHeight - 7 * glyphScale) / 2, glyphScale, label);
    for (int row = 0; row < frame.height; ++row) {
      for (int col = 0; col < frame.width; ++col) {
        const std::uint8_t* rgb = frame.At(col, row);
        sheet.setPixel(x + col, y + labelHeight + row, qRgb(rgb[0], rgb[1], rgb[2]));
      }
    }
  }
  if (!sheet.save(argv[first + 1], "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[first + 1]);
    return 1;
  }
  return 0;
}
