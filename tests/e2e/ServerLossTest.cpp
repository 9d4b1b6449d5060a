#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "tests/harness/Limits.h"
#include "tests/harness/ProcessStatus.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct LossCase {
  const char* name;
  int signal;  // what ends the server
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

const LossCase kLossCases[] = {
    {"ServerKilled", SIGKILL},      // gone at once, connections cut
    {"ServerTerminated", SIGTERM},  // the server's own orderly shutdown
};

// CPU seconds the process used over `over`: about `over` itself for a loop that spins.
double CpuUsed(pid_t pid, Duration over) {
  const std::optional<ProcessStatus> start = ReadProcessStatus(pid);
  std::this_thread::sleep_for(over);
  const std::optional<ProcessStatus> end = ReadProcessStatus(pid);
  return start && end ? end->cpuSeconds - start->cpuSeconds : 0;
}

class ServerLoss : public ::testing::TestWithParam<LossCase> {};

// The loop pumps events once a tick; when the X server goes away the window is gone with it, and
// the program must end rather than count on without one.
TEST_P(ServerLoss, EndsTheProgramWithAFailureStatus) {
  XServer server(WindowManager::kOpenbox);
  Viewer viewer(server);
  viewer.WaitForChange(viewer.Frame());  // running
  const pid_t pid = viewer.process().pid();

  server.Kill(GetParam().signal);
  const auto killed = Clock::now();
  const std::optional<int> status = viewer.WaitForExit(kEndsWithin);
  const auto took = std::chrono::duration_cast<Duration>(Clock::now() - killed);
  ASSERT_TRUE(status.has_value()) << "still running " << kEndsWithin.count() << " ms later, "
                                  << CpuUsed(pid, 1000ms) << " CPU s in the next second; stderr: "
                                  << viewer.process().Stderr();
  // An ending of its own, not a crash: a non-zero exit status with a message.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0)
      << DescribeWaitStatus(*status) << "; stderr: " << viewer.process().Stderr();
  // Qt's own line or the program's, both about the lost connection.
  EXPECT_NE(viewer.process().Stderr().find("connection"), std::string::npos)
      << viewer.process().Stderr();
  // Reaped: no zombie of ours and nothing left running under that pid.
  EXPECT_FALSE(ProcessListed(pid));
  RecordProperty("ended_after_ms", static_cast<int>(took.count()));
  RecordProperty("exit", DescribeWaitStatus(*status));
  RecordProperty("stderr", viewer.process().Stderr());
}

INSTANTIATE_TEST_SUITE_P(, ServerLoss, ::testing::ValuesIn(kLossCases),
                         [](const ::testing::TestParamInfo<LossCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace quillmont::harness
