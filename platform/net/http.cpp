/*
 * Keeps header fields in a flat list searched without regard to case, and reads the media type and
 * the charset out of a Content-Type value. Lookup, replacement and removal compare names through
 * equalsIgnoringCase(). The two Response methods take the first Content-Type field, narrow it down
 * with views and return a copy, so the result does not point into a local string.
 */
#include "platform/net/http.h"

#include <algorithm>
#include <cctype>

namespace net {

std::string asciiLowercase(std::string_view text) {
  std::string out(text);
  // tolower() is undefined for negative values other than EOF, so the character goes through
  // unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

HeaderFields::HeaderFields(std::initializer_list<Field> fields) {
  // Going through set() means that a name listed twice becomes one field with the later value.
  for (const auto& [name, value] : fields) set(name, value);
}

void HeaderFields::set(std::string_view name, std::string value) {
  auto first = std::find_if(fields_.begin(), fields_.end(), [&](const Field& field) {
    return equalsIgnoringCase(field.first, name);
  });
  if (first == fields_.end()) {
    fields_.emplace_back(std::string(name), std::move(value));
    return;
  }
  first->second = std::move(value);
  // With the fields A:1, B:2, a:3, setting A to 4 leaves A:4, B:2.
  fields_.erase(
      std::remove_if(first + 1, fields_.end(),
                     [&](const Field& field) { return equalsIgnoringCase(field.first, name); }),
      fields_.end());
}

void HeaderFields::add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

void HeaderFields::remove(std::string_view name) {
  fields_.erase(
      std::remove_if(fields_.begin(), fields_.end(),
                     [&](const Field& field) { return equalsIgnoringCase(field.first, name); }),
      fields_.end());
}

std::optional<std::string> HeaderFields::value(std::string_view name) const {
  for (const auto& [key, value] : fields_) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> HeaderFields::values(std::string_view name) const {
  std::vector<std::string> result;
  for (const auto& [key, value] : fields_) {
    if (equalsIgnoringCase(key, name)) result.push_back(value);
  }
  return result;
}

bool HeaderFields::contains(std::string_view name) const { return value(name).has_value(); }

std::string Response::mimeType() const {
  std::string type = headers.value("Content-Type").value_or("");
  return asciiLowercase(trimBlanks(std::string_view(type).substr(0, type.find(';'))));
}

std::string Response::textEncodingName() const {
  std::string type = asciiLowercase(headers.value("Content-Type").value_or(""));
  // For text/html; Charset="UTF-8"; x=1 the result is utf-8: the value is already lowercase, so
  // the search finds any spelling.
  size_t pos = type.find("charset=");
  if (pos == std::string::npos) return {};
  std::string_view charset = std::string_view(type).substr(pos + 8);
  charset = charset.substr(0, charset.find(';'));
  charset = trimBlanks(charset);
  // A lone quote is both first and last character; without the size test the length below would
  // wrap around.
  if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"') {
    charset = charset.substr(1, charset.size() - 2);
  }
  return std::string(charset);
}

}  // namespace net
