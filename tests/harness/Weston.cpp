#include "tests/harness/Weston.h"

#include "tests/harness/Limits.h"

namespace quillmont::harness {

namespace {

constexpr char kWestonSocket[] = "wayland-quillmont";

}  // namespace

Weston::Weston() {
  Start({QUILLMONT_HARNESS_WESTON, "--no-config", "--backend=headless-backend.so",
         std::string("--socket=") + kWestonSocket, "--width=" + std::to_string(kScreenWidth),
         "--height=" + std::to_string(kScreenHeight), "--use-pixman", "--idle-time=0"},
        {}, kWestonSocket);
}

}  // namespace quillmont::harness
