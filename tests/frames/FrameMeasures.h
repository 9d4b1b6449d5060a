#pragma once

#include <functional>

#include "tests/frames/DecodedFrame.h"

namespace quillmont::frametest {

struct Rect {
  int left, top, right, bottom;  // inclusive
};

// What a set of pixels shows: how many, where, how spread, in what colour.
struct Blob {
  int count = 0;
  double cx = 0, cy = 0;        // centroid
  double major = 0, minor = 0;  // full axes of the ellipse with the same second moments
  double minorRiseDeg = 0;      // direction of the short axis, degrees above the horizontal
  double mean[3] = {0, 0, 0};
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Whether a pixel (column, row, colour) belongs to what is measured.
using PixelTest = std::function<bool(int, int, const Rgb&)>;

// Every pixel in the rectangle that passes the test.
Blob Select(const DecodedFrame& f, Rect area, const PixelTest& test);
// The connected pixels (4-neighbours) around a seed that pass the test.
Blob Flood(const DecodedFrame& f, int x, int y, const PixelTest& test);

// A uniform shape's size where its anti-aliased rim is neither in nor out: the mean of the
// ellipse fitted to the connected pixels of its colour and the one fitted to those pixels with the
// ring of their neighbours. Centre and colour come from the inner pixels.
Blob FloodHalfRim(const DecodedFrame& f, int x, int y, const PixelTest& test);

// Share of the frame that is background: every channel at most maxLevel.
double BackgroundShare(const DecodedFrame& f, int maxLevel);

int MaxChannelDifference(const Rgb& a, const Rgb& b);

// The control member's olive gold, told from the copper by its greener tint.
bool IsOliveGold(int x, int y, const Rgb& c);

// Leftmost column of pixels passing the test in each row of a band, fitted by least squares;
// returns the edge's lean in degrees right of vertical (top to the right is positive).
double LeftEdgeLeanDeg(const DecodedFrame& f, int firstRow, int lastRow, int fromColumn,
                       const PixelTest& test);

}  // namespace quillmont::frametest
