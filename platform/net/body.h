#pragma once
// Request bodies and query texts: forms in UTF-8 or GB18030, multipart forms with file parts.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/text.h"
#include "platform/base/text_encoding.h"

namespace net {

// Parameters in the order they are sent.
using Parameters = std::vector<std::pair<std::string, std::string>>;

// "key=value&key=value": keys and values (UTF-8) converted to `encoding`, then percent-encoded
// byte by byte, keeping ASCII letters, digits and `kept`. Absent when a text cannot be written
// in `encoding`. Serves as a GET query and as an application/x-www-form-urlencoded body.
std::optional<std::string> formEncode(const Parameters& parameters,
                                      base::TextEncoding encoding = base::TextEncoding::utf8,
                                      std::string_view kept = base::kUrlUnreservedCharacters);

// `url` with `query` appended after "?" (after "&" when the address has a query already);
// `url` unchanged when `query` is empty.
std::string appendQuery(std::string url, std::string_view query);

// A multipart/form-data body with a given boundary. Every line ends in CRLF; the body ends with
// the closing delimiter and a CRLF.
class MultipartForm {
 public:
  explicit MultipartForm(std::string boundary);

  // A plain field; `value` goes as it is (UTF-8 text or any bytes).
  void addField(std::string name, std::string value);
  // A file part with a file name and a content type.
  void addFile(std::string name, std::string filename, std::string contentType, std::string data);

  const std::string& boundary() const { return boundary_; }
  // "multipart/form-data; boundary=<boundary>"
  std::string contentType() const;
  std::string body() const;

 private:
  struct Part {
    std::string name;
    std::optional<std::string> filename;
    std::string contentType;
    std::string data;
  };
  std::string boundary_;
  std::vector<Part> parts_;
};

}  // namespace net
