/*
 * Turns keysym names and window-relative points into XTEST events sent on one connection. Each
 * batch ends with XSync, so a call returns only after the server has processed its events. The
 * constructor throws HarnessFailure when the server lacks XTEST. Keys looks up every name through
 * KeyFor before it sends anything.
 */
#include "tests/harness/FakeInput.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <map>

#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

// A keycode and whether Shift must be held to get the wanted symbol from it.
struct Key {
  KeyCode code;
  bool shifted;
};

Key KeyFor(Display* display, const std::string& name) {
  const KeySym keysym = XStringToKeysym(name.c_str());
  const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
  // An unknown name and a symbol no key gives both end here as code 0.
  if (code == 0) throw HarnessFailure("no key on the server's keyboard gives \"" + name + "\"");
  // The first level of a key is its unshifted symbol; anything else is taken with Shift.
  return {code, XkbKeycodeToKeysym(display, code, 0, 0) != keysym};
}

}  // namespace

FakeInput::FakeInput(Display* display) : display_(display) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    throw HarnessFailure("the X server has no XTEST extension");
  }
}

// All names are resolved before the first event, so a bad name throws without leaving a partly
// typed sequence; the map looks up a repeated name only once.
void FakeInput::Keys(const std::vector<std::string>& keysyms) {
  std::map<std::string, Key> keys;
  for (const std::string& name : keysyms) {
    if (!keys.contains(name)) keys.emplace(name, KeyFor(display_, name));
  }
  const KeyCode shift = XKeysymToKeycode(display_, XStringToKeysym("Shift_L"));
  for (const std::string& name : keysyms) {
    const Key& key = keys.at(name);
    if (key.shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, key.code, True, CurrentTime);
    XTestFakeKeyEvent(display_, key.code, False, CurrentTime);
    if (key.shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  }
  XSync(display_, False);
}

void FakeInput::Moves(Window window, const std::vector<Point>& points) {
  int left = 0;
  int top = 0;
  Window child = None;
  // The window's origin is turned into root coordinates once, and every point is sent as an
  // absolute motion from it. A move of the window during the loop is not followed.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
  const int screen = DefaultScreen(display_);
  for (const Point& point : points) {
    XTestFakeMotionEvent(display_, screen, left + point.x, top + point.y, CurrentTime);
  }
  XSync(display_, False);
}

}  // namespace quillmont::harness
