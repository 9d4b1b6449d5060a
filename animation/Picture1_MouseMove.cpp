#include "animation/InputHandlers.h"

#include <cmath>
#include <string>

#include "animation/Pace.h"

namespace quillmont {

namespace {

// The smallest magnitude that rounds to single-precision infinity: FLT_MAX plus half its ulp.
constexpr double kSingleOverflow = 0x1.ffffffp127;

}  // namespace

void Picture1_MouseMove(AnimationState& s, WindowService& window, const std::int16_t& /*Button*/,
                        const std::int16_t& /*Shift*/, const float& X, const float& Y) {
  if (s.MouseMode == 0) {
    // The pace grows with the pointer's distance from the top and left edges. The product is
    // formed in double and rounded once to single precision.
    const double product = SpeedProduct(X, Y);
    if (std::isnan(product) || std::fabs(product) >= kSingleOverflow) {
      window.Fail("floating-point overflow: pointer position (" + std::to_string(X) + ", " +
                  std::to_string(Y) + ") gives no valid pace");
    }
    s.DelayCount = static_cast<float>(product);
  } else {
    // Scrubbing: one step per move, backwards only for a move upwards.
    s.DelayCount = kScrubDelayCount;
    s.Command = (Y >= s.LastMouseY) ? CommandStepForward : CommandStepBack;
    s.LastMouseY = Y;
  }
}

}  // namespace quillmont
