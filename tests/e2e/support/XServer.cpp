/*
 * Starts a private Xvfb, optionally admitting only clients that hold a random cookie, and learns
 * its display name through a pipe handed over with -displayfd. It then opens the shared connection
 * and, when asked, starts openbox and polls until it has taken the screen. Xdotool,
 * WaitForInputFocus and Kill act on that running server. RecordError keeps only the first error
 * code in a global that XServer's handler and every XErrorTrap share. A trap clears that global
 * only after XSync, so errors from requests sent before it are not counted.
 */
#include "tests/e2e/support/XServer.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/support/E2eFailure.h"
#include "tests/e2e/support/WindowProperty.h"

namespace quillmont::e2e {

namespace {

using namespace std::chrono_literals;

// Xvfb compiles its keymap at start; on a busy machine that alone can take seconds.
constexpr auto kServerStartTimeout = 20s;
constexpr auto kWindowManagerTimeout = 10s;
constexpr auto kXdotoolTimeout = 10s;
constexpr auto kFocusTimeout = 5s;

// First error code since the last reset; zero means none, and later errors are dropped until a
// trap clears it.
int g_lastError = 0;

// Installed in place of Xlib's default handler, which would end the test process on any protocol
// error.
int RecordError(Display* /*display*/, XErrorEvent* event) {
  if (g_lastError == 0) g_lastError = event->error_code;
  return 0;
}

// Xvfb writes the number of the display it took, then a newline; the name is ":" and that number.
std::string ReadDisplayName(int fd, ChildProcess& xvfb) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kServerStartTimeout;
  // The number may arrive split across reads, so text builds up until a newline is seen.
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      throw E2eFailure("Xvfb gave no display number in time: " + xvfb.Stderr());
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // Zero means poll timed out; the loop then rechecks the deadline and throws.
    if (ready <= 0) continue;
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // End of file means Xvfb closed the pipe, which the parent's earlier close of its write end
    // makes visible. It is given up to a second to end before its stderr is read.
    if (got <= 0) {
      xvfb.WaitFor(1000ms);
      throw E2eFailure("Xvfb ended before it was ready: " + xvfb.Stderr());
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  // For instance, text "7\n" gives the name ":7".
  std::string name(1, ':');
  name.append(text, 0, text.find('\n'));
  return name;
}

constexpr char kCookieName[] = "MIT-MAGIC-COOKIE-1";
constexpr std::size_t kCookieBytes = 16;

// An authority file with one cookie for any display: Xvfb then admits only clients holding it.
std::string WriteAuthorityFile(const std::array<char, kCookieBytes>& cookie) {
  char path[] = "/tmp/quillmont-xauth-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw E2eFailure(std::string("mkstemp: ") + std::strerror(errno));
  std::string entry;
  // Each field is a two-byte big-endian length and then its bytes; the 18-byte cookie name is
  // written as 0x00 0x12 and then the name.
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
  // A short write counts as a failure, and the half-written file is removed.
  const bool written = write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
  close(fd);
  if (!written) {
    unlink(path);
    throw E2eFailure("cannot write the X authority file");
  }
  return path;
}

}  // namespace

XServer::XServer(WindowManager windowManager, Access access) {
  std::array<char, kCookieBytes> cookie{};
  std::string authorityFile;
  // The empty argv[2] is a slot for the pipe's write descriptor, filled in once the pipe exists.
  std::vector<std::string> argv = {QUILLMONT_E2E_XVFB, "-displayfd", "",          "-screen", "0",
                                   "1024x768x24",      "-noreset",   "-nolisten", "tcp"};
  if (access == Access::kCookieHolders) {
    std::random_device random;
    // Only the low byte of each random_device value is kept.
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
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    throw E2eFailure(std::string("pipe: ") + std::strerror(errno));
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
  // Without this close the parent would hold a write end itself, and read would never report end
  // of file if Xvfb died.
  close(pipeFds[1]);
  try {
    name_ = ReadDisplayName(pipeFds[0], *xvfb_);
  } catch (...) {
    close(pipeFds[0]);
    throw;
  }
  close(pipeFds[0]);

  if (access == Access::kCookieHolders) {
    // The authorization set here applies to the XOpenDisplay just below.
    XSetAuthorization(const_cast<char*>(kCookieName), static_cast<int>(std::strlen(kCookieName)),
                      cookie.data(), static_cast<int>(cookie.size()));
  }
  display_.reset(XOpenDisplay(name_.c_str()));
  XSetAuthorization(nullptr, 0, nullptr, 0);  // back to the usual lookup for later connections
  if (display_ == nullptr) throw E2eFailure("cannot connect to the test's own Xvfb on " + name_);
  XSetErrorHandler(RecordError);

  if (windowManager == WindowManager::kOpenbox) {
    windowManager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUILLMONT_E2E_OPENBOX, "--sm-disable"}, ClientEnvironment());
    WaitForWindowManager();
  }
}

void XServer::WaitForWindowManager() {
  // A window manager that has taken the screen names its check window on the root, and the check
  // window names itself.
  Display* display = display_.get();
  const char* const check = "_NET_SUPPORTING_WM_CHECK";
  const auto deadline = std::chrono::steady_clock::now() + kWindowManagerTimeout;
  for (;;) {
    const std::vector<unsigned long> window = LongsProperty(display, root(), check, XA_WINDOW);
    if (window.size() == 1) {
      // The named window may be stale or already destroyed; the trap absorbs the BadWindow this
      // would raise.
      XErrorTrap trap(display);
      const std::vector<unsigned long> self = LongsProperty(display, window[0], check, XA_WINDOW);
      if (trap.Error() == 0 && self == window) return;
    }
    // Checked on every pass, so an openbox that crashes fails at once instead of at the deadline.
    if (!windowManager_->Running()) {
      throw E2eFailure("openbox ended at start: " + windowManager_->Stderr());
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw E2eFailure("openbox did not take the screen in time: " + windowManager_->Stderr());
    }
    std::this_thread::sleep_for(10ms);
  }
}

Window XServer::WaitForInputFocus(Window window) const {
  const auto deadline = std::chrono::steady_clock::now() + kFocusTimeout;
  for (;;) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    // At the deadline it returns whichever window has the focus, leaving the caller to compare.
    if (focus == window || std::chrono::steady_clock::now() >= deadline) return focus;
    std::this_thread::sleep_for(200us);  // a focus change is a few round trips of the manager
  }
}

void XServer::Xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {QUILLMONT_E2E_XDOTOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  RunToCompletion(argv, ClientEnvironment(),
                  std::chrono::duration_cast<std::chrono::milliseconds>(kXdotoolTimeout));
}

void XServer::Kill(int signal) {
  // The connection is closed first, so no open client connection is left when the server dies.
  display_.reset();
  xvfb_->Signal(signal);
  if (!xvfb_->WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kServerStartTimeout)))
    throw E2eFailure("Xvfb did not end after signal " + std::to_string(signal));
}

XErrorTrap::XErrorTrap(Display* display)
    : display_(display), previous_(XSetErrorHandler(RecordError)) {
  // Syncing before clearing means errors from earlier requests are recorded and then discarded,
  // not charged to this trap.
  XSync(display_, False);
  g_lastError = 0;
}

XErrorTrap::~XErrorTrap() {
  // Flushes the trapped requests so their errors reach RecordError before the previous handler
  // returns.
  XSync(display_, False);
  g_lastError = 0;
  XSetErrorHandler(previous_);
}

int XErrorTrap::Error() {
  // The round trip makes errors for every request sent so far arrive before the code is read.
  XSync(display_, False);
  return g_lastError;
}

}  // namespace quillmont::e2e
