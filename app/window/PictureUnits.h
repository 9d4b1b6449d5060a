#pragma once

namespace quillmont {

// Picture1's own coordinate units, which its pointer events report. One unit is 7620/512 twips
// across and 11460/384 twips down, at 15 twips a pixel, measured from the inner top-left corner,
// inside the 2-pixel border. Plain numbers, so that tests and benchmarks that drive the window from
// outside read them here too.
inline constexpr int kPictureBorder = 2;
inline constexpr double kUnitsPerPixelX = 128.0 / 127.0;
inline constexpr double kUnitsPerPixelY = 96.0 / 191.0;

// A position in Picture1's pixels (border included) in its user units.
constexpr double UserX(double pixelX) { return (pixelX - kPictureBorder) * kUnitsPerPixelX; }
constexpr double UserY(double pixelY) { return (pixelY - kPictureBorder) * kUnitsPerPixelY; }

}  // namespace quillmont
