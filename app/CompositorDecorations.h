#pragma once

namespace quillmont {

// Whether the window system draws the window's title bar itself. X11 window managers do; a
// Wayland compositor does only if it offers server-side decorations, and otherwise leaves the
// title bar to the program (GNOME's, for one). Asked once, before the window is made.
bool CompositorDrawsTitleBars();

}  // namespace quillmont
