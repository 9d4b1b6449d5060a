#include "app/WindowSystem.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace quillmont {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Takes over a reply that xcb allocated; null where the request failed.
template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

// Qt's own connection when it runs on X11.
xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr) return nullptr;
  return x11->connection();
}

// `window`'s attributes, among them the event masks that this client and all clients have
// selected on it.
ReplyPtr<xcb_get_window_attributes_reply_t> Attributes(xcb_connection_t* connection,
                                                       xcb_window_t window) {
  return Owned(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr));
}

xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name) {
  const auto reply = Owned(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window named by `window`'s `property`, or none.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                            xcb_atom_t property) {
  const auto reply = Owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
    return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Whether another client than this one has asked for `window`'s property changes; also true once
// `window` is gone, as there is nothing left to wait for then.
bool OthersWatchProperties(xcb_connection_t* connection, xcb_window_t window) {
  const auto attributes = Attributes(connection, window);
  if (!attributes) return true;
  return ((attributes->all_event_masks & ~attributes->your_event_mask) &
          XCB_EVENT_MASK_PROPERTY_CHANGE) != 0;
}

}  // namespace

bool WindowSystemActivates(const QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return true;
  const auto native = static_cast<xcb_window_t>(window.winId());
  const auto tree =
      Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, native), nullptr));
  if (!tree) return true;  // cannot tell: leave the focus alone rather than take it
  const auto root = Attributes(connection, tree->root);
  if (!root) return true;
  // Only one client can select substructure redirection on the root: the window manager. This
  // holds for every manager, also one that announces itself in no property.
  return (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

bool WindowSystemShows(const QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  const auto native = static_cast<xcb_window_t>(window.internalWinId());
  if (connection == nullptr || native == XCB_WINDOW_NONE) return true;
  const auto attributes = Attributes(connection, native);
  // Viewable: the window and every window it sits in are mapped.
  return !attributes || attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void RequestSize(QWidget& window, QSize size) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) {
    window.resize(size);
    return;
  }
  const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()),
                                  static_cast<std::uint32_t>(size.height())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(connection);
}

void SettleUserTimeWindow(const QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  const auto native = static_cast<xcb_window_t>(window.internalWinId());
  if (connection == nullptr || native == XCB_WINDOW_NONE ||
      xcb_connection_has_error(connection) != 0) {
    return;
  }
  const xcb_atom_t property = ExistingAtom(connection, "_NET_WM_USER_TIME_WINDOW");
  if (property == XCB_ATOM_NONE) return;
  const xcb_window_t userTimeWindow = WindowProperty(connection, native, property);
  if (userTimeWindow == XCB_WINDOW_NONE) return;

  // A manager that supports the property watches the window within a few milliseconds of hearing
  // of it; the bound keeps a stalled or unusual one from holding up the end.
  constexpr auto kPatience = std::chrono::milliseconds(200);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!OthersWatchProperties(connection, userTimeWindow) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Past the bound, a manager that reads the property only now finds it gone and leaves the window
  // alone, as when Qt closes a window in the ordinary way.
  xcb_delete_property(connection, native, property);
  // One round trip, so that the deletion has reached the server before the program ends.
  Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace quillmont
