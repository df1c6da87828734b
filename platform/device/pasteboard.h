#pragma once
// The general pasteboard.

#include <optional>
#include <string>

namespace device {

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  // The text on the pasteboard, if it holds one.
  virtual std::optional<std::string> string() const = 0;
  virtual void setString(const std::string& text) = 0;
  // Grows with every change of the contents.
  virtual long changeCount() const = 0;
};

}  // namespace device
