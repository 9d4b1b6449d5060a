// What assistive technology finds of the window and the picture, and what it is told while the
// frame loop runs. The offscreen platform has no accessibility service, so a platform that says
// one listens records what the window would tell it.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <memory>
#include <vector>

#include "animation/AdvancePhase.h"
#include "animation/FormActivate.h"
#include "animation/FrameLoop.h"
#include "animation/InputHandlers.h"
#include "app/accessibility/AnnouncementRule.h"
#include "app/platform/QtOnlyPlatform.h"
#include "app/window/Form1.h"

using quillmont::AnimationState;
using quillmont::Form1;
using quillmont::PaceUnit;

namespace {

using Clock = std::chrono::steady_clock;

struct Announcement {
  Clock::time_point at;
  QAccessible::Event type;
  QObject* object;
  QString description;  // as a screen reader reads it on hearing of the change
};

// The offscreen platform with a screen reader listening, or not, that keeps what it is told.
class RecordingPlatform final : public quillmont::QtOnlyPlatform {
 public:
  explicit RecordingPlatform(bool listening)
      : QtOnlyPlatform(QStringLiteral("offscreen")), listening_(listening) {}

  bool AssistiveTechnologyListens() const override { return listening_; }
  void Announce(QAccessibleEvent& event) override {
    QAccessibleInterface* iface = event.accessibleInterface();
    heard.push_back({Clock::now(), event.type(), event.object(),
                     iface != nullptr ? iface->text(QAccessible::Description) : QString()});
  }

  std::vector<Announcement> heard;

 private:
  bool listening_;
};

QString Description(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
}

// The frame loop on the shown window, a tick at a time: the state is the test's, the window real.
class Loop {
 public:
  explicit Loop(Form1& form) : form_(form) {
    quillmont::LoadFramesAndStart(state, form.windowService());
    state.DelayCount = 0;
  }
  void Tick() { quillmont::RunTick(state, form_.windowService(), pace_); }
  void Key(char key) {
    quillmont::Picture1_KeyPress(state, form_.windowService(), static_cast<std::int16_t>(key));
  }
  // Ticks for at least `span` of the test's own clock; returns how long it really took.
  std::chrono::milliseconds TickFor(std::chrono::milliseconds span) {
    const auto start = Clock::now();
    while (Clock::now() - start < span) Tick();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  }

  AnimationState state;

 private:
  Form1& form_;
  PaceUnit pace_;
};

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void windowIsAFrameNamedByItsCaptionAndThePictureAnAnimation() {
    Form1 form;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), Form1::kCaption);
    form.showMinimized();  // Qt would name a minimized window by its icon text
    QCOMPARE(window->text(QAccessible::Name), Form1::kCaption);

    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(&form.picture1());
    QCOMPARE(picture->role(), QAccessible::Animation);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Valve train"));
    QCOMPARE(picture->text(QAccessible::Description), QString());  // nothing shown yet
    QCOMPARE(picture->parent()->object(), &form);
    QCOMPARE(window->childCount(), 1);
  }

  // The description is of the frame the last tick showed, never of a command still waiting, with
  // the pointer mode as it is; read with no screen reader listening, nothing was announced.
  void descriptionIsTrueWheneverRead() {
    auto recording = std::make_unique<RecordingPlatform>(false);
    RecordingPlatform& platform = *recording;
    Form1 form(std::move(recording));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Loop loop(form);
    QObject* picture = &form.picture1();
    QCOMPARE(Description(picture),
             QStringLiteral("Lift setting 1 of 3, cam position 1 of 12, stopped"));
    loop.Tick();
    QCOMPARE(Description(picture),
             QStringLiteral("Lift setting 1 of 3, cam position 2 of 12, running forward"));
    loop.Key('-');  // waits for the next tick
    QCOMPARE(Description(picture),
             QStringLiteral("Lift setting 1 of 3, cam position 2 of 12, running forward"));
    loop.Tick();
    QCOMPARE(Description(picture),
             QStringLiteral("Lift setting 1 of 3, cam position 12 of 12, running backward"));
    loop.Key(' ');
    loop.Key('*');
    loop.Tick();  // '*' in a run stops on the frame shown; the lift is the next one
    QCOMPARE(Description(picture),
             QStringLiteral("Lift setting 2 of 3, cam position 12 of 12, stopped"));
    QTest::mouseClick(&form.picture1(), Qt::LeftButton);  // the pointer mode, at once
    QCOMPARE(Description(picture),
             QStringLiteral("Lift setting 2 of 3, cam position 12 of 12, scrubbing"));
    QVERIFY(platform.heard.empty());
  }

  // At full speed a run is told only a few times a second, the same frame as Picture1 shows.
  void aRunIsAnnouncedAFewTimesASecond() {
    auto recording = std::make_unique<RecordingPlatform>(true);
    RecordingPlatform& platform = *recording;
    Form1 form(std::move(recording));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Loop loop(form);
    platform.heard.clear();
    const auto took = loop.TickFor(std::chrono::seconds(2));

    const auto gap =
        std::chrono::duration_cast<std::chrono::milliseconds>(quillmont::AnnouncementRule::kRunGap);
    const auto most = static_cast<std::size_t>(took / gap) + 1;
    QVERIFY2(platform.heard.size() >= 2 && platform.heard.size() <= most,
             qPrintable(QStringLiteral("%1 announcements in %2 ms")
                            .arg(platform.heard.size())
                            .arg(took.count())));
    for (const Announcement& heard : platform.heard) {
      QCOMPARE(heard.type, QAccessible::DescriptionChanged);
      QCOMPARE(heard.object, &form.picture1());
      QVERIFY(heard.description.endsWith(QStringLiteral("running forward")));
    }
    const int frame = quillmont::FrameIndex(loop.state);
    QCOMPARE(Description(&form.picture1()),
             QStringLiteral("Lift setting 1 of 3, cam position %1 of 12, running forward")
                 .arg(frame + 1));
  }

  // What the user does is told at once: by the tick that carries a key out, by the click itself.
  void aChangeOfTheUsersIsAnnouncedAtOnce_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("description");
    QTest::newRow("step forward") << "*"
                                  << "Lift setting 1 of 3, cam position 6 of 12, stopped";
    QTest::newRow("step back") << "/"
                               << "Lift setting 1 of 3, cam position 4 of 12, stopped";
    QTest::newRow("next lift") << " "
                               << "Lift setting 2 of 3, cam position 5 of 12, stopped";
    QTest::newRow("run forward") << "+"
                                 << "Lift setting 1 of 3, cam position 7 of 12, running forward";
    QTest::newRow("run backward") << "-"
                                  << "Lift setting 1 of 3, cam position 3 of 12, running backward";
    QTest::newRow("click") << "click"
                           << "Lift setting 1 of 3, cam position 5 of 12, scrubbing";
  }

  void aChangeOfTheUsersIsAnnouncedAtOnce() {
    QFETCH(QString, action);
    QFETCH(QString, description);
    auto recording = std::make_unique<RecordingPlatform>(true);
    RecordingPlatform& platform = *recording;
    Form1 form(std::move(recording));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Loop loop(form);
    for (int i = 0; i < 3; ++i) loop.Tick();
    loop.Key('*');  // the start run steps once and stops: cam position 5
    loop.Tick();
    // Quiet for longer than announcements are ever held back.
    loop.TickFor(std::chrono::duration_cast<std::chrono::milliseconds>(
                     quillmont::AnnouncementRule::kRunGap) +
                 std::chrono::milliseconds(50));
    QCOMPARE(platform.heard.back().description,
             QStringLiteral("Lift setting 1 of 3, cam position 5 of 12, stopped"));
    platform.heard.clear();

    if (action == QStringLiteral("click")) {
      QTest::mouseClick(&form.picture1(), Qt::LeftButton);
    } else {
      loop.Key(action.at(0).toLatin1());
      loop.Tick();
    }
    QCOMPARE(platform.heard.size(), std::size_t{1});
    QCOMPARE(platform.heard.front().description, description);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
