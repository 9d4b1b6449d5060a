// The compositor dying under the viewer. (The ways the user ends it are the shared suite's.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/harness/Limits.h"
#include "tests/harness/Sway.h"
#include "tests/harness/WaylandViewer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Client = Compositor::Client;
using Clock = std::chrono::steady_clock;

// The shared limit, and half a second more for the loss's way through the compositor and
// Xwayland.
constexpr Duration kEndsWithinHere = kEndsWithin + 500ms;
// What the compositor started for the session ends on its own once the compositor is gone.
constexpr Duration kSessionEndsWithin = 3000ms;

struct LossCase {
  const char* name;
  int signal;  // what ends the compositor
};

const LossCase kLossCases[] = {
    {"CompositorKilled", SIGKILL},      // gone at once, connections cut
    {"CompositorTerminated", SIGTERM},  // its own orderly shutdown
};

std::string LossName(const ::testing::TestParamInfo<std::tuple<Client, LossCase>>& info) {
  const char* client = std::get<0>(info.param) == Client::kWayland ? "Wayland_" : "Xwayland_";
  return client + std::string(std::get<1>(info.param).name);
}

class CompositorLoss : public ::testing::TestWithParam<std::tuple<Client, LossCase>> {};

// The window goes with the compositor: the viewer must end with a failure status and one line
// rather than count on, and nothing of the session may stay behind.
TEST_P(CompositorLoss, EndsTheViewerWithStatusOneAndOneLineLeavingNothingRunning) {
  const auto [client, loss] = GetParam();
  Sway compositor;
  std::optional<WaylandViewer> viewer;
  viewer.emplace(compositor, client);
  viewer->WaitForChange(viewer->Frame());  // running
  const pid_t pid = viewer->process().pid();

  compositor.Kill(loss.signal);
  const std::optional<int> status = viewer->WaitForExit(kEndsWithinHere);
  ASSERT_TRUE(status.has_value()) << "still running " << kEndsWithinHere.count() << " ms later";
  const std::string message = viewer->process().Stderr();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
      << DescribeWaitStatus(*status) << "; stderr: " << message;
  EXPECT_TRUE(!message.empty() && message.find('\n') == message.size() - 1) << "not one line:\n"
                                                                            << message;
  viewer.reset();

  const auto deadline = Clock::now() + kSessionEndsWithin;
  std::vector<pid_t> running = compositor.Running();
  while (!running.empty() && Clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    running = compositor.Running();
  }
  EXPECT_TRUE(running.empty()) << running.size()
                               << " processes of the session still run, the first "
                               << (running.empty() ? 0 : running.front()) << " (viewer " << pid
                               << ")";
  RecordProperty("stderr", message);
}

INSTANTIATE_TEST_SUITE_P(, CompositorLoss,
                         ::testing::Combine(::testing::Values(Client::kWayland, Client::kX11),
                                            ::testing::ValuesIn(kLossCases)),
                         LossName);

}  // namespace
}  // namespace quillmont::harness
