#pragma once

#include "app/platform/QtOnlyPlatform.h"

namespace quillmont {

// A Wayland compositor: it activates windows and keeps their size through Qt, and draws title
// bars only if it offers server-side decorations (some leave them to the program).
class WaylandPlatform final : public QtOnlyPlatform {
 public:
  // Asks the compositor once whether it offers server-side decorations.
  WaylandPlatform();

  bool DrawsTitleBars() const override { return serverDecorations_; }

 private:
  bool serverDecorations_;
};

}  // namespace quillmont
