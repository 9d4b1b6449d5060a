#pragma once

#include <string_view>

#include "animation/Motion.h"
#include "animation/Picture.h"

namespace quillmont {

// What the animation needs from the window, and nothing more. The real one is Qt; tests use a
// scripted fake. Handlers run only inside PumpEvents.
class WindowService {
 public:
  virtual ~WindowService() = default;

  // The picture held by image holder 1..36: a shared reference, nothing copied or decoded.
  virtual PictureRef ImagePicture(int holder) = 0;
  // Picture1 draws this picture from its next repaint on; `motion` is how the animation goes on
  // from it, which the picture alone cannot tell a screen reader.
  virtual void ShowPicture(PictureRef picture, Motion motion) = 0;
  // Delivers every pending event to its handler, then returns without waiting for input.
  virtual void PumpEvents() = 0;
  // Start-up has just set its start values over whatever input during loading wrote. A pointer
  // resting on the picture is still a position that sets the pace: the window hands it to the
  // handler again in the next pump. A window without a pointer has nothing to do.
  virtual void StartValuesSet() {}
  // Erases what was drawn on the main window itself.
  virtual void Clear() = 0;
  // Ends the program at once, successfully: no further handler runs and no frame is shown.
  [[noreturn]] virtual void End() = 0;
  // Ends the program at once with one line naming what went wrong.
  [[noreturn]] virtual void Fail(std::string_view message) = 0;
};

}  // namespace quillmont
