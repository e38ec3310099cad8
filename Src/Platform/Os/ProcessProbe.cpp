#include "Platform/Os/ProcessProbe.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstring>

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Os {
namespace {

/// One connection to the display. Raises when there is none.
class TDisplay {
 public:
  TDisplay() {
    const TBytes name = ToUtf8(GetEnvironmentVariable(u"DISPLAY"));
    FConnection = {CZ_IMPORT(FXcb, xcb_connect)(name.c_str(), nullptr), CZ_IMPORT(FXcb, xcb_disconnect)};
    if (CZ_IMPORT(FXcb, xcb_connection_has_error)(Link())) throw EOSError(ENXIO);
  }

  std::optional<IProcessProbe::TDialog> FindDialog(uint32_t processId) {
    const xcb_setup_t* setup = CZ_IMPORT(FXcb, xcb_get_setup)(Link());
    return FindBelow(CZ_IMPORT(FXcb, xcb_setup_roots_iterator)(setup).data->root, processId, FrameDepth);
  }

  void Close(xcb_window_t window) {
    xcb_client_message_event_t event{
        .response_type = XCB_CLIENT_MESSAGE, .format = 32, .window = window, .type = Atom("WM_PROTOCOLS")};
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    CZ_IMPORT(FXcb, xcb_send_event)(Link(), false, window, 0, reinterpret_cast<const char*>(&event));
    IsMapped(window);  // a round trip, so that the event has arrived before we disconnect
  }

 private:
  /// A window manager puts its frames between the root and a program's top-level windows.
  static constexpr int FrameDepth = 3;
  static constexpr uint32_t MaxPropertyWords = 1024;

  xcb_connection_t* Link() const { return FConnection.get(); }

  /// Null when the window has gone.
  template <class Reply, class Cookie>
  auto Await(Reply* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie) {
    return std::unique_ptr<Reply, void (*)(void*)>(fetch(Link(), cookie, nullptr), free);
  }

  xcb_atom_t Atom(TBytesView name) {
    const auto reply = Await(CZ_IMPORT(FXcb, xcb_intern_atom_reply),
                             CZ_IMPORT(FXcb, xcb_intern_atom)(Link(), false, name.size(), name.data()));
    return reply ? reply->atom : xcb_atom_t{};
  }

  TBytes Property(xcb_window_t window, TBytesView name) {
    const auto reply =
        Await(CZ_IMPORT(FXcb, xcb_get_property_reply),
              CZ_IMPORT(FXcb, xcb_get_property)(Link(), false, window, Atom(name), XCB_ATOM_ANY, 0, MaxPropertyWords));
    if (!reply) return {};
    return TBytes(static_cast<const char*>(CZ_IMPORT(FXcb, xcb_get_property_value)(reply.get())),
                  CZ_IMPORT(FXcb, xcb_get_property_value_length)(reply.get()));
  }

  bool PropertyHolds(xcb_window_t window, TBytesView name, uint32_t value) {
    const TBytes bytes = Property(window, name);
    for (size_t offset = 0; offset + sizeof value <= bytes.size(); offset += sizeof value) {
      if (memcmp(&bytes[offset], &value, sizeof value) == 0) return true;
    }
    return false;
  }

  bool IsMapped(xcb_window_t window) {
    const auto reply = Await(CZ_IMPORT(FXcb, xcb_get_window_attributes_reply),
                             CZ_IMPORT(FXcb, xcb_get_window_attributes)(Link(), window));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  bool IsDialog(xcb_window_t window) {
    return !Property(window, "WM_TRANSIENT_FOR").empty() ||
           PropertyHolds(window, "_NET_WM_WINDOW_TYPE", Atom("_NET_WM_WINDOW_TYPE_DIALOG"));
  }

  String Title(xcb_window_t window) {
    const TBytes title = Property(window, "_NET_WM_NAME");
    return FromUtf8(title.empty() ? Property(window, "WM_NAME") : title);
  }

  std::optional<IProcessProbe::TDialog> FindBelow(xcb_window_t parent, uint32_t processId, int depth) {
    const auto tree = Await(CZ_IMPORT(FXcb, xcb_query_tree_reply), CZ_IMPORT(FXcb, xcb_query_tree)(Link(), parent));
    if (!tree || depth == 0) return std::nullopt;
    for (const xcb_window_t window :
         std::span(CZ_IMPORT(FXcb, xcb_query_tree_children)(tree.get()), tree->children_len)) {
      if (!IsMapped(window)) continue;
      if (PropertyHolds(window, "_NET_WM_PID", processId) && IsDialog(window)) return {{window, Title(window)}};
      if (auto dialog = FindBelow(window, processId, depth - 1)) return dialog;
    }
    return std::nullopt;
  }

  const TSharedLibrary FXcb{u"libxcb.so.1"};
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> FConnection{nullptr, nullptr};
};

/// A default value when `query` raises.
template <class Query>
auto OrNothing(Query query) {
  try {
    return query();
  } catch (const Exception&) {
    return decltype(query())();
  }
}

String ReadProcFile(StringView path) {
  return OrNothing([&] { return FromUtf8(ReadFileBytes(path, ReadBounds::SystemFile)); });
}

/// The fields of a "stat" file after the program's name, which may hold blanks.
std::vector<String> StatFields(StringView folder) {
  const String stat = ReadProcFile(folder + u"/stat");
  return SplitAt(Trim(stat.substr(stat.rfind(u')') + 1)), u' ');
}

class TProcessProbe final : public IProcessProbe {
 public:
  explicit TProcessProbe(const TChildProcess& child) : FId(child.Id()), FHandle(child.Handle().Duplicate()) {}

  bool WaitForExit(const TDeadline& deadline) override {
    const TProcessHandle* const process[] = {&FHandle};
    return WaitForEnds(process, deadline);
  }

  bool IsIdle() override {
    constexpr size_t UserTime = 11, SystemTime = 12;
    const String folder = u"/proc/" + IntToStr(FId);
    String activity = ReadProcFile(folder + u"/io");
    if (const auto fields = StatFields(folder); fields.size() > SystemTime)
      activity += fields[UserTime] + u' ' + fields[SystemTime];
    if (std::exchange(FActivity, activity) != activity) return false;
    return std::ranges::none_of(OrNothing([&] { return ListFolder(folder + u"/task"); }), [](const auto& thread) {
      const std::vector<String> fields = StatFields(thread.Path);
      return !fields.empty() && fields.front() == u"D";
    });
  }

  std::optional<TDialog> FindDialog() override {
    return OrNothing([&] { return TDisplay().FindDialog(FId); });
  }
  void CloseDialog(const TDialog& dialog) override {
    OrNothing([&] { TDisplay().Close(dialog.Window); });
  }
  void Quit() override { Signal(SIGTERM); }
  void Kill() override { Signal(SIGKILL); }

 private:
  /// Through the handle, since the id may have been reused.
  void Signal(int number) { FHandle.Signal(number); }

  const int FId;
  const TProcessHandle FHandle;
  std::optional<String> FActivity;
};

}  // namespace

std::unique_ptr<IProcessProbe> NewProcessProbe(const TChildProcess& child) {
  return std::make_unique<TProcessProbe>(child);
}

}  // namespace Norvik::Os
