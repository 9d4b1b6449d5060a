#pragma once

#include <QSize>
#include <QWidget>

namespace quillmont {

// What the program asks of the window system itself, where Qt offers no way. `window` must have its
// native window.

// Whether something other than the program activates `window`: on X11 a window manager, which is
// whoever redirects the root window's substructure; elsewhere (a Wayland compositor, the offscreen
// platform) the platform itself always does.
bool WindowSystemActivates(const QWidget& window);

// Whether `window` is on screen. On X11 a window manager that frames windows maps the frame only
// after the window itself, and until then nothing drawn in the window shows; elsewhere a window
// that the platform calls exposed is on screen.
bool WindowSystemShows(const QWidget& window);

// Asks for `window` to take `size`. On X11 the request goes to the window manager, and Qt hears of
// the size only once it is granted, so a refusal leaves Qt's geometry true to the screen; elsewhere
// it goes through Qt.
void RequestSize(QWidget& window, QSize size);

// Makes ending the program at once safe for the window manager. On X11, Qt gives `window` a
// user-time window at the first key or click, and a window manager that supports one starts
// watching it when it hears of it, without guarding against the window being gone by then (one
// that does so ends on the error). So this waits, briefly, until the manager watches it, and then
// withdraws it from `window`. Does nothing elsewhere, or when `window` has no user-time window.
void SettleUserTimeWindow(const QWidget& window);

}  // namespace quillmont
