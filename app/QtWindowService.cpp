#include "app/QtWindowService.h"

#include <unistd.h>
#include <QApplication>
#include <cstdio>

#include "app/Form1.h"

namespace quillmont {

PictureRef QtWindowService::ImagePicture(int holder) { return &form_.Image(holder).picture(); }

void QtWindowService::ShowPicture(PictureRef picture) {
  form_.picture1().Show(picture != nullptr ? &picture->image : nullptr);
}

void QtWindowService::PumpEvents() { QApplication::processEvents(); }

void QtWindowService::Clear() { form_.ClearSurface(); }

void QtWindowService::End() {
  // At once means from inside this handler: no further event, frame or handler. Leaving through
  // the event loop would let the pending events run first.
  std::fflush(nullptr);
  _exit(0);
}

void QtWindowService::Fail(std::string_view message) {
  std::fprintf(stderr, "quillmont: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace quillmont
