// The keyword search over an own car list: the top bar's lens opens the market's search screen
// with the list's style, which shows the matching cars (TQSalesCarSearchResultView) and answers
// this list while its field edits and when it is cancelled.

#include <array>

#include "app/inventory/TQCarStatusListView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace {

// The search event by style; the drafts and the taken-down list report none.
constexpr std::array<const char*, 6> kListSearchEvents = {
    "mineCarOnsaleSearch", "mineCarRefuseSearch",
    "mineCarSoldSearch",   "",
    "mineCarVerifySearch", ""};

}  // namespace

TQCarStatusListView::MakeSearchView& TQCarStatusListView::makeSearchView() {
  static MakeSearchView slot;
  return slot;
}

void TQCarStatusListView::addSearchButton() {
  auto lens = topBar()->btnRight();
  lens->setImage(ui::Image::named("search"), ui::ControlState::Normal);
  lens->addTarget(
      this, [this](ui::Control&, const ui::Event*) { onSearchTopBar(); },
      ui::ControlEvent::TouchUpInside);
}

void TQCarStatusListView::onSearchTopBar() {
  AnalyticsStatistics::eventAttributes("searchView", {{"from", title_}});
  if (style_ >= 1 && style_ <= 6 && *kListSearchEvents[std::size_t(style_ - 1)])
    AnalyticsStatistics::event(kListSearchEvents[std::size_t(style_ - 1)]);
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator || !makeSearchView()) return;
  if (auto search = makeSearchView()(unsigned(style_), self())) navigator->openView(search, 0, 0);
}

std::optional<bool> TQCarStatusListView::searchViewTextFieldShouldBeginEditing(TQSearchView&,
                                                                               ui::TextField&) {
  searchWillBeginEditing();
  return true;
}

void TQCarStatusListView::searchViewDidClickCancelButton(TQSearchView&, ui::Button&) {
  searchDidCancel();
}
