#pragma once
// The web host's wire: messages between the application and its web host process (see
// page_host.h) over one end of a Unix socket pair, read and written on the main loop. A message is
// a JSON object sent as its length and its text; a file descriptor may go with it (SCM_RIGHTS).
// Also the JSON forms of what pages report and ask, which both sides read and write.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/file_descriptor.h"
#include "platform/base/json_fwd.h"
#include "platform/net/cookie_store.h"
#include "platform/web/page.h"

struct _GSource;

namespace web::wire {

class Channel {
 public:
  // Hears each message in order, with the descriptor sent along (or none).
  using Receiver = std::function<void(const base::Json& message, base::files::FileDescriptor fd)>;

  // Takes `socket`. `onMessage` and `onClosed` (once, when the other end closes or the socket
  // fails) are never called after the channel is destroyed, which they may do themselves. A
  // message handler may run the main loop: the next messages are read meanwhile.
  Channel(base::files::FileDescriptor socket, Receiver onMessage, std::function<void()> onClosed);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Queues `message` (and a copy of `fd`, when given) and writes what the socket takes now; the
  // rest goes when it is writable. Nothing after the channel closed or a write failed; after a
  // failed write the messages the other end sent before are still heard, then the close.
  void send(const base::Json& message, int fd = -1);
  bool isOpen() const { return source_ != nullptr; }

 private:
  struct Outgoing {
    std::string bytes;
    base::files::FileDescriptor fd;
    size_t written = 0;
  };
  void readAvailable();
  void deliverComplete();
  bool writeQueued();
  void stopWriting();
  void close();

  base::files::FileDescriptor socket_;
  Receiver onMessage_;
  std::function<void()> onClosed_;
  ::_GSource* source_ = nullptr;
  unsigned writeWatch_ = 0;
  bool writeFailed_ = false;
  std::string incoming_;
  std::deque<base::files::FileDescriptor> incomingFds_;
  std::deque<Outgoing> outgoing_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---- JSON forms ----
base::Json toJson(const net::Request& request);
net::Request requestFromJson(const base::Json& json);
base::Json toJson(const net::Response& response);
net::Response responseFromJson(const base::Json& json);
base::Json toJson(const base::Error& error);
base::Error errorFromJson(const base::Json& json);
base::Json toJson(const PageNavigation& navigation);
PageNavigation navigationFromJson(const base::Json& json);
base::Json toJson(const PageResponse& response);
PageResponse pageResponseFromJson(const base::Json& json);
base::Json toJson(const LoadReport& report);
LoadReport loadReportFromJson(const base::Json& json);
base::Json toJson(const std::vector<net::Cookie>& cookies);
std::vector<net::Cookie> cookiesFromJson(const base::Json& json);

}  // namespace web::wire
