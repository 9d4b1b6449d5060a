// The viewer as shipped, linked with a damaged set of frames.
#include "app/RunViewer.h"

int main(int argc, char** argv) { return quillmont::RunViewer(argc, argv); }
