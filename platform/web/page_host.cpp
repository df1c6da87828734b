/*
 * Runs the web engine's pages in a separate host process and relays JSON messages to and from it
 * over a socket pair. One shared instance serves the whole process: start() returns it or spawns
 * it, and open() gives each page a number that send() stamps on outgoing messages and received()
 * uses to find the client. Cookie messages belong to no page and go through the bridge instead.
 * When the channel reports the host's end, the shared instance is dropped, so the next start()
 * spawns a new one.
 */
#include "platform/web/page_host.h"

#include <fcntl.h>
#include <glib.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace web {
namespace {

// The holder is allocated once and never freed, so no static destructor tears the host down at
// exit.
std::shared_ptr<PageHost>& runningHost() {
  static auto* host = new std::shared_ptr<PageHost>();
  return *host;
}

struct ProxySetting {
  std::string url;
  std::vector<std::string> directHosts;
};

// Kept outside the host so that a replacement started after a death gets the same proxy; empty
// until setNetworkProxy is first called.
std::optional<ProxySetting>& proxySetting() {
  static auto* setting = new std::optional<ProxySetting>();
  return *setting;
}

base::Json proxyMessage(const ProxySetting& setting) {
  return {{"t", "proxy"}, {"url", setting.url}, {"direct", setting.directHosts}};
}

// A non-empty QV_WEB_HOST wins, then a program beside the executable: /opt/app/bin/main gives
// /opt/app/bin/qv-web-host. With no built-in path, the neighbour is returned even if absent, and
// the failed spawn then names it.
std::string hostProgram() {
  if (const char* given = std::getenv("QV_WEB_HOST"); given && *given) return given;
  std::error_code error;
  const auto beside =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "qv-web-host";
  if (!error && std::filesystem::exists(beside, error)) return beside.string();
#ifdef QV_WEB_HOST_PATH
  return QV_WEB_HOST_PATH;
#else
  return beside.string();
#endif
}

}  // namespace

std::shared_ptr<PageHost> PageHost::running() { return runningHost(); }

std::shared_ptr<PageHost> PageHost::start() {
  auto& host = runningHost();
  if (host) return host;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  base::files::FileDescriptor ours(ends[0]);
  // Above the three standard descriptors, so that moving it to 3 in the host clears its
  // close-on-exec flag.
  base::files::FileDescriptor theirs(fcntl(ends[1], F_DUPFD_CLOEXEC, 10));
  ::close(ends[1]);
  const std::string program = hostProgram();
  const std::string parent = std::to_string(getpid());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, theirs.get(), 3);
  // Nothing else of this process goes along: a server's socket held open there would keep its
  // connections open for WebKit after the server closed them.
  posix_spawn_file_actions_addclosefrom_np(&actions, 4);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(parent.c_str()), nullptr};
  pid_t pid = 0;
  // Returns an error number instead of setting errno, and does not search PATH. After a failure
  // nothing is stored, so the next start() tries again.
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    std::fprintf(stderr, "web: cannot start the web host %s; web views stay empty\n",
                 program.c_str());
    return nullptr;
  }
  // Reaped when it ends; its death is seen on the socket.
  g_child_watch_add(
      pid, [](GPid child, int, gpointer) { g_spawn_close_pid(child); }, nullptr);
  host.reset(new PageHost(std::move(ours), pid));
  // Sent before the host is handed to the caller, so it precedes the first page's "open".
  if (const auto& proxy = proxySetting()) host->channel_->send(proxyMessage(*proxy));
  return host;
}

void PageHost::setNetworkProxy(std::string proxyUrl, std::vector<std::string> directHosts) {
  proxySetting() = ProxySetting{std::move(proxyUrl), std::move(directHosts)};
  if (auto host = running()) host->channel_->send(proxyMessage(*proxySetting()));
}

PageHost::PageHost(base::files::FileDescriptor socket, pid_t pid) : pid_(pid) {
  // Created before the bridge, whose callback sends through it.
  channel_ = std::make_unique<wire::Channel>(
      std::move(socket),
      [this](const base::Json& message, base::files::FileDescriptor fd) {
        received(message, std::move(fd));
      },
      [this] { died(); });
  cookies_ = std::make_unique<cookies::Bridge>([this](const std::vector<net::Cookie>& cookies) {
    channel_->send({{"t", "cookies"}, {"cookies", wire::toJson(cookies)}});
  });
}

PageHost::~PageHost() = default;

// The map holds a plain pointer: `client` must stay alive until close() or hostDied().
std::uint64_t PageHost::open(PageHostClient& client, const std::string& userAgent) {
  const auto page = ++pageCount_;
  pages_[page] = &client;
  channel_->send({{"t", "open"}, {"page", page}, {"userAgent", userAgent}});
  return page;
}

void PageHost::close(std::uint64_t page) {
  // A page already closed, or dropped by died(), sends nothing.
  if (!pages_.erase(page)) return;
  channel_->send({{"t", "close"}, {"page", page}});
}

void PageHost::send(std::uint64_t page, base::Json message) {
  message["page"] = page;
  channel_->send(message);
}

void PageHost::sendCookies() { cookies_->sendChanges(); }

void PageHost::received(const base::Json& message, base::files::FileDescriptor fd) {
  if (message.value("t", "") == "cookies") {
    cookies_->receive(wire::cookiesFromJson(message.value("cookies", base::Json::array())));
    return;
  }
  auto found = pages_.find(message.value("page", std::uint64_t{0}));
  // Messages may still arrive for a page closed here; they are dropped.
  if (found != pages_.end()) found->second->hostSent(message, std::move(fd));
}

void PageHost::died() {
  std::fprintf(stderr,
               "web: the web host (process %d) ended; its pages are empty until they load again\n",
               static_cast<int>(pid_));
  // Kept alive until its pages have heard; the next page or load starts a new host.
  auto keep = shared_from_this();
  // Cleared before the pages hear, so one that loads again from hostDied() gets a new host, not
  // this one.
  if (runningHost().get() == this) runningHost().reset();
  std::vector<std::uint64_t> open;
  for (const auto& entry : pages_) open.push_back(entry.first);
  // Looked up one by one: a page that hears may close another.
  for (auto page : open) {
    auto found = pages_.find(page);
    if (found == pages_.end()) continue;
    auto* client = found->second;
    // Erased before the call, so a close() from inside hostDied() finds nothing to send. With
    // pages 1, 2 and 3 open, if 1 closes 2 on hearing, 2 is skipped and 3 is still told.
    pages_.erase(found);
    client->hostDied();
  }
}

}  // namespace web
