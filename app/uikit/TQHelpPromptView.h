#pragma once
// A full-screen dark prompt that suggests the night mode, with two answers; either answer stores
// YES under "kConfigIsShowNightPrompt" and fades the prompt out. Only the kind 100 has content;
// any other kind is an empty view.

#include <cstdint>
#include <memory>

#include "platform/ui/view.h"

namespace ui {
class Button;
}

class TQHelpPromptView : public ui::View {
  QV_CLASS(TQHelpPromptView, ui::View)

 public:
  static constexpr int32_t kNightModeTag = 100;
  static constexpr const char* kShownKey = "kConfigIsShowNightPrompt";
  static constexpr double kFadeDuration = 0.4;

  static std::shared_ptr<TQHelpPromptView> create(const ui::Rect& frame, int32_t viewTag);

  int32_t viewTag() const { return viewTag_; }
  void setViewTag(int32_t tag) { viewTag_ = tag; }

  // Both answers: store the flag, then close.
  void onClickBottomBtn(ui::Button& button);
  // Shows the status bar again and fades the prompt out, then removes it.
  void closeView();

 private:
  void buildNightPrompt();

  int32_t viewTag_ = 0;
};
