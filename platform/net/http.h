#pragma once
// The values a connection works with: header fields, a request and a response head.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Header fields in the order they were first set. Names compare without regard to case.
class HeaderFields {
 public:
  using Field = std::pair<std::string, std::string>;

  HeaderFields() = default;
  HeaderFields(std::initializer_list<Field> fields);

  // Sets `name` to `value`, replacing every field of that name (the request's rule: the last
  // setter wins). The field keeps the position of the first one it replaces.
  void set(std::string_view name, std::string value);
  // Adds a field even when the name is present (answers repeat Set-Cookie).
  void add(std::string name, std::string value);
  void remove(std::string_view name);

  // The first value of `name`; absent when there is none.
  std::optional<std::string> value(std::string_view name) const;
  // Every value of `name`, in order.
  std::vector<std::string> values(std::string_view name) const;
  bool contains(std::string_view name) const;

  const std::vector<Field>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }
  size_t size() const { return fields_.size(); }
  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }

 private:
  std::vector<Field> fields_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// ASCII letters lowered (header names, schemes, hosts, cookie attributes).
std::string asciiLowercase(std::string_view text);
// Without the spaces and tabs that header grammar allows around a value.
std::string_view trimBlanks(std::string_view text);

struct Request {
  std::string url;
  // "GET", "POST", "HEAD", "PUT", "DELETE", ...
  std::string method = "GET";
  // Fields the caller sets itself (Referer, Content-Type, Cookie, ...). Content-Length is always
  // computed from `body`, whatever is set here.
  HeaderFields headers;
  // The body as raw bytes (a form, a multipart form or anything else).
  std::string body;
  // Seconds without any progress (connect, bytes in or out) after which the exchange fails with
  // the time-out code; measured on the active clock.
  double timeoutInterval = 60.0;
  // Sends the stored cookies for the address and stores the cookies the answers set.
  bool shouldHandleCookies = true;
  // Names (any case) of fields in `headers` that may follow a redirect to another origin. Only
  // harmless standard fields follow otherwise: credentials and the application's own fields stay
  // with the origin they were meant for.
  std::vector<std::string> headersSafeToForward;
  // Hosts equal to, or under, one of these domains are accepted without certificate verification,
  // for this request only; every hop is judged by its own host.
  std::vector<std::string> certificateExceptionDomains;
};

// The head of an answer.
struct Response {
  // The address that answered: the request's address after redirects.
  std::string url;
  int statusCode = 0;
  HeaderFields headers;
  // Content-Length of the answer as sent (before content decoding); -1 when not given.
  std::int64_t expectedContentLength = -1;

  // Content-Type without parameters, lowercase; empty when there is none.
  std::string mimeType() const;
  // The charset parameter of Content-Type, lowercase; empty when there is none.
  std::string textEncodingName() const;
};

}  // namespace net
