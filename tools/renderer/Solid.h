#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "tools/renderer/Ray.h"

namespace quillmont::render {

// Which of its part's finishes a face carries: the round or outlined sides, the flat end faces
// (the head's face, the cam's faces, the collar's rim), and the floor and walls of the cam's
// keyway, which lie in shadow.
enum class Surface : std::uint8_t { kSide, kEndFace, kKeyway };
constexpr std::size_t kSurfaceCount = 3;

// Where a ray crosses a solid's surface. The normal points out of the solid.
struct Boundary {
  double t;
  Vec3 normal;
  Surface surface;
};

// One stretch of a ray inside a solid.
struct Span {
  Boundary in;
  Boundary out;
};

// The stretches of one ray inside a solid, in order along the ray. Fixed capacity: no allocation
// per ray, and no profile in the scene is crossed more than a few times.
class SpanList {
 public:
  static constexpr int kCapacity = 24;
  void Clear() { count_ = 0; }
  void Add(const Boundary& in, const Boundary& out) {
    if (count_ < kCapacity && in.t < out.t) spans_[static_cast<std::size_t>(count_++)] = {in, out};
  }
  int Count() const { return count_; }
  const Span& operator[](int i) const { return spans_[static_cast<std::size_t>(i)]; }

 private:
  std::array<Span, kCapacity> spans_{};
  int count_ = 0;
};

struct HitRecord {
  double t = 0;
  Vec3 point;   // in the solid's own frame, where grain is fixed
  Vec3 normal;  // in the solid's own frame, facing the ray
  Surface surface = Surface::kSide;
};

// The one interface every primitive answers, in its own local frame.
class Solid {
 public:
  virtual ~Solid() = default;
  virtual void Spans(const Ray& ray, SpanList& out) const = 0;
  virtual Bounds LocalBounds() const = 0;

  // The first crossing of the surface within range. The normal is turned toward the ray here and
  // only here, so a ray that starts inside a solid still shades its far wall the right way.
  bool Hit(const Ray& ray, Interval range, HitRecord& rec) const {
    SpanList spans;
    Spans(ray, spans);
    for (int i = 0; i < spans.Count(); ++i) {
      for (const Boundary* b : {&spans[i].in, &spans[i].out}) {
        if (range.Contains(b->t)) {
          rec.t = b->t;
          rec.point = ray.At(b->t);
          rec.normal = Dot(b->normal, ray.dir) < 0 ? b->normal : -b->normal;
          rec.surface = b->surface;
          return true;
        }
      }
    }
    return false;
  }
};

}  // namespace quillmont::render
