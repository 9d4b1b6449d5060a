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
    {"none", DisplayServer::kXvfb, WindowManager::kNone},
    {"openbox", DisplayServer::kXvfb, WindowManager::kOpenbox},
    {"kwin_x11", DisplayServer::kXvfb, WindowManager::kKwin, 1, Scaling::kNone, true, true, true},
    {"icewm", DisplayServer::kXvfb, WindowManager::kIcewm},
    {"fluxbox", DisplayServer::kXvfb, WindowManager::kFluxbox},
    {"xfwm4", DisplayServer::kXvfb, WindowManager::kXfwm4, 1, Scaling::kNone, true, true, true},
    {"metacity", DisplayServer::kXvfb, WindowManager::kMetacity},
    {"mutter", DisplayServer::kXvfb, WindowManager::kMutter, 1, Scaling::kNone, true, true, true},
    {"sway", DisplayServer::kSway, WindowManager::kNone, 1, Scaling::kNone, true, false},
    {"xwayland", DisplayServer::kSwayXwayland, WindowManager::kNone, 1, Scaling::kNone, true,
     false},
    {"weston", DisplayServer::kWeston, WindowManager::kNone, 1, Scaling::kNone, false, false},
};

// Desktops at a scale above 1, each way a user gets one.
inline const DesktopRow kScaledDesktops[] = {
    {"openbox_qt_scale_2", DisplayServer::kXvfb, WindowManager::kOpenbox, 2,
     Scaling::kQtScaleFactor},
    {"openbox_xft_dpi_192", DisplayServer::kXvfb, WindowManager::kOpenbox, 2, Scaling::kXftDpi},
    {"none_qt_scale_1_5", DisplayServer::kXvfb, WindowManager::kNone, 1.5, Scaling::kQtScaleFactor},
    {"sway_output_scale_2", DisplayServer::kSway, WindowManager::kNone, 2, Scaling::kOutputScale,
     true, false},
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

inline bool Drivable(const DesktopRow& row) { return row.drivable; }
inline bool OnX11(const DesktopRow& row) { return row.server == DisplayServer::kXvfb; }

inline std::string RowName(const ::testing::TestParamInfo<DesktopRow>& info) {
  return info.param.name;
}

}  // namespace quillmont::harness
