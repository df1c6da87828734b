#pragma once
// The web host's side of the wire: serves the application's pages with WebKit (EnginePage), sends
// their reports and decisions back, paints their frames into shared memory, and keeps the cookies,
// the proxy setting and the cache as the application asks. Runs until the application closes its
// end; then quits the main loop.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/base/file_descriptor.h"
#include "platform/web/cookie_sync.h"
#include "platform/web/wire.h"

namespace web::host {

class Session {
 public:
  explicit Session(base::files::FileDescriptor socket);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  struct HostedPage;
  class SpareFrames;
  void received(const base::Json& message, base::files::FileDescriptor fd);
  void receivedForPage(const std::string& kind, const base::Json& message);

  wire::Channel channel_;
  cookies::Bridge cookies_;
  // Before the pages: a page closing gives its frame memory to it.
  std::unique_ptr<SpareFrames> spareFrames_;
  std::map<std::uint64_t, std::shared_ptr<HostedPage>> pages_;
};

}  // namespace web::host
