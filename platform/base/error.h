#pragma once
// A failure as a value: the phone's error object (domain, code, user information) without
// exceptions.

#include <memory>
#include <string>

namespace base {

struct Error {
  std::string domain;
  long code = 0;
  // Text for the user or the log, the phone's localised description.
  std::string description;
  // The lower-level failure this one was made from (a libcurl or SQLite error, say).
  std::shared_ptr<const Error> underlying;

  Error() = default;
  Error(std::string domain, long code, std::string description = {},
        std::shared_ptr<const Error> underlying = nullptr)
      : domain(std::move(domain)),
        code(code),
        description(std::move(description)),
        underlying(std::move(underlying)) {}

  bool operator==(const Error& other) const { return domain == other.domain && code == other.code; }
};

}  // namespace base
