#include "app/accessibility/AccessibleInterfaces.h"

#include <QAccessibleWidget>

#include "app/accessibility/PictureAnnouncer.h"
#include "app/accessibility/PictureView.h"
#include "app/window/Form1.h"
#include "app/window/Picture1.h"

namespace quillmont {

namespace {

// Qt makes a plain top-level widget a client area; the window is the frame itself.
class MainWindowAccessible final : public QAccessibleWidget {
 public:
  explicit MainWindowAccessible(Form1* form) : QAccessibleWidget(form, QAccessible::Window) {}

  QString text(QAccessible::Text kind) const override {
    // Qt would name a minimized window by its icon text; the caption says what the window takes.
    if (kind == QAccessible::Name) return widget()->windowTitle();
    return QAccessibleWidget::text(kind);
  }
};

class PictureAccessible final : public QAccessibleWidget {
 public:
  explicit PictureAccessible(Picture1* picture)
      : QAccessibleWidget(picture, QAccessible::Animation) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return QString::fromLatin1(kPictureName);
      case QAccessible::Description: {
        const auto* announcer = PictureAnnouncer::Of(*static_cast<const Picture1*>(widget()));
        return announcer != nullptr ? announcer->Description() : QString();
      }
      default:
        return QAccessibleWidget::text(kind);
    }
  }
};

QAccessibleInterface* InterfaceFor(const QString& /*className*/, QObject* object) {
  if (auto* form = qobject_cast<Form1*>(object)) return new MainWindowAccessible(form);
  if (auto* picture = qobject_cast<Picture1*>(object)) return new PictureAccessible(picture);
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() { QAccessible::installFactory(InterfaceFor); }

}  // namespace quillmont
