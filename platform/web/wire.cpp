/*
 * Carries JSON messages, each with at most one file descriptor, over a Unix socket driven by the
 * GLib main loop, and turns the web types into JSON and back. A message travels as a four-byte
 * length in host byte order, a byte telling whether a descriptor comes with it, then the text.
 * send queues and writeQueued writes what the socket takes; readAvailable collects bytes and
 * descriptors, and deliverComplete cuts them into messages. A null source_ marks a closed channel.
 * Handlers may close or destroy the channel, so both reading methods check before they go on.
 */
#include "platform/web/wire.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/base/value.h"

namespace web::wire {
namespace {

using Length = std::uint32_t;
// A longer message is a broken peer: the channel closes rather than buffer it.
constexpr Length kLongestMessage = 256u << 20;

}  // namespace

Channel::Channel(base::files::FileDescriptor socket, Receiver onMessage,
                 std::function<void()> onClosed)
    : socket_(std::move(socket)), onMessage_(std::move(onMessage)), onClosed_(std::move(onClosed)) {
  // readAvailable reads until the socket is empty and writeQueued until it is full; on a blocking
  // socket either would stall the main loop.
  fcntl(socket_.get(), F_SETFL, fcntl(socket_.get(), F_GETFL) | O_NONBLOCK);
  source_ =
      g_unix_fd_source_new(socket_.get(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
  // A handler may run the main loop (a synchronous evaluation) and wait for a later message.
  g_source_set_can_recurse(source_, TRUE);
  g_source_set_callback(
      source_, G_SOURCE_FUNC(+[](int, GIOCondition, gpointer data) -> gboolean {
        // The handler may destroy the channel inside this call, so nothing of it is touched
        // afterwards.
        static_cast<Channel*>(data)->readAvailable();
        return G_SOURCE_CONTINUE;
      }),
      this, nullptr);
  g_source_attach(source_, nullptr);
}

// A handler may destroy the channel while readAvailable or deliverComplete is still on the stack.
// Each holds its own reference to the flag, sees false and returns without touching a member. The
// owner gets no onClosed_ for a channel it destroys itself.
Channel::~Channel() {
  *alive_ = false;
  onClosed_ = nullptr;
  close();
}

// Does not call onClosed_; the reading methods do that when the channel ends from their side. A
// second call does nothing more. The sources go before the socket, so the main loop never polls a
// closed descriptor.
void Channel::close() {
  if (writeWatch_) g_source_remove(writeWatch_);
  writeWatch_ = 0;
  if (source_) {
    g_source_destroy(source_);
    g_source_unref(source_);
    source_ = nullptr;
  }
  socket_.reset();
  outgoing_.clear();
}

void Channel::readAvailable() {
  if (!source_) return;
  // Clears the immediate wake-up that deliverComplete or stopWriting may have set; left at 0, it
  // would dispatch this source again without end.
  g_source_set_ready_time(source_, -1);
  auto alive = alive_;
  bool ended = false;
  for (;;) {
    char buffer[64 * 1024];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    iovec io{buffer, sizeof buffer};
    msghdr header{};
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t count = recvmsg(socket_.get(), &header, MSG_CMSG_CLOEXEC);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // After a failed write an empty socket is the end: the peer's last messages have been read
      // by now.
      ended = writeFailed_;
      break;
    }
    if (count <= 0) {
      ended = true;
      break;
    }
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
      const size_t n = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (size_t i = 0; i < n; ++i) {
        int fd;
        std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
        // Owned from here on, so a descriptor whose message never completes is still closed with
        // the queue.
        incomingFds_.emplace_back(fd);
      }
    }
    incoming_.append(buffer, static_cast<size_t>(count));
  }
  // Delivered before the end is acted on, so the peer's last messages are heard before onClosed_.
  deliverComplete();
  if (ended && *alive && source_) {
    close();
    // Moved to a local first: the callback may destroy the channel, and with it the member it
    // would be running from.
    if (auto closed = std::move(onClosed_)) closed();
  }
}

// Takes each whole message off the buffer before handing it on, so that a handler that runs the
// main loop (and so this again) leaves the rest in order.
void Channel::deliverComplete() {
  auto alive = alive_;
  // Five bytes are the smallest header. The text {} makes a frame of 4 + 1 + 2 = 7 bytes; with 6
  // of them here the loop returns and waits for the next read.
  while (*alive && source_ && incoming_.size() >= sizeof(Length) + 1) {
    Length length;
    std::memcpy(&length, incoming_.data(), sizeof length);
    // Checked before waiting for the body, so an absurd length closes the channel at once.
    if (length > kLongestMessage) {
      close();
      if (auto closed = std::move(onClosed_)) closed();
      return;
    }
    if (incoming_.size() < sizeof(Length) + 1 + length) return;
    const bool carriesFd = incoming_[sizeof(Length)] != 0;
    // Parsed before the erase, because the view points into the buffer.
    auto message = base::parseJson(std::string_view(incoming_).substr(sizeof(Length) + 1, length));
    incoming_.erase(0, sizeof(Length) + 1 + length);
    base::files::FileDescriptor fd;
    // Descriptors are matched to flagged messages by order alone, so this one is taken even if the
    // text turns out unusable; otherwise the next flagged message would get it.
    if (carriesFd && !incomingFds_.empty()) {
      fd = std::move(incomingFds_.front());
      incomingFds_.pop_front();
    }
    // Messages already read wait behind this one: a handler that runs the main loop hears them
    // there.
    if (incoming_.size() >= sizeof(Length) + 1) g_source_set_ready_time(source_, 0);
    // Text that does not parse, or is not an object, is dropped and the channel goes on.
    if (message && message->is_object()) onMessage_(*message, std::move(fd));
  }
}

// On a closed or failed channel the message is dropped without a sign to the caller. The
// descriptor is duplicated, so the caller keeps its own and may close it right after the call.
void Channel::send(const base::Json& message, int fd) {
  if (!source_ || writeFailed_) return;
  // Text a page gave may not be valid UTF-8: such bytes go as replacement characters.
  const std::string text = message.dump(-1, ' ', false, base::Json::error_handler_t::replace);
  Outgoing out;
  const auto length = static_cast<Length>(text.size());
  out.bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
  out.bytes.push_back(fd >= 0 ? 1 : 0);
  out.bytes += text;
  if (fd >= 0) out.fd.reset(fcntl(fd, F_DUPFD_CLOEXEC, 0));
  outgoing_.push_back(std::move(out));
  // Earlier messages still wait for room; the watch sends this one after them, in order.
  if (writeWatch_) return;
  if (!writeQueued()) return stopWriting();
  if (!outgoing_.empty()) {
    writeWatch_ = g_unix_fd_add(
        socket_.get(), G_IO_OUT,
        +[](int, GIOCondition, gpointer data) -> gboolean {
          auto* self = static_cast<Channel*>(data);
          const bool written = self->writeQueued();
          if (written && !self->outgoing_.empty()) return G_SOURCE_CONTINUE;
          // Zeroed before the watch goes, so that close does not remove a source already gone and
          // the next send can set up a new one.
          self->writeWatch_ = 0;
          if (!written) self->stopWriting();
          return G_SOURCE_REMOVE;
        },
        this);
  }
}

// The other end may have sent its last messages just before it went: they wait in the socket.
// The read source takes them in a task of its own, then closes the channel.
void Channel::stopWriting() {
  writeFailed_ = true;
  outgoing_.clear();
  g_source_set_ready_time(source_, 0);
}

// False when the socket failed.
bool Channel::writeQueued() {
  while (!outgoing_.empty()) {
    Outgoing& out = outgoing_.front();
    iovec io{out.bytes.data() + out.written, out.bytes.size() - out.written};
    msghdr header{};
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    // The descriptor goes with the first bytes only. If 100 of 300 bytes are taken, the next round
    // sends the other 200 from offset 100 without it, or the peer would receive it twice.
    if (out.fd && out.written == 0) {
      header.msg_control = control;
      header.msg_controllen = sizeof control;
      cmsghdr* c = CMSG_FIRSTHDR(&header);
      c->cmsg_level = SOL_SOCKET;
      c->cmsg_type = SCM_RIGHTS;
      c->cmsg_len = CMSG_LEN(sizeof(int));
      const int fd = out.fd.get();
      std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE and by default end
    // the process.
    const ssize_t count = sendmsg(socket_.get(), &header, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (count < 0) return false;
    out.written += static_cast<size_t>(count);
    if (out.written == out.bytes.size()) outgoing_.pop_front();
  }
  return true;
}

// ---- JSON forms ----

namespace {

// Pairs in an array, not keys of an object, keep their order and let a name such as Set-Cookie
// occur twice.
base::Json fieldsJson(const net::HeaderFields& fields) {
  base::Json list = base::Json::array();
  for (const auto& [name, value] : fields) list.push_back({name, value});
  return list;
}

net::HeaderFields fieldsFromJson(const base::Json& json) {
  net::HeaderFields fields;
  for (const auto& field : json)
    fields.add(field[0].get<std::string>(), field[1].get<std::string>());
  return fields;
}

}  // namespace

base::Json toJson(const net::Request& request) {
  return {{"url", request.url},
          {"method", request.method},
          {"headers", fieldsJson(request.headers)},
          {"body", request.body}};
}

// A missing key takes the default given here; a key holding another type makes the JSON library
// throw.
net::Request requestFromJson(const base::Json& json) {
  net::Request request;
  request.url = json.value("url", "");
  request.method = json.value("method", "GET");
  request.headers = fieldsFromJson(json.value("headers", base::Json::array()));
  request.body = json.value("body", "");
  return request;
}

base::Json toJson(const net::Response& response) {
  return {{"url", response.url},
          {"status", response.statusCode},
          {"headers", fieldsJson(response.headers)},
          {"length", response.expectedContentLength}};
}

net::Response responseFromJson(const base::Json& json) {
  net::Response response;
  response.url = json.value("url", "");
  response.statusCode = json.value("status", 0);
  response.headers = fieldsFromJson(json.value("headers", base::Json::array()));
  // -1 keeps a response that names no length apart from an empty one, whose length is 0.
  response.expectedContentLength = json.value("length", std::int64_t{-1});
  return response;
}

base::Json toJson(const base::Error& error) {
  base::Json json = {
      {"domain", error.domain}, {"code", error.code}, {"description", error.description}};
  // Recurses, so a whole chain of causes travels; the key is left out at the innermost error,
  // which ends errorFromJson's recursion.
  if (error.underlying) json["underlying"] = toJson(*error.underlying);
  return json;
}

base::Error errorFromJson(const base::Json& json) {
  base::Error error(json.value("domain", ""), json.value("code", 0L),
                    json.value("description", ""));
  if (json.contains("underlying")) {
    error.underlying = std::make_shared<const base::Error>(errorFromJson(json["underlying"]));
  }
  return error;
}

// The main document's URL goes beside the request, since the net::Request form has no field for
// it. The type crosses as a plain number, so both ends must number NavigationType alike.
base::Json toJson(const PageNavigation& navigation) {
  return {{"request", toJson(navigation.request)},
          {"mainDocument", navigation.request.mainDocumentUrl},
          {"type", static_cast<int>(navigation.type)},
          {"mainFrame", navigation.isMainFrame},
          {"newWindow", navigation.opensNewWindow},
          {"redirect", navigation.isRedirect}};
}

PageNavigation navigationFromJson(const base::Json& json) {
  PageNavigation navigation;
  navigation.request = Request(requestFromJson(json.value("request", base::Json::object())),
                               json.value("mainDocument", ""));
  navigation.type = static_cast<NavigationType>(json.value("type", 5));
  navigation.isMainFrame = json.value("mainFrame", true);
  navigation.opensNewWindow = json.value("newWindow", false);
  navigation.isRedirect = json.value("redirect", false);
  return navigation;
}

base::Json toJson(const PageResponse& response) {
  return {{"response", toJson(response.response)},
          {"mainFrame", response.isMainFrame},
          {"canShow", response.canShowMimeType}};
}

PageResponse pageResponseFromJson(const base::Json& json) {
  PageResponse response;
  response.response = responseFromJson(json.value("response", base::Json::object()));
  response.isMainFrame = json.value("mainFrame", true);
  response.canShowMimeType = json.value("canShow", true);
  return response;
}

base::Json toJson(const LoadReport& report) {
  base::Json json = {{"stage", static_cast<int>(report.stage)},
                     {"navigation", report.navigation},
                     {"url", report.url},
                     {"provisional", report.provisional}};
  // Left out when there is none, so loadReportFromJson can tell no error from an empty one.
  if (report.error) json["error"] = toJson(*report.error);
  return json;
}

LoadReport loadReportFromJson(const base::Json& json) {
  LoadReport report;
  report.stage = static_cast<LoadStage>(json.value("stage", 0));
  report.navigation = json.value("navigation", std::uint64_t{0});
  report.url = json.value("url", "");
  report.provisional = json.value("provisional", false);
  if (json.contains("error")) report.error = errorFromJson(json["error"]);
  return report;
}

base::Json toJson(const std::vector<net::Cookie>& cookies) {
  base::Json list = base::Json::array();
  for (const auto& cookie : cookies) {
    base::Json json = {{"name", cookie.name},     {"value", cookie.value},
                       {"domain", cookie.domain}, {"path", cookie.path},
                       {"secure", cookie.secure}, {"httpOnly", cookie.httpOnly}};
    if (cookie.expiresDate) json["expires"] = *cookie.expiresDate;
    list.push_back(std::move(json));
  }
  return list;
}

std::vector<net::Cookie> cookiesFromJson(const base::Json& json) {
  std::vector<net::Cookie> cookies;
  // Anything but an array reads as no cookies rather than as a failure.
  if (!json.is_array()) return cookies;
  for (const auto& item : json) {
    net::Cookie cookie;
    cookie.name = item.value("name", "");
    cookie.value = item.value("value", "");
    cookie.domain = item.value("domain", "");
    cookie.path = item.value("path", "/");
    cookie.secure = item.value("secure", false);
    cookie.httpOnly = item.value("httpOnly", false);
    // A cookie without the key keeps no expiry date, as it had none when written.
    if (item.contains("expires")) cookie.expiresDate = item["expires"].get<double>();
    cookies.push_back(std::move(cookie));
  }
  return cookies;
}

}  // namespace web::wire
