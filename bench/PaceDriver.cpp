// The pace from outside, launch after launch: spawns the viewer under the current X display,
// finds its window and times the changes of the picture on screen (read back with XGetImage), at
// the start pace and then with the pointer at the picture's centre.
//
//   quillmont_pace_driver <launches> <viewer>
//
// Prints one line per launch and then key=value lines for scripts/bench: the slowest and the
// fastest launch at each pace, in ticks a second.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace quillmont {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;
// The visible part of a frame, from client pixel (2, 2).
constexpr int kVisibleLeft = 2;
constexpr int kVisibleTop = 2;
constexpr int kVisibleWidth = 508;
constexpr int kVisibleHeight = 382;
// The client pixel over inner column 255 and row 191: X = 257.008, Y = 96, DelayCount 1727093.
constexpr int kCentreX = 257;
constexpr int kCentreY = 193;
constexpr auto kPollInterval = std::chrono::milliseconds(2);
constexpr auto kMeasureFor = std::chrono::seconds(3);
constexpr auto kTimeout = std::chrono::seconds(15);
// Changes let pass before timing: the loop's first ticks, or the tick under way when the pace
// changes.
constexpr int kSettleChanges = 2;
constexpr auto kQuietBetweenLaunches = std::chrono::milliseconds(300);

// Reading a window that is not yet viewable fails with BadMatch: that only means "not yet".
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

class PaceTimer {
 public:
  explicit PaceTimer(Display* display) : display_(display) {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, True);
    posix_spawn_file_actions_init(&quiet_);
    posix_spawn_file_actions_addopen(&quiet_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet_, 2, "/dev/null", O_WRONLY, 0);
  }
  ~PaceTimer() { posix_spawn_file_actions_destroy(&quiet_); }
  PaceTimer(const PaceTimer&) = delete;
  PaceTimer& operator=(const PaceTimer&) = delete;

  struct Launch {
    double startPace = 0;  // ticks a second; 0 if none was measured
    double centrePace = 0;
  };

  Launch Run(const std::string& program) {
    // The pointer waits off the window: its first position on the picture would set the pace.
    const Screen* screen = DefaultScreenOfDisplay(display_);
    XTestFakeMotionEvent(display_, -1, screen->width - 1, screen->height - 1, CurrentTime);
    XSync(display_, True);  // forget windows of earlier launches
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &quiet_, nullptr, argv, environ) != 0) {
      std::fprintf(stderr, "pace driver: cannot start %s\n", program.c_str());
      std::exit(2);
    }
    Launch launch;
    if (const Window window = FindWindow(); window != 0) {
      launch.startPace = TicksPerSecond(window);
      int x = 0;
      int y = 0;
      Window child = 0;
      XTranslateCoordinates(display_, window, DefaultRootWindow(display_), kCentreX, kCentreY, &x,
                            &y, &child);
      XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
      XFlush(display_);
      launch.centrePace = TicksPerSecond(window);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::this_thread::sleep_for(kQuietBetweenLaunches);
    return launch;
  }

 private:
  // The program's top-level window, created at the frame's size before the window manager
  // frames it; 0 if none comes.
  Window FindWindow() {
    const auto deadline = Clock::now() + kTimeout;
    while (Clock::now() < deadline) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == CreateNotify && event.xcreatewindow.width == kFrameWidth &&
            event.xcreatewindow.height == kFrameHeight) {
          return event.xcreatewindow.window;
        }
      }
      std::this_thread::sleep_for(kPollInterval);
    }
    return 0;
  }

  // A fingerprint of the picture on screen; 0 while the window cannot be read.
  std::uint64_t Fingerprint(Window window) {
    XImage* image = XGetImage(display_, window, kVisibleLeft, kVisibleTop, kVisibleWidth,
                              kVisibleHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * kVisibleHeight;
    for (std::size_t i = 0; i < bytes; i += 4) {
      hash = (hash ^ static_cast<std::uint8_t>(image->data[i])) * 1099511628211ULL;
      hash = (hash ^ static_cast<std::uint8_t>(image->data[i + 1])) * 1099511628211ULL;
    }
    XDestroyImage(image);
    return hash;
  }

  // Lets kSettleChanges changes pass, then counts changes for kMeasureFor: the ticks between the
  // first and the last change over the time between them.
  double TicksPerSecond(Window window) {
    std::uint64_t shown = Fingerprint(window);
    std::vector<Clock::time_point> changes;
    const auto deadline = Clock::now() + kTimeout;
    Clock::time_point measureUntil = Clock::time_point::max();
    int settled = 0;
    while (Clock::now() < std::min(deadline, measureUntil)) {
      std::this_thread::sleep_for(kPollInterval);
      const std::uint64_t now = Fingerprint(window);
      if (now == 0 || now == shown) continue;
      shown = now;
      if (settled < kSettleChanges) {
        if (++settled == kSettleChanges) measureUntil = Clock::now() + kMeasureFor;
        changes.assign(1, Clock::now());
        continue;
      }
      changes.push_back(Clock::now());
    }
    if (changes.size() < 3) return 0;
    return static_cast<double>(changes.size() - 1) /
           Seconds(changes.back() - changes.front()).count();
  }

  Display* display_;
  posix_spawn_file_actions_t quiet_{};
};

}  // namespace
}  // namespace quillmont

int main(int argc, char** argv) {
  using namespace quillmont;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <launches> <viewer>\n", argv[0]);
    return 2;
  }
  const int launches = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "pace driver: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  PaceTimer timer(display);
  std::vector<double> start;
  std::vector<double> centre;
  for (int launch = 0; launch < launches; ++launch) {
    const PaceTimer::Launch paces = timer.Run(argv[2]);
    std::printf("launch %d: start pace %.3f ticks/s, pointer at the centre %.3f ticks/s\n",
                launch + 1, paces.startPace, paces.centrePace);
    std::fflush(stdout);
    if (paces.startPace <= 0 || paces.centrePace <= 0) {
      std::fprintf(stderr, "pace driver: the picture did not change as expected\n");
      return 1;
    }
    start.push_back(paces.startPace);
    centre.push_back(paces.centrePace);
  }
  const auto [startMin, startMax] = std::minmax_element(start.begin(), start.end());
  const auto [centreMin, centreMax] = std::minmax_element(centre.begin(), centre.end());
  std::printf("pace_start_min=%.3f\npace_start_max=%.3f\n", *startMin, *startMax);
  std::printf("pace_centre_min=%.3f\npace_centre_max=%.3f\n", *centreMin, *centreMax);
  XCloseDisplay(display);
  return 0;
}
