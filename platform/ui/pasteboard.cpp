/*
 * Holds one process-wide list of texts; reads and writes of the list first compare the stored
 * sandbox generation with the current one and drop texts from an earlier sandbox.
 */
#include "platform/ui/pasteboard.h"

#include "platform/base/sandbox.h"

namespace ui {

Pasteboard& Pasteboard::general() {
  static auto* pasteboard = new Pasteboard();
  return *pasteboard;
}

// Runs from the const getters too, which is why the fields it resets are mutable.
void Pasteboard::resetForFreshSandbox() const {
  unsigned generation = base::Sandbox::generation();
  if (generation == generation_) return;
  generation_ = generation;
  strings_.clear();
}

std::optional<std::string> Pasteboard::string() const {
  resetForFreshSandbox();
  if (strings_.empty()) return std::nullopt;
  return strings_.front();
}

void Pasteboard::setString(std::optional<std::string> text) {
  setStrings(text ? std::vector<std::string>{*text} : std::vector<std::string>{});
}

std::vector<std::string> Pasteboard::strings() const {
  resetForFreshSandbox();
  return strings_;
}

void Pasteboard::setStrings(std::vector<std::string> texts) {
  resetForFreshSandbox();
  strings_ = std::move(texts);
  ++changeCount_;
}

long Pasteboard::changeCount() const { return changeCount_; }

}  // namespace ui
