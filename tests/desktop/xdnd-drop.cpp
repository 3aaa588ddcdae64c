// Drags a file onto an X window and drops it there, as a file manager does
// (the XDND protocol, version 5, offering text/uri-list), for the desktop
// tests: Qt takes the drop itself, and Wine turns it into WM_DROPFILES for
// the window under the pointer that accepts files.
// Usage: xdnd-drop WINDOW PATH   (WINDOW as xdotool prints it; exit code 0
// once the target has taken the drop and said it is finished)
#include <xcb/xcb.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// The single display connection, opened in main and used by Atom and the send lambda. It must be
// set before Atom is first called.
xcb_connection_t* connection;

// Interns with only_if_exists set to 0, so the server creates any missing atom. A missing reply
// gives XCB_ATOM_NONE. Each call is a round trip, including the calls inside the event loop.
xcb_atom_t Atom(const char* name) {
  auto* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// A file: URI of an absolute path, every byte but the unreserved ones and
// '/' percent-encoded.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("-._~/", c)) {
      uri += static_cast<char>(c);
    } else {
      // Room for "%XX" and the terminating NUL.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xdnd-drop WINDOW PATH\n");
    return 2;
  }
  // Base 0 accepts decimal or 0x-prefixed hex, as xdotool may print either form. Text that cannot
  // be parsed yields window 0.
  const auto target = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  // A text/uri-list line ends in CRLF, and this list holds one entry.
  const std::string uri_list = FileUri(argv[2]) + "\r\n";
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "xdnd-drop: cannot open the display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // The middle of the target, in root coordinates.
  auto* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, target), nullptr);
  auto* origin = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, target, root, 0, 0), nullptr);
  if (!geometry || !origin) {
    std::fprintf(stderr, "xdnd-drop: no window %s\n", argv[1]);
    return 1;
  }
  // Example: a window whose origin is at root (100, 50) and whose size is 640×480 gives the point
  // (420, 290).
  const auto x = static_cast<std::uint32_t>(origin->dst_x + geometry->width / 2);
  const auto y = static_cast<std::uint32_t>(origin->dst_y + geometry->height / 2);
  std::free(geometry);
  std::free(origin);

  // The 1×1 input-only window is never mapped. It only owns XdndSelection and serves as the source
  // id that every message carries.
  const xcb_window_t source = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, source, root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(connection, source, Atom("XdndSelection"), XCB_CURRENT_TIME);
  // Each XDND message is a 32-bit client message whose first word is the source window. The empty
  // event mask delivers it to the client that created the target.
  const auto send = [&](const char* type, std::uint32_t d1, std::uint32_t d2, std::uint32_t d3,
                        std::uint32_t d4) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = target;
    event.type = Atom(type);
    event.data.data32[0] = source;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = d3;
    event.data.data32[4] = d4;
    xcb_send_event(connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
  };
  // The high byte of data1 holds protocol version 5. Bit 0 stays clear because the one offered
  // type fits in data2, so the target reads no XdndTypeList.
  send("XdndEnter", 5u << 24, Atom("text/uri-list"), 0, 0);
  // The point is packed as x in the high 16 bits and y in the low 16 bits, e.g. (420 << 16) | 290,
  // and the copy action is proposed.
  send("XdndPosition", 0, (x << 16) | y, XCB_CURRENT_TIME, Atom("XdndActionCopy"));
  bool dropped = false, finished = false, refused = false;
  using Clock = std::chrono::steady_clock;
  // Polling with 10 ms sleeps keeps the 30-second deadline checked even when no event arrives.
  for (const auto deadline = Clock::now() + std::chrono::seconds(30);
       !finished && !refused && Clock::now() < deadline;) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (!event) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Clearing bit 7 treats events sent through SendEvent like server events. The target's XDND
    // replies arrive with that bit set.
    const int type = event->response_type & 0x7F;
    if (type == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      // Only the first status counts. Bit 0 of data1 says whether the target accepts, and statuses
      // after the drop are ignored.
      if (message->type == Atom("XdndStatus") && !dropped) {
        if (message->data.data32[1] & 1) {
          send("XdndDrop", 0, XCB_CURRENT_TIME, 0, 0);
          dropped = true;
        } else {
          refused = true;
        }
      } else if (message->type == Atom("XdndFinished")) {
        finished = true;
      }
    } else if (type == XCB_SELECTION_REQUEST) {
      // Every conversion request gets the URI list in the requested property, whatever target it
      // names. The SelectionNotify that follows tells the requestor to read it.
      const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                          request->target, 8, static_cast<std::uint32_t>(uri_list.size()),
                          uri_list.data());
      xcb_selection_notify_event_t notify{};
      notify.response_type = XCB_SELECTION_NOTIFY;
      notify.requestor = request->requestor;
      notify.selection = request->selection;
      notify.target = request->target;
      notify.property = request->property;
      notify.time = request->time;
      xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&notify));
      xcb_flush(connection);
    }
    std::free(event);
  }
  // A refusing target is told that the drag is over. On a timeout no XdndLeave is sent.
  if (refused) send("XdndLeave", 0, 0, 0, 0);
  xcb_destroy_window(connection, source);
  xcb_flush(connection);
  xcb_disconnect(connection);
  // A timeout after the drop is reported as "did not finish".
  if (!(dropped && finished)) {
    std::fprintf(stderr, "xdnd-drop: the window %s\n",
                 refused ? "refused the drop" : "did not finish the drop");
    return 1;
  }
  return 0;
}
