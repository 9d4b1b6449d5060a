/*
 * Reads a committed frame file, decodes it with the viewer's decoder at the asked scale, and
 * caches the result by scale and index for the rest of the run. The returned references stay
 * valid, since std::map never moves its elements on insert. A missing file or a decode failure
 * throws std::runtime_error naming the path, and nothing is cached, so a later call tries again.
 */
#include "tests/frames/DecodedFrame.h"

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"
#include "frameformat/FrameFileName.h"

namespace quillmont::frametest {

const DecodedFrame& CommittedFrame(int index, int scale) {
  // Decoded once per run: every test reads the same 72 pictures.
  static std::map<std::pair<int, int>, DecodedFrame> cache;
  if (auto it = cache.find({scale, index}); it != cache.end()) return it->second;

  DecodedFrame frame;
  std::string folder = QUILLMONT_FRAMES_DIR;
  // Scale 1 reads the folder itself; scale 2 reads its "2x" subfolder.
  if (scale != 1) {
    folder += '/';
    folder += std::to_string(scale);
    folder += 'x';
  }
  const std::string path = folder + "/" + FrameFileName(index);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  frame.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());

  // The viewer's own decoder, so the measures are of what the viewer shows.
  RgbImage image;
  try {
    FrameDecoder decoder;
    image = decoder.Decode(frame.bytes, scale);
  } catch (const FrameDecodeError& error) {
    // Adds the path so that a failing frame names its file.
    throw std::runtime_error(path + " " + error.what());
  }
  frame.width = image.width;
  frame.height = image.height;
  frame.rgb = std::move(image.pixels);
  return cache.emplace(std::pair{scale, index}, std::move(frame)).first->second;
}

}  // namespace quillmont::frametest
