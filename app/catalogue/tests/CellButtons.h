#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/table_view_cell.h"

// The button with the tag among the row's own (the row's content view has tag 0 too).
inline std::shared_ptr<ui::Button> buttonTagged(const ui::TableViewCell& cell, int tag) {
  for (const auto& view : cell.contentView()->subviews()) {
    auto button = std::dynamic_pointer_cast<ui::Button>(view);
    if (button && button->tag() == tag) return button;
  }
  return nullptr;
}
