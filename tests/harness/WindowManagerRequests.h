#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/harness/XServer.h"

namespace quillmont::harness {

// What a task bar or pager asks of the window manager on the user's behalf (EWMH client messages
// to the root window), and what the manager says of a window.

// Activates `window` and waits until it has the input focus; throws if it does not get it. With no
// window manager the test sets the focus itself, as nothing else would.
void ActivateWindow(const XServer& server, Window window);
// Asks for `states` (_NET_WM_STATE_FULLSCREEN, ...) to be added to the window's state.
void RequestStates(const XServer& server, Window window, const std::vector<std::string>& states);
// _NET_CLOSE_WINDOW: the manager decides whether to pass a close request on to the window.
void RequestCloseFromTaskBar(const XServer& server, Window window);
// The names in the window's _NET_WM_STATE.
std::vector<std::string> WindowStates(Display* display, Window window);
// _NET_FRAME_EXTENTS: left, right, top, bottom; empty when the manager sets none.
std::vector<unsigned long> FrameExtents(Display* display, Window window);

// A plain window of the test's own in the screen's bottom-left corner, away from where any manager
// places the viewer, so the viewer's grabs stay unobscured: another application's window for the
// focus to go to, a terminal by its class.
class OtherWindow {
 public:
  explicit OtherWindow(Display* display);
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  ~OtherWindow();
  Window window() const { return window_; }

 private:
  Display* display_;
  Window window_ = None;
};

}  // namespace quillmont::harness
