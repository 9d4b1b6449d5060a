// The window's caption on every desktop, as the window manager or compositor has it: the whole
// text, blanks included.
#include <gtest/gtest.h>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/Limits.h"

namespace quillmont::harness {
namespace {

using Caption = DesktopTest;

TEST_P(Caption, IsTheWholeTextWithItsBlanks) { EXPECT_EQ(viewer().Caption(), kCaption); }

INSTANTIATE_TEST_SUITE_P(, Caption, ::testing::ValuesIn(kDesktops), RowName);

}  // namespace
}  // namespace quillmont::harness
