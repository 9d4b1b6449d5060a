/*
 * One compositor is shared by the whole suite and each test gets its own viewer. MeasureTick
 * stores tick_, StillFor turns it into a quiet span, and StopAnimation waits that long after
 * sending "*". MedianCommitGapMs reads the tick from the compositor's commit times rather than
 * from slow screenshots.
 */
#include "tests/harness/WaylandTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

// With a 100 ms tick, 3*100+300 gives 600 ms, below the 700 ms floor, so StillFor returns 700;
// with a 200 ms tick it returns 900.
constexpr int kStillTicks = 3;
constexpr Duration kStillSlack{300};
constexpr Duration kShortestStill{700};  // several screenshots

}  // namespace

std::unique_ptr<Compositor> WaylandTest::compositor_;

void WaylandTest::SetUpTestSuite() { compositor_ = std::make_unique<Compositor>(); }

const char* ClientName(Compositor::Client client) {
  return client == Compositor::Client::kWayland ? "Wayland" : "Xwayland";
}

void WaylandTest::StartViewer(Compositor::Client client, PointerAtStart pointer) {
  // A failed SetUpTestSuite leaves compositor_ null, and this check turns that into a harness
  // failure.
  if (!compositor_) throw HarnessFailure("the suite's compositor did not start");
  viewer_.reset();
  // Parking happens before the viewer starts, so no pointer move reaches it from its first frame.
  if (pointer == PointerAtStart::kParked) compositor_->ParkPointer();
  viewer_.emplace(*compositor_, client);
}

Duration WaylandTest::StillFor() const {
  return std::max(kShortestStill, kStillTicks * tick_ + kStillSlack);
}

double WaylandTest::MedianCommitGapMs(Duration over) {
  const std::vector<double> commits = compositor().CommitTimesOver(over);
  // At least three commits are needed for two gaps, which is the least this method measures.
  if (commits.size() < 3) {
    throw HarnessFailure("the viewer's window changed " + std::to_string(commits.size()) +
                         " times in " + std::to_string(over.count()) + " ms");
  }
  std::vector<double> gaps;
  for (std::size_t i = 1; i < commits.size(); ++i) gaps.push_back(commits[i] - commits[i - 1]);
  // For an even count this takes the upper middle gap: for gaps 10, 12, 40 and 11 it returns 12,
  // so one stretched gap does not skew the result.
  const auto middle = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
  std::nth_element(gaps.begin(), middle, gaps.end());
  return *middle;
}

int WaylandTest::StopAnimation() {
  viewer().Keys({"asterisk"});
  return viewer().WaitUntilStill(StillFor());
}

}  // namespace quillmont::harness
