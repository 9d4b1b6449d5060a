/*
 * A double-click erases the main window and ends the program.
 */
#include "animation/InputHandlers.h"

namespace quillmont {

void Picture1_DblClick(WindowService& window) {
  window.Clear();
  window.End();
}

}  // namespace quillmont
