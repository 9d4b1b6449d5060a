#include "tests/harness/Desktop.h"

#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Sway.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/WaylandViewer.h"
#include "tests/harness/Weston.h"
#include "tests/harness/WestonViewer.h"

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

 private:
  XServer server_;
};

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

 private:
  Sway compositor_;
  Compositor::Client client_;
};

class WestonDesktop : public Desktop {
 public:
  explicit WestonDesktop(const DesktopRow& row) : Desktop(row) {}

  std::unique_ptr<ViewerOnScreen> StartViewer(const std::vector<std::string>& variables) override {
    return std::make_unique<WestonViewer>(compositor_, variables);
  }
  // Weston's seat has no pointer a test can move: none reaches the viewer.
  void ParkPointer() override {}
  void PutPointer(Point /*at*/) override {
    throw HarnessFailure("weston takes no pointer input from outside");
  }

 private:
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
