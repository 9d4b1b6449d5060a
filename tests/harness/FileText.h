#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace quillmont::harness {

// The whole of a file, or "" where it cannot be read (a process gone from /proc, a lock file
// removed meanwhile): callers take an empty text as "not there".
inline std::string FileTextOrEmpty(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace quillmont::harness
