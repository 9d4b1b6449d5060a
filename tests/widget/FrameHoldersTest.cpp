// The image holders: frames decoded on several threads into one arena land in the right holder,
// stay in the arena (no copy of their own) at every density, and an unusable frame is named in the
// error.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/framestore/FrameArena.h"
#include "app/framestore/FrameSet.h"
#include "app/framestore/ImageHolder.h"
#include "frames/EmbeddedFrames.h"

namespace quillmont {
namespace {

// Each frame decoded alone for `density`: what its holder must hold.
QImage Alone(int frame, const FrameDensity& density) {
  return ImageHolder(frame, density).picture().image;
}

// Every density the frames are held at: as drawn at 1 and 2, resampled between.
class FrameSetAt : public testing::TestWithParam<double> {};

TEST_P(FrameSetAt, EachHolderHoldsItsOwnFramePackedInOneArena) {
  FrameSet frames(GetParam());
  const FrameDensity& density = frames.density();
  const std::uint8_t* first = frames.Ready(0).picture().image.constBits();
  frames.DecodeRest();  // the other threads take part from here, as once the viewer's first shows
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % (std::uintptr_t{2} << 20), 0U)
      << "the arena is not on a huge-page boundary";
  for (int frame = 0; frame < kFrameCount; ++frame) {
    const QImage& held = frames.Ready(frame).picture().image;
    // Packed one after another: a holder whose picture detached into memory of its own would
    // double the frames' memory.
    EXPECT_EQ(held.constBits(), first + static_cast<std::size_t>(frame) * density.FrameBytes())
        << "frame " << frame;
    EXPECT_EQ(held.devicePixelRatio(), density.heldRatio);
    // The threads put every frame in its own holder.
    EXPECT_TRUE(held == Alone(frame, density)) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, FrameSetAt, testing::Values(1.0, 1.5, 2.0),
                         [](const auto& row) { return "Ratio" + std::to_string(row.index); });

TEST(FrameSet, RedrawnForAnotherRatioKeepsItsHoldersAndPictures) {
  FrameSet frames(1.0);
  std::vector<const Picture*> pictures;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    pictures.push_back(&frames.Ready(frame).picture());
  }
  for (const double ratio : {2.0, 1.25, 1.0}) {
    frames.Redraw(ratio);
    const FrameDensity density = DensityFor(ratio);
    for (int frame = 0; frame < kFrameCount; ++frame) {
      const Picture& picture = frames.Ready(frame).picture();
      // The core holds references to the pictures: they must stay where they are.
      EXPECT_EQ(&picture, pictures[static_cast<std::size_t>(frame)]);
      EXPECT_TRUE(picture.image == Alone(frame, density))
          << "ratio " << ratio << " frame " << frame;
    }
  }
}

// A JFIF file of the given size, encoded here.
std::vector<std::uint8_t> EncodedPicture(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3), 128);
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(encoder, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 75, 0);
  std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(encoder);
  return bytes;
}

struct BadFrame {
  const char* name;
  std::vector<std::uint8_t> (*bytes)();
  const char* why;  // the part of the message after the frame's name
};

const BadFrame kBadFrames[] = {
    {"NotAJpeg", [] { return std::vector<std::uint8_t>(64, 0x42); }, "cannot be decoded: "},
    {"Truncated",
     [] {
       const auto whole = EncodedFrame(7);
       return std::vector<std::uint8_t>(whole.begin(), whole.begin() + 2000);
     },
     "cannot be decoded: "},
    {"WrongSize", [] { return EncodedPicture(64, 48); }, "is 64 x 48 pixels, not 512 x 384"},
};

void PrintTo(const BadFrame& frame, std::ostream* out) { *out << frame.name; }

class BadFrameTest : public testing::TestWithParam<BadFrame> {};

std::string MessageOf(auto&& decode) {
  try {
    decode();
  } catch (const FrameDecodeError& error) {
    return error.what();
  }
  return "no error";
}

TEST_P(BadFrameTest, IsRefusedNamingTheFrameAndHolder) {
  const std::vector<std::uint8_t> bytes = GetParam().bytes();
  const std::string expected = std::string("frame 7 (Image8) ") + GetParam().why;
  // As drawn, and resampled from the 2x set (whose sizes the message then names).
  const FrameDensity density = DensityFor(1);
  std::vector<std::uint8_t> pixels(density.FrameBytes());
  EXPECT_EQ(
      MessageOf([&] { DrawFrame(7, bytes, density, pixels.data()); }).substr(0, expected.size()),
      expected);
  const FrameDensity resampled = DensityFor(1.5);
  std::vector<std::uint8_t> resampledPixels(resampled.FrameBytes());
  const std::string message =
      MessageOf([&] { DrawFrame(7, bytes, resampled, resampledPixels.data()); });
  EXPECT_EQ(message.substr(0, 17), "frame 7 (Image8) ") << message;
}

INSTANTIATE_TEST_SUITE_P(ImageHolder, BadFrameTest, testing::ValuesIn(kBadFrames),
                         [](const testing::TestParamInfo<BadFrame>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace quillmont
