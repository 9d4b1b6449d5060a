#include <gtest/gtest.h>

#include <string>

#include "animation/WindowActivation.h"

namespace quillmont {
namespace {

// A sequence of the window's events, one letter each, and what each calls for.
//   events: E exposed, A activated, D deactivated, B back from outside (the application turned
//           active with the window focused)
//   calls:  . none, F first showing, W activation from within the application
struct Sequence {
  const char* name;
  const char* events;
  const char* calls;
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// clang-format off
constexpr Sequence kSequences[] = {
    // name                                    events         calls
    // The first showing, however the window system brings it about.
    {"ExposedWhereNothingActivates",           "E",           "F"},
    {"ExposedThenTheManagerActivates",         "EBA",         "F.."},
    {"ActivatedBeforeExposed",                 "BAE",         ".F."},
    {"ExposedTwice",                           "EE",          "F."},
    {"DeactivatedBeforeShowing",               "DE",          ".F"},
    // Focus leaving for another program and coming back is no activation of ours.
    {"RoundTripToAnotherProgram",              "EBADBA",      "F....."},
    {"ManyRoundTrips",                         "EBADBADBADBA", "F..........."},
    {"ReturnExposesAgain",                     "EBADBEA",     "F......"},
    // An activation from within the application is a later one, each time.
    {"ActivatedFromWithin",                    "EBADA",       "F...W"},
    {"ActivatedFromWithinTwice",               "EBADADA",     "F...W.W"},
    {"FromWithinAfterARoundTrip",              "EBADBADA",    "F......W"},
    {"ActivatedAfterExposureWithoutReturn",    "EA",          "FW"},
};
// clang-format on

char Letter(ActivationCall call) {
  switch (call) {
    case ActivationCall::kNone:
      return '.';
    case ActivationCall::kFirstShowing:
      return 'F';
    case ActivationCall::kFromWithin:
      return 'W';
  }
  return '?';
}

WindowEvent EventOf(char letter) {
  switch (letter) {
    case 'E':
      return WindowEvent::kExposed;
    case 'A':
      return WindowEvent::kActivated;
    case 'D':
      return WindowEvent::kDeactivated;
    default:
      return WindowEvent::kBackFromOutside;
  }
}

class WindowActivationSequence : public testing::TestWithParam<Sequence> {};

TEST_P(WindowActivationSequence, CallsFormActivateOnlyForItsOwnActivations) {
  WindowActivation rule;
  std::string calls;
  for (const char* event = GetParam().events; *event != '\0'; ++event) {
    calls += Letter(rule.On(EventOf(*event)));
  }
  EXPECT_EQ(calls, GetParam().calls) << "events " << GetParam().events;
}

INSTANTIATE_TEST_SUITE_P(Events, WindowActivationSequence, testing::ValuesIn(kSequences),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quillmont
