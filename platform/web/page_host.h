#pragma once
// The web host process, from the application's side: WebKit runs there (qv-web-host, see
// webkit/host_session.h), not in the application. One host serves every page of the process; it
// starts when the first page needs the engine and again after it died. The application's shared
// cookie store is kept the same as the host's; the network proxy setting goes to every host.
//
// Where the program is: $QV_WEB_HOST, else qv-web-host beside the running program, else the one
// this build made.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/file_descriptor.h"
#include "platform/base/json_fwd.h"
#include "platform/web/cookie_sync.h"
#include "platform/web/wire.h"

namespace web {

// A page's end: hears the host's messages about it, and its death.
class PageHostClient {
 public:
  virtual ~PageHostClient() = default;
  virtual void hostSent(const base::Json& message, base::files::FileDescriptor fd) = 0;
  virtual void hostDied() = 0;
};

class PageHost : public std::enable_shared_from_this<PageHost> {
 public:
  // The running host, started now when none runs; null (with a message on standard error) when
  // it cannot be started. The host starts its engine at once: an application that will show a
  // page soon starts it early, beside its own start.
  static std::shared_ptr<PageHost> start();
  // The running host, or null.
  static std::shared_ptr<PageHost> running();
  // Remembered for every host; sent now to the running one.
  static void setNetworkProxy(std::string proxyUrl, std::vector<std::string> directHosts);

  ~PageHost();
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  // A new page in the host, its messages to `client` until close().
  std::uint64_t open(PageHostClient& client, const std::string& userAgent);
  void close(std::uint64_t page);
  // A message about `page` (its number is added).
  void send(std::uint64_t page, base::Json message);
  // The store's cookies, when the host does not hold them yet: before a load.
  void sendCookies();
  pid_t processId() const { return pid_; }
  // The pages open in the host now.
  size_t openPages() const { return pages_.size(); }

 private:
  PageHost(base::files::FileDescriptor socket, pid_t pid);
  void received(const base::Json& message, base::files::FileDescriptor fd);
  void died();

  pid_t pid_;
  std::unique_ptr<wire::Channel> channel_;
  std::unique_ptr<cookies::Bridge> cookies_;
  std::map<std::uint64_t, PageHostClient*> pages_;
  std::uint64_t pageCount_ = 0;
};

}  // namespace web
