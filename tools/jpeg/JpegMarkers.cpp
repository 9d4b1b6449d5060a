/*
 * Walks a JPEG's marker segments from SOI to SOS, checking that each segment's declared length
 * fits in the file, and records where the entropy-coded scan begins.
 */
#include "tools/jpeg/JpegMarkers.h"

#include <stdexcept>
#include <string>

namespace quillmont::tools {

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kStartOfScan = 0xDA;

}  // namespace

JpegHeader WalkJpegMarkers(const std::vector<std::uint8_t>& jpeg) {
  if (jpeg.size() < 2 || jpeg[0] != kMarkerStart || jpeg[1] != kStartOfImage) {
    throw std::runtime_error("not a JPEG file: no SOI");
  }
  JpegHeader header;
  std::size_t at = 2;
  // Each segment: 0xFF, its marker, a big-endian length that counts itself, then the body.
  while (at + 4 <= jpeg.size() && jpeg[at] == kMarkerStart) {
    const std::uint8_t marker = jpeg[at + 1];
    // Big-endian: bytes 0x00 0x43 give 67. That count includes its own two bytes, so the body is
    // 65 bytes.
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    // A length under 2 could not even cover itself.
    if (length < 2 || at + 2 + length > jpeg.size()) {
      throw std::runtime_error("JPEG segment at byte " + std::to_string(at) +
                               " runs past the file's end");
    }
    header.segments.push_back({marker,
                               {jpeg.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length)}});
    at += 2 + length;
    // Stops here, because the bytes after SOS are scan data, not segments.
    if (marker == kStartOfScan) break;
  }
  // If the walk ends at a byte other than 0xFF, or too close to the end, scanStart is that byte's
  // offset.
  header.scanStart = at;
  return header;
}

}  // namespace quillmont::tools
