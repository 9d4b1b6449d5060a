#include "app/platform/WaylandPlatform.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace quillmont {

namespace {

// The protocol through which Qt asks the compositor to draw the title bar.
constexpr char kDecorationManager[] = "zxdg_decoration_manager_v1";

void NoteGlobal(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/,
                const char* interface, std::uint32_t /*version*/) {
  if (std::strcmp(interface, kDecorationManager) == 0) *static_cast<bool*>(data) = true;
}

void IgnoreRemoval(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener kListener = {NoteGlobal, IgnoreRemoval};

// Qt 6.4 does not say which way the compositor decided, and its own title bar would show buttons
// the window must not have; so the compositor is asked directly, on a connection of our own. Qt
// 6.5 and later can hand out its own display connection (QNativeInterface::QWaylandApplication),
// which would save the second connection when Qt is upgraded.
bool CompositorOffersDecorations() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return true;
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

}  // namespace

WaylandPlatform::WaylandPlatform()
    : QtOnlyPlatform(QStringLiteral("Wayland")),
      serverDecorations_(CompositorOffersDecorations()) {}

}  // namespace quillmont
