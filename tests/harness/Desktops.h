#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/harness/Desktop.h"

namespace quillmont::harness {

// The matrix every shared case runs over: X11 under each window manager of Debian's desktops and
// under none, sway natively and through Xwayland, and weston.
inline const DesktopRow kDesktops[] = {
    {.name = "none", .server = DisplayServer::kXvfb},
    {.name = "openbox", .server = DisplayServer::kXvfb, .windowManager = WindowManager::kOpenbox},
    {.name = "kwin_x11",
     .server = DisplayServer::kXvfb,
     .windowManager = WindowManager::kKwin,
     .composites = true},
    {.name = "icewm", .server = DisplayServer::kXvfb, .windowManager = WindowManager::kIcewm},
    {.name = "fluxbox", .server = DisplayServer::kXvfb, .windowManager = WindowManager::kFluxbox},
    {.name = "xfwm4",
     .server = DisplayServer::kXvfb,
     .windowManager = WindowManager::kXfwm4,
     .composites = true},
    {.name = "metacity", .server = DisplayServer::kXvfb, .windowManager = WindowManager::kMetacity},
    {.name = "mutter",
     .server = DisplayServer::kXvfb,
     .windowManager = WindowManager::kMutter,
     .composites = true},
    {.name = "sway", .server = DisplayServer::kSway, .readsEveryFrame = false},
    {.name = "xwayland", .server = DisplayServer::kSwayXwayland, .readsEveryFrame = false},
    {.name = "weston",
     .server = DisplayServer::kWeston,
     .readsEveryFrame = false,
     .composites = true,
     .closes = false},
};

// Desktops at a scale above 1, each way a user gets one.
inline const DesktopRow kScaledDesktops[] = {
    {.name = "openbox_qt_scale_2",
     .server = DisplayServer::kXvfb,
     .windowManager = WindowManager::kOpenbox,
     .density = 2,
     .scaling = Scaling::kQtScaleFactor},
    {.name = "openbox_xft_dpi_192",
     .server = DisplayServer::kXvfb,
     .windowManager = WindowManager::kOpenbox,
     .density = 2,
     .scaling = Scaling::kXftDpi},
    {.name = "none_qt_scale_1_5",
     .server = DisplayServer::kXvfb,
     .density = 1.5,
     .scaling = Scaling::kQtScaleFactor},
    {.name = "sway_output_scale_2",
     .server = DisplayServer::kSway,
     .density = 2,
     .scaling = Scaling::kOutputScale,
     .readsEveryFrame = false},
};

// The rows of `rows` that `keep` accepts, for a case that needs what only some desktops give.
template <std::size_t N>
std::vector<DesktopRow> RowsWhere(const DesktopRow (&rows)[N],
                                  const std::function<bool(const DesktopRow&)>& keep) {
  std::vector<DesktopRow> kept;
  for (const DesktopRow& row : rows) {
    if (keep(row)) kept.push_back(row);
  }
  return kept;
}

// The rows of `rows` with the names given, for a case kept where it ran alone.
template <std::size_t N>
std::vector<DesktopRow> RowsNamed(const DesktopRow (&rows)[N],
                                  std::initializer_list<std::string_view> names) {
  return RowsWhere(rows, [&](const DesktopRow& row) {
    return std::ranges::find(names, std::string_view(row.name)) != names.end();
  });
}

inline bool OnX11(const DesktopRow& row) { return row.server == DisplayServer::kXvfb; }

inline std::string RowName(const ::testing::TestParamInfo<DesktopRow>& info) {
  return info.param.name;
}

}  // namespace quillmont::harness
