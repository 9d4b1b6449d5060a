#pragma once

#include <QSize>
#include <QString>
#include <memory>

class QAccessibleEvent;
class QWidget;

namespace quillmont {

// Every question the program asks of the window system it runs on, answered by one object chosen
// once at start-up from the platform Qt runs on. No other part of the program asks Qt for the
// platform's name or reaches a native handle. `window` is always the main window.
class Platform {
 public:
  // Chosen from the running QGuiApplication: X11 with or without a window manager, Wayland with
  // or without server-side decorations, or anything else (the offscreen platform).
  static std::unique_ptr<Platform> OfRunningApplication();

  virtual ~Platform() = default;

  // The window system's name as people know it ("X11", "Wayland"), or Qt's name for a platform
  // the program knows nothing particular of.
  virtual QString Name() const = 0;

  // Whether something other than the program activates the window (a window manager, a
  // compositor). Where nothing does, the program must ask for the focus itself or no key arrives.
  virtual bool ActivatesWindows() const = 0;
  // Whether the window system draws the title bar; where it does not, the program draws its own.
  virtual bool DrawsTitleBars() const = 0;
  // Whether `window`, which Qt reports exposed, is on screen for real.
  virtual bool Shows(const QWidget& window) const = 0;
  // Asks for `window` to take `size` back, the way the window system keeps a fixed size.
  virtual void RequestSize(QWidget& window, QSize size) = 0;
  // What must be settled with the window system before the program ends at once, skipping the
  // window's ordinary teardown.
  virtual void SettleBeforeEnding(const QWidget& window) = 0;
  // Gives `window` the name its icon goes by where the window system shows icons with a name
  // (a task bar, a window list).
  virtual void NameIcon(QWidget& window, const QString& name);

  // Whether assistive technology (a screen reader) listens now, through Qt's bridge to the
  // platform's accessibility service. While none does, nothing is worked out for it.
  virtual bool AssistiveTechnologyListens() const;
  // Tells the assistive technology of a change.
  virtual void Announce(QAccessibleEvent& event);
};

}  // namespace quillmont
