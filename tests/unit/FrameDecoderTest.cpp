// The frame decoder that the viewer, the tools and the tests share: the tests' RGB reading of a
// frame is the viewer's BGRX picture, and an unusable frame is refused, never shown half decoded.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"
#include "frameformat/FrameFileName.h"
#include "frames/EmbeddedFrames.h"

namespace quillmont {
namespace {

// Throws rather than returning an empty vector, which would look like the Empty case.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(FrameDecoder, ReadsEveryFrameAsTheViewerHoldsIt) {
  FrameDecoder decoder;
  // One BGRX buffer of the full frame size is reused for every frame; Decode writes into it.
  std::vector<std::uint8_t> bgrx(FrameBytes(PixelOrder::Bgrx));
  for (int frame = 0; frame < kFrameCount; ++frame) {
    // Each frame is decoded twice, to an RGB image and into the BGRX buffer, and the two results
    // are compared pixel by pixel.
    const RgbImage rgb = decoder.Decode(EncodedFrame(frame));
    decoder.Decode(EncodedFrame(frame), PixelOrder::Bgrx, bgrx);
    ASSERT_EQ(rgb.width, kFrameWidth);
    ASSERT_EQ(rgb.height, kFrameHeight);
    int differing = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const std::uint8_t* p = rgb.At(x, y);
        // BGRX rows are packed four bytes a pixel with no padding, so pixel (x, y) starts at (y *
        // width + x) * 4.
        const std::uint8_t* q = &bgrx[(static_cast<std::size_t>(y) * kFrameWidth + x) * 4];
        // The RGB pixel must equal the BGRX one with red and blue swapped; the fourth byte is not
        // checked.
        if (p[0] != q[2] || p[1] != q[1] || p[2] != q[0]) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "frame " << frame;
  }
}

struct BadFrame {
  const char* name;
  // The bytes are produced by a function, so a damaged file is read only when its own case runs.
  std::vector<std::uint8_t> (*bytes)();
  const char* why;  // how the message starts
};

// Only the size case gives its full message; the others fix just the prefix shared by every
// undecodable frame.
const BadFrame kBadFrames[] = {
    {"Empty", [] { return std::vector<std::uint8_t>(); }, "cannot be decoded: "},
    {"NotAJpeg", [] { return std::vector<std::uint8_t>(64, 0x42); }, "cannot be decoded: "},
    {"Truncated",
     [] { return FileBytes(std::filesystem::path(QUILLMONT_DAMAGED_DIR) / "truncated-frame.jpg"); },
     "cannot be decoded: "},
    {"WrongSize",
     [] {
       return FileBytes(std::filesystem::path(QUILLMONT_DAMAGED_DIR) / "wrong-size-frame.jpg");
     },
     "is 256 x 192 pixels, not 512 x 384"},
};

void PrintTo(const BadFrame& frame, std::ostream* out) { *out << frame.name; }

class BadFrameTest : public testing::TestWithParam<BadFrame> {};

TEST_P(BadFrameTest, IsRefusedSayingWhy) {
  const std::vector<std::uint8_t> bytes = GetParam().bytes();
  FrameDecoder decoder;
  // Both output orders must refuse the frame, each with a buffer sized for that order.
  for (const PixelOrder order : {PixelOrder::Rgb, PixelOrder::Bgrx}) {
    std::vector<std::uint8_t> pixels(FrameBytes(order));
    try {
      decoder.Decode(bytes, order, pixels);
      // This line is reached only if Decode returned instead of throwing.
      ADD_FAILURE() << "decoded";
    } catch (const FrameDecodeError& error) {
      const std::string message = error.what();
      // Only the prefix is compared, so the decoder may add detail after it.
      EXPECT_EQ(message.substr(0, std::string(GetParam().why).size()), GetParam().why) << message;
    }
  }
  // A refused frame leaves the decoder usable for the next one.
  EXPECT_NO_THROW(decoder.Decode(EncodedFrame(0)));
}

INSTANTIATE_TEST_SUITE_P(FrameDecoder, BadFrameTest, testing::ValuesIn(kBadFrames),
                         [](const testing::TestParamInfo<BadFrame>& row) {
                           return std::string(row.param.name);
                         });

TEST(FrameFileName, NamesTheCommittedFiles) {
  EXPECT_EQ(FrameFileName(0), "frame00.jpg");
  EXPECT_EQ(FrameFileName(35), "frame35.jpg");
  // Names are zero-padded to two digits, and each frame index must have its file in the frames
  // directory.
  for (int frame = 0; frame < kFrameCount; ++frame) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(QUILLMONT_FRAMES_DIR) /
                                                 FrameFileName(frame)))
        << FrameFileName(frame);
  }
}

}  // namespace
}  // namespace quillmont
