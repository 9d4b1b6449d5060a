#pragma once

#include "app/platform/Platform.h"

namespace quillmont {

// A platform on which Qt answers everything itself (the offscreen platform, and any other that
// the program knows nothing particular of): it activates windows, draws their title bars, shows a
// window it calls exposed, resizes through Qt and needs nothing settled before the end.
class QtOnlyPlatform : public Platform {
 public:
  // `name`: Qt's name for the platform.
  explicit QtOnlyPlatform(QString name) : name_(std::move(name)) {}

  QString Name() const override { return name_; }
  bool ActivatesWindows() const override { return true; }
  bool DrawsTitleBars() const override { return true; }
  bool Shows(const QWidget& /*window*/) const override { return true; }
  void RequestSize(QWidget& window, QSize size) override;
  void SettleBeforeEnding(const QWidget& /*window*/) override {}

 private:
  QString name_;
};

}  // namespace quillmont
