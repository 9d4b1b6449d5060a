#pragma once

#include "animation/WindowService.h"

namespace quillmont {

class Form1;

// The animation's window interface, carried out with Qt on the main window.
class QtWindowService final : public WindowService {
 public:
  explicit QtWindowService(Form1& form) : form_(form) {}

  PictureRef ImagePicture(int holder) override;
  void ShowPicture(PictureRef picture, Motion motion) override;
  void PumpEvents() override;
  void StartValuesSet() override;
  void Clear() override;
  [[noreturn]] void End() override;
  [[noreturn]] void Fail(std::string_view message) override;

 private:
  Form1& form_;
};

}  // namespace quillmont
