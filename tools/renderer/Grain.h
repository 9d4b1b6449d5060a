#pragma once

#include <cmath>
#include <cstdint>

#include "tools/renderer/Vec3.h"

namespace quillmont::render {

// Integer mixing (splitmix64 finaliser): the same inputs give the same bits on every run.
constexpr std::uint64_t Mix(std::uint64_t v) {
  v += 0x9E3779B97F4A7C15ULL;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ULL;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBULL;
  return v ^ (v >> 31);
}

// A uniform value in [0, 1) from the given keys.
constexpr double Uniform(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  const std::uint64_t h = Mix(Mix(Mix(seed ^ a) ^ b) ^ c);
  return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// The lattice key of a coordinate: which cell of `cell` mm it lies in.
inline std::uint64_t CellKey(double v, double cell) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / cell)));
}

// A fine grain in about [-1, 1] that varies smoothly: random values on a lattice of `cell` mm in
// the part's own frame, blended between the eight corners around the point with an ease that has
// no kink. Fixed to the part, so it moves with the part and seated frames stay identical; smooth,
// so a denser picture shows the grains rounder, not as squares of pixels.
inline double GrainAt(std::uint64_t seed, Vec3 local, double cell) {
  const double at[3] = {local.x / cell, local.y / cell, local.z / cell};
  double ease[3];
  std::int64_t base[3];
  for (int k = 0; k < 3; ++k) {
    const double whole = std::floor(at[k]);
    const double t = at[k] - whole;
    base[k] = static_cast<std::int64_t>(whole);
    ease[k] = t * t * (3 - 2 * t);
  }
  double sum = 0;
  for (int corner = 0; corner < 8; ++corner) {
    double weight = 1;
    std::uint64_t key[3];
    for (int k = 0; k < 3; ++k) {
      const int step = (corner >> k) & 1;
      weight *= step != 0 ? ease[k] : 1 - ease[k];
      key[k] = static_cast<std::uint64_t>(base[k] + step);
    }
    sum += weight * (2 * Uniform(seed, key[0], key[1], key[2]) - 1);
  }
  return sum;
}

// How much of a glint this point shows, 0 to 1: a share of the cells hold one small round spot,
// brightest at its centre and fading to nothing at `radius` mm, fixed to the part like the grain.
inline double GlintAt(std::uint64_t seed, Vec3 local, double cell, double share, double radius) {
  const std::uint64_t glintSeed = seed ^ 0x9E3779B97F4A7C15ULL;
  const std::uint64_t kx = CellKey(local.x, cell), ky = CellKey(local.y, cell),
                      kz = CellKey(local.z, cell);
  if (Uniform(glintSeed, kx, ky, kz) >= share) return 0;
  const auto centre = [cell](double v) { return (std::floor(v / cell) + 0.5) * cell; };
  const double dx = local.x - centre(local.x), dy = local.y - centre(local.y),
               dz = local.z - centre(local.z);
  const double off = std::sqrt(dx * dx + dy * dy + dz * dz) / radius;
  return off >= 1 ? 0 : 1 - off * off;
}

}  // namespace quillmont::render
