// The session tool as the scripts use it: the screen asked for, the command's status handed back,
// the viewer's window found, and nothing of the session left once it ends, however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/ProcessStatus.h"
#include "tests/harness/Programs.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;

// Generous: a busy machine can take seconds to start Xvfb, openbox or the viewer.
constexpr auto kSessionTimeout = 60s;

// Builds the argv that runs the session tool, QUILLMONT_SESSION, with the given arguments after
// it.
std::vector<std::string> Session(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {QUILLMONT_SESSION};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

// Splits at newlines; a last line without its newline still counts, and empty text gives no lines,
// so a size check also catches a command that printed nothing.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SessionTool, GivesTheScreenAskedForWithItsBusAndWindowManager) {
  // Three lines come back: the screen size from xdotool, the bus address, and the root's
  // _NET_SUPPORTING_WM_CHECK, which xprop reports with "window id" only once a window manager has
  // set it.
  const std::string out =
      RunToCompletion(Session({"--screen", "640x480", "--wm", "openbox", "--", "sh", "-c",
                               "xdotool getdisplaygeometry; echo \"$DBUS_SESSION_BUS_ADDRESS\"; "
                               "xprop -root _NET_SUPPORTING_WM_CHECK"}),
                      EnvironmentForDisplay(""), kSessionTimeout);
  const std::vector<std::string> lines = Lines(out);
  // An ASSERT, so that lines[2] below is never read past the end.
  ASSERT_EQ(lines.size(), 3u) << out;
  EXPECT_EQ(lines[0], "640 480");
  EXPECT_TRUE(lines[1].starts_with("unix:path=")) << lines[1];
  EXPECT_NE(lines[2].find("window id"), std::string::npos) << lines[2];
}

TEST(SessionTool, HandsBackHowTheCommandEnded) {
  struct Case {
    const char* script;
    int status;
  };
  // "kill -KILL $$" kills the shell itself, yet the session still exits normally, with 128 + 9 =
  // 137, so WIFEXITED must hold in all three cases.
  for (const Case& c : {Case{"exit 0", 0}, Case{"exit 3", 3}, Case{"kill -KILL $$", 128 + 9}}) {
    ChildProcess session(Session({"--", "sh", "-c", c.script}), EnvironmentForDisplay(""));
    const std::optional<int> status = session.WaitFor(kSessionTimeout);
    ASSERT_TRUE(status.has_value()) << c.script;
    ASSERT_TRUE(WIFEXITED(*status)) << c.script << ": " << DescribeWaitStatus(*status);
    EXPECT_EQ(WEXITSTATUS(*status), c.status) << c.script << ": " << session.Stderr();
  }
}

TEST(SessionTool, ASignalEndsTheCommandWithAllItStartedAndTheServer) {
  // Prints the display number without its colon, then the pid of a background sleep, then waits on
  // it, so the command runs until the session ends it.
  ChildProcess session(
      Session({"--", "sh", "-c", "echo \"${DISPLAY#:}\"; sleep 300 & echo $!; wait"}),
      EnvironmentForDisplay(""), ChildOptions{.keepStdout = true});
  std::vector<std::string> lines;
  const auto deadline = std::chrono::steady_clock::now() + kSessionTimeout;
  // Polls the collected output until both lines have arrived, failing early if the session has
  // ended or the deadline has passed.
  while ((lines = Lines(session.Stdout())).size() < 2) {
    ASSERT_TRUE(session.Running()) << session.Stderr();
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the command did not start";
    std::this_thread::sleep_for(10ms);
  }
  // Xvfb listens on a socket named after its display number: display ":5" gives
  // "/tmp/.X11-unix/X5".
  const std::filesystem::path socket = "/tmp/.X11-unix/X" + lines[0];
  const pid_t sleeper = std::stoi(lines[1]);
  ASSERT_TRUE(std::filesystem::exists(socket));

  // The session takes SIGTERM, ends the command's group and the server, and exits with 128 + 15 =
  // 143.
  session.Signal(SIGTERM);
  const std::optional<int> status = session.WaitFor(kSessionTimeout);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status)) << DescribeWaitStatus(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
  EXPECT_FALSE(std::filesystem::exists(socket)) << "Xvfb still listens";
  // The kill is delivered in the kernel's own time, and the sleeper's new parent collects it in
  // its own: a zombie has ended too.
  const auto gone = std::chrono::steady_clock::now() + kSessionTimeout;
  while (ReadProcessStatus(sleeper) && std::chrono::steady_clock::now() < gone)
    std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(ReadProcessStatus(sleeper).has_value()) << "the command's child still runs";
}

TEST(SessionTool, FindsTheViewersWindowAndNotOneOfAProgramThatEnded) {
  // "$0" is the viewer and "$1" the session tool, asked for the window of the viewer just started
  // in the background; the printed id must parse as a positive number.
  const std::string found = RunToCompletion(
      Session({"--", "sh", "-c", "\"$0\" & \"$1\" window $!", ViewerProgram(), QUILLMONT_SESSION}),
      EnvironmentForDisplay(""), kSessionTimeout);
  EXPECT_GT(std::stoul(found), 0u) << found;

  // `true` has ended and been waited for before its pid is asked about, so the tool fails; main
  // turns that failure into exit status 1, which the session hands back.
  ChildProcess ended(
      Session({"--", "sh", "-c", "true & p=$!; wait; \"$0\" window $p", QUILLMONT_SESSION}),
      EnvironmentForDisplay(""));
  const std::optional<int> status = ended.WaitFor(kSessionTimeout);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(DescribeWaitStatus(*status), "exit status 1");
}

}  // namespace
}  // namespace quillmont::harness
