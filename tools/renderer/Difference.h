#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "tools/renderer/Solid.h"

namespace quillmont::render {

// A solid with others cut out of it: the keyway, the pocket, the notches, the bore of a tube.
// The cut walls take the normals of the cutter, turned inward, and its surface.
class Difference : public Solid {
 public:
  Difference(std::unique_ptr<Solid> base, std::vector<std::unique_ptr<Solid>> cutters)
      : base_(std::move(base)), cutters_(std::move(cutters)) {}

  void Spans(const Ray& ray, SpanList& out) const override {
    SpanList current;
    base_->Spans(ray, current);
    for (const auto& cutter : cutters_) {
      if (current.Count() == 0) break;
      SpanList cut;
      cutter->Spans(ray, cut);
      if (cut.Count() == 0) continue;
      SpanList next;
      for (int i = 0; i < current.Count(); ++i) {
        Boundary in = current[i].in;
        const Boundary exit = current[i].out;
        bool alive = true;
        for (int j = 0; j < cut.Count() && alive; ++j) {
          const Span& c = cut[j];
          if (c.out.t <= in.t || c.in.t >= exit.t) continue;
          if (c.in.t > in.t) next.Add(in, Flip(c.in));
          if (c.out.t < exit.t) {
            in = Flip(c.out);
          } else {
            alive = false;
          }
        }
        if (alive) next.Add(in, exit);
      }
      current = next;
    }
    for (int i = 0; i < current.Count(); ++i) out.Add(current[i].in, current[i].out);
  }

  Bounds LocalBounds() const override { return base_->LocalBounds(); }

 private:
  static Boundary Flip(Boundary b) { return {b.t, -b.normal, b.surface}; }
  std::unique_ptr<Solid> base_;
  std::vector<std::unique_ptr<Solid>> cutters_;
};

}  // namespace quillmont::render
