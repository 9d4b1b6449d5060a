// Writes 36 stand-in frames, each naming its lift setting and cam position in large digits and
// showing the cam angle as a dial, so the viewer can be checked before the real frames exist.
//
//   quillmont_placeholder_frames OUTPUT_DIR

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "tools/jpeg/JpegFile.h"

namespace {

using quillmont::tools::RgbImage;

constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kPhases = 12;
constexpr int kLifts = 3;

struct Rgb {
  std::uint8_t r, g, b;
};

// One colour per lift setting, so a change of setting is obvious at a glance.
constexpr std::array<Rgb, kLifts> kLiftColours{{{230, 190, 70}, {90, 200, 230}, {230, 110, 160}}};

// 5 x 7 glyphs for the characters the frames need, one row per byte, bit 4 leftmost.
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

void Fill(RgbImage& image, int x, int y, int w, int h, Rgb colour) {
  for (int yy = std::max(0, y); yy < std::min(image.height, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(image.width, x + w); ++xx) {
      std::uint8_t* p = image.At(xx, yy);
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
    }
  }
}

void DrawText(RgbImage& image, const std::string& text, int x, int y, int scale, Rgb colour) {
  for (char c : text) {
    for (const Glyph& glyph : kGlyphs) {
      if (glyph.c != c) continue;
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (glyph.rows[static_cast<std::size_t>(row)] & (0x10 >> col)) {
            Fill(image, x + col * scale, y + row * scale, scale, scale, colour);
          }
        }
      }
    }
    x += 6 * scale;
  }
}

// A ring with a hand at the cam angle: 30 degrees clockwise per cam position from 12 o'clock.
void DrawDial(RgbImage& image, int cx, int cy, int radius, int phase, Rgb colour) {
  const double angle = phase * (2 * std::numbers::pi / kPhases);
  const double hx = std::sin(angle);
  const double hy = -std::cos(angle);
  for (int y = cy - radius - 2; y <= cy + radius + 2; ++y) {
    for (int x = cx - radius - 2; x <= cx + radius + 2; ++x) {
      const double dx = x - cx;
      const double dy = y - cy;
      const double r = std::hypot(dx, dy);
      const double along = dx * hx + dy * hy;
      const double across = std::abs(dx * hy - dy * hx);
      const bool ring = std::abs(r - radius) < 4;
      const bool hand = along > 0 && along < radius - 10 && across < 6;
      const bool hub = r < 10;
      if (ring || hand || hub) Fill(image, x, y, 1, 1, colour);
    }
  }
}

RgbImage MakeFrame(int lift, int phase) {
  RgbImage image(kWidth, kHeight);
  const Rgb colour = kLiftColours[static_cast<std::size_t>(lift)];
  DrawDial(image, 150, 192, 120, phase, colour);
  char phaseText[8];
  std::snprintf(phaseText, sizeof phaseText, "P%02d", phase);
  DrawText(image, "L" + std::to_string(lift), 300, 100, 10, colour);
  DrawText(image, phaseText, 300, 210, 10, colour);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (int k = 0; k < kLifts * kPhases; ++k) {
    const auto bytes = quillmont::tools::EncodeFrameJpeg(MakeFrame(k / kPhases, k % kPhases));
    char name[32];
    std::snprintf(name, sizeof name, "frame%02d.jpg", k);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
      return 1;
    }
  }
  return 0;
}
