#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace quillmont::harness {

// The viewer's top-level window on `display`: the one with the viewer's caption (Limits.h) whose
// _NET_WM_PID is `pid`, searched below the root as deep as window managers put their clients
// inside frames; None while there is none. The names of the other windows passed are added to
// `seen`, for a failure to list. Windows may vanish during the search: call it under an
// XErrorTrap.
Window FindViewerWindow(Display* display, pid_t pid, std::vector<std::string>& seen);

}  // namespace quillmont::harness
