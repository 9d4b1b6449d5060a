// A start in a Wayland session that reaches no compositor, with an X server there: Qt gives the
// Wayland platform up and runs on X11, and the viewer says so in one line of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Programs.h"
#include "tests/harness/ScratchDirectory.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {
namespace {

// Qt 6.4's reason when no compositor answers at the socket; a reworded one fails here on purpose.
constexpr char kLine[] =
    "quillmont: Wayland unavailable (Failed to create wl_display (No such file or directory)); "
    "running on X11\n";

struct SessionCase {
  const char* name;
  std::vector<std::string> variables;  // besides DISPLAY and XDG_RUNTIME_DIR
};

void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }

const SessionCase kSessions[] = {
    {"SocketNobodyServes", {"WAYLAND_DISPLAY=wayland-quillmont-nobody"}},
    {"WaylandSessionWithoutDisplay", {"XDG_SESSION_TYPE=wayland"}},
};

class WaylandFallback : public testing::TestWithParam<SessionCase> {};

TEST_P(WaylandFallback, SaysSoInOneLineAndRunsOnX11) {
  XServer server(WindowManager::kNone);
  ScratchDirectory runtime;  // the session's runtime directory, with no compositor's socket in it
  std::vector<std::string> environment = server.ClientEnvironment();
  std::erase_if(environment, [](const std::string& variable) {
    return variable.starts_with("XDG_RUNTIME_DIR=") || variable.starts_with("XDG_SESSION_TYPE=");
  });
  environment.push_back("XDG_RUNTIME_DIR=" + runtime.path().string());
  for (const std::string& variable : GetParam().variables) environment.push_back(variable);

  ChildProcess viewer({ViewerProgram()}, environment);
  // Waits for the viewer's window to show on the X server.
  server.Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(viewer.pid())});
  EXPECT_TRUE(viewer.Running());
  EXPECT_EQ(viewer.Stderr(), kLine);
}

INSTANTIATE_TEST_SUITE_P(, WaylandFallback, testing::ValuesIn(kSessions),
                         [](const testing::TestParamInfo<SessionCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quillmont::harness
