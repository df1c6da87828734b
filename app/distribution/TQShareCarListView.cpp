/*
 * Shows the cars of one share by setting up the market's car list for it. create makes the view,
 * remembers the share weakly and calls build, which adds the top bar and the list; without a
 * share, build is skipped and the screen stays bare.
 */
#include "app/distribution/TQShareCarListView.h"

#include "app/distribution/ShareScreenParts.h"
#include "app/distribution/TQShareHistoryModel.h"
#include "app/market/TQCarListView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"

QV_REGISTER_CLASS(TQShareCarListView)

std::shared_ptr<TQShareCarListView> TQShareCarListView::create(
    const ui::Rect& frame, const std::shared_ptr<TQShareHistoryModel>& share) {
  auto screen = ui::makeView<TQShareCarListView>(frame);
  screen->mShareCar_ = share;
  if (share) screen->build(*share);
  return screen;
}

void TQShareCarListView::build(const TQShareHistoryModel& share) {
  const double width = bounds().width();
  const double top = share_parts::kTopBarHeight;
  setBackgroundColor(share_parts::background());
  tbTop_ = share_parts::makeTopBar(width, "分享车源列表");
  tbTop_->btnLeft()->addTarget(this, &TQShareCarListView::onClickTopBar,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  vCarList_ = TQCarListView::create({0, top, width, bounds().height() - top});
  // The id is kept as the server sent it, so it is turned into a number here.
  vCarList_->setShareID(long(base::integerValue(share.shareid)));
  vCarList_->setViewStyle(kShareStyle);
  vCarList_->setPageSize(kPageSize);
  addSubview(vCarList_);
  // Comes after the share id, style and page size are set, so the first load already uses them.
  vCarList_->refreshCarList();
}

void TQShareCarListView::onClickTopBar() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
