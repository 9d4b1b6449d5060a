#include "tests/harness/Desktop.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "frameformat/FlipBook.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Sway.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/WaylandViewer.h"
#include "tests/harness/Weston.h"
#include "tests/harness/WestonViewer.h"
#include "tests/harness/WindowManagerRequests.h"

namespace quillmont::harness {

namespace {

// Xft.dpi at one device pixel a pixel.
constexpr int kBaseDpi = 96;

// "QT_SCALE_FACTOR=1.5": the shortest form Qt reads back as the same number.
std::string ScaleFactorVariable(double density) {
  std::string value = std::to_string(density);
  value.erase(value.find_last_not_of('0') + 1);
  if (value.back() == '.') value.pop_back();
  return "QT_SCALE_FACTOR=" + value;
}

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string SizeText(std::pair<int, int> size) {
  return std::to_string(size.first) + "x" + std::to_string(size.second);
}

// A window manager's own key for full screen, where it has one by default (found by trying).
const char* FullScreenKeyOf(WindowManager manager) {
  switch (manager) {
    case WindowManager::kIcewm:
    case WindowManager::kXfwm4:
      return "alt+F11";
    default:
      return nullptr;
  }
}

bool Enlarges(const std::string& state) {
  return state == "_NET_WM_STATE_FULLSCREEN" || state == "_NET_WM_STATE_MAXIMIZED_VERT" ||
         state == "_NET_WM_STATE_MAXIMIZED_HORZ";
}

// Room for the window at its scale, its pointer's far corner still off it.
ScreenSize ScreenFor(double density) {
  const int scale = density > 1 ? 2 : 1;
  return {kScreenWidth * scale, kScreenHeight * scale};
}

class X11Desktop : public Desktop {
 public:
  explicit X11Desktop(const DesktopRow& row)
      : Desktop(row),
        server_(row.windowManager, Preference::kDefaults, XServer::Access::kAnyLocalClient,
                ScreenFor(row.density)) {
    if (row.scaling == Scaling::kXftDpi)
      server_.SetXftDpi(static_cast<int>(kBaseDpi * row.density));
  }

  std::unique_ptr<ViewerOnScreen> StartViewer(const std::vector<std::string>& variables) override {
    std::vector<std::string> all = variables;
    if (row().scaling == Scaling::kQtScaleFactor) all.push_back(ScaleFactorVariable(row().density));
    return std::make_unique<Viewer>(server_, all, row().density);
  }
  void ParkPointer() override { server_.ParkPointer(); }
  void PutPointer(Point at) override {
    server_.Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
  }

  std::vector<SizeRequest> SizeRequests(ViewerOnScreen& viewer) override {
    const Window window = dynamic_cast<Viewer&>(viewer).window();
    std::vector<SizeRequest> requests = {
        {"a resize to 800x600",
         [this, window] {
           server_.Xdotool({"windowsize", std::to_string(window), "800", "600"});
         }},
        {"maximize",
         [this, window] {
           RequestStates(server_, window,
                         {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
         }},
        {"full screen",
         [this, window] { RequestStates(server_, window, {"_NET_WM_STATE_FULLSCREEN"}); }},
    };
    if (const char* key = FullScreenKeyOf(row().windowManager))
      requests.push_back({key, [&viewer, key] { viewer.Keys({key}); }});
    return requests;
  }
  std::string WindowShape(ViewerOnScreen& viewer) override {
    Viewer& x11 = dynamic_cast<Viewer&>(viewer);
    std::string shape = SizeText(x11.Size());
    for (const std::string& state : WindowStates(server_.display(), x11.window())) {
      if (Enlarges(state)) shape += " " + state;
    }
    return shape;
  }

  std::unique_ptr<OtherApplication> OpenOtherApplication() override {
    return std::make_unique<OtherX11Application>(server_);
  }
  void ActivateViewer(ViewerOnScreen& viewer) override {
    ActivateWindow(server_, dynamic_cast<Viewer&>(viewer).window());
  }

 private:
  class OtherX11Application : public OtherApplication {
   public:
    explicit OtherX11Application(const XServer& server)
        : server_(server), window_(server.display()) {}
    void Activate() override { ActivateWindow(server_, window_.window()); }

   private:
    const XServer& server_;
    OtherWindow window_;
  };

  XServer server_;
};

// Gives the focus to the window of the client with `pid`, and waits until sway says it has it.
void FocusOnSway(const Sway& compositor, pid_t pid) {
  compositor.Swaymsg({Sway::WindowOf(pid) + "focus"});
  const auto deadline = Clock::now() + kSettleWithin;
  for (;;) {
    const std::optional<nlohmann::json> node = compositor.WindowNode(pid);
    if (node && node->value("focused", false)) return;
    if (Clock::now() >= deadline)
      throw HarnessFailure("sway did not give the focus to the window of " + std::to_string(pid));
    std::this_thread::sleep_for(20ms);
  }
}

class SwayDesktop : public Desktop {
 public:
  explicit SwayDesktop(const DesktopRow& row)
      : Desktop(row),
        compositor_(static_cast<int>(row.density)),
        client_(row.server == DisplayServer::kSwayXwayland ? Compositor::Client::kX11
                                                           : Compositor::Client::kWayland) {}

  std::unique_ptr<ViewerOnScreen> StartViewer(const std::vector<std::string>& variables) override {
    return std::make_unique<WaylandViewer>(compositor_, client_, variables);
  }
  void ParkPointer() override { compositor_.ParkPointer(); }
  void PutPointer(Point at) override { compositor_.MoveCursor(at); }

  std::vector<SizeRequest> SizeRequests(ViewerOnScreen& viewer) override {
    const std::string window = Sway::WindowOf(viewer.process().pid());
    const auto command = [this](std::string text) {
      return [this, text = std::move(text)] { compositor_.Swaymsg({text}); };
    };
    return {
        {"a resize to 800x600", command(window + "resize set 800 600")},
        {"a wider window", command(window + "resize grow width 100 px")},
        {"a narrower window", command(window + "resize shrink width 100 px")},
        {"full screen", command(window + "fullscreen enable")},
    };
  }
  // The size of the window's own surface: where it is smaller than the room sway gives it, sway
  // centres it there.
  std::string WindowShape(ViewerOnScreen& viewer) override {
    const nlohmann::json node = dynamic_cast<WaylandViewer&>(viewer).Node();
    const nlohmann::json& surface = node["geometry"];
    std::string shape =
        SizeText({static_cast<int>(std::lround(surface.value("width", 0) * row().density)),
                  static_cast<int>(std::lround(surface.value("height", 0) * row().density))});
    if (node.value("fullscreen_mode", 0) != 0) shape += " full screen";
    return shape;
  }

  std::unique_ptr<OtherApplication> OpenOtherApplication() override {
    return std::make_unique<OtherWaylandApplication>(compositor_);
  }
  void ActivateViewer(ViewerOnScreen& viewer) override {
    FocusOnSway(compositor_, viewer.process().pid());
    viewer.FollowWindow();
  }

 private:
  // One of weston's demo clients, which come with it: a still picture in a window of its own.
  class OtherWaylandApplication : public OtherApplication {
   public:
    explicit OtherWaylandApplication(const Sway& compositor)
        : compositor_(compositor),
          process_({QUILLMONT_HARNESS_WESTON_FLOWER},
                   compositor.Environment(Compositor::Client::kWayland)) {
      // Sway gives a new window the focus as it maps it: that is awaited, so that it cannot come
      // after the test has moved the focus on.
      const auto deadline = Clock::now() + kSettleWithin;
      for (;;) {
        const std::optional<nlohmann::json> node = compositor_.WindowNode(process_.pid());
        if (node && node->value("focused", false)) break;
        if (Clock::now() >= deadline) {
          if (node) break;  // shown without the focus: the test moves it anyway
          throw HarnessFailure("the other application's window never showed: " + process_.Stderr());
        }
        std::this_thread::sleep_for(20ms);
      }
    }
    void Activate() override { FocusOnSway(compositor_, process_.pid()); }

   private:
    const Sway& compositor_;
    ChildProcess process_;
  };

  Sway compositor_;
  Compositor::Client client_;
};

class WestonDesktop : public Desktop {
 public:
  explicit WestonDesktop(const DesktopRow& row) : Desktop(row) {}

  std::unique_ptr<ViewerOnScreen> StartViewer(const std::vector<std::string>& variables) override {
    return std::make_unique<WestonViewer>(compositor_, variables);
  }
  void ParkPointer() override { compositor_.ParkPointer(); }
  void PutPointer(Point at) override { compositor_.PutPointer(at); }

  // Weston's own bindings, on the focused window (the viewer's, as it showed or was activated).
  std::vector<SizeRequest> SizeRequests(ViewerOnScreen& viewer) override {
    auto& weston = dynamic_cast<WestonViewer&>(viewer);
    const XServer& server = compositor_.server();
    return {
        {"a resize by the window's corner",
         [&weston, &server] {
           // Super and the right button drag the nearest corner; grabbed on the title bar, so
           // that no move reaches the picture.
           weston.compositor().PutPointer(
               weston.OnScreen(kFrameWidth / 2, -weston.titleBarHeight() / 2));
           server.Xdotool({"keydown", "super", "mousedown", "3", "mousemove_relative", "--", "100",
                           "100", "mouseup", "3", "keyup", "super"});
         }},
        {"full screen", [&server] { server.Keys({"super+shift+f"}); }},
        // Not weston's maximize (super+shift+m): Qt's Wayland client answers the maximized state
        // with the window's fixed size, and weston takes any other size than the one it gave as a
        // protocol error and ends the viewer's connection.
    };
  }
  // The client area below the title bar the viewer draws. Weston keeps a window full screen that
  // asks to leave it, at its own size, centred on black: its state is weston's to keep.
  std::string WindowShape(ViewerOnScreen& viewer) override {
    auto& weston = dynamic_cast<WestonViewer&>(viewer);
    weston.Placement();  // still shown
    return SizeText(weston.DeviceSize());
  }

  std::unique_ptr<OtherApplication> OpenOtherApplication() override {
    return std::make_unique<OtherWestonApplication>(compositor_);
  }
  // A click on the viewer's title bar, where it starts no pace change and no mode.
  void ActivateViewer(ViewerOnScreen& viewer) override {
    auto& weston = dynamic_cast<WestonViewer&>(viewer);
    weston.FollowWindow();
    weston.MovePointer(kFrameWidth / 2, -weston.titleBarHeight() / 2);
    weston.Click();
  }

 private:
  // Weston activates the window it maps, and then a window clicked: the click goes through the same
  // X server as the keys after it, so they find the focus moved.
  class OtherWestonApplication : public OtherApplication {
   public:
    explicit OtherWestonApplication(const Weston& compositor)
        : compositor_(compositor), process_(compositor.StartOtherApplication()) {
      const auto deadline = Clock::now() + kSettleWithin;
      while (!compositor_.WindowOf(process_->pid())) {
        if (Clock::now() >= deadline)
          throw HarnessFailure("the other application's window never showed: " +
                               process_->Stderr());
        std::this_thread::sleep_for(20ms);
      }
    }
    void Activate() override {
      const std::optional<Weston::Placement> placement = compositor_.WindowOf(process_->pid());
      if (!placement) throw HarnessFailure("the other application's window is gone");
      compositor_.PutPointer(placement->Middle());
      compositor_.server().Click();
    }

   private:
    const Weston& compositor_;
    std::unique_ptr<ChildProcess> process_;
  };

  Weston compositor_;
};

}  // namespace

std::unique_ptr<Desktop> Desktop::Start(const DesktopRow& row) {
  switch (row.server) {
    case DisplayServer::kXvfb:
      return std::make_unique<X11Desktop>(row);
    case DisplayServer::kSway:
    case DisplayServer::kSwayXwayland:
      return std::make_unique<SwayDesktop>(row);
    case DisplayServer::kWeston:
      return std::make_unique<WestonDesktop>(row);
  }
  throw HarnessFailure("no such display server");
}

}  // namespace quillmont::harness
