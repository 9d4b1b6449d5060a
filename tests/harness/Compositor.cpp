/*
 * Runs a compositor as a child for the tests, in a private temporary tree with its own runtime
 * directory and home, owned by an unprivileged user when the tests run as root. Start spawns it
 * with WAYLAND_DEBUG=server and waits until its sockets exist; Environment gives clients the
 * variables that reach it, and Install copies a program into that home. RecordedTick takes the
 * median interval between the surface commits logged over a period. Stop, which the destructor and
 * a failed constructor also run, kills every process whose environment names the runtime directory
 * and removes the tree.
 */
#include "tests/harness/Compositor.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>

#include "tests/harness/FileText.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"
#include "tests/harness/ProcessStatus.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uid_t kUnprivilegedUser = 65534;  // nobody: sway refuses to run as root
constexpr auto kStartTimeout = 20s;
constexpr auto kPoll = 10ms;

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

void Throw(const std::string& what) { throw HarnessFailure(what + ": " + std::strerror(errno)); }

// mkdir's mode is narrowed by the umask, so chmod sets it again after the chown.
std::string MakeDirectory(const std::string& path, mode_t mode, const ChildOptions& owner) {
  if (mkdir(path.c_str(), mode) != 0) Throw("mkdir " + path);
  if (owner.user && chown(path.c_str(), *owner.user, *owner.user) != 0) Throw("chown " + path);
  if (chmod(path.c_str(), mode) != 0) Throw("chmod " + path);
  return path;
}

void RemoveTree(const std::string& path) {
  // FTW_DEPTH visits a directory's entries before the directory, so each FTW_DP directory is empty
  // when rmdir reaches it; FTW_PHYS unlinks a symbolic link instead of following it. 16 is the
  // most descriptors nftw holds open.
  nftw(
      path.c_str(),
      [](const char* entry, const struct stat* /*info*/, int type, FTW* /*walk*/) {
        return type == FTW_DP ? rmdir(entry) : unlink(entry);
      },
      16, FTW_DEPTH | FTW_PHYS);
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
    // Only names that are wholly a positive number are processes; this process is skipped, so Stop
    // never kills the test.
    if (*end != '\0' || pid <= 0 || pid == getpid()) continue;
    const std::string environ = FileTextOrEmpty("/proc/" + std::string(entry->d_name) + "/environ");
    // The variables are NUL-separated and each is compared whole, so a runtime of /tmp/x/run does
    // not match one of /tmp/x/run2.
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
    // Strictly greater, so when counts are equal the first surface in key order is kept.
    if (times.size() > busiest.size()) busiest = times;
  }
  // 2^32 microseconds in milliseconds. A drop of more than half a wrap counts as a wrap: after
  // 4294960.0, a reading of 5.0 becomes 4294972.296.
  constexpr double kWrapMs = 4294967.296;
  for (std::size_t i = 1; i < busiest.size(); ++i) {
    while (busiest[i] < busiest[i - 1] - kWrapMs / 2) busiest[i] += kWrapMs;
  }
  return busiest;
}

}  // namespace

Compositor::Compositor() {
  // Only as root is a user set; otherwise the session runs as the test's user and nothing is
  // chowned.
  if (geteuid() == 0) sessionUser_.user = kUnprivilegedUser;
  char root[] = "/tmp/quillmont-wayland-XXXXXX";
  if (mkdtemp(root) == nullptr) Throw("mkdtemp");
  root_ = root;
  try {
    chmod(root_.c_str(), 0711);  // the session's user passes through to its own directories
    runtime_ = MakeDirectory(root_ + "/run", 0700, sessionUser_);
    home_ = MakeDirectory(root_ + "/home", 0700, sessionUser_);
  } catch (...) {
    // A constructor that throws gets no destructor, so the partly made tree is removed here.
    Stop();
    throw;
  }
}

void Compositor::Start(std::vector<std::string> argv, const std::vector<std::string>& variables,
                       const std::string& socket, const std::string& ipcSocket) {
  // Empty lets WaitForSocket take the first wayland-* socket it finds.
  waylandDisplay_ = socket;
  std::vector<std::string> env = BaseEnvironment();
  env.insert(env.end(), variables.begin(), variables.end());
  env.emplace_back("WAYLAND_DEBUG=server");
  compositor_ = std::make_unique<ChildProcess>(std::move(argv), env, sessionUser_);
  WaitForSocket(ipcSocket);
}

Compositor::~Compositor() { Stop(); }

void Compositor::Stop() {
  // Resetting the ChildProcess stops and reaps the compositor itself first.
  compositor_.reset();
  // Whatever the session started and a failing test left behind (Xwayland, a client).
  for (int round = 0; round < 50 && !runtime_.empty(); ++round) {
    const std::vector<pid_t> left = SessionProcesses(runtime_);
    if (left.empty()) break;
    for (const pid_t pid : left) kill(pid, SIGKILL);
    std::this_thread::sleep_for(kPoll);
  }
  if (!root_.empty()) RemoveTree(root_);
  // Cleared so that a second Stop, such as the destructor's after an explicit one, does nothing.
  root_.clear();
  runtime_.clear();
}

std::vector<std::string> Compositor::BaseEnvironment() const {
  std::vector<std::string> env;
  // An empty display adds no DISPLAY; the loop then drops the test's own session variables before
  // both are pointed at this tree.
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
  if (client == Client::kX11) throw HarnessFailure("this compositor runs no Xwayland");
  std::vector<std::string> env = BaseEnvironment();
  env.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
  // No session bus here; without this, a client would have libdbus start one and leave it
  // running.
  env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
  return env;
}

std::string Compositor::Install(const std::string& program) {
  // The name after the last '/', or the whole string if it has none; a copy already executable in
  // home_ is reused instead of copied again.
  const std::string name = program.substr(program.rfind('/') + 1);
  const std::string copy = home_ + "/" + name;
  if (access(copy.c_str(), X_OK) == 0) return copy;
  const std::string bytes = FileTextOrEmpty(program);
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

void Compositor::WaitForSocket(const std::string& ipcSocket) {
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    // A compositor that exits during start is reported with the first 4000 characters of its
    // stderr.
    if (!compositor_->Running()) {
      throw HarnessFailure("the compositor ended at start: " +
                           compositor_->Stderr().substr(0, 4000));
    }
    if (DIR* dir = opendir(runtime_.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        // With no name given, the first wayland-* socket found, never its .lock file, fixes the
        // name; after that only that name matches.
        if (name.starts_with("wayland-") && !name.ends_with(".lock") &&
            (waylandDisplay_.empty() || name == waylandDisplay_)) {
          waylandDisplay_ = name;
        }
      }
      closedir(dir);
    }
    struct stat info {};
    const bool ipcReady = ipcSocket.empty() || stat(ipcSocket.c_str(), &info) == 0;
    // Ready once the Wayland socket and, if one was named, the IPC socket exist; until then it
    // polls every 10 ms for up to 20 s.
    if (!waylandDisplay_.empty() && ipcReady &&
        stat((runtime_ + "/" + waylandDisplay_).c_str(), &info) == 0) {
      return;
    }
    if (Clock::now() >= deadline) {
      throw HarnessFailure("the compositor opened no socket within " +
                           std::to_string(std::chrono::milliseconds(kStartTimeout).count()) +
                           " ms");
    }
    std::this_thread::sleep_for(kPoll);
  }
}

std::chrono::milliseconds Compositor::RecordedTick(std::chrono::milliseconds over) const {
  const std::vector<double> commits = CommitTimesOver(over);
  if (commits.size() < 3) {
    throw HarnessFailure("the viewer's window changed " + std::to_string(commits.size()) +
                         " times in " + std::to_string(over.count()) + " ms");
  }
  std::vector<double> gaps;
  for (std::size_t i = 1; i < commits.size(); ++i) gaps.push_back(commits[i] - commits[i - 1]);
  // The median gap, the upper middle one for an even count, so a stray stall does not move it:
  // gaps of 16, 17 and 50 give 17.
  const auto middle = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
  std::nth_element(gaps.begin(), middle, gaps.end());
  return std::chrono::milliseconds(std::lround(*middle));
}

void Compositor::Kill(int signal) {
  compositor_->Signal(signal);
  // Waits as long as a start may take; a compositor still running after that is an error.
  if (!compositor_->WaitFor(kStartTimeout)) {
    throw HarnessFailure("the compositor did not end after signal " + std::to_string(signal));
  }
}

std::vector<double> Compositor::CommitTimesOver(std::chrono::milliseconds over) const {
  // Only what the log gains during the sleep is parsed, so commits made before the call are not
  // counted.
  const std::size_t from = Log().size();
  std::this_thread::sleep_for(over);
  return SurfaceCommitTimes(Log().substr(from));
}

std::vector<pid_t> Compositor::Running() const {
  std::vector<pid_t> running = SessionProcesses(runtime_);
  std::erase_if(running, [this](pid_t pid) { return KeptForTheSession(pid); });
  return running;
}

}  // namespace quillmont::harness
