#pragma once
// The on/off switch with a word on the free side of its thumb (75 × 32 points): the on text left
// of the thumb while on, the off text right of it while off ("是"/"否", "包含"/"不含"). Like the
// plain switch, a tap toggles it and sends value changed; setting it in code sends nothing.

#include <string>

#include "platform/ui/switch_control.h"

namespace ui {

class Label;

class TextSwitch : public Switch {
  QV_CLASS(TextSwitch, Switch)

 public:
  static std::shared_ptr<TextSwitch> create(const Rect& frame, std::string onText,
                                            std::string offText);
  static constexpr Size kSize{75, 32};

  void initWithFrame(const Rect& frame) override;
  const std::string& onText() const { return onText_; }
  const std::string& offText() const { return offText_; }
  // The word the switch shows in its present state.
  const std::string& shownText() const { return isOn() ? onText_ : offText_; }

  Size sizeThatFits(const Size&) const override { return kSize; }

 protected:
  void didChangeOn() override;
  void layoutSubviews() override;

 private:
  std::string onText_;
  std::string offText_;
  std::shared_ptr<Label> onLabel_;
  std::shared_ptr<Label> offLabel_;
};

}  // namespace ui
