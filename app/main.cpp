/*
 * Hands the command line to RunViewer and returns its exit status.
 */
#include "app/RunViewer.h"

int main(int argc, char** argv) { return quillmont::RunViewer(argc, argv); }
