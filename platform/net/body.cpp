/*
 * Form pairs are encoded straight into one string, while multipart parts are stored in call order
 * and only written out, between boundary lines, when body() is called, which leaves them in place
 * for another call.
 */
#include "platform/net/body.h"

namespace net {

std::optional<std::string> formEncode(const Parameters& parameters, base::TextEncoding encoding,
                                      std::string_view kept) {
  std::string out;
  for (const auto& [key, value] : parameters) {
    auto encodedKey = base::encodeText(key, encoding);
    auto encodedValue = base::encodeText(value, encoding);
    if (!encodedKey || !encodedValue) return std::nullopt;
    // Each pair adds at least "=", so the separator is held back only before the first.
    if (!out.empty()) out += '&';
    out += base::percentEncode(*encodedKey, kept);
    out += '=';
    out += base::percentEncode(*encodedValue, kept);
  }
  return out;
}

std::string appendQuery(std::string url, std::string_view query) {
  if (query.empty()) return url;
  url += url.find('?') == std::string::npos ? '?' : '&';
  url += query;
  return url;
}

// The boundary must not occur in any part's data, which is written unescaped.
MultipartForm::MultipartForm(std::string boundary) : boundary_(std::move(boundary)) {}

void MultipartForm::addField(std::string name, std::string value) {
  // No file name at all, rather than an empty one, is what makes body() leave the attribute out.
  parts_.push_back({std::move(name), std::nullopt, {}, std::move(value)});
}

void MultipartForm::addFile(std::string name, std::string filename, std::string contentType,
                            std::string data) {
  parts_.push_back({std::move(name), std::move(filename), std::move(contentType), std::move(data)});
}

std::string MultipartForm::contentType() const {
  return "multipart/form-data; boundary=" + boundary_;
}

std::string MultipartForm::body() const {
  std::string out;
  for (const auto& part : parts_) {
    out += "--" + boundary_ + "\r\n";
    out += "Content-Disposition: form-data; name=\"" + part.name + "\"";
    if (part.filename) out += "; filename=\"" + *part.filename + "\"";
    out += "\r\n";
    if (!part.contentType.empty()) out += "Content-Type: " + part.contentType + "\r\n";
    out += "\r\n";
    out += part.data;
    out += "\r\n";
  }
  // With no parts added, this closing line is the whole body.
  out += "--" + boundary_ + "--\r\n";
  return out;
}

}  // namespace net
