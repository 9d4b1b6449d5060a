#pragma once

#include <X11/Xlib.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>

namespace quillmont {

// Starts programs under a driver's X display with their output thrown away, and picks their
// top-level windows out of the windows created on the root from construction on. Programs shown
// at `scale` device pixels a pixel make windows of the frame's size times `scale`.
class ProgramLauncher {
 public:
  explicit ProgramLauncher(Display* display, int scale = 1);
  ~ProgramLauncher();
  ProgramLauncher(const ProgramLauncher&) = delete;
  ProgramLauncher& operator=(const ProgramLauncher&) = delete;

  // A program that cannot start ends the driver (status 2), named by `who`.
  pid_t Spawn(const std::string& program, const char* who);

  // Reads the pending events up to the next window created at the frame's size (a program's
  // top-level window, before the window manager frames it) and returns it; 0 once none is
  // pending. Later events stay queued for the next call.
  Window NextFrameWindowCreated();

  // Kills and reaps the program, then leaves the window manager and the X server time to forget
  // it before the next.
  void End(pid_t pid);

 private:
  Display* display_;
  int scale_;
  posix_spawn_file_actions_t quiet_{};
};

}  // namespace quillmont
