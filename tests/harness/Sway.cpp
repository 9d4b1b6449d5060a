/*
 * Runs a headless sway session for the tests and drives it through its command-line tools. The
 * constructor writes a config, starts sway, waits for it to reserve an X display, and then starts
 * a keyboard client and a pointer client that stay for the whole session. Queries go through
 * swaymsg and are parsed as JSON. Key presses go through wtype, and screenshots come from grim as
 * PPM. Every tool runs with the Wayland environment and sway's socket.
 */
#include "tests/harness/Sway.h"

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "tests/harness/FileText.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Bounds each startup wait: the X display reservation and the arrival of both input devices.
constexpr auto kStartTimeout = 20s;
// Bounds each single run of swaymsg, wtype or grim.
constexpr auto kToolTimeout = 10s;
constexpr auto kPoll = 10ms;

// swaymsg's answer; text that is not JSON is the compositor's failure, not the test's.
nlohmann::json ParseJson(const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw HarnessFailure("swaymsg gave no JSON (" + std::string(error.what()) + "): " + text);
  }
}
// The display number sway reserved for Xwayland: its lock file holds sway's pid.
std::string ReservedXDisplay(pid_t compositor) {
  // An unreadable /tmp yields an empty display, which the constructor keeps polling on until its
  // deadline.
  DIR* tmp = opendir("/tmp");
  if (tmp == nullptr) return {};
  std::string display;
  while (const dirent* entry = readdir(tmp)) {
    const std::string_view name(entry->d_name);
    if (!name.starts_with(".X") || !name.ends_with("-lock")) continue;
    const std::string owner = FileTextOrEmpty("/tmp/" + std::string(name));
    if (std::atol(owner.c_str()) == compositor) {
      // The name minus its ".X" prefix and its five-character "-lock" suffix: ".X12-lock" gives
      // ":12".
      display = ":" + std::string(name.substr(2, name.size() - 2 - 5));
      break;
    }
  }
  closedir(tmp);
  return display;
}

RgbImage ParsePpm(const std::string& ppm) {
  std::istringstream in(ppm);
  std::string magic;
  RgbImage image;
  int maximum = 0;
  in >> magic >> image.width >> image.height >> maximum;
  // Without this read, tellg would point at the separator and the pixels would start one byte
  // early.
  in.get();  // the one blank before the pixels
  // Three bytes per pixel, so a 4x2 image needs 24 bytes after the header.
  const auto bytes =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
  const auto start = static_cast<std::size_t>(in.tellg());
  // A short or malformed answer is rejected before any slicing. Bytes beyond the image are
  // ignored.
  if (magic != "P6" || maximum != 255 || !in || ppm.size() < start + bytes) {
    throw HarnessFailure("the screenshot is not an 8-bit PPM (" + std::to_string(ppm.size()) +
                         " bytes)");
  }
  image.pixels.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                      ppm.begin() + static_cast<std::ptrdiff_t>(start + bytes));
  return image;
}

}  // namespace

Sway::Sway(int scale) : scale_(scale) {
  const std::string config = home() + "/sway-config";
  {
    std::ofstream out(config);
    // The output is scaled in device pixels so that its layout stays the screen's size. With scale
    // 2, each dimension is doubled.
    out << "output HEADLESS-1 resolution " << kScreenWidth * scale_ << "x" << kScreenHeight * scale_
        << " scale " << scale_ << "\n"
        << "xwayland enable\n";
  }
  swaySocket_ = runtime() + "/sway-ipc.sock";  // sway takes a SWAYSOCK that does not exist yet
  Start({QUILLMONT_HARNESS_SWAY, "-c", config},
        {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
         "SWAYSOCK=" + swaySocket_},
        "", swaySocket_);
  const auto deadline = Clock::now() + kStartTimeout;
  // Xwayland's display is only known once sway has written a lock file naming its pid, so this
  // polls until one appears.
  while ((xDisplay_ = ReservedXDisplay(process().pid())).empty()) {
    if (Clock::now() >= deadline) throw HarnessFailure("sway reserved no X display for Xwayland");
    std::this_thread::sleep_for(kPoll);
  }
  // The long sleep argument keeps this wtype client connected, and so keeps its keyboard on the
  // seat.
  keyboard_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{QUILLMONT_HARNESS_WTYPE, "-s", "3600000"},
      Environment(Client::kWayland), sessionUser());
  pointer_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{Install(QUILLMONT_HARNESS_VIRTUAL_POINTER)},
      Environment(Client::kWayland), sessionUser());
  WaitForInputDevices();
}

// The rig's devices go first: they are the compositor's clients.
Sway::~Sway() {
  keyboard_.reset();
  pointer_.reset();
}

std::vector<std::string> Sway::Environment(Client client) const {
  // The base is always the Wayland environment. An X11 client adds the reserved display and forces
  // Qt onto xcb.
  std::vector<std::string> env = Compositor::Environment(Client::kWayland);
  env.push_back("SWAYSOCK=" + swaySocket_);
  if (client == Client::kX11) {
    env.push_back("DISPLAY=" + xDisplay_);
    env.push_back("QT_QPA_PLATFORM=xcb");
  }
  return env;
}

bool Sway::KeptForTheSession(pid_t pid) const {
  // Only the two input helpers count. A null helper matches no pid.
  return (keyboard_ && pid == keyboard_->pid()) || (pointer_ && pid == pointer_->pid());
}

void Sway::WaitForInputDevices() {
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    bool keyboard = false;
    bool pointer = false;
    const nlohmann::json inputs = ParseJson(Swaymsg({"-t", "get_inputs", "-r"}));
    for (const nlohmann::json& device : inputs) {
      const std::string type = device.value("type", "");
      keyboard = keyboard || type == "keyboard";
      pointer = pointer || type == "pointer";
    }
    if (keyboard && pointer) return;
    // Both helpers exist here, because the constructor creates them first. A helper that has died
    // fails at once with its stderr, rather than after the full timeout.
    for (ChildProcess* helper : {keyboard_.get(), pointer_.get()}) {
      if (!helper->Running()) {
        throw HarnessFailure(helper->name() + " ended at start: " + helper->Stderr());
      }
    }
    if (Clock::now() >= deadline) {
      throw HarnessFailure("sway's seat got no virtual keyboard and pointer in time");
    }
    std::this_thread::sleep_for(kPoll);
  }
}

void Sway::MoveCursor(Point at) {
  Swaymsg({"seat - cursor set " + std::to_string(at.x) + " " + std::to_string(at.y)});
  // The position is recorded only after the command has returned, so cursor() reflects the
  // harness's own moves.
  cursor_ = at;
}

std::string Sway::Swaymsg(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {QUILLMONT_HARNESS_SWAYMSG};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunToCompletion(argv, Environment(Client::kWayland), kToolTimeout, sessionUser());
}

nlohmann::json Sway::Tree() const { return ParseJson(Swaymsg({"-t", "get_tree", "-r"})); }

namespace {

const nlohmann::json* FindByPid(const nlohmann::json& node, pid_t pid) {
  const auto found = node.find("pid");
  // A node counts only if it has both a numeric pid and a window_rect object, so nodes that carry
  // a pid but no rectangle are passed over.
  if (found != node.end() && found->is_number() && found->get<pid_t>() == pid &&
      node.contains("window_rect") && node["window_rect"].is_object()) {
    return &node;
  }
  // Depth first, tiled children before floating ones, returning the first match.
  for (const char* children : {"nodes", "floating_nodes"}) {
    const auto list = node.find(children);
    if (list == node.end()) continue;
    for (const nlohmann::json& child : *list) {
      if (const nlohmann::json* match = FindByPid(child, pid)) return match;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<nlohmann::json> Sway::WindowNode(pid_t pid) const {
  const nlohmann::json tree = Tree();
  // The match points into the local tree, so it is copied out before that tree is destroyed.
  if (const nlohmann::json* node = FindByPid(tree, pid)) return *node;
  return std::nullopt;
}

void Sway::Keys(const std::vector<std::string>& keysyms) const {
  std::vector<std::string> argv = {QUILLMONT_HARNESS_WTYPE};
  // {"Left", "space"} becomes "-k Left -k space", one wtype run for all keys.
  for (const std::string& keysym : keysyms) argv.insert(argv.end(), {"-k", keysym});
  RunToCompletion(argv, Environment(Client::kWayland), kToolTimeout, sessionUser());
}

RgbImage Sway::Screenshot(int x, int y, int width, int height) const {
  // (2, 2, 508, 382) becomes "2,2 508x382", grim's geometry form. The "-" makes grim write the PPM
  // to stdout.
  const std::string region = std::to_string(x) + "," + std::to_string(y) + " " +
                             std::to_string(width) + "x" + std::to_string(height);
  return ParsePpm(RunToCompletion({QUILLMONT_HARNESS_GRIM, "-g", region, "-t", "ppm", "-"},
                                  Environment(Client::kWayland), kToolTimeout, sessionUser()));
}

}  // namespace quillmont::harness
