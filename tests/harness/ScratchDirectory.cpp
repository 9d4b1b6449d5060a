/*
 * Makes a uniquely named directory under the system's temporary directory on construction and
 * deletes it, with everything inside, on destruction.
 */
#include "tests/harness/ScratchDirectory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillmont-e2e-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then holds the created path.
  if (mkdtemp(pattern.data()) == nullptr)
    throw HarnessFailure(std::string("mkdtemp: ") + std::strerror(errno));
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;  // nothing to do about a file that will not go
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace quillmont::harness
