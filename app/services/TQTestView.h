#pragma once
// The hidden diagnostics report: the application, the user, the device, its network and memory,
// the reachability of the platform's hosts and the speed of one download, gathered stage by stage
// on a queue of its own and shown as it grows; the finished report goes to the pasteboard. Closing
// the screen does not stop the gathering: the copy still happens.

#include <memory>
#include <string>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

namespace base {
class DispatchQueue;
}
namespace ui {
class TextView;
}

class TQTestView : public TQTabPageView {
  QV_CLASS(TQTestView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "测试";
  static constexpr const char* kWaitingText = "正在检测中......请稍等......";
  static constexpr const char* kDoneLine = "检测完成 100% ^_^";
  static constexpr const char* kCopiedText = "信息已复制";

  // Builds the screen and starts the gathering.
  static std::shared_ptr<TQTestView> create(const ui::Rect& frame = ui::Screen::main().bounds());
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::TextView>& vText() const { return vText_; }

 protected:
  const char* title() const override { return kTitle; }
  int closeAnimationOption() const override { return 4; }

 private:
  void startGathering();

  std::shared_ptr<ui::TextView> vText_;
  std::shared_ptr<base::DispatchQueue> queue_;
};
