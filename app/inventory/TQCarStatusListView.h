#pragma once
// The dealer's own car list of one status. Here: the screen as others open it, with its status
// style and title.

#include <memory>
#include <string>

#include "app/uikit/TQView.h"

class TQCarStatusListView : public TQView {
  QV_CLASS(TQCarStatusListView, TQView)

 public:
  // 1 on sale, 2 not passed, 4 drafts, 5 in review, 6 taken off sale.
  static std::shared_ptr<TQCarStatusListView> create(const ui::Rect& frame, int style) {
    auto screen = ui::makeView<TQCarStatusListView>(frame);
    screen->style_ = style;
    return screen;
  }

  int carStatusListViewStyle() const { return style_; }
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

 private:
  int style_ = 0;
  std::string title_;
};
