/*
 * Checks the main window and its picture box with Qt Test: the exact caption, icon, window flags
 * and fixed size; the title bar the program draws when it must; the box's geometry; the frame
 * holders against the embedded JPEGs; the conversion from pixels to user units; the counting of
 * arrivals; key codes; and the state the handlers set. Events are delivered with
 * QApplication::sendEvent, which runs the handler before it returns, so each check can follow its
 * event at once. Tests that would send ESC or a double-click to the form use a bare Picture1
 * instead.
 */
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "animation/Pace.h"
#include "app/window/Form1.h"
#include "app/window/TitleBar.h"
#include "frames/EmbeddedFrames.h"

using quillmont::Form1;
using quillmont::Picture1;
using quillmont::TitleBar;

// Lets QTest columns and QFETCH carry Qt::KeyboardModifiers.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  // Both the local and the global position are filled in, the global one mapped from the widget,
  // as the handlers may read either.
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  // The key code and the text travel separately; the tests below expect the character codes to
  // come from the text.
  QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void captionIsExact() {
    Form1 form;
    QCOMPARE(form.windowTitle(),
             QStringLiteral("Quillmont         SpaceBar:NextLift   +-/*mouse     ESC to Quit"));
    // Finds every run of two or more blanks, so single spaces inside words are not counted.
    const auto runs = QRegularExpression(QStringLiteral(" {2,}")).globalMatch(form.windowTitle());
    QStringList blanks;
    // The iterator is copied into the loop variable because next() advances it.
    for (auto it = runs; it.hasNext();) blanks << QString::number(it.next().capturedLength());
    // Three gaps, of 9, 3 and 5 blanks, in caption order.
    QCOMPARE(blanks.join(','), QStringLiteral("9,3,5"));
  }

  // Title bars, task bars and window switchers show the program's own icon, by its name.
  void windowCarriesTheProgramsIconAndItsName() {
    Form1 form;
    QCOMPARE(form.windowIconText(), QStringLiteral("Quillmont"));
    // Both sizes must be present; other sizes may be there too, and each one is checked below.
    const QList<QSize> sizes = form.windowIcon().availableSizes();
    QVERIFY2(sizes.contains(QSize(48, 48)) && sizes.contains(QSize(128, 128)),
             qPrintable(QStringLiteral("%1 sizes").arg(sizes.size())));
    for (const QSize& size : sizes) {
      // The mechanism on a rounded tile: clear corners, an opaque middle.
      const QImage icon = form.windowIcon().pixmap(size, 1.0).toImage();
      QCOMPARE(icon.size(), size);
      QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
      QCOMPARE(qAlpha(icon.pixel(size.width() / 2, size.height() / 2)), 255);
    }
  }

  void titleBarHasNoButtonsAndSizeIsFixed() {
    Form1 form;
    const Qt::WindowFlags flags = form.windowFlags();
    // CustomizeWindowHint with only WindowTitleHint asks for a title bar with none of the four
    // button hints below.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
      QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(button, 16)));
    }
    // Equal minimum and maximum sizes fix the window at 512 by 384.
    QCOMPARE(form.minimumSize(), QSize(512, 384));
    QCOMPARE(form.maximumSize(), QSize(512, 384));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), QSize(512, 384));
  }

  // Where the window system leaves the title bar to the program, the program draws one: the whole
  // caption and no buttons, above the unchanged client area.
  void ownTitleBarShowsTheWholeCaptionAndNoButtons_data() {
    // 40 points is large enough that the caption font has to shrink to fit the bar.
    QTest::addColumn<double>("pointSize");
    QTest::newRow("usual font") << 9.0;
    QTest::newRow("large font") << 14.0;
    QTest::newRow("huge font") << 40.0;
  }

  void ownTitleBarShowsTheWholeCaptionAndNoButtons() {
    QFETCH(double, pointSize);
    Form1 form;
    QFont font = form.font();
    font.setPointSizeF(pointSize);
    form.setFont(font);
    TitleBar* bar = TitleBar::Install(form);
    const Qt::WindowFlags flags = form.windowFlags();
    // The window system's frame is removed, so the bar drawn by the program is the only title bar.
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
      QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(button, 16)));
    }
    // The bar has no child widgets, so it has no buttons.
    QCOMPARE(bar->findChildren<QWidget*>().size(), 0);  // nothing to press but the bar itself

    const QFont captionFont = bar->CaptionFont();
    // The caption must fit the bar with 12 pixels to spare.
    QVERIFY(QFontMetrics(captionFont).horizontalAdvance(Form1::kCaption) <= bar->width() - 12);
    QVERIFY(captionFont.pointSizeF() <= pointSize);
    // When the form's own font already fits, the caption keeps that size exactly.
    if (QFontMetrics(font).horizontalAdvance(Form1::kCaption) <= bar->width() - 12) {
      QCOMPARE(captionFont.pointSizeF(), pointSize);  // made smaller only when it must be
    }

    const int height = bar->height();
    QVERIFY(height >= QFontMetrics(captionFont).height());
    QCOMPARE(bar->geometry(), QRect(0, 0, 512, height));
    // The box keeps its full 768-pixel height and only moves down by the bar's height.
    QCOMPARE(form.picture1().geometry(), QRect(0, height, 512, 768));
    // The fixed size grows by exactly the bar's height.
    QCOMPARE(form.minimumSize(), QSize(512, 384 + height));
    QCOMPARE(form.maximumSize(), QSize(512, 384 + height));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), QSize(512, 384 + height));
    QCOMPARE(form.focusWidget(), &form.picture1());
    // The bar never takes focus, so keys keep going to the picture.
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
  }

  void pictureBoxLayout() {
    Form1 form;
    Picture1& box = form.picture1();
    QCOMPARE(box.geometry(), QRect(0, 0, 512, 768));
    // A 2-pixel sunken frame leaves 508 by 764 inside (512 - 4 by 768 - 4), with the inner corner
    // at (2, 2).
    QCOMPARE(box.frameWidth(), 2);
    QCOMPARE(box.frameShadow(), QFrame::Sunken);
    QCOMPARE(box.contentsRect(), QRect(2, 2, 508, 764));
    QCOMPARE(box.focusPolicy(), Qt::StrongFocus);
    // The box is the form's only child widget.
    QCOMPARE(form.findChildren<QWidget*>().size(), 1);  // the holders are not controls on screen
  }

  // At the screen's density: as drawn at 1 and 2, the 2x frame resampled once between them.
  void holdersCarryTheFramesInOrder() {
    Form1 form;
    const qreal ratio = form.devicePixelRatioF();
    // For example, a ratio of 1.5 gives 768 by 576 device pixels.
    const QSize device(qRound(512 * ratio), qRound(384 * ratio));
    for (int holder = 1; holder <= quillmont::kFrameCount; ++holder) {
      const QImage& held = form.Image(holder).picture().image;
      QCOMPARE(held.size(), device);
      QCOMPARE(held.devicePixelRatio(), ratio);
      const auto jpeg =
          quillmont::EncodedFrame(quillmont::FrameOfHolder(holder), ratio > 1 ? 2 : 1);
      QImage reference = QImage::fromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG");
      if (reference.size() != device) {
        reference = reference.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      }
      // The format and ratio are set to match the held image, since QImage equality compares them.
      reference = reference.convertToFormat(QImage::Format_RGB32);
      reference.setDevicePixelRatio(ratio);
      QVERIFY2(held == reference, qPrintable(QStringLiteral("Image%1").arg(holder)));
    }
  }

  void pointerPositionsInUserUnits_data() {
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    // User units count from the inner corner (2, 2): x = (px - 2) * 128 / 127 and y = (py - 2) *
    // 96 / 191.
    QTest::newRow("inner top-left") << QPoint(2, 2) << 0.0f << 0.0f;
    QTest::newRow("one pixel right") << QPoint(3, 2) << float(128.0 / 127) << 0.0f;
    QTest::newRow("one pixel down") << QPoint(2, 3) << 0.0f << float(96.0 / 191);
    // (129, 193) is 127 by 191 pixels in from the corner, which gives exactly 128 by 96.
    QTest::newRow("127 by 191 pixels") << QPoint(129, 193) << 128.0f << 96.0f;
    QTest::newRow("bottom-right visible")
        << QPoint(509, 383) << float(507 * 128.0 / 127) << float(381 * 96.0 / 191);
    // Pixels on the border give negative units; they are not clamped.
    QTest::newRow("on the border, outside")
        << QPoint(0, 0) << float(-2 * 128.0 / 127) << float(-2 * 96.0 / 191);
    // Positions beyond the window keep the same scale and are not clamped.
    QTest::newRow("dragged below the window")
        << QPoint(600, 900) << float(598 * 128.0 / 127) << float(898 * 96.0 / 191);
  }

  void pointerPositionsInUserUnits() {
    QFETCH(QPoint, pixel);
    QFETCH(float, x);
    QFETCH(float, y);
    Form1 form;
    // MouseMove's arguments 2 and 3 are the x and y in user units.
    QSignalSpy moves(&form.picture1(), &Picture1::MouseMove);
    SendMouse(&form.picture1(), QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0][2].value<float>(), x);
    QCOMPARE(moves[0][3].value<float>(), y);
    // The form's handler sees the same numbers: mode 0 sets the pace from them.
    QCOMPARE(form.state().DelayCount, double(float(quillmont::SpeedProduct(x, y))));
  }

  // The first position inside the picture counts as a move, once: on X11 the entry is followed by
  // a move to the same place, on Wayland by none.
  void arrivalCountsAsAMove_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<QPoint>>("moves");
    // Only an entry followed by a move to the same place collapses into one move; moves to new
    // places, and repeated moves without an entry, each count.
    QTest::newRow("arrival alone") << QStringList{"enter 100 50"} << QList<QPoint>{{100, 50}};
    QTest::newRow("arrival, then the move to the same place")
        << QStringList{"enter 100 50", "move 100 50"} << QList<QPoint>{{100, 50}};
    QTest::newRow("arrival, then moves on")
        << QStringList{"enter 100 50", "move 101 50", "move 101 50"}
        << QList<QPoint>{{100, 50}, {101, 50}, {101, 50}};
    QTest::newRow("moves without an arrival")
        << QStringList{"move 7 8", "move 7 8"} << QList<QPoint>{{7, 8}, {7, 8}};
    // A Leave in between makes the next entry count again.
    QTest::newRow("out and back in at the same place")
        << QStringList{"enter 30 40", "leave", "enter 30 40", "move 30 40"}
        << QList<QPoint>{{30, 40}, {30, 40}};
  }

  void arrivalCountsAsAMove() {
    QFETCH(QStringList, events);
    QFETCH(QList<QPoint>, moves);
    Form1 form;
    Picture1* box = &form.picture1();
    QSignalSpy seen(box, &Picture1::MouseMove);
    for (const QString& event : events) {
      const QStringList word = event.split(' ');
      // "leave" has no coordinates and takes a null point.
      const QPoint at = word.size() == 3 ? QPoint(word[1].toInt(), word[2].toInt()) : QPoint();
      const QPointF point(at);
      if (word[0] == "enter") {
        QEnterEvent enter(point, point, box->mapToGlobal(point));
        QApplication::sendEvent(box, &enter);
      } else if (word[0] == "leave") {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(box, &leave);
      } else {
        SendMouse(box, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
      }
    }
    QCOMPARE(seen.size(), moves.size());
    for (qsizetype i = 0; i < moves.size(); ++i) {
      // The expected values come from the box's own conversion, not from figures written in the
      // test.
      QCOMPARE(seen[i][2].value<float>(), Picture1::UserX(moves[i].x()));
      QCOMPARE(seen[i][3].value<float>(), Picture1::UserY(moves[i].y()));
    }
    // Mode 0 takes the pace from the last of them.
    const QPoint last = moves.last();
    QCOMPARE(form.state().DelayCount, double(float(quillmont::SpeedProduct(
                                          Picture1::UserX(last.x()), Picture1::UserY(last.y())))));
  }

  void keysGiveTheirCharacterCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("codes");
    // The code is taken from the text: the keypad '+' gives 43, just like the main one.
    QTest::newRow("plus") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "+"
                          << QList<int>{43};
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                 << "+" << QList<int>{43};
    QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << "\x1b"
                            << QList<int>{27};
    QTest::newRow("space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << " "
                           << QList<int>{32};
    // Tab is delivered as code 9 rather than moving the focus, which the last check confirms.
    QTest::newRow("tab stays a key")
        << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << "\t" << QList<int>{9};
    // 0x20AC is 8364, which still fits the int16_t the signal carries.
    QTest::newRow("euro sign") << int(Qt::Key_unknown) << Qt::KeyboardModifiers()
                               << QString(QChar(0x20AC)) << QList<int>{0x20AC};
    // Keys with empty text emit no KeyPress at all.
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << "" << QList<int>{};
    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << "" << QList<int>{};
  }

  void keysGiveTheirCharacterCodes() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QList<int>, codes);
    // A bare box: through the form, ESC would end the test program itself.
    QWidget window;
    Picture1 box(&window);
    window.show();
    box.setFocus();
    // The window has to be active before the box's focus is real.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy presses(&box, &Picture1::KeyPress);
    SendKey(&box, key, modifiers, text);
    QList<int> seen;
    // KeyPress carries the code as std::int16_t, so it must be read back as that type.
    for (const auto& args : presses) seen << args[0].value<std::int16_t>();
    QCOMPARE(seen, codes);
    QCOMPARE(QApplication::focusWidget(), &box);
  }

  void keysDriveTheState() {
    Form1 form;
    SendKey(&form.picture1(), Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    // The command changes as soon as the key arrives, without any tick.
    QCOMPARE(form.state().Command, quillmont::CommandForward);
    SendKey(&form.picture1(), Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"));
    QCOMPARE(form.state().Command, quillmont::CommandStepBack);
    SendKey(&form.picture1(), Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*"));
    QCOMPARE(form.state().Command, quillmont::CommandStepForward);
  }

  void clickSwitchesTheMouseMode() {
    Form1 form;
    Picture1* box = &form.picture1();
    SendMouse(box, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    // The pointer moved between press and release but was released inside the box, so this still
    // counts as a click and turns mouse mode from 0 to 1.
    SendMouse(box, QEvent::MouseButtonRelease, {120, 90}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(form.state().MouseMode, 1);
    SendMouse(box, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton, Qt::NoButton);
    // A second click turns the mode back to 0.
    QCOMPARE(form.state().MouseMode, 0);
  }

  void clickIsAReleaseOfAPressOverTheBox() {
    QWidget window;  // a bare box: through the form, a double-click would end the test program
    Picture1 boxWidget(&window);
    Picture1* box = &boxWidget;
    QSignalSpy clicks(box, &Picture1::Click);
    QSignalSpy doubleClicks(box, &Picture1::DblClick);

    SendMouse(box, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {120, 90}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(clicks.size(), 1);

    SendMouse(box, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    // x -40 lies outside the box.
    SendMouse(box, QEvent::MouseButtonRelease, {-40, 100}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(clicks.size(), 1);  // released outside the box

    SendMouse(box, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    SendMouse(box, QEvent::MouseButtonRelease, {100, 100}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(clicks.size(), 1);  // only the left button clicks

    // A double-click: its first click counts as a click, its second is the double-click alone.
    SendMouse(box, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    // The double-click event replaces the second press, and the release after it is not a click.
    SendMouse(box, QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(doubleClicks.size(), 1);
  }

  void scrubMovesInModeOne() {
    Form1 form;
    Picture1* box = &form.picture1();
    SendMouse(box, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
    // After the click, mode 1 turns this move into a step forward with a DelayCount of 80000.
    SendMouse(box, QEvent::MouseMove, {10, 100}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(form.state().Command, quillmont::CommandStepForward);
    QCOMPARE(form.state().DelayCount, 80000.0);
    SendMouse(box, QEvent::MouseMove, {300, 99}, Qt::NoButton, Qt::NoButton);
    // The next move, to a point far to the right and one pixel higher, gives a step back instead.
    QCOMPARE(form.state().Command, quillmont::CommandStepBack);
  }

  void activationComesOnFirstShowingThenFromWithinTheApplication() {
    Form1 form;
    QSignalSpy activations(&form, &Form1::activated);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(activations.size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The 50 ms wait lets any later activation from the window system arrive, so the count shows
    // it was not added.
    QTest::qWait(50);
    QCOMPARE(activations.size(), 1);  // the window system's confirmation is the same activation
    QCOMPARE(form.focusWidget(), &form.picture1());

    // The application moving activation back to it from another of its own windows.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The activation comes back from another window of the same application, and focus returns to
    // the picture with it.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(activations.size(), 2);
    QCOMPARE(QApplication::focusWidget(), &form.picture1());
  }

  // At any device pixel ratio a frame held at that ratio lies one to one on the device's pixels,
  // from the inner corner; the border stays, and nothing but black shows below the client area.
  void framesAreDrawnUnscaledAtTheInnerCorner() {
    Form1 form;
    Picture1& box = form.picture1();
    const qreal ratio = box.devicePixelRatioF();
    const auto device = [ratio](QPoint logical) {
      return QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio));
    };
    const QImage before = box.grab().toImage();
    // Before any frame is shown, the box is painted in the palette's button color.
    const QColor buttonFace = box.palette().color(QPalette::Button);
    QCOMPARE(before.pixelColor(device({50, 50})), buttonFace);  // no picture yet

    const QSize size(device({512, 384}).x(), device({512, 384}).y());
    QImage frame(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        // Each pixel is distinct within 256 columns, and the blue channel separates the 256-column
        // bands: pixel (300, 10) is rgb(44, 10, 60).
        frame.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 60));
      }
    }
    frame.setDevicePixelRatio(ratio);
    box.Show(&frame);
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(device({512, 768}).x(), device({512, 768}).y()));
    // Every visible pixel: inner columns 0..507 and rows 0..381, scaled to the device.
    const QPoint origin = device({2, 2});
    // At ratio 1 this compares 508 by 382 pixels, the part of the frame that lies inside the
    // border above the client area's bottom edge.
    const QPoint last = device({510, 384}) - origin;
    for (int y = 0; y < last.y(); ++y) {
      for (int x = 0; x < last.x(); ++x) {
        if (shown.pixel(origin + QPoint(x, y)) != frame.pixel(x, y)) {
          QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 of the frame").arg(x).arg(y)));
        }
      }
    }
    QVERIFY(shown.pixel(0, 0) != frame.pixel(0, 0));  // the border is not covered
    // Below the window's fixed client area the box shows only in a window held larger than it:
    // black there, the frame's last two rows and the box's bottom border included.
    for (QPoint p :
         {QPoint(509, 384), QPoint(100, 385), QPoint(100, 500), QPoint(0, 767), QPoint(511, 767)}) {
      // These points cover the bottom border, the rows below 384, and both bottom corners of the
      // box.
      QCOMPARE(shown.pixelColor(device(p)), QColor(Qt::black));
    }
  }
};

// Builds the QApplication and runs the private slots in the order they are declared, each data
// function feeding its test.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
