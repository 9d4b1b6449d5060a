// A session for scripts that run the viewer on a screen of their own, built on the harness:
//
//   quillmont_session [--screen WIDTHxHEIGHT] [--wm NAME] -- COMMAND [ARG...]
//     Runs COMMAND on a private Xvfb (1024x768 unless told) with the window manager NAME
//     (openbox, kwin_x11, icewm, fluxbox, xfwm4, metacity, mutter; none unless told), with DISPLAY
//     and the server's session bus set. When COMMAND ends, or on SIGINT, SIGTERM or SIGHUP, ends
//     it with all it started, then the window manager and the server. Exits with COMMAND's
//     status, 128 + the signal if a signal ended it or the session.
//
//   quillmont_session window PID
//     On the current DISPLAY, waits for the mapped window of the viewer whose process is PID and
//     prints its id; fails if the viewer ends first or shows none in time.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/GivenDisplay.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/ProcessStatus.h"
#include "tests/harness/ViewerWindow.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;

constexpr int kUsage = 2;
// Qt's start-up and the decoding of 36 frames; a busy machine can stretch it.
constexpr auto kWindowTimeout = 20s;
constexpr auto kWaitSlice = 100ms;

int Usage() {
  std::fprintf(stderr,
               "usage: quillmont_session [--screen WIDTHxHEIGHT] [--wm NAME] -- COMMAND [ARG...]\n"
               "       quillmont_session window PID\n");
  return kUsage;
}

std::optional<ScreenSize> ParseScreen(const std::string& text) {
  ScreenSize size;
  char x = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &size.width, &x, &size.height, &rest) != 3 ||
      x != 'x' || size.width <= 0 || size.height <= 0) {
    return std::nullopt;
  }
  return size;
}

// The shell's convention: the exit status, or 128 + the signal that ended it.
int ShellStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 1;
}

int RunSession(int argc, char** argv) {
  ScreenSize screen;
  WindowManager windowManager = WindowManager::kNone;
  int at = 1;
  for (; at < argc && std::string_view(argv[at]) != "--"; at += 2) {
    const std::string_view option = argv[at];
    if (at + 1 >= argc) return Usage();
    const std::string value = argv[at + 1];
    if (option == "--screen") {
      const std::optional<ScreenSize> parsed = ParseScreen(value);
      if (!parsed) return Usage();
      screen = *parsed;
    } else if (option == "--wm") {
      const std::optional<WindowManager> named = WindowManagerNamed(value);
      if (!named) {
        std::fprintf(stderr, "quillmont_session: no window manager is called %s\n", value.c_str());
        return kUsage;
      }
      windowManager = *named;
    } else {
      return Usage();
    }
  }
  if (at + 1 >= argc) return Usage();
  const std::vector<std::string> command(argv + at + 1, argv + argc);

  // Held from here on and taken with sigtimedwait, so that a signal ends the session in order;
  // the children start with none blocked.
  sigset_t endings;
  sigemptyset(&endings);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endings, s);
  sigprocmask(SIG_BLOCK, &endings, nullptr);

  XServer server(windowManager, Preference::kDefaults, XServer::Access::kAnyLocalClient, screen);
  // A group of its own: whatever the command leaves running ends with it.
  ChildProcess child(command, server.ClientEnvironment(),
                     ChildOptions{.ownGroup = true, .passOutput = true});
  const timespec slice{0, std::chrono::nanoseconds(kWaitSlice).count()};
  for (;;) {
    if (const std::optional<int> status = child.WaitFor(0ms)) {
      child.Stop();  // the rest of its group
      return ShellStatus(*status);
    }
    siginfo_t info;
    const int signal = sigtimedwait(&endings, &info, &slice);
    if (signal > 0) {
      child.Stop();
      return 128 + signal;
    }
  }
}

int PrintViewerWindow(const std::string& pidText) {
  char* end = nullptr;
  const long pid = std::strtol(pidText.c_str(), &end, 10);
  if (end == pidText.c_str() || *end != '\0' || pid <= 0) return Usage();
  GivenDisplay given;
  Display* display = given.display();
  const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
  std::vector<std::string> seen;
  for (;;) {
    seen.clear();
    XErrorTrap trap(display);  // windows may vanish while the tree is walked
    const Window window = FindViewerWindow(display, static_cast<pid_t>(pid), seen);
    XWindowAttributes attributes;
    if (window != None && XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      std::printf("%lu\n", window);
      return 0;
    }
    // A zombie has ended too: it waits only for its parent to collect it.
    if (!ReadProcessStatus(static_cast<pid_t>(pid))) {
      throw HarnessFailure("the viewer (process " + pidText + ") ended before its window showed");
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      std::string names;
      for (const std::string& name : seen) names += " " + name;
      throw HarnessFailure("the viewer showed no window in time; windows seen:" + names);
    }
    std::this_thread::sleep_for(kWaitSlice);
  }
}

}  // namespace
}  // namespace quillmont::harness

int main(int argc, char** argv) {
  using namespace quillmont::harness;
  try {
    if (argc == 3 && std::string_view(argv[1]) == "window") return PrintViewerWindow(argv[2]);
    return RunSession(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillmont_session: %s\n", error.what());
    return 1;
  }
}
