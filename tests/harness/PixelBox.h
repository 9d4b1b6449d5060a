#pragma once

namespace quillmont::harness {

// A rectangle of a grab or a window, in its pixels.
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

}  // namespace quillmont::harness
