// Lays the 36 committed frames out at full size, six to a row, each labelled with its number, lift
// setting and cam position, and writes the sheet as PNG for review.
//
//   quillmont_contact_sheet FRAMES_DIR OUTPUT_PNG
//
// The frames are decoded from the JPEG files, so the sheet shows exactly what the viewer shows.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <turbojpeg.h>
#include <QImage>

namespace {

constexpr int kFrames = 36;
constexpr int kColumns = 6;
constexpr int kPositions = 12;
constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;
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

void DrawText(QImage& sheet, int x, int y, const std::string& text) {
  for (char ch : text) {
    for (const Glyph& g : kGlyphs) {
      if (g.c != ch) continue;
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (!(g.rows[static_cast<std::size_t>(row)] & (0x10 >> col))) continue;
          for (int dy = 0; dy < kGlyphScale; ++dy) {
            for (int dx = 0; dx < kGlyphScale; ++dx) {
              sheet.setPixel(x + col * kGlyphScale + dx, y + row * kGlyphScale + dy,
                             qRgb(220, 220, 220));
            }
          }
        }
      }
    }
    x += 6 * kGlyphScale;
  }
}

// The frame as the viewer decodes it; an empty image when the file is missing or broken.
QImage DecodeFrame(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
  const std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (bytes.empty() ||
      tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                          &height, &subsampling, &colourspace) != 0) {
    return {};
  }
  QImage image(width, height, QImage::Format_RGB888);
  if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.bits(),
                    width, static_cast<int>(image.bytesPerLine()), height, TJPF_RGB, 0) != 0) {
    return {};
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FRAMES_DIR OUTPUT_PNG\n", argv[0]);
    return 2;
  }
  const int rows = kFrames / kColumns;
  const int cellWidth = kFrameWidth + kMargin;
  const int cellHeight = kLabelHeight + kFrameHeight + kMargin;
  QImage sheet(kMargin + kColumns * cellWidth, kMargin + rows * cellHeight, QImage::Format_RGB888);
  sheet.fill(qRgb(48, 48, 48));  // grey between the frames, so each frame's black edge shows

  const std::filesystem::path dir = argv[1];
  for (int k = 0; k < kFrames; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d.jpg", k);
    const std::filesystem::path path = dir / name;
    const QImage frame = DecodeFrame(path.string());
    if (frame.isNull()) {
      std::fprintf(stderr, "cannot decode %s\n", path.c_str());
      return 1;
    }
    const int x = kMargin + (k % kColumns) * cellWidth;
    const int y = kMargin + (k / kColumns) * cellHeight;
    char label[16];
    std::snprintf(label, sizeof label, "%02d L%d P%d", k, k / kPositions, k % kPositions);
    DrawText(sheet, x, y + (kLabelHeight - 7 * kGlyphScale) / 2, label);
    for (int row = 0; row < frame.height(); ++row) {
      for (int col = 0; col < frame.width(); ++col) {
        sheet.setPixel(x + col, y + kLabelHeight + row, frame.pixel(col, row));
      }
    }
  }
  if (!sheet.save(argv[2], "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
