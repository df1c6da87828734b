#pragma once
// One system notice: its category, the time it was sent and its body without markup, in a page
// that scrolls when the notice is long. Made for an unread notice, it tells the server that the
// notice was read; the answer is not awaited.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/base/value.h"

namespace ui {
class ScrollView;
}

class TQSysNotiDetail : public TQTabPageView {
  QV_CLASS(TQSysNotiDetail, TQTabPageView)

 public:
  static constexpr const char* kTitle = "通知详情";
  static constexpr const char* kReadPath = "/wdx/v14";
  static constexpr const char* kReadFile = "/Notice/SetNoticeReadSate.ashx";

  // `shouldPost`: send the read mark for the notice.
  static std::shared_ptr<TQSysNotiDetail> create(const ui::Rect& frame, const base::Json& notice,
                                                 bool shouldPost = false);

  const base::Json& notiDetail() const { return notiDetail_; }
  const std::shared_ptr<ui::ScrollView>& svText() const { return svText_; }

 protected:
  const char* title() const override { return kTitle; }

 private:
  void build();
  void postRead() const;

  base::Json notiDetail_;
  std::shared_ptr<ui::ScrollView> svText_;
};
