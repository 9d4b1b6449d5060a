#include "tests/harness/WestonViewer.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Programs.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = 20s;
constexpr Duration kUnused{0};

}  // namespace

std::optional<std::pair<int, int>> LastWindowGeometry(const std::string& log) {
  constexpr std::string_view kRequest = ".set_window_geometry(0, 0, ";
  const std::size_t at = log.rfind(kRequest);
  if (at == std::string::npos) return std::nullopt;
  int width = 0;
  int height = 0;
  if (std::sscanf(log.c_str() + at + kRequest.size(), "%d, %d)", &width, &height) != 2) {
    return std::nullopt;
  }
  return std::make_pair(width, height);
}

std::optional<std::string> LastTitle(const std::string& log) {
  constexpr std::string_view kRequest = ".set_title(\"";
  const std::size_t at = log.rfind(kRequest);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + kRequest.size();
  const std::size_t end = log.find("\")", from);
  if (end == std::string::npos) return std::nullopt;
  return log.substr(from, end - from);
}

WestonViewer::WestonViewer(Weston& compositor, const std::vector<std::string>& variables)
    : ViewerOnScreen({kUnused, kUnused, kUnused, 0, kUnused, kUnused}, 1),
      compositor_(compositor),
      process_(std::vector<std::string>{compositor.Install(ViewerProgram())},
               WithVariables(compositor.Environment(Compositor::Client::kWayland), variables),
               compositor.sessionUser()) {
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    const std::string log = compositor_.Log();
    if (LastWindowGeometry(log) && LastTitle(log)) return;
    if (!process_.Running()) {
      throw HarnessFailure("the viewer ended (" + DescribeWaitStatus(*process_.WaitFor(0ms)) +
                           ") before its window had a size: " + process_.Stderr());
    }
    if (Clock::now() >= deadline) throw HarnessFailure("the viewer's window never got a size");
    std::this_thread::sleep_for(20ms);
  }
}

std::string WestonViewer::Caption() { return LastTitle(compositor_.Log()).value_or(""); }

std::pair<int, int> WestonViewer::DeviceSize() {
  return LastWindowGeometry(compositor_.Log()).value_or(std::make_pair(0, 0));
}

HarnessFailure WestonViewer::Unavailable(const std::string& what) {
  return HarnessFailure("weston offers a client outside no " + what);
}

}  // namespace quillmont::harness
