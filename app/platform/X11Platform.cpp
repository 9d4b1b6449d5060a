#include "app/platform/X11Platform.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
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

xcb_window_t NativeWindow(const QWidget& window) {
  return static_cast<xcb_window_t>(window.internalWinId());
}

// `window`'s attributes, among them the event masks that this client and all clients have
// selected on it.
ReplyPtr<xcb_get_window_attributes_reply_t> Attributes(xcb_connection_t* connection,
                                                       xcb_window_t window) {
  return Owned(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr));
}

// Only one client can select substructure redirection on the root: the window manager. This
// holds for every manager, also one that announces itself in no property.
bool WindowManagerRuns(xcb_connection_t* connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return true;  // cannot tell: leave the focus alone rather than take it
  const auto root = Attributes(connection, screen->root);
  if (!root) return true;
  return (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

// The atom named `name`; with `onlyIfExists`, none where no client has named it yet.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name, bool onlyIfExists) {
  const auto reply = Owned(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, onlyIfExists ? 1 : 0,
                                            static_cast<std::uint16_t>(std::strlen(name)), name),
                            nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name) {
  return InternAtom(connection, name, true);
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

X11Platform::X11Platform(xcb_connection_t* connection)
    : connection_(connection), windowManager_(WindowManagerRuns(connection)) {}

bool X11Platform::Shows(const QWidget& window) const {
  const xcb_window_t native = NativeWindow(window);
  if (native == XCB_WINDOW_NONE) return true;
  const auto attributes = Attributes(connection_, native);
  return !attributes || attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void X11Platform::RequestSize(QWidget& window, QSize size) {
  const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()),
                                  static_cast<std::uint32_t>(size.height())};
  xcb_configure_window(connection_, static_cast<xcb_window_t>(window.winId()),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(connection_);
}

void X11Platform::NameIcon(QWidget& window, const QString& name) {
  Platform::NameIcon(window, name);
  const auto native = static_cast<xcb_window_t>(window.winId());
  const QByteArray latin1 = name.toLatin1();
  const QByteArray utf8 = name.toUtf8();
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, native, XCB_ATOM_WM_ICON_NAME,
                      XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(latin1.size()),
                      latin1.constData());
  const xcb_atom_t netName = InternAtom(connection_, "_NET_WM_ICON_NAME", false);
  const xcb_atom_t utf8String = InternAtom(connection_, "UTF8_STRING", false);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, native, netName, utf8String, 8,
                      static_cast<std::uint32_t>(utf8.size()), utf8.constData());
  xcb_flush(connection_);
}

void X11Platform::SettleBeforeEnding(const QWidget& window) {
  const xcb_window_t native = NativeWindow(window);
  if (native == XCB_WINDOW_NONE || xcb_connection_has_error(connection_) != 0) return;
  const xcb_atom_t property = ExistingAtom(connection_, "_NET_WM_USER_TIME_WINDOW");
  if (property == XCB_ATOM_NONE) return;
  const xcb_window_t userTimeWindow = WindowProperty(connection_, native, property);
  if (userTimeWindow == XCB_WINDOW_NONE) return;

  // A manager that supports the property watches the window within a few milliseconds of hearing
  // of it; the bound keeps a stalled or unusual one from holding up the end.
  constexpr auto kPatience = std::chrono::milliseconds(200);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!OthersWatchProperties(connection_, userTimeWindow) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Past the bound, a manager that reads the property only now finds it gone and leaves the window
  // alone, as when Qt closes a window in the ordinary way.
  xcb_delete_property(connection_, native, property);
  // One round trip, so that the deletion has reached the server before the program ends.
  Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace quillmont
