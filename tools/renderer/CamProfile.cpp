#include "tools/renderer/CamProfile.h"

#include <algorithm>
#include <cmath>

#include "tools/renderer/Dimensions.h"

namespace quillmont::render {

// Builds the cam outline: a base circle about the origin and a nose circle centred at
// (-kNoseCentre, 0), joined by shared tangent lines.
Profile CamDiscOutline() {
  using namespace dim;
  constexpr int kSegments = 96;  // per turn of the base circle: chords within 0.01 mm of it
  // The tangent points lie at the same polar angle on both circles, because c·cos(angle) = R − r.
  // This needs kNoseCentre ≥ kBaseRadius − kNoseRadius for acos to be defined.
  const double tangent = std::acos((kBaseRadius - kNoseRadius) / kNoseCentre);
  const Vec2 nose{-kNoseCentre, 0};
  Profile p;
  p.MoveTo(Polar(kBaseRadius, kPi - tangent))
      .LineTo(nose + Polar(kNoseRadius, kPi - tangent))
      .Arc(nose, 2 * tangent, kSegments / 4)
      .LineTo(Polar(kBaseRadius, kPi + tangent))
      .Arc({0, 0}, 2 * kPi - 2 * tangent, kSegments);
  return p;
}

// Samples every edge at intervals of no more than 0.05 mm. A 0.12 mm edge gives 3 steps, so 4
// points. Over the points whose direction lies on the arc, it keeps the least of distance minus
// radius. It returns 1e30 when no point falls in the sector.
double ArcClearance(const Profile& outline, Vec2 centre, double radius,
                    bool (*onArc)(double angle)) {
  constexpr double kStep = 0.05;  // mm between the points tried along each edge
  double best = 1e30;
  for (const auto& e : outline.edges) {
    const Vec2 d = e.p1 - e.p0;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(d.x, d.y) / kStep)));
    for (int i = 0; i <= steps; ++i) {
      const Vec2 q = e.p0 + d * (static_cast<double>(i) / steps);
      const double angle = std::atan2(q.y - centre.y, q.x - centre.x);
      if (!onArc(angle)) continue;
      best = std::min(best, std::hypot(q.x - centre.x, q.y - centre.y) - radius);
    }
  }
  return best;
}

}  // namespace quillmont::render
