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

// Asks for `window` to take `size`. On X11 the request goes to the window manager, and Qt hears of
// the size only once it is granted, so a refusal leaves Qt's geometry true to the screen; elsewhere
// it goes through Qt.
void RequestSize(QWidget& window, QSize size);

}  // namespace quillmont
