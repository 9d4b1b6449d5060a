#pragma once

#include <memory>
#include <utility>

#include "tools/renderer/Pose.h"
#include "tools/renderer/Solid.h"

namespace quillmont::render {

// A solid set into its part at a turn and an offset: a cylinder whose axis is not the part's z,
// a box that is not square to the part's axes.
class Posed : public Solid {
 public:
  Posed(const Pose& pose, std::unique_ptr<Solid> inner) : pose_(pose), inner_(std::move(inner)) {
    const Bounds b = inner_->LocalBounds();
    for (int c = 0; c < 8; ++c) bounds_.Add(pose_.Apply(b.Corner(c)));
  }

  void Spans(const Ray& ray, SpanList& out) const override {
    // A rigid turn keeps lengths, so distances along the ray are the same in both frames.
    SpanList spans;
    inner_->Spans({pose_.UnApply(ray.origin), pose_.UnRotate(ray.dir)}, spans);
    for (int i = 0; i < spans.Count(); ++i) {
      Boundary in = spans[i].in, exit = spans[i].out;
      in.normal = pose_.Rotate(in.normal);
      exit.normal = pose_.Rotate(exit.normal);
      out.Add(in, exit);
    }
  }

  Bounds LocalBounds() const override { return bounds_; }

 private:
  Pose pose_;
  std::unique_ptr<Solid> inner_;
  Bounds bounds_;
};

}  // namespace quillmont::render
