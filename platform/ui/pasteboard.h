#pragma once
// The general pasteboard: texts copied in the application (and by the edit menu) for pasting
// later. It lives for the process, like the phone's, and starts empty with each fresh sandbox.

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Pasteboard {
 public:
  static Pasteboard& general();

  // The first text; absent when the pasteboard holds none.
  std::optional<std::string> string() const;
  // Absent empties the pasteboard.
  void setString(std::optional<std::string> text);
  std::vector<std::string> strings() const;
  void setStrings(std::vector<std::string> texts);
  bool hasStrings() const { return !strings().empty(); }
  // Goes up with every change.
  long changeCount() const;

 private:
  void resetForFreshSandbox() const;
  mutable std::vector<std::string> strings_;
  mutable long changeCount_ = 0;
  mutable unsigned generation_ = 0;
};

}  // namespace ui
