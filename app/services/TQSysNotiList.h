#pragma once
// The system message list. Here: the screen as others open it.

#include <memory>

#include "app/uikit/TQView.h"

class TQSysNotiList : public TQView {
  QV_CLASS(TQSysNotiList, TQView)

 public:
  static std::shared_ptr<TQSysNotiList> create(const ui::Rect& frame) {
    return ui::makeView<TQSysNotiList>(frame);
  }
};
