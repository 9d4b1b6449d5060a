#pragma once

#include <chrono>

namespace quillmont::harness {

// What the cases on every display share, in one place.

// A pixel on the screen or in a window.
struct Point {
  int x;
  int y;
  bool operator==(const Point&) const = default;
};

// The screen each display gives: Xvfb's one screen, each compositor's one output.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// Where the pointer waits while a case wants no move to reach the viewer: the screen's far corner,
// off the window wherever a window manager or compositor places it.
inline constexpr int kParkedPointerX = kScreenWidth - 1;
inline constexpr int kParkedPointerY = kScreenHeight - 1;

// The window's caption: 9, 3 and 5 blanks.
inline constexpr char kCaption[] =
    "Quillmont         SpaceBar:NextLift   +-/*mouse     ESC to Quit";

// A DelayCount of about 0.6 s a tick (SetPace): several reads of the screen see each frame of a
// run, even on a busy machine where a screenshot takes a few tenths of a second, and input sent
// together lands in one tick.
inline constexpr double kSlowPace = 6'000'000;

// The picture's bottom-right visible pixel, in the window's pixels: DelayCount about 6.85 million,
// the slowest pace inside the window (about 0.7 s a tick), against 1 million at the start.
inline constexpr Point kSlowestPace{509, 383};

// A DelayCount of about 0.2 s a tick, twice the start value: where grabs are quick, input sent
// right after a frame appears lands in that frame's own tick with a wide margin.
inline constexpr double kRunPace = 2'000'000;

// Every ending acts in the next event pump, at most one tick (0.1 s at the start pace) away; the
// rest leaves room for a busy machine.
inline constexpr std::chrono::milliseconds kEndsWithin{1000};

// How long a window manager or compositor may take to act on a request (a resize, a focus change,
// a new window), and how long its outcome must then hold to count.
inline constexpr std::chrono::milliseconds kSettleWithin{5000};
inline constexpr std::chrono::milliseconds kHoldsFor{600};

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status. The bits the window's
// functions are read with.
inline constexpr unsigned long kMotifHintsFunctions = 1UL << 0;
inline constexpr unsigned long kMotifFunctionAll = 1UL << 0;  // "all but the listed ones"
inline constexpr unsigned long kMotifFunctionMinimize = 1UL << 3;
inline constexpr unsigned long kMotifFunctionMaximize = 1UL << 4;
inline constexpr unsigned long kMotifFunctionClose = 1UL << 5;

}  // namespace quillmont::harness
