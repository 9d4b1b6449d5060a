/*
 * Starts a private D-Bus session daemon and then the AT-SPI bus launcher, both inside a scratch
 * home and both under one environment and one user. Startup goes in order: first it polls until
 * the daemon's socket exists, then it polls until the launcher answers GetAddress through
 * dbus-send. Both waits share a single deadline. Either wait stops early, with the child's stderr,
 * if that child has exited. The destructor ends the launcher before the session bus, and
 * ViewerVariables points a viewer at the session address.
 */
#include "tests/accessibility/support/AccessibilityBus.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 20s;
constexpr uid_t kUnprivilegedUser = 65534;  // nobody, as the Wayland sessions' user

// The usual session bus, open to every user: the viewer may run as the display session's user
// while the test, reading it, runs as root.
std::string SessionConfiguration(const std::string& socket) {
  return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" +
         socket + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

void Own(const std::filesystem::path& path, const ChildOptions& user) {
  // The chown happens only when a user was chosen, which means running as root; the user id also
  // serves as the group id.
  if (user.user && chown(path.c_str(), *user.user, *user.user) != 0) {
    throw HarnessFailure("cannot hand " + path.string() + " to the session's user");
  }
}

std::vector<std::string> Environment(const std::filesystem::path& home,
                                     const std::string& sessionAddress) {
  // The environment starts from the display environment and drops the home, XDG, session-bus and
  // accessibility-bus variables, so the children reach only this scratch home and this bus.
  std::vector<std::string> environment = EnvironmentForDisplay("");
  std::erase_if(environment, [](const std::string& variable) {
    return variable.starts_with("HOME=") || variable.starts_with("XDG_") ||
           variable.starts_with("DBUS_SESSION_BUS_ADDRESS=") ||
           variable.starts_with("AT_SPI_BUS_ADDRESS=");
  });
  environment.push_back("HOME=" + home.string());
  environment.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
  environment.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  environment.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
  environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + sessionAddress);
  return environment;
}

// Whether org.a11y.Bus, the launcher, has a name on the session bus: asked the way any client
// asks, through dbus-send.
bool LauncherAnswers(const std::vector<std::string>& environment) {
  try {
    // A HarnessFailure from the run, including hitting its five-second limit, counts as no answer;
    // a normal return counts as the launcher answering.
    RunToCompletion({QUILLMONT_ACCESSIBILITY_DBUS_SEND, "--session", "--print-reply",
                     "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"},
                    environment, std::chrono::duration_cast<std::chrono::milliseconds>(5s));
    return true;
  } catch (const HarnessFailure&) {
    return false;
  }
}

}  // namespace

AccessibilityBus::AccessibilityBus() {
  ChildOptions user;
  // When the test is not running as root, no user is set, so the children run as the test's own
  // user and Own changes nothing.
  if (geteuid() == 0) user.user = kUnprivilegedUser;
  const std::filesystem::path& home = home_.path();
  Own(home, user);
  for (const char* directory : {"run", "config", "cache"}) {
    std::filesystem::create_directory(home / directory);
    // The directories are made owner-only (0700) before being handed over, since the XDG base
    // directory rules require this mode for XDG_RUNTIME_DIR.
    std::filesystem::permissions(home / directory, std::filesystem::perms::owner_all);
    Own(home / directory, user);
  }
  const std::filesystem::path socket = home / "session-bus";
  sessionAddress_ = "unix:path=" + socket.string();
  {
    // The scope closes the stream, so the configuration is flushed to disk before the daemon reads
    // it.
    std::ofstream configuration(home / "session.conf");
    configuration << SessionConfiguration(socket.string());
  }
  const std::vector<std::string> environment = Environment(home, sessionAddress_);
  ChildOptions grouped = user;
  grouped.ownGroup = true;  // what either starts ends with it
  session_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{QUILLMONT_ACCESSIBILITY_DBUS_DAEMON,
                               "--config-file=" + (home / "session.conf").string(), "--nofork",
                               "--nopidfile"},
      environment, grouped);
  // One deadline covers both waits, so the launcher gets only what the session bus left of the
  // twenty seconds.
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!std::filesystem::exists(socket)) {
    if (!session_->Running()) throw HarnessFailure("the session bus ended: " + session_->Stderr());
    if (std::chrono::steady_clock::now() >= deadline)
      throw HarnessFailure("the session bus did not start in time");
    std::this_thread::sleep_for(5ms);
  }
  // The launcher starts only once the socket exists, because it has to reach the session bus given
  // in its environment.
  launcher_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{QUILLMONT_ACCESSIBILITY_BUS_LAUNCHER, "--launch-immediately"},
      environment, grouped);
  // This counts the failed asks, which are reported in the timeout message.
  int looks = 0;
  while (!LauncherAnswers(environment)) {
    ++looks;
    if (!launcher_->Running()) {
      throw HarnessFailure("the accessibility bus launcher ended: " + launcher_->Stderr());
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw HarnessFailure("the accessibility bus launcher did not answer after " +
                           std::to_string(looks) + " looks");
    }
    std::this_thread::sleep_for(20ms);
  }
}

AccessibilityBus::~AccessibilityBus() {
  // Teardown runs in the reverse order of startup: the launcher goes first, then the session bus
  // it was started on.
  launcher_.reset();
  session_.reset();
}

std::vector<std::string> AccessibilityBus::ViewerVariables() const {
  return {"DBUS_SESSION_BUS_ADDRESS=" + sessionAddress_, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
}

}  // namespace quillmont::harness
