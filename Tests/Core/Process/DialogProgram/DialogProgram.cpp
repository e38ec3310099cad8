// Shows a dialog titled "Disk full", as a tool does that stops to report an error, and waits. It ends with 0 when the
// dialog is asked to close, and with 2 when there is no display.

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

xcb_atom_t Atom(xcb_connection_t* link, std::string_view name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(link, xcb_intern_atom(link, false, name.size(), name.data()), nullptr), free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

template <class Value>
void SetProperty(xcb_connection_t* link, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 const Value& value) {
  xcb_change_property(link, XCB_PROP_MODE_REPLACE, window, property, type, 32, 1, &value);
}

}  // namespace

int main() {
  xcb_connection_t* link = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(link)) return 2;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link)).data;
  const xcb_window_t dialog = xcb_generate_id(link);
  xcb_create_window(link, XCB_COPY_FROM_PARENT, dialog, screen->root, 0, 0, 300, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  constexpr std::string_view Title = "Disk full";
  xcb_change_property(link, XCB_PROP_MODE_REPLACE, dialog, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, Title.size(),
                      Title.data());
  SetProperty(link, dialog, Atom(link, "_NET_WM_PID"), XCB_ATOM_CARDINAL, static_cast<uint32_t>(getpid()));
  SetProperty(link, dialog, Atom(link, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, Atom(link, "_NET_WM_WINDOW_TYPE_DIALOG"));
  const xcb_atom_t close = Atom(link, "WM_DELETE_WINDOW");
  SetProperty(link, dialog, Atom(link, "WM_PROTOCOLS"), XCB_ATOM_ATOM, close);
  xcb_map_window(link, dialog);
  xcb_flush(link);

  while (xcb_generic_event_t* event = xcb_wait_for_event(link)) {
    const bool isClose = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                         reinterpret_cast<const xcb_client_message_event_t*>(event)->data.data32[0] == close;
    free(event);
    if (isClose) break;
  }
  xcb_destroy_window(link, dialog);
  xcb_disconnect(link);
  return 0;
}
