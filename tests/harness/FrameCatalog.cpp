/*
 * Decodes each frame through the viewer's own ImageHolder at one density, keeps the visible part
 * of each, and matches screen grabs against them. AtDensity builds one catalog per density and
 * keeps it for the process. The constructor rejects a set where two frames pass for each other.
 * Identify and Describe choose a candidate on a coarse grid (Nearest) and then check it at every
 * pixel with Compare. IdentifyPatch checks a sub-box of each frame in turn.
 */
#include "tests/harness/FrameCatalog.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "app/framestore/FrameDensity.h"
#include "app/framestore/ImageHolder.h"
#include "frameformat/FrameDecodeError.h"
#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

// The nearest frame is first chosen on a sparse grid, then checked at every pixel.
constexpr int kCoarseStride = 8;

// The visible part of `frame` as the viewer's frame store holds it at `density`.
RgbImage HeldVisiblePart(int frame, double density, int width, int height) {
  // A decode error becomes a HarnessFailure, so the calling test fails with the decoder's message.
  QImage held;
  try {
    held = ImageHolder(frame, DensityFor(density)).picture().image;
  } catch (const FrameDecodeError& error) {
    throw HarnessFailure(error.what());
  }
  // Each scanline is read as 32-bit QRgb values, so the held image must be in a 32-bit format and
  // at least width x height. Only its top-left part is copied, as packed RGB with alpha dropped.
  RgbImage visible(width, height);
  std::uint8_t* out = visible.At(0, 0);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(held.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      *out++ = static_cast<std::uint8_t>(qRed(row[x]));
      *out++ = static_cast<std::uint8_t>(qGreen(row[x]));
      *out++ = static_cast<std::uint8_t>(qBlue(row[x]));
    }
  }
  return visible;
}

// With stopAtFirst set, counting ends at the first pixel beyond the tolerance, so differing is
// then only 0 or 1.
struct Difference {
  int largest = 0;     // largest channel difference
  long differing = 0;  // pixels beyond the tolerance
};

// How far `grab` is from the part of `held` it covers, placed at (atX, atY) of it; pixels in
// `ignore` (in the grab's own coordinates) do not count.
Difference Compare(const RgbImage& grab, const RgbImage& held, bool stopAtFirst,
                   const std::optional<PixelBox>& ignore = std::nullopt, int atX = 0, int atY = 0) {
  // A pixel's difference is its largest channel difference. Seen (10, 20, 30) against kept (12,
  // 17, 30) gives 3, which is above the tolerance of 2, so the pixel differs. `held` must reach
  // atX + grab.width and atY + grab.height; the callers check sizes and boxes before calling.
  Difference d;
  for (int y = 0; y < grab.height; ++y) {
    const std::uint8_t* seen = grab.At(0, y);
    const std::uint8_t* kept = held.At(atX, atY + y);
    for (int x = 0; x < grab.width; ++x, seen += 3, kept += 3) {
      if (ignore && ignore->Contains(x, y)) continue;
      int pixelLargest = 0;
      for (int c = 0; c < 3; ++c)
        pixelLargest = std::max(pixelLargest, std::abs(int{seen[c]} - int{kept[c]}));
      d.largest = std::max(d.largest, pixelLargest);
      if (pixelLargest > FrameCatalog::kChannelTolerance) {
        ++d.differing;
        if (stopAtFirst) return d;
      }
    }
  }
  return d;
}

}  // namespace

// The catalog is built while the lock is held, so concurrent first callers for one density wait
// rather than decode twice. Entries are never erased, so the returned reference stays valid.
const FrameCatalog& FrameCatalog::AtDensity(double density) {
  static std::mutex mutex;
  static std::map<double, std::unique_ptr<const FrameCatalog>> catalogs;
  const std::scoped_lock lock(mutex);
  std::unique_ptr<const FrameCatalog>& catalog = catalogs[density];
  if (!catalog) catalog.reset(new FrameCatalog(density));
  return *catalog;
}

// The sizes are rounded to whole device pixels: 1.5 gives 762 x 573 and 2 gives 1016 x 764.
FrameCatalog::FrameCatalog(double density)
    : density_(density),
      visibleWidth_(static_cast<int>(std::lround(kVisibleWidth * density))),
      visibleHeight_(static_cast<int>(std::lround(kVisibleHeight * density))) {
  for (int frame = 0; frame < kFrameCount; ++frame) {
    frames_[static_cast<std::size_t>(frame)] =
        HeldVisiblePart(frame, density, visibleWidth_, visibleHeight_);
  }
  // Identification means something only if no two frames pass for each other.
  for (std::size_t a = 0; a < frames_.size(); ++a) {
    for (std::size_t b = a + 1; b < frames_.size(); ++b) {
      if (Compare(frames_[a], frames_[b], true).differing == 0) {
        throw HarnessFailure("frames " + std::to_string(a) + " and " + std::to_string(b) +
                             " cannot be told apart in their visible part");
      }
    }
  }
}

// Sums absolute channel differences over every 8th row and every 8th column only. At 508 x 382
// that is 64 columns (0 to 504) by 48 rows (0 to 376). On a tie the lower frame wins. `grab` must
// have the catalog's size.
int FrameCatalog::Nearest(const RgbImage& grab, const std::optional<PixelBox>& ignore) const {
  int best = 0;
  long bestSum = std::numeric_limits<long>::max();
  const std::size_t rowBytes = static_cast<std::size_t>(visibleWidth_) * 3;
  const auto rows = static_cast<std::size_t>(visibleHeight_);
  for (int frame = 0; frame < kFrameCount; ++frame) {
    const std::vector<std::uint8_t>& pixels = frames_[static_cast<std::size_t>(frame)].pixels;
    long sum = 0;
    for (std::size_t y = 0; y < rows; y += kCoarseStride) {
      for (std::size_t x = 0; x < rowBytes; x += 3 * kCoarseStride) {
        // x counts bytes, so x / 3 is the pixel column tested against `ignore`.
        if (ignore && ignore->Contains(static_cast<int>(x / 3), static_cast<int>(y))) continue;
        const std::size_t i = y * rowBytes + x;
        for (std::size_t c = 0; c < 3; ++c)
          sum += std::abs(int{grab.pixels[i + c]} - int{pixels[i + c]});
      }
    }
    if (sum < bestSum) {
      bestSum = sum;
      best = frame;
    }
  }
  return best;
}

std::optional<int> FrameCatalog::Identify(const RgbImage& grab, std::optional<int> likely,
                                          const std::optional<PixelBox>& ignore) const {
  // A grab of any other size cannot be any frame.
  if (grab.width != visibleWidth_ || grab.height != visibleHeight_) return std::nullopt;
  if (likely && *likely >= 0 && *likely < kFrameCount &&
      Compare(grab, frames_[static_cast<std::size_t>(*likely)], true, ignore).differing == 0) {
    return likely;
  }
  // Only the coarse nearest frame is checked in full, so a grab is accepted only when that frame
  // matches at every counted pixel.
  const int nearest = Nearest(grab, ignore);
  if (Compare(grab, frames_[static_cast<std::size_t>(nearest)], true, ignore).differing != 0)
    return std::nullopt;
  return nearest;
}

std::optional<int> FrameCatalog::IdentifyPatch(const RgbImage& patch, const PixelBox& box,
                                               std::optional<int> likely) const {
  // The box must lie inside the visible part and the patch must be its size; anything else gives
  // nullopt.
  if (patch.width != box.width || patch.height != box.height || box.x < 0 || box.y < 0 ||
      box.x + box.width > visibleWidth_ || box.y + box.height > visibleHeight_) {
    return std::nullopt;
  }
  const auto matches = [&](int frame) {
    return Compare(patch, frames_[static_cast<std::size_t>(frame)], true, std::nullopt, box.x,
                   box.y)
               .differing == 0;
  };
  // After `likely`, the lowest-numbered matching frame is returned.
  if (likely && *likely >= 0 && *likely < kFrameCount && matches(*likely)) return likely;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    if (matches(frame)) return frame;
  }
  return std::nullopt;
}

std::string FrameCatalog::Describe(const RgbImage& grab,
                                   const std::optional<PixelBox>& ignore) const {
  if (grab.width != visibleWidth_ || grab.height != visibleHeight_) {
    return "grab is " + std::to_string(grab.width) + " x " + std::to_string(grab.height) +
           ", not " + std::to_string(visibleWidth_) + " x " + std::to_string(visibleHeight_);
  }
  const int nearest = Nearest(grab, ignore);
  // Here the comparison does not stop early, so the message counts every differing pixel and gives
  // the true largest difference.
  const Difference d = Compare(grab, frames_[static_cast<std::size_t>(nearest)], false, ignore);
  return "nearest is frame " + std::to_string(nearest) + ", with " + std::to_string(d.differing) +
         " of " + std::to_string(visibleWidth_ * visibleHeight_) + " pixels off by more than " +
         std::to_string(kChannelTolerance) + " (largest difference " + std::to_string(d.largest) +
         ")";
}

}  // namespace quillmont::harness
