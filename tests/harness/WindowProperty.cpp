#include "tests/harness/WindowProperty.h"

namespace quillmont::harness {

namespace {

// The longest property the tests read, in 32-bit items: _MOTIF_WM_HINTS has 5, a caption fewer
// than 64 bytes.
constexpr long kMaxItems = 16;

// One XGetWindowProperty call; `take` sees the data only when its type and format are the ones
// asked for, and the data is freed whatever happens.
template <typename Take>
void ReadProperty(Display* display, Window window, const char* name, Atom type, int format,
                  Take take) {
  const Atom property = XInternAtom(display, name, False);
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, kMaxItems, False, type, &actualType,
                         &actualFormat, &count, &after, &data) == Success &&
      data != nullptr && actualFormat == format &&
      (type == AnyPropertyType || actualType == type)) {
    take(data, count);
  }
  if (data != nullptr) XFree(data);
}

}  // namespace

std::vector<unsigned long> LongsProperty(Display* display, Window window, const char* name,
                                         Atom type) {
  std::vector<unsigned long> values;
  ReadProperty(display, window, name, type, 32, [&](const unsigned char* data, unsigned long n) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + n);
  });
  return values;
}

std::string Utf8Property(Display* display, Window window, const char* name) {
  std::string value;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  ReadProperty(display, window, name, utf8, 8, [&](const unsigned char* data, unsigned long n) {
    value.assign(reinterpret_cast<const char*>(data), n);
  });
  return value;
}

}  // namespace quillmont::harness
