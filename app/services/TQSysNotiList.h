#pragma once
// The system message list. For now a page with its title and a way back.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQSysNotiList : public TQTabPageView {
  QV_CLASS(TQSysNotiList, TQTabPageView)

 public:
  static constexpr const char* kTitle = "系统消息";

  static std::shared_ptr<TQSysNotiList> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQSysNotiList>(frame, true);
  }

 protected:
  const char* title() const override { return kTitle; }
};
