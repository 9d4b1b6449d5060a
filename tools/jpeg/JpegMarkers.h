#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmont::tools {

// One marker segment of a JPEG file's header.
struct JpegSegment {
  std::uint8_t marker = 0;         // the byte after 0xFF: 0xE0 for APP0, 0xDA for SOS...
  std::vector<std::uint8_t> body;  // without the marker and the length field
};

// A JPEG file's header as its markers lay it out: the segments after SOI up to and including SOS,
// and where the entropy-coded scan that follows SOS begins.
struct JpegHeader {
  std::vector<JpegSegment> segments;  // in file order
  std::size_t scanStart = 0;          // the first byte after the last segment
};

// Walks the markers from SOI; stops after SOS, at the file's end, or at a byte that starts no
// marker. Throws std::runtime_error when the file does not begin with SOI or a segment's length
// runs past the end.
JpegHeader WalkJpegMarkers(const std::vector<std::uint8_t>& jpeg);

}  // namespace quillmont::tools
