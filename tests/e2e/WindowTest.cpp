// GoogleTest before Xlib, whose None macro would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "tests/harness/ViewerTest.h"
#include "tests/harness/WindowProperty.h"

namespace quillmont::harness {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr unsigned long kMotifHintsFunctions = 1UL << 0;
constexpr unsigned long kMotifFunctionAll = 1UL << 0;  // "all but the listed ones"
constexpr unsigned long kMotifFunctionMinimize = 1UL << 3;
constexpr unsigned long kMotifFunctionMaximize = 1UL << 4;
constexpr unsigned long kMotifFunctionClose = 1UL << 5;

int Brightness(const XImage* image, int x, int y) {
  const unsigned long pixel = XGetPixel(const_cast<XImage*>(image), x, y);
  return static_cast<int>(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff));
}

using MainWindow = ViewerTest;

TEST_F(MainWindow, HasItsCaptionAFixedSizeAndNoCloseMinimizeOrMaximize) {
  Display* display = server().display();
  const Window window = viewer().window();

  char* name = nullptr;
  ASSERT_NE(XFetchName(display, window, &name), 0);
  EXPECT_STREQ(name, kCaption);  // 9, 3 and 5 blanks
  XFree(name);
  EXPECT_EQ(Utf8Property(display, window, "_NET_WM_NAME"), kCaption);

  XWindowAttributes attributes;
  ASSERT_NE(XGetWindowAttributes(display, window, &attributes), 0);
  EXPECT_EQ(attributes.width, 512);
  EXPECT_EQ(attributes.height, 384);

  XSizeHints hints{};
  long supplied = 0;
  ASSERT_NE(XGetWMNormalHints(display, window, &hints, &supplied), 0);
  ASSERT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize)) << "flags " << hints.flags;
  EXPECT_EQ(hints.min_width, 512);
  EXPECT_EQ(hints.min_height, 384);
  EXPECT_EQ(hints.max_width, 512);
  EXPECT_EQ(hints.max_height, 384);

  // What the window asks of any window manager; openbox still draws its own buttons by its policy.
  const std::vector<unsigned long> motif = LongsProperty(display, window, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 2u) << "no _MOTIF_WM_HINTS";
  ASSERT_TRUE(motif[0] & kMotifHintsFunctions) << "functions not given";
  const unsigned long functions = motif[1];
  EXPECT_EQ(functions & kMotifFunctionAll, 0u) << "functions given as exclusions: " << functions;
  EXPECT_EQ(functions & kMotifFunctionClose, 0u);
  EXPECT_EQ(functions & kMotifFunctionMinimize, 0u);
  EXPECT_EQ(functions & kMotifFunctionMaximize, 0u);
}

TEST_F(MainWindow, PictureBoxHasASunkenTwoPixelBorder) {
  Display* display = server().display();
  XImage* image = XGetImage(display, viewer().window(), 0, 0, 512, 384, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  // Sunken: the two top rows and two left columns in one shade, the two right columns (client
  // 510, 511) in a lighter one; the bottom edge lies below the client area. That frames start
  // right inside, at (2, 2), is what every grab of the other tests checks.
  const int dark = Brightness(image, 0, 0);
  const int light = Brightness(image, 511, 0);
  EXPECT_LT(dark, light);
  for (int i = 0; i < 2; ++i) {
    for (const int along : {1, 40, 200, 381}) {
      EXPECT_EQ(Brightness(image, i, along), dark) << "left column " << i << ", row " << along;
      EXPECT_EQ(Brightness(image, along, i), dark) << "top row " << i << ", column " << along;
      EXPECT_EQ(Brightness(image, 510 + i, along), light)
          << "right column " << 510 + i << ", row " << along;
    }
  }
  XDestroyImage(image);
}

}  // namespace
}  // namespace quillmont::harness
