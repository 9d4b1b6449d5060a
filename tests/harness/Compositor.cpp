#include "tests/harness/Compositor.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>

#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"
#include "tests/harness/ProcessStatus.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uid_t kUnprivilegedUser = 65534;  // nobody: sway refuses to run as root
constexpr auto kStartTimeout = 20s;
constexpr auto kToolTimeout = 10s;
constexpr auto kPoll = 10ms;
constexpr char kWestonSocket[] = "wayland-quillmont";

// swaymsg's answer; text that is not JSON is the compositor's failure, not the test's.
nlohmann::json ParseJson(const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw HarnessFailure("swaymsg gave no JSON (" + std::string(error.what()) + "): " + text);
  }
}
// Variables of the test's own session that must not reach this one.
constexpr std::string_view kForeignVariables[] = {"XDG_RUNTIME_DIR=",
                                                  "HOME=",
                                                  "SWAYSOCK=",
                                                  "XDG_SESSION_TYPE=",
                                                  "XDG_CURRENT_DESKTOP=",
                                                  "DBUS_SESSION_BUS_ADDRESS=",
                                                  "WAYLAND_DEBUG=",
                                                  "XAUTHORITY=",
                                                  "I3SOCK="};

std::chrono::milliseconds Ms(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d);
}

void Throw(const std::string& what) { throw HarnessFailure(what + ": " + std::strerror(errno)); }

std::string MakeDirectory(const std::string& path, mode_t mode, const ChildOptions& owner) {
  if (mkdir(path.c_str(), mode) != 0) Throw("mkdir " + path);
  if (owner.user && chown(path.c_str(), *owner.user, *owner.user) != 0) Throw("chown " + path);
  if (chmod(path.c_str(), mode) != 0) Throw("chmod " + path);
  return path;
}

void RemoveTree(const std::string& path) {
  nftw(
      path.c_str(),
      [](const char* entry, const struct stat* /*info*/, int type, FTW* /*walk*/) {
        return type == FTW_DP ? rmdir(entry) : unlink(entry);
      },
      16, FTW_DEPTH | FTW_PHYS);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every live process whose environment names this runtime directory: the compositor, what it
// started (Xwayland, weston's helpers) and every client started in the session.
std::vector<pid_t> SessionProcesses(const std::string& runtime) {
  const std::string marker = "XDG_RUNTIME_DIR=" + runtime;
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0 || pid == getpid()) continue;
    const std::string environ = ReadFile("/proc/" + std::string(entry->d_name) + "/environ");
    for (std::size_t at = 0; at < environ.size();) {
      const std::size_t next = environ.find('\0', at);
      const std::string_view variable(environ.data() + at,
                                      (next == std::string::npos ? environ.size() : next) - at);
      if (variable == marker) {
        // A zombie reads as gone: it runs no more.
        if (ReadProcessStatus(static_cast<pid_t>(pid))) found.push_back(static_cast<pid_t>(pid));
        break;
      }
      if (next == std::string::npos) break;
      at = next + 1;
    }
  }
  closedir(proc);
  return found;
}

// The display number sway reserved for Xwayland: its lock file holds sway's pid.
std::string ReservedXDisplay(pid_t compositor) {
  DIR* tmp = opendir("/tmp");
  if (tmp == nullptr) return {};
  std::string display;
  while (const dirent* entry = readdir(tmp)) {
    const std::string_view name(entry->d_name);
    if (!name.starts_with(".X") || !name.ends_with("-lock")) continue;
    const std::string owner = ReadFile("/tmp/" + std::string(name));
    if (std::atol(owner.c_str()) == compositor) {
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
  in.get();  // the one blank before the pixels
  const auto bytes =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
  const auto start = static_cast<std::size_t>(in.tellg());
  if (magic != "P6" || maximum != 255 || !in || ppm.size() < start + bytes) {
    throw HarnessFailure("the screenshot is not an 8-bit PPM (" + std::to_string(ppm.size()) +
                         " bytes)");
  }
  image.pixels.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                      ppm.begin() + static_cast<std::ptrdiff_t>(start + bytes));
  return image;
}

// When the compositor received each commit of the busiest surface in `log`, in milliseconds on the
// log's own clock.
std::vector<double> SurfaceCommitTimes(const std::string& log) {
  // "[1234567.890] wl_surface@9.commit()": the server's own lines carry no arrow. The clock is
  // microseconds cut to 32 bits, so it wraps every 71 minutes.
  constexpr std::string_view kSurface = "] wl_surface@";
  constexpr std::string_view kCommit = ".commit()";
  std::map<std::string, std::vector<double>> bySurface;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t surface = line.find(kSurface);
    if (!line.starts_with('[') || surface == std::string::npos || !line.ends_with(kCommit)) {
      continue;
    }
    const std::size_t id = surface + kSurface.size();
    bySurface[line.substr(id, line.size() - kCommit.size() - id)].push_back(
        std::stod(line.substr(1, surface - 1)));
  }
  std::vector<double> busiest;
  for (auto& [surface, times] : bySurface) {
    if (times.size() > busiest.size()) busiest = times;
  }
  constexpr double kWrapMs = 4294967.296;
  for (std::size_t i = 1; i < busiest.size(); ++i) {
    while (busiest[i] < busiest[i - 1] - kWrapMs / 2) busiest[i] += kWrapMs;
  }
  return busiest;
}

}  // namespace

Compositor::Compositor(Kind kind, int scale) : kind_(kind), scale_(scale) {
  if (geteuid() == 0) sessionUser_.user = kUnprivilegedUser;
  char root[] = "/tmp/quillmont-wayland-XXXXXX";
  if (mkdtemp(root) == nullptr) Throw("mkdtemp");
  root_ = root;
  try {
    chmod(root_.c_str(), 0711);  // the session's user passes through to its own directories
    runtime_ = MakeDirectory(root_ + "/run", 0700, sessionUser_);
    home_ = MakeDirectory(root_ + "/home", 0700, sessionUser_);
    if (kind_ == Kind::kSway) {
      StartSway();
    } else {
      StartWeston();
    }
  } catch (...) {
    Stop();
    throw;
  }
}

Compositor::~Compositor() { Stop(); }

void Compositor::Stop() {
  keyboard_.reset();
  pointer_.reset();
  compositor_.reset();
  // Whatever the session started and a failing test left behind (Xwayland, a client).
  for (int round = 0; round < 50 && !runtime_.empty(); ++round) {
    const std::vector<pid_t> left = SessionProcesses(runtime_);
    if (left.empty()) break;
    for (const pid_t pid : left) kill(pid, SIGKILL);
    std::this_thread::sleep_for(kPoll);
  }
  if (!root_.empty()) RemoveTree(root_);
  root_.clear();
  runtime_.clear();
}

std::vector<std::string> Compositor::BaseEnvironment() const {
  std::vector<std::string> env;
  for (std::string& variable : EnvironmentForDisplay("")) {
    const bool foreign =
        std::any_of(std::begin(kForeignVariables), std::end(kForeignVariables),
                    [&](std::string_view name) { return variable.starts_with(name); });
    if (!foreign) env.push_back(std::move(variable));
  }
  env.push_back("XDG_RUNTIME_DIR=" + runtime_);
  env.push_back("HOME=" + home_);
  return env;
}

std::vector<std::string> Compositor::Environment(Client client) const {
  std::vector<std::string> env = BaseEnvironment();
  env.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
  if (!swaySocket_.empty()) env.push_back("SWAYSOCK=" + swaySocket_);
  // No session bus here; without this, a client on X11 would have libdbus start one through the
  // X display and leave it running.
  env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
  if (client == Client::kX11) {
    if (xDisplay_.empty()) throw HarnessFailure("this compositor runs no Xwayland");
    env.push_back("DISPLAY=" + xDisplay_);
    env.push_back("QT_QPA_PLATFORM=xcb");
  }
  return env;
}

std::string Compositor::Install(const std::string& program) {
  const std::string name = program.substr(program.rfind('/') + 1);
  const std::string copy = home_ + "/" + name;
  if (access(copy.c_str(), X_OK) == 0) return copy;
  const std::string bytes = ReadFile(program);
  if (bytes.empty()) throw HarnessFailure("cannot read " + program);
  {
    std::ofstream out(copy, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw HarnessFailure("cannot write " + copy);
  }
  if (chmod(copy.c_str(), 0755) != 0) Throw("chmod " + copy);
  if (sessionUser_.user && chown(copy.c_str(), *sessionUser_.user, *sessionUser_.user) != 0) {
    Throw("chown " + copy);
  }
  return copy;
}

void Compositor::StartSway() {
  const std::string config = home_ + "/sway-config";
  {
    std::ofstream out(config);
    out << "output HEADLESS-1 resolution " << kScreenWidth * scale_ << "x" << kScreenHeight * scale_
        << " scale " << scale_ << "\n"
        << "xwayland enable\n";
  }
  swaySocket_ = runtime_ + "/sway-ipc.sock";  // sway takes a SWAYSOCK that does not exist yet
  std::vector<std::string> env = BaseEnvironment();
  env.insert(env.end(), {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                         "WLR_RENDERER=pixman", "SWAYSOCK=" + swaySocket_, "WAYLAND_DEBUG=server"});
  compositor_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{QUILLMONT_HARNESS_SWAY, "-c", config}, env, sessionUser_);
  WaitForSocket();
  const auto deadline = Clock::now() + kStartTimeout;
  while ((xDisplay_ = ReservedXDisplay(compositor_->pid())).empty()) {
    if (Clock::now() >= deadline) throw HarnessFailure("sway reserved no X display for Xwayland");
    std::this_thread::sleep_for(kPoll);
  }
  keyboard_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{QUILLMONT_HARNESS_WTYPE, "-s", "3600000"},
      Environment(Client::kWayland), sessionUser_);
  pointer_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{Install(QUILLMONT_HARNESS_VIRTUAL_POINTER)},
      Environment(Client::kWayland), sessionUser_);
  WaitForInputDevices();
}

void Compositor::StartWeston() {
  waylandDisplay_ = kWestonSocket;
  std::vector<std::string> env = BaseEnvironment();
  env.emplace_back("WAYLAND_DEBUG=server");
  compositor_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{
          QUILLMONT_HARNESS_WESTON, "--no-config", "--backend=headless-backend.so",
          std::string("--socket=") + kWestonSocket, "--width=" + std::to_string(kScreenWidth),
          "--height=" + std::to_string(kScreenHeight), "--use-pixman", "--idle-time=0"},
      env, sessionUser_);
  WaitForSocket();
}

void Compositor::WaitForSocket() {
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    if (!compositor_->Running()) {
      throw HarnessFailure("the compositor ended at start: " +
                           compositor_->Stderr().substr(0, 4000));
    }
    if (DIR* dir = opendir(runtime_.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.starts_with("wayland-") && !name.ends_with(".lock") &&
            (waylandDisplay_.empty() || name == waylandDisplay_)) {
          waylandDisplay_ = name;
        }
      }
      closedir(dir);
    }
    struct stat info {};
    const bool ipcReady = swaySocket_.empty() || stat(swaySocket_.c_str(), &info) == 0;
    if (!waylandDisplay_.empty() && ipcReady &&
        stat((runtime_ + "/" + waylandDisplay_).c_str(), &info) == 0) {
      return;
    }
    if (Clock::now() >= deadline) {
      throw HarnessFailure("the compositor opened no socket within " +
                           std::to_string(Ms(kStartTimeout).count()) + " ms");
    }
    std::this_thread::sleep_for(kPoll);
  }
}

void Compositor::WaitForInputDevices() {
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

void Compositor::MoveCursor(Point at) {
  Swaymsg({"seat - cursor set " + std::to_string(at.x) + " " + std::to_string(at.y)});
  cursor_ = at;
}

std::string Compositor::Swaymsg(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {QUILLMONT_HARNESS_SWAYMSG};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunToCompletion(argv, Environment(Client::kWayland), Ms(kToolTimeout), sessionUser_);
}

nlohmann::json Compositor::Tree() const { return ParseJson(Swaymsg({"-t", "get_tree", "-r"})); }

namespace {

const nlohmann::json* FindByPid(const nlohmann::json& node, pid_t pid) {
  const auto found = node.find("pid");
  if (found != node.end() && found->is_number() && found->get<pid_t>() == pid &&
      node.contains("window_rect") && node["window_rect"].is_object()) {
    return &node;
  }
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

std::optional<nlohmann::json> Compositor::WindowNode(pid_t pid) const {
  const nlohmann::json tree = Tree();
  if (const nlohmann::json* node = FindByPid(tree, pid)) return *node;
  return std::nullopt;
}

void Compositor::Keys(const std::vector<std::string>& keysyms) const {
  std::vector<std::string> argv = {QUILLMONT_HARNESS_WTYPE};
  for (const std::string& keysym : keysyms) argv.insert(argv.end(), {"-k", keysym});
  RunToCompletion(argv, Environment(Client::kWayland), Ms(kToolTimeout), sessionUser_);
}

RgbImage Compositor::Screenshot(int x, int y, int width, int height) const {
  const std::string region = std::to_string(x) + "," + std::to_string(y) + " " +
                             std::to_string(width) + "x" + std::to_string(height);
  return ParsePpm(RunToCompletion({QUILLMONT_HARNESS_GRIM, "-g", region, "-t", "ppm", "-"},
                                  Environment(Client::kWayland), Ms(kToolTimeout), sessionUser_));
}

void Compositor::Kill(int signal) {
  compositor_->Signal(signal);
  if (!compositor_->WaitFor(Ms(kStartTimeout))) {
    throw HarnessFailure("the compositor did not end after signal " + std::to_string(signal));
  }
}

std::vector<double> Compositor::CommitTimesOver(std::chrono::milliseconds over) const {
  const std::size_t from = Log().size();
  std::this_thread::sleep_for(over);
  return SurfaceCommitTimes(Log().substr(from));
}

std::vector<pid_t> Compositor::Running() const {
  std::vector<pid_t> running = SessionProcesses(runtime_);
  std::erase_if(running, [this](pid_t pid) {
    return (keyboard_ && pid == keyboard_->pid()) || (pointer_ && pid == pointer_->pid());
  });
  return running;
}

}  // namespace quillmont::harness
