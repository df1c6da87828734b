#pragma once
// A small window over the right end of the status bar that slides a one-line message in (none
// without text), keeps it for `animationTime` seconds (or until hidden, when that is kForever) and
// runs the message's action on a tap. A message that comes while one shows is tried again later.
// Every visible step waits for the application delegate's showSTHonSaleVersion switch.

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/window.h"

namespace ui {
class Button;
}

class CustomStatusBar : public ui::Window {
  QV_CLASS(CustomStatusBar, ui::Window)

 public:
  using Block = std::function<void()>;
  static constexpr long long kForever = std::numeric_limits<long long>::max();
  static constexpr double kSlideDuration = 0.35;

  static std::shared_ptr<CustomStatusBar> create(const ui::Rect& frame) {
    return ui::makeView<CustomStatusBar>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  void showStatusMessage(const std::string& text, Block block);
  void hideStatusMessage();
  // A queued message: its text and its action.
  void setShowMessageDatas(const std::string& text, Block block);
  void setTextAlignment(ui::TextAlignment alignment);
  void onClickStatueButton();

  long long animationTime() const { return animationTime_; }
  void setAnimationTime(long long seconds) { animationTime_ = seconds; }
  long long showCount() const { return showCount_; }
  void setShowCount(long long count) { showCount_ = count; }
  const std::shared_ptr<ui::Button>& btnStatusMsg() const { return btnStatusMsg_; }
  const Block& block() const { return block_; }
  void setBlock(Block block) { block_ = std::move(block); }

 private:
  static bool switchedOn();

  long long showCount_ = 0;
  std::shared_ptr<ui::Button> btnStatusMsg_;
  Block block_;
  long long animationTime_ = kForever;
};
