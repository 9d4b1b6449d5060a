// Drives the animation through arbitrary activations, ticks, keys, clicks, double-clicks and
// pointer moves, and checks the state's invariants after every tick and every handler.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "animation/AdvancePhase.h"
#include "animation/Delay.h"
#include "animation/FormActivate.h"
#include "animation/InputHandlers.h"
#include "animation/Pace.h"

namespace quillmont {

// One picture per frame, holding its own index, so that ImagePicture hands out a distinct non-null
// pointer for each frame.
struct Picture {
  int frame = 0;
};

namespace {

// Thrown by Byte once the input is used up; the entry point catches it, so a run ends quietly
// wherever the animation had got to.
struct Exhausted {};
// End and Fail become this exception so that a run unwinds to the entry point instead of leaving
// the process; failed is set only by Fail, which also carries its message.
struct Ended {
  bool failed;
  std::string message;
};

// Unlike assert, this stays active in every build; the abort is what the fuzzer records as a
// crash, after the broken condition is printed.
#define CHECK(condition)                                          \
  do {                                                            \
    if (!(condition)) {                                           \
      std::fprintf(stderr, "invariant broken: %s\n", #condition); \
      std::abort();                                               \
    }                                                             \
  } while (false)

bool IsFlag(std::int16_t value) { return value == 0 || value == 1; }

void CheckState(const AnimationState& s) {
  CHECK(s.Phase >= 0 && s.Phase < kCamPositions);
  CHECK(IsFlag(s.ReverseFlag) && IsFlag(s.ForwardFlag));
  // The direction flags, live or saved, may both be clear but never both set.
  CHECK(!(s.ReverseFlag == 1 && s.ForwardFlag == 1));
  CHECK(IsFlag(s.SavedReverse) && IsFlag(s.SavedForward));
  CHECK(!(s.SavedReverse == 1 && s.SavedForward == 1));
  CHECK(s.Lift >= 0 && s.Lift < kLiftSettings);
  CHECK(s.LiftStep >= -1 && s.LiftStep <= 1);
  CHECK(IsFlag(s.MouseMode));
  CHECK(s.Command >= -2 && s.Command <= 3);
  CHECK(FrameIndex(s) >= 0 && FrameIndex(s) < kFrameCount);
}

// The pump delivers the next events from the fuzz input; the pace records each pause.
class FuzzWindow final : public WindowService, public PaceUnit {
 public:
  FuzzWindow(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    for (int i = 0; i < kFrameCount; ++i) pictures_[i].frame = i;
  }

  AnimationState state;
  ActivationPhase activation = ActivationPhase::kNotStarted;

  PictureRef ImagePicture(int holder) override {
    CHECK(holder >= 1 && holder <= kFrameCount);
    return &pictures_[FrameOfHolder(holder)];
  }
  void ShowPicture(PictureRef picture, Motion /*motion*/) override { CHECK(picture != nullptr); }
  void Clear() override {}
  [[noreturn]] void End() override { throw Ended{false, {}}; }
  [[noreturn]] void Fail(std::string_view message) override {
    throw Ended{true, std::string(message)};
  }

  void Spin(std::uint64_t units) override {
    // The pause must be exactly the iteration count derived from the current DelayCount;
    // afterTick_ makes the next PumpEvents check the state as the tick left it.
    CHECK(units == DelayIterations(state.DelayCount));
    afterTick_ = true;
  }

  void PumpEvents() override {
    if (afterTick_) {
      // As a tick leaves it: a one-tick command has been carried out, and the start-up values hold.
      CheckState(state);
      CHECK(state.Command == CommandStop || state.Command == CommandRun);
      CHECK(state.Command != CommandStop || (state.ReverseFlag == 0 && state.ForwardFlag == 0));
      CHECK(state.LiftStep == 1 || state.LiftStep == -1);
    }
    afterTick_ = false;
    // Zero to three events per pump, so some ticks follow each other undisturbed.
    const int events = Byte() % 4;
    for (int i = 0; i < events; ++i) Deliver();
  }

 private:
  void Deliver() {
    // Cases 0 to 6 are events and 7 is none; case 1 draws from the handled keys (27 is Escape) so
    // they come up far more often than the arbitrary codes of case 0 would allow.
    switch (Byte() % 8) {
      case 0:
        Picture1_KeyPress(state, *this, Int16());
        break;
      case 1: {
        static constexpr char kKeys[] = {'+', '-', '*', '/', ' ', 27};
        const auto key = static_cast<std::int16_t>(kKeys[Byte() % sizeof kKeys]);
        Picture1_KeyPress(state, *this, key);
        break;
      }
      case 2:
        Picture1_Click(state);
        break;
      case 3:
        Picture1_DblClick(*this);
        break;
      case 4:
        Move(Float(), Float());
        break;
      case 5:
        // Whole sixteen-bit values over eight give ordinary coordinates in eighth steps, 0x0100
        // becoming 32.0, beside the arbitrary bit patterns of case 4.
        Move(static_cast<float>(Int16()) / 8, static_cast<float>(Int16()) / 8);
        break;
      case 6:
        Form_Activate(state, activation, *this, *this);
        break;
      default:
        break;  // nothing pending
    }
    CheckState(state);
  }

  void Move(float x, float y) {
    const bool speed = state.MouseMode == 0;
    try {
      Picture1_MouseMove(state, *this, Int16(), Int16(), x, y);
    } catch (const Ended& ended) {
      // Only a pace that single precision cannot hold may end the program here.
      CHECK(ended.failed && speed);
      // Recomputed in double: failing is acceptable only when the product is NaN or beyond the
      // largest finite float, which the literal is. The exception is rethrown so that the run
      // ends.
      const double product = SpeedProduct(x, y);
      CHECK(std::isnan(product) || std::fabs(product) > 3.4028234663852886e38);
      throw;
    }
    if (speed) {
      CHECK(std::isfinite(state.DelayCount));
      CHECK(static_cast<double>(static_cast<float>(state.DelayCount)) == state.DelayCount);
    } else {
      CHECK(state.DelayCount == kScrubDelayCount);
    }
  }

  std::uint8_t Byte() {
    if (offset_ >= size_) throw Exhausted{};
    return data_[offset_++];
  }
  std::int16_t Int16() {
    // Read in its own statement because the operands of | are unsequenced; the bytes 0x34 then
    // 0x12 give 0x1234.
    const auto low = Byte();
    return static_cast<std::int16_t>(low | (Byte() << 8));
  }
  float Float() {
    std::uint32_t bits = 0;
    // Least significant byte first, copied bit for bit, so NaN, infinities and subnormals all
    // reach the handlers.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
  bool afterTick_ = false;
  Picture pictures_[kFrameCount];
};

}  // namespace
}  // namespace quillmont

// Form_Activate runs the whole animation, pumping events from the input. An End passes, and a Fail
// passes only when its message mentions overflow, the one failure Move accepts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmont;
  FuzzWindow window(data, size);
  try {
    Form_Activate(window.state, window.activation, window, window);
  } catch (const Exhausted&) {
  } catch (const Ended& ended) {
    if (ended.failed && ended.message.find("overflow") == std::string::npos) {
      std::fprintf(stderr, "unexpected failure: %s\n", ended.message.c_str());
      std::abort();
    }
  }
  return 0;
}
