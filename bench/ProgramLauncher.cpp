/*
 * Starts programs with their output sent to /dev/null and picks their top-level windows out of the
 * root window's CreateNotify events, matched on the frame's size times the scale. End kills and
 * reaps a program, then pauses before the next.
 */
#include "bench/ProgramLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "frameformat/FlipBook.h"

namespace quillmont {
namespace {

constexpr auto kQuietAfterEnd = std::chrono::milliseconds(300);

}  // namespace

ProgramLauncher::ProgramLauncher(Display* display, int scale) : display_(display), scale_(scale) {
  // Watching the root for substructure changes is what produces a CreateNotify for each new
  // top-level window.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // Passing True discards events already queued, so only windows created after this call are seen.
  XSync(display_, True);
  // Qt's start-up chatter would fill the driver's output.
  posix_spawn_file_actions_init(&quiet_);
  posix_spawn_file_actions_addopen(&quiet_, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet_, 2, "/dev/null", O_WRONLY, 0);
}

ProgramLauncher::~ProgramLauncher() { posix_spawn_file_actions_destroy(&quiet_); }

pid_t ProgramLauncher::Spawn(const std::string& program, const char* who) {
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawn does not search PATH, so `program` must be a path to the file.
  if (posix_spawn(&pid, program.c_str(), &quiet_, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "%s: cannot start %s\n", who, program.c_str());
    std::exit(2);
  }
  return pid;
}

Window ProgramLauncher::NextFrameWindowCreated() {
  // XPending does not block, so the caller must poll until the window appears.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // Both sides must match, e.g. a 512 by 384 frame at scale 2 gives 1024 by 768.
    if (event.type == CreateNotify && event.xcreatewindow.width == kFrameWidth * scale_ &&
        event.xcreatewindow.height == kFrameHeight * scale_) {
      return event.xcreatewindow.window;
    }
  }
  return 0;
}

void ProgramLauncher::End(pid_t pid) {
  // waitpid reaps the killed child so it does not linger as a zombie.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::this_thread::sleep_for(kQuietAfterEnd);
}

}  // namespace quillmont
