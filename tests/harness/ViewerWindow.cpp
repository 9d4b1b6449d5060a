/*
 * Searches the X window tree below the root for the viewer's top-level window, recursing because
 * window managers reparent clients into frames. A window matches only if its caption and its
 * _NET_WM_PID both match. Every other named window passed on the way is appended to `seen`.
 */
#include "tests/harness/ViewerWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <optional>

#include "tests/harness/Limits.h"
#include "tests/harness/WindowProperty.h"

namespace quillmont::harness {

namespace {

// Recursion goes on while depth is below this, so windows up to four levels below the root are
// checked.
constexpr int kFrameDepth = 3;  // a manager's frame, its decoration, then the client

std::optional<std::string> Name(Display* display, Window window) {
  char* name = nullptr;
  // Windows without a name are neither matched nor listed, but their children are still searched.
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return std::nullopt;
  std::string result(name);
  XFree(name);
  return result;
}

Window FindByCaption(Display* display, Window parent, unsigned long pid,
                     std::vector<std::string>& seen, int depth) {
  Window rootReturn = None;
  Window parentReturn = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count) == 0) return None;
  Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    const std::optional<std::string> name = Name(display, children[i]);
    if (name) {
      // Requiring the pid too means another process showing the same caption lands in `seen`
      // instead of matching.
      if (*name == kCaption && LongsProperty(display, children[i], "_NET_WM_PID", XA_CARDINAL) ==
                                   std::vector<unsigned long>{pid}) {
        found = children[i];
      } else {
        seen.push_back("\"" + *name + "\"");
      }
    }
    // Once a match is found, the search descends no further and the loop ends.
    if (found == None && depth < kFrameDepth)
      found = FindByCaption(display, children[i], pid, seen, depth + 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

Window FindViewerWindow(Display* display, pid_t pid, std::vector<std::string>& seen) {
  return FindByCaption(display, DefaultRootWindow(display), static_cast<unsigned long>(pid), seen,
                       0);
}

}  // namespace quillmont::harness
