#pragma once
// The dealer's own car list of one status. For now a page with its title and a way back, keeping
// its status style.

#include <memory>
#include <string>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

struct TQCarInfoEditModel;

class TQCarStatusListView : public TQTabPageView {
  QV_CLASS(TQCarStatusListView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "车源列表";

  // 1 on sale, 2 not passed, 4 drafts, 5 in review, 6 taken off sale.
  static std::shared_ptr<TQCarStatusListView> create(
      const ui::Rect& frame = ui::Screen::main().bounds(), int style = 1) {
    auto screen = TQTabPageView::create<TQCarStatusListView>(frame, true);
    screen->style_ = style;
    return screen;
  }

  int carStatusListViewStyle() const { return style_; }
  const char* title() const override { return title_.c_str(); }
  // Also shown in the top bar.
  void setTitle(std::string title);
  // A card's "延长在售" with its car and the button's title: the list opens the status change
  // form, which comes with the lists; until then it does nothing.
  virtual void onEditSourceStatus(const std::shared_ptr<TQCarInfoEditModel>& /*car*/,
                                  const std::string& /*method*/) {}

 private:
  int style_ = 0;
  std::string title_ = kTitle;
};
