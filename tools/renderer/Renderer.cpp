#include "tools/renderer/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/renderer/Grain.h"

namespace quillmont::render {

namespace {

// One lamp, up and to the left of the viewer, in camera space (x right, y up, z toward the viewer).
constexpr Vec3 kLampInView{-0.6, 0.35, 0.72};
// A second lamp, up and behind, that only makes highlights: placed so the stem and the link (both
// near the valve axis) mirror it along their upper side. The main lamp, coming from nearly along
// that axis, cannot.
constexpr Vec3 kGlintInView{0.26, 0.77, -0.59};
// The copper's grain: a smooth grain on a lattice of 0.46 mm, about two pixels in the 1x frames
// and four in the 2x, where the same grains show rounder instead of as squares of pixels. Its
// strength is the finish's: enough to read as grain, and just what the frames' sizes hold. A few
// small round glints, in the highlights, go near white. The lattice is the part's own, so both
// densities show the same grains.
constexpr double kGrainCell = 0.46;  // mm
constexpr double kGlintCell = 0.5;   // mm: one glint at most in each cell of this size
constexpr double kGlintRadius = 0.4;
constexpr double kGlintShare = 0.012;
// Where one part passes in front of another, the part behind darkens in a band about two pixels
// wide along the nearer outline, so the lever and the crescent read apart though both are copper,
// and the crescent stands out against the cam's nose. Sizes are the model's, so the band is the
// same in the scene at either density.
constexpr double kRimReach = 0.45;  // mm beside the point, in the picture's plane
constexpr double kRimGap = 0.3;     // mm nearer the viewer: parts that touch leave no band
constexpr double kRimShade = 0.6;   // what the band keeps of the light: darker, and the copper in
                                    // it would pass for the cam's shadowed grey

// The parts whose outline darkens what lies behind them, and the parts so darkened: the lever,
// the crescent and the cam, which meet and cross one another where the eye must tell them apart,
// the two coppers above all, and the cam's nose where it meets the crescent.
bool ShowsRim(int part) { return part == kLever || part == kCrescent || part == kCam; }

}  // namespace

Renderer::Renderer(const Model& model, const Camera& camera, std::uint64_t seed)
    : model_(model), camera_(camera), seed_(seed) {
  toLamp_ = Normalize(camera_.FromView(kLampInView));
  halfway_ = Normalize(toLamp_ + camera_.Toward());
  glintHalfway_ = Normalize(Normalize(camera_.FromView(kGlintInView)) + camera_.Toward());
  for (std::size_t k = 0; k < rimProbes_.size(); ++k) {
    const double angle = 2 * kPi * static_cast<double>(k) / static_cast<double>(rimProbes_.size());
    rimProbes_[k] = camera_.FromView({std::cos(angle), std::sin(angle), 0}) * kRimReach;
  }
}

Renderer::Nearest Renderer::FindNearest(const Ray& ray, const Placed* const* candidates,
                                        int count) const {
  Nearest best;
  double nearest = 1e30;
  for (int i = 0; i < count; ++i) {
    const Placed& placed = *candidates[i];
    const Ray local{placed.pose.UnApply(ray.origin), placed.pose.UnRotate(ray.dir)};
    for (const auto& solid : placed.part->solids) {
      if (!solid->LocalBounds().Meets(local, nearest)) continue;
      HitRecord rec;
      if (solid->Hit(local, {0, nearest}, rec)) {
        nearest = rec.t;
        best = {&placed, rec};
      }
    }
  }
  return best;
}

double Renderer::RimShade(const Ray& ray, const Nearest& hit, const Placed* const* candidates,
                          int count) const {
  for (const Vec3& offset : rimProbes_) {
    const Nearest beside = FindNearest({ray.origin + offset, ray.dir}, candidates, count);
    if (beside.placed != nullptr && beside.placed != hit.placed && ShowsRim(beside.placed->id) &&
        beside.rec.t < hit.rec.t - kRimGap) {
      return kRimShade;
    }
  }
  return 1;
}

int Renderer::Trace(const Ray& ray, const Placed* const* candidates, int count,
                    double rgb[3]) const {
  const Nearest hit = FindNearest(ray, candidates, count);
  if (hit.placed == nullptr) return -1;
  const Placed* hitPart = hit.placed;
  const HitRecord& best = hit.rec;
  const Finish& f = hitPart->part->finishes[static_cast<std::size_t>(best.surface)];
  const Vec3 n = hitPart->pose.Rotate(best.normal);
  const double diffuse = std::max(0.0, Dot(n, toLamp_));
  const auto lobe = [&f, n](Vec3 halfway) {
    const double full = std::pow(std::max(0.0, Dot(n, halfway)), f.shininess);
    if (f.knee >= 1 || full <= f.knee) return full;
    return f.knee + (1 - f.knee) * std::sqrt((full - f.knee) / (1 - f.knee));
  };
  const double gloss = f.specular * (lobe(halfway_) + lobe(glintHalfway_));
  const double light = f.ambient + f.diffuse * diffuse;
  double grain = 0;
  if (f.grain > 0) {
    grain = f.grain * GrainAt(seed_, best.point, kGrainCell);
    grain += f.glint * diffuse * GlintAt(seed_, best.point, kGlintCell, kGlintShare, kGlintRadius);
  }
  const double rim = ShowsRim(hitPart->id) ? RimShade(ray, hit, candidates, count) : 1;
  rgb[0] += rim * (f.red * light + gloss + grain);
  rgb[1] += rim * (f.green * light + gloss + grain);
  rgb[2] += rim * (f.blue * light + gloss + grain);
  return hitPart->id;
}

RgbImage Renderer::Render(const Poses& poses, std::vector<int>* parts) const {
  RgbImage image(camera_.width, camera_.height);
  if (parts != nullptr) parts->assign(image.pixels.size() / 3, -1);
  std::vector<Placed> placed;
  // A pixel's candidates include the parts that a rim probe beside it may meet.
  const int pad = 1 + static_cast<int>(std::ceil(kRimReach * camera_.pixelsPerMm));
  for (int id = 0; id < kPartCount; ++id) {
    const Part& part = model_[static_cast<std::size_t>(id)];
    const Pose& pose = poses[static_cast<std::size_t>(id)];
    double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
    for (int c = 0; c < 8; ++c) {
      const Vec2 q = camera_.Project(pose.Apply(part.bounds.Corner(c)));
      left = std::min(left, q.x);
      right = std::max(right, q.x);
      top = std::min(top, q.y);
      bottom = std::max(bottom, q.y);
    }
    placed.push_back({id, &part, pose, static_cast<int>(std::floor(left)) - pad,
                      static_cast<int>(std::floor(top)) - pad,
                      static_cast<int>(std::ceil(right)) + pad,
                      static_cast<int>(std::ceil(bottom)) + pad});
  }

  const int side = camera_.samplesPerSide;
  const double samples = side * side;
  std::vector<const Placed*> candidates;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      candidates.clear();
      for (const auto& p : placed) {
        if (x >= p.left && x <= p.right && y >= p.top && y <= p.bottom) candidates.push_back(&p);
      }
      if (candidates.empty()) continue;  // black background
      double rgb[3] = {0, 0, 0};
      std::array<int, kPartCount + 1> hits{};  // samples per part, the background last
      // Stratified samples, jittered by pixel and sample only, so a pixel whose scene does not
      // change between frames comes out the same in both.
      for (int s = 0; s < side * side; ++s) {
        const auto key = static_cast<std::uint64_t>(s);
        const double jx =
            Uniform(seed_, static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y), key);
        const double jy = Uniform(seed_ ^ 0x5bd1e995ULL, static_cast<std::uint64_t>(x),
                                  static_cast<std::uint64_t>(y), key);
        // Sample s sits in one cell of the pixel's side x side grid.
        const int cellColumn = s % side;
        const int cellRow = s / side;
        const double column = x - 0.5 + (cellColumn + jx) / side;
        const double row = y - 0.5 + (cellRow + jy) / side;
        const int id = Trace(camera_.RayThrough(column, row), candidates.data(),
                             static_cast<int>(candidates.size()), rgb);
        ++hits[static_cast<std::size_t>(id < 0 ? kPartCount : id)];
      }
      if (parts != nullptr) {
        const auto most = std::max_element(hits.begin(), hits.end()) - hits.begin();
        (*parts)[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                 static_cast<std::size_t>(x)] = most == kPartCount ? -1 : static_cast<int>(most);
      }
      std::uint8_t* out = image.At(x, y);
      for (int c = 0; c < 3; ++c) {
        out[c] =
            static_cast<std::uint8_t>(std::clamp(std::floor(rgb[c] / samples + 0.5), 0.0, 255.0));
      }
    }
  }
  return image;
}

}  // namespace quillmont::render
