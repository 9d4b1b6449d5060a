#include "tests/frames/DecodedFrame.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <turbojpeg.h>

namespace quillmont::frametest {
namespace {

std::string FrameName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "frame%02d.jpg", index);
  return name;
}

}  // namespace

const DecodedFrame& CommittedFrame(int index) {
  // Decoded once per run: every test reads the same 36 pictures.
  static std::map<int, DecodedFrame> cache;
  if (auto it = cache.find(index); it != cache.end()) return it->second;

  DecodedFrame frame;
  const std::string path = std::string(QUILLMONT_FRAMES_DIR) + "/" + FrameName(index);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  frame.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());

  const std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  int subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.get(), frame.bytes.data(),
                          static_cast<unsigned long>(frame.bytes.size()), &frame.width,
                          &frame.height, &subsampling, &colourspace) != 0) {
    throw std::runtime_error(path + ": " + tjGetErrorStr2(tj.get()));
  }
  frame.rgb.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) *
                   3);
  if (tjDecompress2(tj.get(), frame.bytes.data(), static_cast<unsigned long>(frame.bytes.size()),
                    frame.rgb.data(), frame.width, 0, frame.height, TJPF_RGB,
                    TJFLAG_ACCURATEDCT) != 0) {
    throw std::runtime_error(path + ": " + tjGetErrorStr2(tj.get()));
  }
  return cache.emplace(index, std::move(frame)).first->second;
}

}  // namespace quillmont::frametest
