#include "tests/accessibility/support/AtspiClient.h"

#include <atspi/atspi.h>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;

constexpr char kDescriptionChanged[] = "object:property-change:accessible-description";

template <typename T>
struct Unref {
  void operator()(T* object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref<AtspiAccessible>>;

// libatspi's strings, freed with g_free; a failed call reads as empty.
std::string Take(gchar* text, GError* error) {
  if (error != nullptr) g_error_free(error);
  if (text == nullptr) return {};
  std::string result(text);
  g_free(text);
  return result;
}

AccessibleFacts FactsOf(AtspiAccessible* object) {
  GError* error = nullptr;
  AccessibleFacts facts;
  facts.role = Take(atspi_accessible_get_role_name(object, &error), error);
  error = nullptr;
  facts.name = Take(atspi_accessible_get_name(object, &error), error);
  error = nullptr;
  facts.description = Take(atspi_accessible_get_description(object, &error), error);
  return facts;
}

int ChildCount(AtspiAccessible* object) {
  GError* error = nullptr;
  const gint count = atspi_accessible_get_child_count(object, &error);
  if (error != nullptr) g_error_free(error);
  return count < 0 ? 0 : count;
}

Accessible Child(AtspiAccessible* object, int index) {
  GError* error = nullptr;
  Accessible child(atspi_accessible_get_child_at_index(object, index, &error));
  if (error != nullptr) g_error_free(error);
  return child;
}

// The application of process `pid` among the desktop's, or null; `seen` names the others.
Accessible Application(pid_t pid, std::string& seen) {
  Accessible desktop(atspi_get_desktop(0));
  seen.clear();
  for (int i = 0; desktop && i < ChildCount(desktop.get()); ++i) {
    Accessible application = Child(desktop.get(), i);
    if (!application) continue;
    GError* error = nullptr;
    const guint owner = atspi_accessible_get_process_id(application.get(), &error);
    if (error != nullptr) {
      g_error_free(error);
      continue;
    }
    if (static_cast<pid_t>(owner) == pid) {
      // Every read goes to the application: a cache would answer with what it said before.
      atspi_accessible_set_cache_mask(application.get(), ATSPI_CACHE_NONE);
      return application;
    }
    seen += " " + std::to_string(owner);
  }
  return nullptr;
}

// The viewer's window (the application's only child) and the picture in it, the window's child
// that is an animation (a title bar of the viewer's own may come first).
std::pair<Accessible, Accessible> WindowAndPicture(pid_t pid) {
  std::string seen;
  Accessible application = Application(pid, seen);
  if (!application || ChildCount(application.get()) < 1) return {};
  Accessible window = Child(application.get(), 0);
  for (int i = 0; window && i < ChildCount(window.get()); ++i) {
    Accessible child = Child(window.get(), i);
    GError* error = nullptr;
    const bool animation =
        child && atspi_accessible_get_role(child.get(), &error) == ATSPI_ROLE_ANIMATION;
    if (error != nullptr) g_error_free(error);
    if (animation) return {std::move(window), std::move(child)};
  }
  return {};
}

// Keeps the object of each announcement. libatspi delivers events inside its own calls too, so
// the handler calls nothing: the objects are read once the call that delivered them returns.
void Heard(AtspiEvent* event, void* data) {
  auto& heard = *static_cast<std::vector<Accessible>*>(data);
  if (event->source != nullptr) heard.emplace_back(ATSPI_ACCESSIBLE(g_object_ref(event->source)));
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

}  // namespace

struct AtspiClient::Picture {
  Accessible object;
};

struct AtspiClient::Listener {
  std::vector<Accessible> heard;
  AtspiEventListener* listener = nullptr;
};

AtspiClient::AtspiClient(const std::string& sessionAddress)
    : listener_(std::make_unique<Listener>()), picture_(std::make_unique<Picture>()) {
  // libatspi asks the session bus for the accessibility bus when it starts.
  setenv("DBUS_SESSION_BUS_ADDRESS", sessionAddress.c_str(), 1);
  unsetenv("AT_SPI_BUS_ADDRESS");
  if (atspi_init() != 0) throw HarnessFailure("libatspi did not start");
  listener_->listener = atspi_event_listener_new(Heard, &listener_->heard, nullptr);
  GError* error = nullptr;
  if (!atspi_event_listener_register(listener_->listener, kDescriptionChanged, &error)) {
    const std::string why = error != nullptr ? error->message : "";
    if (error != nullptr) g_error_free(error);
    throw HarnessFailure("cannot listen to description changes: " + why);
  }
}

AtspiClient::~AtspiClient() {
  if (listener_->listener != nullptr) {
    atspi_event_listener_deregister(listener_->listener, kDescriptionChanged, nullptr);
    g_object_unref(listener_->listener);
  }
  atspi_exit();
}

ViewerFacts AtspiClient::Viewer(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int looks = 0;
  for (;;) {
    ++looks;
    auto [window, picture] = WindowAndPicture(pid);
    if (window && picture) {
      ViewerFacts facts{FactsOf(window.get()), FactsOf(picture.get()), ChildCount(window.get())};
      picture_->object = std::move(picture);
      return facts;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      std::string seen;
      Application(pid, seen);
      throw HarnessFailure("the viewer (pid " + std::to_string(pid) +
                           ") did not show on the accessibility bus after " +
                           std::to_string(looks) +
                           " looks; applications there:" + (seen.empty() ? " none" : seen));
    }
    std::this_thread::sleep_for(50ms);
  }
}

std::string AtspiClient::PictureDescription() {
  if (!picture_->object) throw HarnessFailure("no viewer found on the accessibility bus yet");
  GError* error = nullptr;
  gchar* description = atspi_accessible_get_description(picture_->object.get(), &error);
  if (error != nullptr) {
    const std::string why = error->message;
    g_error_free(error);
    throw HarnessFailure("the picture's description cannot be read: " + why);
  }
  return Take(description, nullptr);
}

std::vector<std::string> AtspiClient::DescriptionsHeard() {
  // Events wait in the connection until the main context runs.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  std::vector<std::string> descriptions;
  for (const Accessible& object : std::exchange(listener_->heard, {})) {
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(object.get(), &error);
    if (error != nullptr) {
      g_error_free(error);
      continue;  // of a viewer that has ended
    }
    if (role == ATSPI_ROLE_ANIMATION) descriptions.push_back(FactsOf(object.get()).description);
  }
  return descriptions;
}

}  // namespace quillmont::harness
