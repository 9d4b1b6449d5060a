#pragma once

namespace quillmont {

// Makes the main window known to assistive technology as a frame named by its caption, and
// Picture1 as an animation with a short name and a description of what it shows. Installed before
// the window is built, since Qt keeps the first interface it makes for an object.
void InstallAccessibleInterfaces();

}  // namespace quillmont
