#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace quillmont::harness {

// The 32-bit items of a window property (as Xlib hands them over, one per long), empty when the
// property is missing, of another format, or not of `type` (any type by default).
std::vector<unsigned long> LongsProperty(Display* display, Window window, const char* name,
                                         Atom type = AnyPropertyType);

// A UTF8_STRING property, empty when missing.
std::string Utf8Property(Display* display, Window window, const char* name);

}  // namespace quillmont::harness
