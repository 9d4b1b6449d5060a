// Renders the application icon from the valve train's own model: the whole mechanism at rest,
// seen from the frames' viewpoint, on a dark rounded tile.
//
//   quillmont_render_icon SIZE OUTPUT.png

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstdlib>

#include "tools/renderer/Camera.h"
#include "tools/renderer/Mechanism.h"
#include "tools/renderer/Model.h"
#include "tools/renderer/Renderer.h"

namespace {

// The part of a frame the icon shows, in frame pixels: the mechanism's full width, centred.
constexpr double kCropLeft = 18;
constexpr double kCropSize = 494;
constexpr double kCropTop = 192 - kCropSize / 2;
constexpr double kCornerShare = 0.18;  // corner radius as a share of the side

QImage RenderTile(int size) {
  using namespace quillmont::render;
  const Camera frameCamera;
  // Posed by the frames' own camera, so the mechanism stands exactly as in frame 0.
  const Model model = BuildModel();
  const Mechanism mechanism(frameCamera);

  Camera camera = frameCamera;
  const double scale = size / kCropSize;
  camera.width = size;
  camera.height = size;
  camera.pixelsPerMm = frameCamera.pixelsPerMm * scale;
  camera.originColumn = (frameCamera.originColumn - kCropLeft) * scale;
  camera.originRow = (frameCamera.originRow - kCropTop) * scale;

  const Renderer renderer(model, camera, kGrainSeed);
  const quillmont::RgbImage rendered = renderer.Render(mechanism.PosesAt(0, 0));
  QImage tile(size, size, QImage::Format_ARGB32);
  tile.fill(Qt::transparent);
  QImage picture(rendered.pixels.data(), size, size, qsizetype{size} * 3, QImage::Format_RGB888);
  QPainter painter(&tile);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(0, 0, size, size), size * kCornerShare, size * kCornerShare);
  painter.setClipPath(rounded);
  painter.drawImage(0, 0, picture);
  return tile;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "size %s: give 16 to 1024 pixels\n", argv[1]);
    return 2;
  }
  if (!RenderTile(size).save(argv[2], "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
