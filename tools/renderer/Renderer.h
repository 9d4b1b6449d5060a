#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frameformat/RgbImage.h"
#include "tools/renderer/Camera.h"
#include "tools/renderer/Mechanism.h"
#include "tools/renderer/Model.h"

namespace quillmont::render {

// The seed of the grain and sample jitter in the frames and the icon, fixed so both are
// reproducible and the icon shows the frames' finish.
constexpr std::uint64_t kGrainSeed = 0x51A7E5EEDULL;

// Casts rays through every pixel and shades what they meet. The grain and the sample jitter come
// from the seed alone, so the same poses always give the same pixels.
class Renderer {
 public:
  Renderer(const Model& model, const Camera& camera, std::uint64_t seed);

  // With parts given, also tells which part each pixel shows: the one most of its samples meet,
  // or -1 for the background.
  RgbImage Render(const Poses& poses, std::vector<int>* parts = nullptr) const;

 private:
  struct Placed {
    int id;
    const Part* part;
    Pose pose;
    int left, top, right, bottom;  // pixels the part can cover
  };
  struct Nearest {
    const Placed* placed = nullptr;  // none when the ray meets nothing
    HitRecord rec;
  };
  Nearest FindNearest(const Ray& ray, const Placed* const* candidates, int count) const;
  // The share of the shade of a point on the lever, the crescent or the cam that a nearer outline
  // close beside it leaves: 1 away from any, less where one of the three passes in front close by.
  double RimShade(const Ray& ray, const Nearest& hit, const Placed* const* candidates,
                  int count) const;
  // Adds the shade of what the ray meets to rgb; returns the part it meets, -1 for none.
  int Trace(const Ray& ray, const Placed* const* candidates, int count, double rgb[3]) const;

  const Model& model_;
  const Camera& camera_;
  std::uint64_t seed_;
  Vec3 toLamp_;
  Vec3 halfway_;
  Vec3 glintHalfway_;
  std::array<Vec3, 8> rimProbes_;  // world offsets round a point, in the picture's plane
};

}  // namespace quillmont::render
