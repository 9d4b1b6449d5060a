// What reaches a compositor's screen: every frame of a run in order, each tick's picture handed to
// the compositor on its own, and at the fastest pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/FrameIndex.h"
#include "tests/harness/WaylandViewer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;

// At 60 Hz an output frame lasts 16.7 ms: two commits closer than that share one, and the first
// of them never shows.
constexpr double kOutputFrameMs = 16.7;

class Screen : public DesktopTest {
 protected:
  Sway& compositor() { return viewerAs<WaylandViewer>().compositor(); }
};

TEST_P(Screen, EveryFrameOfARunReachesTheScreenInOrder) {
  viewer().SetPace(kSlowPace);
  MeasureTick(2);  // the new pace holds from the second tick on
  int frame = viewer().Frame();
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) seen.push_back(frame = viewer().WaitForChange(frame));
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], Moved(seen[i - 1], 1))
        << "frames seen in turn: " << ::testing::PrintToString(seen);
  }
  RecordProperty("tick_ms", static_cast<int>(tick_.count()));
}

// Counted where the compositor receives them: at the start pace each tick's picture arrives on its
// own, about a tick after the one before, never bunched with the next one.
TEST_P(Screen, EachTicksPictureReachesTheCompositorOnItsOwn) {
  viewer().WaitForChange(viewer().Frame());
  const std::vector<double> commits = compositor().CommitTimesOver(2500ms);
  ASSERT_GE(commits.size(), 10u) << "the viewer's window hardly changed";
  std::vector<double> gaps;
  for (std::size_t i = 1; i < commits.size(); ++i) gaps.push_back(commits[i] - commits[i - 1]);
  const auto bunched =
      std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap < kOutputFrameMs; });
  // A busy machine may hold up the compositor now and then; bunching every other picture is the
  // fault.
  EXPECT_LE(bunched, static_cast<long>(gaps.size() / 10))
      << bunched << " of " << gaps.size() << " commits came within one output frame of the last";
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
  RecordProperty("commits", static_cast<int>(commits.size()));
  RecordProperty("median_gap_ms", std::to_string(gaps[gaps.size() / 2]));
}

// The pointer on the picture's top-left corner: DelayCount 0, a tick as fast as showing and
// pumping allow. Natively every picture reaches the compositor; Xwayland passes on at most one per
// output frame.
TEST_P(Screen, TheFastestPaceHandsPicturesOverFarFasterThanTheStartPace) {
  viewer().MovePointer(2, 2);  // its arrival alone sets the pace
  std::this_thread::sleep_for(300ms);
  const std::size_t commits = compositor().CommitTimesOver(1000ms).size();
  // The start pace gives 10 a second.
  EXPECT_GE(commits, GetParam().server == DisplayServer::kSway ? 200u : 30u);
  RecordProperty("commits_in_1s", static_cast<int>(commits));
}

INSTANTIATE_TEST_SUITE_P(, Screen, ::testing::ValuesIn(RowsNamed(kDesktops, {"sway", "xwayland"})),
                         RowName);

}  // namespace
}  // namespace quillmont::harness
