#include "tests/frames/DecodedFrame.h"

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"
#include "frameformat/FrameFileName.h"

namespace quillmont::frametest {

const DecodedFrame& CommittedFrame(int index) {
  // Decoded once per run: every test reads the same 36 pictures.
  static std::map<int, DecodedFrame> cache;
  if (auto it = cache.find(index); it != cache.end()) return it->second;

  DecodedFrame frame;
  const std::string path = std::string(QUILLMONT_FRAMES_DIR) + "/" + FrameFileName(index);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  frame.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());

  // The viewer's own decoder, so the measures are of what the viewer shows.
  RgbImage image;
  try {
    FrameDecoder decoder;
    image = decoder.Decode(frame.bytes);
  } catch (const FrameDecodeError& error) {
    throw std::runtime_error(path + " " + error.what());
  }
  frame.width = image.width;
  frame.height = image.height;
  frame.rgb = std::move(image.pixels);
  return cache.emplace(index, std::move(frame)).first->second;
}

}  // namespace quillmont::frametest
