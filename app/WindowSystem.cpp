#include "app/WindowSystem.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace quillmont {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Qt's own connection when it runs on X11.
xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr) return nullptr;
  return x11->connection();
}

}  // namespace

bool WindowSystemActivates(const QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return true;
  const auto native = static_cast<xcb_window_t>(window.winId());
  const ReplyPtr<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, native), nullptr), &std::free);
  if (!tree) return true;  // cannot tell: leave the focus alone rather than take it
  const ReplyPtr<xcb_get_window_attributes_reply_t> root(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, tree->root),
                                      nullptr),
      &std::free);
  if (!root) return true;
  // Only one client can select substructure redirection on the root: the window manager. This
  // holds for every manager, also one that announces itself in no property.
  return (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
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

}  // namespace quillmont
