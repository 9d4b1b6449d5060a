#include "tools/renderer/CamProfile.h"

#include <algorithm>
#include <cmath>

#include "tools/renderer/Dimensions.h"

namespace quillmont::render {

Profile CamDiscOutline() {
  using namespace dim;
  constexpr int kSegments = 96;  // per turn of the base circle: chords within 0.01 mm of it
  const double tangent = std::acos((kBaseRadius - kNoseRadius) / kNoseCentre);
  const Vec2 nose{-kNoseCentre, 0};
  const auto polar = [](double r, double a) { return Vec2{r * std::cos(a), r * std::sin(a)}; };
  const double pi = 3.14159265358979323846;
  Profile p;
  p.MoveTo(polar(kBaseRadius, pi - tangent))
      .LineTo(nose + polar(kNoseRadius, pi - tangent))
      .Arc(nose, 2 * tangent, kSegments / 4)
      .LineTo(polar(kBaseRadius, pi + tangent))
      .Arc({0, 0}, 2 * pi - 2 * tangent, kSegments);
  return p;
}

double DistanceToOutline(const Profile& outline, Vec2 p) {
  double best = 1e30;
  for (const auto& e : outline.edges) {
    const Vec2 d = e.p1 - e.p0, w = p - e.p0;
    const double len2 = d.x * d.x + d.y * d.y;
    const double s = len2 > 0 ? std::clamp((w.x * d.x + w.y * d.y) / len2, 0.0, 1.0) : 0.0;
    const Vec2 q = e.p0 + d * s;
    best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  }
  return best;
}

}  // namespace quillmont::render
