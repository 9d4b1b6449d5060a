// The image holders: frames decoded on several threads into one arena land in the right holder,
// stay in the arena (no copy of their own), and an unusable frame is named in the error.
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

TEST(FrameSet, EachHolderHoldsItsOwnFrameInsideTheArena) {
  const FrameSet frames;
  const std::uint8_t* first = frames.Holding(0).picture().image.constBits();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % (std::uintptr_t{2} << 20), 0u)
      << "the arena is not on a huge-page boundary";
  for (int frame = 0; frame < kFrameCount; ++frame) {
    const QImage& held = frames.Holding(frame).picture().image;
    // Packed one after another: a holder whose picture detached into memory of its own would
    // double the frames' memory.
    EXPECT_EQ(held.constBits(), first + static_cast<std::size_t>(frame) * ImageHolder::kFrameBytes)
        << "frame " << frame;
    // Decoded alone, the same frame: the threads put every frame in its own holder.
    const ImageHolder alone(frame, EncodedFrame(frame));
    EXPECT_TRUE(held == alone.picture().image) << "frame " << frame;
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
  FrameArena arena(1, ImageHolder::kFrameBytes);
  for (const std::string& message :
       {MessageOf([&] { ImageHolder holder(7, bytes); }),
        MessageOf([&] { ImageHolder holder(7, bytes, arena.Frame(0)); })}) {
    EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(ImageHolder, BadFrameTest, testing::ValuesIn(kBadFrames),
                         [](const testing::TestParamInfo<BadFrame>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace quillmont
