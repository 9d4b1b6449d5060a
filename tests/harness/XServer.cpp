/*
 * Runs a private Xvfb for a test, with an optional cookie-protected authority file, a session
 * D-Bus of its own and an optional window manager set up in a scratch home. The constructor's
 * order matters: Xvfb must name its display through a pipe before the harness connects, the bus
 * socket must exist before anything that uses it starts, and the manager starts last and is
 * awaited until it holds the screen. Clients reach the display and the bus through
 * ClientEnvironment, and input goes through xdotool runs given that environment. RecordError and
 * XErrorTrap share one global error code, so X errors are recorded rather than fatal.
 */
#include "tests/harness/XServer.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"
#include "tests/harness/WindowProperty.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;

// Xvfb compiles its keymap at start; on a busy machine that alone can take seconds.
constexpr auto kServerStartTimeout = 20s;
constexpr auto kWindowManagerTimeout = 10s;
constexpr auto kBusTimeout = 10s;
constexpr auto kXdotoolTimeout = 10s;

// The first error code since the last reset. It is shared by RecordError and XErrorTrap, and the
// handler is process-wide, so it covers every display this process opens.
int g_lastError = 0;

// Keeps only the first error, so a trap reports the cause and not a follow-on; returning lets the
// program go on.
int RecordError(Display* /*display*/, XErrorEvent* event) {
  if (g_lastError == 0) g_lastError = event->error_code;
  return 0;
}

// Xvfb writes the number of the display it took, then a newline; the name is ":" and that number.
std::string ReadDisplayName(int fd, ChildProcess& xvfb) {
  // Reads until a newline arrives, polling with the time left so the whole wait stays within
  // kServerStartTimeout; "3\n" gives ":3".
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kServerStartTimeout;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      throw HarnessFailure("Xvfb gave no display number in time: " + xvfb.Stderr());
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    // poll was interrupted by a signal: try again with the time left.
    if (ready < 0 && errno == EINTR) continue;
    // A poll that timed out loops back to the deadline check, which then throws.
    if (ready <= 0) continue;
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // End of file or a read error means the write end closed; the short wait lets Xvfb end before
    // its stderr is read.
    if (got <= 0) {
      xvfb.WaitFor(1000ms);
      throw HarnessFailure("Xvfb ended before it was ready: " + xvfb.Stderr());
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  std::string name(1, ':');
  name.append(text, 0, text.find('\n'));
  return name;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path);
  out << text;
  // The flush's result covers the open as well as the write.
  if (!out.flush()) throw HarnessFailure("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw HarnessFailure("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `environment` with `name` set to `value`, in place of any value it had.
void SetVariable(std::vector<std::string>& environment, const std::string& name,
                 const std::string& value) {
  const std::string prefix = name + "=";
  // Removes every earlier entry of the name, so the variable is set once.
  std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(prefix); });
  environment.push_back(prefix + value);
}

// The command that starts `windowManager`, with `preference` written into the scratch home the way
// its own configuration has it.
std::vector<std::string> WindowManagerCommand(WindowManager windowManager, Preference preference,
                                              const std::filesystem::path& home) {
  // Each case returns a command, or breaks where it cannot make the preference, which ends in the
  // throw below; kNone breaks too.
  const bool withheld = preference == Preference::kNewWindowsUnfocused;
  const bool forced = preference == Preference::kViewerForcedFullScreen;
  switch (windowManager) {
    case WindowManager::kNone:
      break;
    case WindowManager::kOpenbox: {
      if (forced) break;
      // The system rc.xml is copied into the home, with focusNew turned off for
      // kNewWindowsUnfocused; it throws if the exact "yes" form is absent.
      std::string rc = ReadFile("/etc/xdg/openbox/rc.xml");
      if (withheld) {
        const std::string given = "<focusNew>yes</focusNew>";
        const std::size_t at = rc.find(given);
        if (at == std::string::npos) throw HarnessFailure("openbox's rc.xml sets no focusNew");
        rc.replace(at, given.size(), "<focusNew>no</focusNew>");
      }
      WriteFile(home / "openbox-rc.xml", rc);
      return {QUILLMONT_HARNESS_OPENBOX, "--sm-disable", "--config-file",
              (home / "openbox-rc.xml").string()};
    }
    case WindowManager::kKwin:
      if (withheld) break;
      if (forced) {
        // A kwin rule that forces full screen on windows by their class.
        WriteFile(home / ".config" / "kwinrulesrc",
                  "[General]\ncount=1\nrules=1\n\n"
                  "[1]\nDescription=quillmont full screen\nfullscreen=true\nfullscreenrule=2\n"
                  "wmclass=quillmont\nwmclassmatch=1\n");
      }
      return {"kwin_x11"};
    case WindowManager::kIcewm:
      if (forced) break;
      // Written even for the default case, then empty, in the directory ICEWM_PRIVCFG points to.
      WriteFile(home / "icewm" / "preferences", withheld ? "FocusOnMap=0\n" : "");
      return {"icewm"};
    case WindowManager::kFluxbox:
      if (withheld || forced) break;
      // No wallpaper: setting one is what opens a message window on a first start.
      WriteFile(home / "fluxbox-overlay", "background: none\n");
      WriteFile(home / "fluxbox-init",
                "session.styleOverlay: " + (home / "fluxbox-overlay").string() + "\n");
      return {"fluxbox", "-rc", (home / "fluxbox-init").string()};
    case WindowManager::kXfwm4:
      if (withheld || forced) break;
      return {"xfwm4", "--sm-client-disable"};
    case WindowManager::kMetacity:
    case WindowManager::kMutter:
      if (forced) break;
      // GSETTINGS_BACKEND=keyfile, set in StartWindowManager, makes both managers read this file;
      // strict focus is written only for kNewWindowsUnfocused.
      WriteFile(home / ".config" / "glib-2.0" / "settings" / "keyfile",
                withheld ? "[org/gnome/desktop/wm/preferences]\nfocus-new-windows='strict'\n" : "");
      if (windowManager == WindowManager::kMetacity) return {"metacity", "--sm-disable"};
      return {"mutter", "--x11", "--sm-disable"};
  }
  throw HarnessFailure(std::string("this setting is not made here for ") + NameOf(windowManager));
}

constexpr char kCookieName[] = "MIT-MAGIC-COOKIE-1";
constexpr std::size_t kCookieBytes = 16;

// An authority file with one cookie for any display: Xvfb then admits only clients holding it.
std::string WriteAuthorityFile(const std::array<char, kCookieBytes>& cookie) {
  // mkstemp replaces the X's and creates the file readable by its owner only.
  char path[] = "/tmp/quillmont-xauth-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw HarnessFailure(std::string("mkstemp: ") + std::strerror(errno));
  std::string entry;
  // An authority field is a two-byte big-endian length and then the bytes: the 16-byte cookie
  // becomes 0x00 0x10 followed by the cookie.
  auto field = [&entry](std::string_view bytes) {
    entry += static_cast<char>(bytes.size() >> 8);
    entry += static_cast<char>(bytes.size() & 0xff);
    entry += bytes;
  };
  entry += "\xff\xff";  // FamilyWild
  field("");            // any address
  field("");            // any display number
  field(kCookieName);
  field(std::string_view(cookie.data(), cookie.size()));
  const bool written = write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
  close(fd);
  // A short write leaves no file behind.
  if (!written) {
    unlink(path);
    throw HarnessFailure("cannot write the X authority file");
  }
  return path;
}

}  // namespace

const char* NameOf(WindowManager windowManager) {
  switch (windowManager) {
    case WindowManager::kNone:
      return "none";
    case WindowManager::kOpenbox:
      return "openbox";
    case WindowManager::kKwin:
      return "kwin_x11";
    case WindowManager::kIcewm:
      return "icewm";
    case WindowManager::kFluxbox:
      return "fluxbox";
    case WindowManager::kXfwm4:
      return "xfwm4";
    case WindowManager::kMetacity:
      return "metacity";
    case WindowManager::kMutter:
      return "mutter";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

std::optional<WindowManager> WindowManagerNamed(std::string_view name) {
  // The inverse of NameOf, so "kwin_x11" maps back to kKwin; an unknown name gives nullopt.
  for (WindowManager windowManager :
       {WindowManager::kNone, WindowManager::kOpenbox, WindowManager::kKwin, WindowManager::kIcewm,
        WindowManager::kFluxbox, WindowManager::kXfwm4, WindowManager::kMetacity,
        WindowManager::kMutter}) {
    if (name == NameOf(windowManager)) return windowManager;
  }
  return std::nullopt;
}

XServer::XServer(WindowManager windowManager, Preference preference, Access access,
                 ScreenSize screen)
    : kind_(windowManager), screen_(screen) {
  std::array<char, kCookieBytes> cookie{};
  std::string authorityFile;
  // argv[2] is filled in once the pipe exists. The screen is WIDTHxHEIGHTx24, such as 1280x720x24,
  // and -noreset keeps the server and its root properties when the last client leaves.
  std::vector<std::string> argv = {
      QUILLMONT_HARNESS_XVFB,
      "-displayfd",
      "",
      "-screen",
      "0",
      (std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24"),
      "-noreset",
      "-nolisten",
      "tcp"};
  if (access == Access::kCookieHolders) {
    std::random_device random;
    // Each byte of the cookie is a random_device value cut down to a char.
    for (char& byte : cookie) byte = static_cast<char>(random());
    authorityFile = WriteAuthorityFile(cookie);
    argv.insert(argv.end(), {"-auth", authorityFile});
  }
  // Xvfb has read the file once it names its display; nothing else needs it.
  struct RemoveFile {
    std::string path;
    ~RemoveFile() {
      if (!path.empty()) unlink(path.c_str());
    }
  } removeAuthority{authorityFile};

  int pipeFds[2];
  // O_CLOEXEC keeps both ends out of every child; only the write end is then made inheritable.
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    throw HarnessFailure(std::string("pipe: ") + std::strerror(errno));
  // Only the write end goes to the server, under its own number; it writes the display there.
  fcntl(pipeFds[1], F_SETFD, 0);
  argv[2] = std::to_string(pipeFds[1]);
  try {
    xvfb_ = std::make_unique<ChildProcess>(argv, EnvironmentForDisplay(""));
  } catch (...) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    throw;
  }
  // The harness closes its own copy of the write end, so read sees end of file once Xvfb exits.
  close(pipeFds[1]);
  try {
    name_ = ReadDisplayName(pipeFds[0], *xvfb_);
  } catch (...) {
    close(pipeFds[0]);
    throw;
  }
  close(pipeFds[0]);

  if (access == Access::kCookieHolders) {
    // Makes XOpenDisplay offer this cookie instead of looking one up in an authority file.
    XSetAuthorization(const_cast<char*>(kCookieName), static_cast<int>(std::strlen(kCookieName)),
                      cookie.data(), static_cast<int>(cookie.size()));
  }
  display_.reset(XOpenDisplay(name_.c_str()));
  XSetAuthorization(nullptr, 0, nullptr, 0);  // back to the usual lookup for later connections
  if (display_ == nullptr)
    throw HarnessFailure("cannot connect to the test's own Xvfb on " + name_);
  // From here on, X errors are recorded in g_lastError instead of ending the process.
  XSetErrorHandler(RecordError);

  // A session bus of the server's own: the managers that need one find it, and the viewer uses it
  // rather than start one tied to the display that would outlive the test for a while. Services
  // the bus starts stay in its process group, which ends with it.
  const std::filesystem::path socket = home_.path() / "bus";
  // The socket lives in the scratch home, so it is private to this server.
  busAddress_ = "unix:path=" + socket.string();
  bus_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{QUILLMONT_HARNESS_DBUS_DAEMON, "--session", "--nofork",
                               "--nopidfile", "--address=" + busAddress_},
      EnvironmentForDisplay(name_), ChildOptions{.ownGroup = true});
  const auto deadline = std::chrono::steady_clock::now() + kBusTimeout;
  // The socket file appearing is taken as the bus being ready; polled every 5 ms, with a check
  // that the daemon still runs.
  while (!std::filesystem::exists(socket)) {
    if (!bus_->Running()) throw HarnessFailure("the session bus ended at start: " + bus_->Stderr());
    if (std::chrono::steady_clock::now() >= deadline)
      throw HarnessFailure("the session bus did not start in time");
    std::this_thread::sleep_for(5ms);
  }

  if (windowManager != WindowManager::kNone) StartWindowManager(preference);
}

std::vector<std::string> XServer::ClientEnvironment() const {
  std::vector<std::string> environment = EnvironmentForDisplay(name_);
  SetVariable(environment, "DBUS_SESSION_BUS_ADDRESS", busAddress_);
  return environment;
}

void XServer::StartWindowManager(Preference preference) {
  const std::filesystem::path& home = home_.path();
  // Built first, since building it writes the configuration files the manager reads at start.
  const std::vector<std::string> command = WindowManagerCommand(kind_, preference, home);
  std::vector<std::string> environment = ClientEnvironment();
  SetVariable(environment, "HOME", home.string());
  SetVariable(environment, "XDG_CONFIG_HOME", (home / ".config").string());
  SetVariable(environment, "XDG_CACHE_HOME", (home / ".cache").string());
  SetVariable(environment, "XDG_DATA_HOME", (home / ".local" / "share").string());
  const std::filesystem::path runtime = home / "run";
  std::filesystem::create_directories(runtime);
  // The runtime directory is made owner-only.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  SetVariable(environment, "XDG_RUNTIME_DIR", runtime.string());
  SetVariable(environment, "ICEWM_PRIVCFG", (home / "icewm").string());
  SetVariable(environment, "GSETTINGS_BACKEND", "keyfile");  // reads the keyfile written above
  // Its daemons end with it.
  windowManager_ =
      std::make_unique<ChildProcess>(command, environment, ChildOptions{.ownGroup = true});
  WaitForWindowManager();
}

void XServer::WaitForWindowManager() {
  // A window manager that has taken the screen names its check window on the root, and the check
  // window names itself.
  Display* display = display_.get();
  const char* const check = "_NET_SUPPORTING_WM_CHECK";
  const auto deadline = std::chrono::steady_clock::now() + kWindowManagerTimeout;
  for (;;) {
    // Some managers never take the WM_S0 selection; all of them redirect the root's substructure.
    XWindowAttributes rootAttributes;
    // Both signs must hold: the root's substructure is redirected, and _NET_SUPPORTING_WM_CHECK
    // names a window whose own property names itself.
    const bool redirecting = XGetWindowAttributes(display, root(), &rootAttributes) != 0 &&
                             (rootAttributes.all_event_masks & SubstructureRedirectMask) != 0;
    const std::vector<unsigned long> window = LongsProperty(display, root(), check, XA_WINDOW);
    if (redirecting && window.size() == 1) {
      // The named window may not exist yet or may be gone; the trap turns that into a nonzero
      // Error and another round.
      XErrorTrap trap(display);
      const std::vector<unsigned long> self = LongsProperty(display, window[0], check, XA_WINDOW);
      if (trap.Error() == 0 && self == window) return;
    }
    const std::string name = NameOf(kind_);
    // Both an exit and a timeout report the manager's stderr.
    if (!windowManager_->Running()) {
      throw HarnessFailure(name + " ended at start: " + windowManager_->Stderr());
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw HarnessFailure(name + " did not take the screen in time: " + windowManager_->Stderr());
    }
    std::this_thread::sleep_for(10ms);
  }
}

Window XServer::WaitForInputFocus(Window window, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    // At the deadline it returns whatever holds the focus, so callers compare the result with
    // `window`.
    if (focus == window || std::chrono::steady_clock::now() >= deadline) return focus;
    std::this_thread::sleep_for(200us);  // a focus change is a few round trips of the manager
  }
}

std::string XServer::WindowManagerEnding() {
  // Empty while the manager runs or when there is none; otherwise the last 600 bytes of its
  // stderr.
  if (windowManager_ == nullptr || windowManager_->Running()) return {};
  std::string said = windowManager_->Stderr();
  constexpr std::size_t kLastWords = 600;
  if (said.size() > kLastWords) said = said.substr(said.size() - kLastWords);
  return std::string(NameOf(kind_)) + " ended: " + said;
}

void XServer::ParkPointer() const {
  // The bottom-right pixel of the screen, (1279, 719) on a 1280x720 screen.
  Xdotool({"mousemove", std::to_string(screen_.width - 1), std::to_string(screen_.height - 1)});
}

void XServer::SetXftDpi(int dpi) const {
  // The root's RESOURCE_MANAGER property, as xrdb leaves it; Xvfb keeps it since it never resets.
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  Display* display = display_.get();
  // PropModeReplace drops any other resources already on the root.
  XChangeProperty(display, root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(display, False);
}

void XServer::Xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {QUILLMONT_HARNESS_XDOTOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  // Each call runs xdotool to completion within kXdotoolTimeout, with the client environment so
  // that it reaches this display.
  RunToCompletion(argv, ClientEnvironment(),
                  std::chrono::duration_cast<std::chrono::milliseconds>(kXdotoolTimeout));
}

void XServer::Keys(const std::vector<std::string>& keysyms) const {
  // --delay 0 sends the keys with no pause between them.
  std::vector<std::string> args = {"key", "--delay", "0"};
  args.insert(args.end(), keysyms.begin(), keysyms.end());
  Xdotool(args);
}

void XServer::Click() const { Xdotool({"click", "1"}); }

// Two presses of button 1, 80 ms apart.
void XServer::DoubleClick() const { Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}); }

Point XServer::PointerPosition() const {
  Window root = None;
  Window child = None;
  Point at;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  // Root coordinates go into `at`; the window-relative ones and the mask are discarded.
  XQueryPointer(display(), this->root(), &root, &child, &at.x, &at.y, &x, &y, &mask);
  return at;
}

void XServer::Kill(int signal) {
  // The harness closes its connection before the server ends.
  display_.reset();
  xvfb_->Signal(signal);
  // An empty result means Xvfb had not ended within kServerStartTimeout.
  if (!xvfb_->WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kServerStartTimeout)))
    throw HarnessFailure("Xvfb did not end after signal " + std::to_string(signal));
}

XErrorTrap::XErrorTrap(Display* display)
    : display_(display), previous_(XSetErrorHandler(RecordError)) {
  // Syncs so that errors from earlier requests are handled first, then clears them so they are not
  // counted here.
  XSync(display_, False);
  g_lastError = 0;
}

XErrorTrap::~XErrorTrap() {
  // Syncs before restoring the handler so errors from the trap's own requests still go to
  // RecordError.
  XSync(display_, False);
  g_lastError = 0;
  XSetErrorHandler(previous_);
}

int XErrorTrap::Error() {
  // Errors arrive asynchronously; syncing first makes every request sent so far count.
  XSync(display_, False);
  return g_lastError;
}

}  // namespace quillmont::harness
