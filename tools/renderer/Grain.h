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

// A fine grain in [-1, 1], constant over cells of `cell` mm in the part's own frame, so it moves
// with the part and seated frames stay identical.
inline double GrainAt(std::uint64_t seed, Vec3 local, double cell) {
  const auto key = [cell](double v) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / cell)));
  };
  return 2 * Uniform(seed, key(local.x), key(local.y), key(local.z)) - 1;
}

// Whether this point lies in one of the rare cells that catch the lamp: a share of the cells,
// fixed to the part like the grain itself.
inline bool GlintAt(std::uint64_t seed, Vec3 local, double cell, double share) {
  return GrainAt(seed ^ 0x9E3779B97F4A7C15ULL, local, cell) < 2 * share - 1;
}

}  // namespace quillmont::render
