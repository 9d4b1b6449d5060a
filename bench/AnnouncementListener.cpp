// Listens to the viewer as a screen reader does, so that its announcements are really sent: on the
// session's accessibility bus it registers for changes of accessible descriptions, counts those it
// hears, and on SIGTERM prints how many for scripts/bench. Without a listener registered, Qt's
// bridge sends no such event, and a tick measured with assistive technology "on" would cost what
// it costs with none.
//
//   quillmont_announcement_listener     (DBUS_SESSION_BUS_ADDRESS names the session bus)
#include <atspi/atspi.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>

namespace {

constexpr const char* kDescriptionChanged = "object:property-change:accessible-description";

int heard = 0;

void Heard(AtspiEvent* event, void* /*data*/) {
  ++heard;
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

gboolean Quit(void* /*data*/) {
  atspi_event_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
  if (atspi_init() != 0) {
    std::fprintf(stderr, "announcement listener: libatspi did not start\n");
    return 2;
  }
  AtspiEventListener* listener = atspi_event_listener_new(Heard, nullptr, nullptr);
  GError* error = nullptr;
  if (!atspi_event_listener_register(listener, kDescriptionChanged, &error)) {
    std::fprintf(stderr, "announcement listener: cannot listen: %s\n",
                 error != nullptr ? error->message : "no reason given");
    if (error != nullptr) g_error_free(error);
    return 2;
  }
  g_unix_signal_add(SIGTERM, Quit, nullptr);
  std::printf("listening\n");
  std::fflush(stdout);
  atspi_event_main();
  std::printf("announcements_heard=%d\n", heard);
  atspi_event_listener_deregister(listener, kDescriptionChanged, nullptr);
  g_object_unref(listener);
  atspi_exit();
  return 0;
}
