#pragma once
// A button whose title is underlined in the title's colour (links in forms and agreements).

#include <memory>

#include "platform/ui/button.h"

class SHLUnderLineButton : public ui::Button {
  QV_CLASS(SHLUnderLineButton, ui::Button)

 public:
  static std::shared_ptr<SHLUnderLineButton> create(const ui::Rect& frame = {}) {
    return makeView<SHLUnderLineButton>(frame);
  }

 protected:
  void drawRect(const ui::Rect& rect) override;
};
