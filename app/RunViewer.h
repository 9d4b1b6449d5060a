#pragma once

namespace quillmont {

// The whole program: decode the frames, open the window, run until the program ends.
int RunViewer(int argc, char** argv);

}  // namespace quillmont
