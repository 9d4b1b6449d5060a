/*
 * Copies a rectangle of an X window into an image of 8 bits a channel. XGetImage runs under an
 * XErrorTrap, so a vanished or unmapped window gives nullopt instead of a fatal Xlib error. Each
 * pixel value is then split by the image's own red, green and blue masks through ChannelOf.
 */
#include "tests/harness/WindowPixels.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstddef>
#include <cstdint>

#include "tests/harness/XServer.h"

namespace quillmont::harness {

namespace {

// One colour channel of a pixel value, scaled to 8 bits.
class ChannelOf {
 public:
  explicit ChannelOf(unsigned long mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), maximum_(mask >> shift_) {}
  std::uint8_t operator()(unsigned long pixel) const {
    const unsigned long value = (pixel & mask_) >> shift_;
    // 8-bit channels and empty masks pass through unscaled; the others are scaled with rounding,
    // so 16 of 31 becomes (16*255+15)/31 = 132.
    if (maximum_ == 255 || maximum_ == 0) return static_cast<std::uint8_t>(value);
    return static_cast<std::uint8_t>((value * 255 + maximum_ / 2) / maximum_);
  }

 private:
  unsigned long mask_;
  int shift_;
  unsigned long maximum_;
};

}  // namespace

std::optional<RgbImage> ReadWindowPixels(Display* display, Window window, const PixelBox& box) {
  XErrorTrap trap(display);
  XImage* image = XGetImage(display, window, box.x, box.y, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  if (trap.Error() != 0 || image == nullptr) {
    // An image can come back even when the trap saw an error; it is freed before returning.
    if (image != nullptr) XDestroyImage(image);
    return std::nullopt;
  }
  RgbImage pixels(image->width, image->height);
  std::size_t out = 0;
  // The usual 24-bit layout is read directly; anything else pixel by pixel through Xlib.
  const ChannelOf red(image->red_mask);
  const ChannelOf green(image->green_mask);
  const ChannelOf blue(image->blue_mask);
  // Reading row[x] as one 32-bit word agrees with XGetPixel only when the image stores its bytes
  // LSB first on a little-endian host.
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                      std::endian::native == std::endian::little;
  for (int y = 0; y < image->height; ++y) {
    // bytes_per_line can exceed the width times four, so each row is found from the stride.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = direct ? row[x] : XGetPixel(image, x, y);
      pixels.pixels[out++] = red(pixel);
      pixels.pixels[out++] = green(pixel);
      pixels.pixels[out++] = blue(pixel);
    }
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace quillmont::harness
