/*
 * Measures the volume two posed parts share by casting parallel world-z rays through a grid fixed
 * in the world. Each part is placed first: the local box of each solid is mapped through its eight
 * corners to a world box, and the solid boxes are joined into a box for the whole part. For each
 * grid ray, the solids of each part report exact entry and exit distances, which Merged joins into
 * that part's inside stretches. The two stretch lists are then swept together to add up their
 * common length. The sum times the cell area is the volume.
 */
#include "tests/mechanism/SharedVolume.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/mechanism/Stretches.h"

namespace quillmont::mechanismtest {

namespace {

using render::Bounds;
using render::Part;
using render::Pose;
using render::Ray;
using render::Vec3;

// One solid of a part, with the box it fills in the world.
struct PlacedSolid {
  const render::Solid* solid;
  Bounds world;
};

struct PlacedPart {
  Pose pose;
  std::vector<PlacedSolid> solids;
  Bounds world;
};

PlacedPart Place(const Part& part, const Pose& pose) {
  PlacedPart placed{pose, {}, {}};
  for (const auto& solid : part.solids) {
    const Bounds local = solid->LocalBounds();
    Bounds world;
    // Mapping all eight corners keeps the world box around a rotated solid, which two opposite
    // corners alone would not.
    for (int c = 0; c < 8; ++c) world.Add(pose.Apply(local.Corner(c)));
    placed.world.Add(world.lo);
    placed.world.Add(world.hi);
    placed.solids.push_back({solid.get(), world});
  }
  return placed;
}

// The stretches of a world ray along +z that lie inside the part, merged where its solids meet
// or overlap one another, in order.
std::vector<Stretch> Inside(const PlacedPart& part, const Ray& ray) {
  std::vector<Stretch> all;
  // The origin takes the full inverse pose and the direction only the inverse rotation, so each
  // solid's Spans can test the ray in its own frame.
  const Ray local{part.pose.UnApply(ray.origin), part.pose.UnRotate(ray.dir)};
  render::SpanList spans;
  for (const auto& s : part.solids) {
    // A ray along z can only meet a solid whose world box covers the ray's x and y, so other
    // solids are skipped.
    if (ray.origin.x < s.world.lo.x || ray.origin.x > s.world.hi.x || ray.origin.y < s.world.lo.y ||
        ray.origin.y > s.world.hi.y) {
      continue;
    }
    spans.Clear();
    s.solid->Spans(local, spans);
    for (int i = 0; i < spans.Count(); ++i) all.push_back({spans[i].in.t, spans[i].out.t});
  }
  return Merged(std::move(all));
}

double CommonLength(const std::vector<Stretch>& a, const std::vector<Stretch>& b) {
  double length = 0;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // This sweeps two sorted, disjoint lists: each pair adds its overlap, clamped at zero, and
    // then the stretch that ends first is dropped. For a = [0,3] and b = [2,5], the sum is 1.
    length += std::max(0.0, std::min(a[i].to, b[j].to) - std::max(a[i].from, b[j].from));
    (a[i].to < b[j].to ? i : j) += 1;
  }
  return length;
}

}  // namespace

double SharedVolume(const Part& a, const Pose& poseA, const Part& b, const Pose& poseB,
                    double cell) {
  const PlacedPart pa = Place(a, poseA), pb = Place(b, poseB);
  const double x0 = std::max(pa.world.lo.x, pb.world.lo.x);
  const double x1 = std::min(pa.world.hi.x, pb.world.hi.x);
  const double y0 = std::max(pa.world.lo.y, pb.world.lo.y);
  const double y1 = std::min(pa.world.hi.y, pb.world.hi.y);
  const double z0 = std::max(pa.world.lo.z, pb.world.lo.z);
  const double z1 = std::min(pa.world.hi.z, pb.world.hi.z);
  // Boxes that are disjoint, or that only touch, give zero without casting any rays.
  if (x0 >= x1 || y0 >= y1 || z0 >= z1) return 0;
  // The grid is fixed in the world, so a part's sampling does not depend on its partner.
  const auto first = [&](double lo) { return static_cast<long>(std::floor(lo / cell)); };
  const auto last = [&](double hi) { return static_cast<long>(std::ceil(hi / cell)); };
  double volume = 0;
  for (long i = first(x0); i <= last(x1); ++i) {
    for (long j = first(y0); j <= last(y1); ++j) {
      const Ray ray{
          {(static_cast<double>(i) + 0.5) * cell, (static_cast<double>(j) + 0.5) * cell, z0 - 1},
          {0, 0, 1}};
      const std::vector<Stretch> inA = Inside(pa, ray);
      // Where the ray misses a, part b need not be tested at all.
      if (inA.empty()) continue;
      volume += CommonLength(inA, Inside(pb, ray));
    }
  }
  return volume * cell * cell;
}

}  // namespace quillmont::mechanismtest
