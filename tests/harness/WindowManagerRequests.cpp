/*
 * Sends EWMH client messages to the root window of the test's X server, as a task bar or pager
 * would, and reads back the EWMH properties a manager sets. Every request goes through SendToRoot,
 * which fills up to five 32-bit data items and flushes at once. Of the requests, only
 * ActivateWindow waits for an outcome, by polling the server's input focus. OtherWindow creates
 * and maps its window in the constructor and destroys it in the destructor, syncing each time so
 * the server has acted before the call returns.
 */
#include "tests/harness/WindowManagerRequests.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>

#include "tests/harness/HarnessFailure.h"
#include "tests/harness/WindowProperty.h"

namespace quillmont::harness {

namespace {

constexpr long kSourcePager = 2;  // honoured without the manager's focus-stealing checks
constexpr long kStateAdd = 1;
constexpr int kActivationAttempts = 10;
constexpr std::chrono::milliseconds kActivationPatience{500};
constexpr int kOtherX = 0;
constexpr int kOtherY = 640;
constexpr unsigned int kOtherWidth = 160;
constexpr unsigned int kOtherHeight = 100;

// The event names the window it concerns but is sent to the root with the redirect and notify
// masks, which is where a manager listens. Items past the fifth are dropped, and missing ones stay
// zero from the value-initialised event.
void SendToRoot(Display* display, Window window, const char* type, std::vector<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace

void ActivateWindow(const XServer& server, Window window) {
  Display* display = server.display();
  // A manager ignores the request for a window it has not taken in yet: ask again now and then.
  for (int attempt = 0; attempt < kActivationAttempts; ++attempt) {
    if (server.managed()) {
      SendToRoot(display, window, "_NET_ACTIVE_WINDOW", {kSourcePager, CurrentTime});
    } else {
      // With no manager, the focus is set directly, and it reverts to the pointer root if the
      // window goes.
      XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
      XFlush(display);
    }
    if (server.WaitForInputFocus(window, kActivationPatience) == window) return;
  }
  throw HarnessFailure(std::string("the window did not get the focus under ") +
                       NameOf(server.windowManager()));
}

void RequestStates(const XServer& server, Window window, const std::vector<std::string>& states) {
  Display* display = server.display();
  // Traced for one state: {add, atom}, padded to {add, atom, 0, 0}, then the source is appended as
  // a fifth item. A sixth item, from four or more states, is dropped by SendToRoot.
  std::vector<long> data = {kStateAdd};
  for (const std::string& state : states)
    data.push_back(static_cast<long>(XInternAtom(display, state.c_str(), False)));
  while (data.size() < 4) data.push_back(0);
  data.push_back(kSourcePager);
  SendToRoot(display, window, "_NET_WM_STATE", data);
}

void RequestCloseFromTaskBar(const XServer& server, Window window) {
  // A timestamp then the source; what reaches the window, if anything, is the manager's choice.
  SendToRoot(server.display(), window, "_NET_CLOSE_WINDOW", {CurrentTime, kSourcePager});
}

std::vector<std::string> WindowStates(Display* display, Window window) {
  std::vector<std::string> names;
  // An atom the server cannot name is skipped.
  for (const unsigned long atom : LongsProperty(display, window, "_NET_WM_STATE", XA_ATOM)) {
    char* name = XGetAtomName(display, static_cast<Atom>(atom));
    if (name == nullptr) continue;
    names.emplace_back(name);
    XFree(name);
  }
  return names;
}

std::vector<unsigned long> FrameExtents(Display* display, Window window) {
  return LongsProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
}

OtherWindow::OtherWindow(Display* display) : display_(display) {
  window_ =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), kOtherX, kOtherY, kOtherWidth,
                          kOtherHeight, 0, 0, WhitePixel(display_, DefaultScreen(display_)));
  XSizeHints hints{};
  // USPosition asks the manager to keep the window at (kOtherX, kOtherY) instead of placing it
  // itself.
  hints.flags = USPosition;
  hints.x = kOtherX;
  hints.y = kOtherY;
  XSetWMNormalHints(display_, window_, &hints);
  XStoreName(display_, window_, "other");
  // A terminal, as the program a user starts others from; strict focus settings guard just that.
  XClassHint classHint{const_cast<char*>("xterm"), const_cast<char*>("XTerm")};
  XSetClassHint(display_, window_, &classHint);
  XMapWindow(display_, window_);
  // Synced so the window is mapped before the constructor returns.
  XSync(display_, False);
}

OtherWindow::~OtherWindow() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

}  // namespace quillmont::harness
