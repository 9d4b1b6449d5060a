// The line a start prints when Qt gave up a platform before another took over, from what Qt and
// the libraries below it said, as recorded from Qt 6.4 in each situation.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/startup/PlatformFallback.h"

namespace quillmont {
namespace {

const StartFailure::Message kWaylandGone{QtCriticalMsg, QString(),
                                         "Failed to create wl_display (No such file or directory)"};
const StartFailure::Message kWaylandGaveUp{
    QtInfoMsg, "qt.qpa.plugin",
    "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found."};
const StartFailure::Message kRuntimeDefault{
    QtWarningMsg, "qt.core.standardpaths",
    "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'"};

struct FallbackCase {
  const char* name;
  PlatformFallback fallback;
  const char* line;
  std::vector<QString> remaining;  // said as usual
};

void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

const FallbackCase kCases[] = {
    {"NoCompositorAtWaylandDisplay",
     {{kWaylandGone, kWaylandGaveUp}, "", "X11"},
     "Wayland unavailable (Failed to create wl_display (No such file or directory)); running on "
     "X11",
     {}},
    // libwayland's own complaint is part of the reason; what X11 said after it is not.
    {"NoRuntimeDirectoryEither",
     {{kWaylandGone, kWaylandGaveUp, kRuntimeDefault},
      "error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n",
      "X11"},
     "Wayland unavailable (Failed to create wl_display (No such file or directory), error: "
     "XDG_RUNTIME_DIR is invalid or not set in the environment); running on X11",
     {kRuntimeDefault.text}},
    {"GivenUpWithoutAWord",
     {{kWaylandGaveUp}, "", "X11"},
     "Wayland unavailable (it did not start); running on X11",
     {}},
    {"NothingGivenUp", {{kRuntimeDefault}, "", "X11"}, "", {kRuntimeDefault.text}},
};

class PlatformFallbackLine : public testing::TestWithParam<FallbackCase> {};

TEST_P(PlatformFallbackLine, TellsThePlatformGivenUpAndWhyOnOneLine) {
  const FallbackCase& c = GetParam();
  EXPECT_EQ(c.fallback.Line().toStdString(), c.line);
  std::vector<QString> remaining;
  for (const StartFailure::Message& message : c.fallback.Remaining()) {
    remaining.push_back(message.text);
  }
  EXPECT_EQ(remaining, c.remaining);
}

INSTANTIATE_TEST_SUITE_P(, PlatformFallbackLine, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FallbackCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quillmont
