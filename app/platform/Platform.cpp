/*
 * Picks the Platform subclass from Qt's platform name, and gives every platform the same icon text
 * through Qt and the same accessibility queries and announcements through QAccessible.
 */
#include "app/platform/Platform.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QWidget>

#include "app/platform/QtOnlyPlatform.h"
#include "app/platform/WaylandPlatform.h"
#include "app/platform/X11Platform.h"

namespace quillmont {

std::unique_ptr<Platform> Platform::OfRunningApplication() {
  const QString name = QGuiApplication::platformName();
  // On xcb without Qt's native X11 interface, control falls through to the Qt-only platform named
  // "xcb".
  if (name == QLatin1String("xcb")) {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
      return std::make_unique<X11Platform>(x11->connection());
    }
  }
  // Qt's Wayland platforms are named "wayland" and "wayland-<shell>".
  if (name.startsWith(QLatin1String("wayland"))) return std::make_unique<WaylandPlatform>();
  // Any other name, such as "offscreen", is kept as the platform's Name().
  return std::make_unique<QtOnlyPlatform>(name);
}

void Platform::NameIcon(QWidget& window, const QString& name) { window.setWindowIconText(name); }

// Qt reaches every platform's accessibility service the same way.
bool Platform::AssistiveTechnologyListens() const { return QAccessible::isActive(); }

void Platform::Announce(QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); }

}  // namespace quillmont
