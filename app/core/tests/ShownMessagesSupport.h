#pragma once
// Records what core asks the toast slot to show, for as long as it lives; the slot is restored
// afterwards so that tests stay independent.

#include <string>
#include <utility>
#include <vector>

#include "app/core/util/CoreSlots.h"

class ShownMessages {
 public:
  ShownMessages() : saved_(std::exchange(CoreSlots::showMessage(), {})) {
    CoreSlots::showMessage() = [this](const std::string& message, const std::string&, int) {
      messages_.push_back(message);
    };
  }
  ~ShownMessages() { CoreSlots::showMessage() = std::move(saved_); }
  ShownMessages(const ShownMessages&) = delete;
  ShownMessages& operator=(const ShownMessages&) = delete;

  const std::vector<std::string>& messages() const { return messages_; }
  void clear() { messages_.clear(); }

 private:
  CoreSlots::ShowMessage saved_;
  std::vector<std::string> messages_;
};
