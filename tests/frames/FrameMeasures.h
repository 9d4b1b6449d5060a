#pragma once

#include <functional>
#include <vector>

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
// The pixels in the rectangle that pass the test and belong to a connected region (4-neighbours)
// of at least minPixels of them: what a part covers, without the few pixels the compression tints
// its colour's way at other parts' edges.
Blob SelectRegions(const DecodedFrame& f, Rect area, const PixelTest& test, int minPixels);

// The largest connected region (4-neighbours) of the pixels in the rectangle that pass the test.
Blob LargestRegion(const DecodedFrame& f, Rect area, const PixelTest& test);

// A uniform shape's size where its anti-aliased rim is neither in nor out: the mean of the
// ellipse fitted to the connected pixels of its colour and the one fitted to those pixels with the
// ring of their neighbours. Centre and colour come from the inner pixels.
Blob FloodHalfRim(const DecodedFrame& f, int x, int y, const PixelTest& test);

// Share of the frame that is background: every channel at most maxLevel.
double BackgroundShare(const DecodedFrame& f, int maxLevel);

int MaxChannelDifference(const Rgb& a, const Rgb& b);

// The control member's olive gold, told from the copper by its greener tint.
bool IsOliveGold(int x, int y, const Rgb& c);

// The lever's and the crescent's copper, grains and glints included: orange-tan, told from the
// olive gold by its lower green and from the rose of the seat ring by its lower blue.
bool IsCopper(int x, int y, const Rgb& c);

// The cam's warm grey, lit or in shadow.
bool IsCamGrey(int x, int y, const Rgb& c);

// A colour that covers a flat region: the mean of the pixels whose 3 x 3 neighbourhood keeps
// within a few levels of them, gathered with the others of about that colour.
struct FlatColour {
  Rgb mean;
  int count;
};
// The flat colours of the pixels passing the test, most pixels first.
std::vector<FlatColour> FlatColours(const DecodedFrame& f, const PixelTest& test);

// The colour at a share of the pixels passing the test, ranked by brightness (the channels'
// sum): 0.5 is the median colour, 0.99 the light's end.
Rgb ColourAtShare(const DecodedFrame& f, Rect area, const PixelTest& test, double share);

// The mean colour of the `count` brightest pixels passing the test (by the channels' sum): where
// a finish's light ends, without the single pixel the compression pushes furthest.
Rgb BrightestMean(const DecodedFrame& f, Rect area, const PixelTest& test, int count);

// The copper's grain: each pixel well inside the copper (its 11 x 11 neighbourhood all copper, so
// away from the parts' outlines) against the mean of its 7 x 7 neighbourhood, in levels of the
// channels' mean.
struct GrainMeasure {
  int count = 0;
  double low = 0, high = 0;      // deviations at 5 % and 95 %
  Rgb meanShade{}, meanLight{};  // local means at 5 % and 95 %, by brightness
  int nearWhite = 0;             // pixels of grains that reach near white, on the copper
};
GrainMeasure MeasureGrain(const DecodedFrame& f);

// Leftmost column of pixels passing the test in each row of a band, fitted by least squares;
// returns the edge's lean in degrees right of vertical (top to the right is positive).
double LeftEdgeLeanDeg(const DecodedFrame& f, int firstRow, int lastRow, int fromColumn,
                       const PixelTest& test);

}  // namespace quillmont::frametest
