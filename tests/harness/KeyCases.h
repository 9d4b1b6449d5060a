#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillmont::harness {

// The keys of the controls table, as every display's suite sends them: one table.

// How the animation stands when the keys go.
enum class Before {
  kStopped,     // stopped with "*"
  kStartRun,    // the run that start-up begins: no direction key given yet
  kForwardRun,  // running after "+"
  kReverseRun,  // running after "-"
};

// A frame relative to the one on screen when the keys go.
struct Offset {
  int phase;
  int lift = 0;
};

struct KeyCase {
  const char* name;
  Before before;
  std::vector<std::string> keys;  // sent together: they land in one tick
  std::vector<Offset> next;       // the frames that follow, in order
  bool stops;                     // then the picture stands still
  // In a run the keys must land in the tick of the frame they follow.
  bool timed() const { return before != Before::kStopped; }
};

inline void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Times a case whose keys go in a run is tried on a fresh viewer when the driver sent them late.
inline constexpr int kKeyCaseAttempts = 3;

inline const KeyCase kKeyCases[] = {
    {"StepForwardFromStop", Before::kStopped, {"asterisk"}, {{1}}, true},
    {"StepBackFromStop", Before::kStopped, {"slash"}, {{-1}}, true},
    {"NextLiftFromStop", Before::kStopped, {"space"}, {{0, 1}}, true},
    {"ForwardFromStopMovesTwoThenOne", Before::kStopped, {"plus"}, {{2}, {3}, {4}}, false},
    {"ReverseFromStopMovesTwoThenOne", Before::kStopped, {"minus"}, {{-2}, {-3}, {-4}}, false},
    {"StepsInOneTickGiveOneStep",
     Before::kStopped,
     {"asterisk", "asterisk", "asterisk"},
     {{1}},
     true},
    {"LastCommandOfATickActs", Before::kStopped, {"slash", "plus"}, {{2}, {3}}, false},
    // Other keys do nothing, and none of them moves the focus off the picture box: the step
    // sent after them still arrives.
    {"OtherKeysChangeNothingAndKeepTheFocus",
     Before::kStopped,
     {"a", "Tab", "Return", "F1", "Left", "asterisk"},
     {{1}},
     true},
    {"KeypadKeysActAsTheMainOnes", Before::kStopped, {"KP_Divide"}, {{-1}}, true},
    {"StepInStartRunStepsOnce", Before::kStartRun, {"asterisk"}, {{1}}, true},
    {"StepInForwardRunStopsOnShownFrame", Before::kForwardRun, {"asterisk"}, {}, true},
    {"StepBackInReverseRunStopsOnShownFrame", Before::kReverseRun, {"slash"}, {}, true},
    {"ReverseInForwardRunMovesTwoBack", Before::kForwardRun, {"minus"}, {{-2}, {-3}}, false},
    {"SpaceInRunKeepsThePhase", Before::kStartRun, {"space"}, {{1, 1}, {2, 1}}, false},
};

}  // namespace quillmont::harness
