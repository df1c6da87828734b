/*
 * Keeps the recent searches in the device cache and mirrors them in dataArray_ and a bubble cloud.
 * Loading, saving and the refresh notification all go through getLocalSearchHistory(), which
 * rebuilds the entries and the bubbles together so that their indexes match.
 * setNoSearchHistoryHidden() then switches between the cloud and the empty text. Taps on bubbles
 * and on the free area go to the weakly held delegate, and clearing runs through an alert.
 */
#include "app/market/TQSearchHistoryView.h"

#include <vector>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/uikit/ImageUtil.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/touch.h"

QV_REGISTER_CLASS(TQSearchHistoryView)

namespace {

constexpr double kHistoryIconSide = 16;
constexpr double kHistoryInset = 15;
constexpr double kHistoryCleanSide = 50;
constexpr double kHistoryCloudHeight = 138;
constexpr double kHistoryNoDataHeight = 50;
constexpr float kHistoryFontSize = 14;
constexpr float kHistoryClearInterval = 0.001f;
constexpr int kHistoryConfirmIndex = 1;

ui::Color historyGrey() { return ui::Color::fromRGB(119, 119, 119); }

// Brings a stored element to the entry form. An object passes unchanged; a plain value such as
// "奥迪" becomes an entry with that keyword and an empty series id.
base::Json historyEntryOf(const base::Json& stored) {
  if (stored.is_object()) return stored;
  return {{"seriesId", ""}, {"keyword", base::stringValue(stored)}};
}

}  // namespace

std::shared_ptr<TQSearchHistoryView> TQSearchHistoryView::create(const ui::Rect& frame) {
  return ui::makeView<TQSearchHistoryView>(frame);
}

TQSearchHistoryView::~TQSearchHistoryView() = default;

void TQSearchHistoryView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));

  auto icon = ui::ImageView::create(ImageUtil::imageAutoNamed("search_history"));
  icon->setFrame({kHistoryInset, kHistoryInset, kHistoryIconSide, kHistoryIconSide});
  addSubview(icon);

  auto title =
      ui::Label::create({icon->frame().maxX() + 5, icon->frame().minY(), 60, kHistoryIconSide});
  title->setText("最近搜索");
  title->setFont(ui::Font::systemFont(12));
  title->setTextColor(ui::Color::fromRGB(51, 51, 51));
  title->setBackgroundColor(ui::Color::clear());
  addSubview(title);

  btnClean_ = ui::Button::create(ui::ButtonType::Custom);
  btnClean_->setFrame({bounds().width() - kHistoryInset - kHistoryCleanSide, 0, kHistoryCleanSide,
                       kHistoryCleanSide});
  btnClean_->setImage(ImageUtil::imageAutoNamed("search_history_clear"), ui::ControlState::Normal);
  btnClean_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
  btnClean_->addTarget(self(), &TQSearchHistoryView::onClickClean, ui::ControlEvent::TouchUpInside);
  addSubview(btnClean_);

  vRecentSearch_ = BBView::create(
      {0, icon->frame().maxY() + 10, bounds().width(), kHistoryCloudHeight}, BBView::kStylePlain);
  vRecentSearch_->setTag(kCloudTag);
  vRecentSearch_->setBackgroundColor(ui::Color::clear());
  vRecentSearch_->setDelegate(self());
  addSubview(vRecentSearch_);

  // Has to come after the cloud and the clear button are made, since loading changes both.
  getLocalSearchHistory();

  // The view holds the recognizer and the recognizer holds this closure, so a strong capture would
  // keep the view alive for good.
  auto tap = ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate_.lock()) delegate->shouldHideKeyboard();
  });
  tap->setDelegate(self());
  addGestureRecognizer(tap);

  // The token is kept in refresh_ with the view, and the closure captures weakly, so a
  // notification does nothing once the view is gone.
  refresh_ = base::NotificationCenter::defaultCenter().observe(
      this, kRefreshNotification, nullptr, [weak = weakSelf()](const base::Notification&) {
        if (auto self = weak.lock()) self->refreshSearchHistoryList();
      });
}

void TQSearchHistoryView::setDelegate(std::shared_ptr<TQSearchHistoryViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQSearchHistoryView::setDelegate");
  // Held weakly: the owner must keep the delegate alive, and calls are skipped once it is gone.
  delegate_ = delegate;
}

void TQSearchHistoryView::refreshSearchHistoryList() { getLocalSearchHistory(); }

void TQSearchHistoryView::getLocalSearchHistory() {
  const base::Json stored = TQCacheManager::getSearchHistory();
  // This path switches what is visible and leaves dataArray_ and the bubbles alone; clearHistory()
  // empties those itself.
  if (!stored.is_array() || stored.empty()) {
    setNoSearchHistoryHidden(false);
    return;
  }
  // Titles and entries are built in one pass and in the same order, because a tapped bubble's tag
  // is used as an index into dataArray_.
  dataArray_ = base::Json::array();
  std::vector<std::string> titles;
  for (const auto& element : stored) {
    const base::Json entry = historyEntryOf(element);
    titles.push_back(base::stringValue(base::member(entry, "keyword")));
    dataArray_.push_back(entry);
  }
  vRecentSearch_->fillBubbleViewWithButtons(titles, ui::Color::clear(), historyGrey(),
                                            kHistoryFontSize);
  if (auto counts = ConfigValues::searchRecommendCounts()) {
    vRecentSearch_->setSearchRecommendCount(*counts);
  }
  // Must follow the filling, as the cloud's new height is read from the bubbles just laid out.
  setNoSearchHistoryHidden(true);
}

void TQSearchHistoryView::saveHistoryWithNewEntry(const base::Json& entry) {
  const std::string keyword = base::stringValue(base::member(entry, "keyword"));
  // Length is counted in UTF-16 units, so a character outside the basic plane counts as two.
  // Exactly 20 units are still saved; a longer keyword is dropped silently.
  if (base::utf16Length(keyword) > kMaxKeywordLength) return;
  const std::string seriesId = base::stringValue(base::member(entry, "seriesId"));
  auto keywordOf = [](const base::Json& e) {
    return base::stringValue(base::member(e, "keyword"));
  };
  // An entry equal in both keyword and series id is preferred over one that shares just the
  // keyword, and at most one is removed. With (A, "1") and (A, "") stored, saving (A, "") removes
  // the second and keeps the first; saving (A, "2") removes the first.
  auto same = std::find_if(dataArray_.begin(), dataArray_.end(), [&](const base::Json& e) {
    return keywordOf(e) == keyword && base::stringValue(base::member(e, "seriesId")) == seriesId;
  });
  if (same == dataArray_.end()) {
    same = std::find_if(dataArray_.begin(), dataArray_.end(),
                        [&](const base::Json& e) { return keywordOf(e) == keyword; });
  }
  // The duplicate goes before the list is cut to size, so a keyword searched again costs no other
  // entry its place.
  if (same != dataArray_.end()) dataArray_.erase(same);
  // The entry is rebuilt from its two texts, so other fields of the given one are not stored. It
  // goes to the front, which makes the cut below drop the oldest.
  dataArray_.insert(dataArray_.begin(), base::Json{{"seriesId", seriesId}, {"keyword", keyword}});
  while (dataArray_.size() > kMaxEntries) dataArray_.erase(dataArray_.end() - 1);
  // The refresh reads the list back from the cache, so it runs only after a successful write.
  if (TQCacheManager::setSearchHistory(dataArray_)) refreshSearchHistoryList();
}

// `hidden` speaks of the empty text, not the cloud. Either way the cloud and the label, once made,
// get the same frame, and the clear button shows only while there is history.
void TQSearchHistoryView::setNoSearchHistoryHidden(bool hidden) {
  ui::Rect cloud = vRecentSearch_->frame();
  if (hidden) {
    // The cloud takes the height its bubbles need, replacing the fixed height of the empty state.
    cloud.size.height = vRecentSearch_->getBubbleViewMaxY();
    vRecentSearch_->setFrame(cloud);
    if (labNoData_) {
      labNoData_->setFrame(cloud);
      labNoData_->setHidden(true);
    }
    btnClean_->setHidden(false);
    return;
  }
  // The label is made the first time the history is found empty and reused after that.
  if (!labNoData_) {
    labNoData_ = ui::Label::create(cloud);
    labNoData_->setText("暂无搜索记录");
    labNoData_->setTextAlignment(ui::TextAlignment::Center);
    labNoData_->setFont(ui::Font::systemFont(15));
    labNoData_->setTextColor(historyGrey());
    labNoData_->setBackgroundColor(ui::Color::clear());
    addSubview(labNoData_);
  }
  cloud.size.height = kHistoryNoDataHeight;
  vRecentSearch_->setFrame(cloud);
  labNoData_->setFrame(cloud);
  labNoData_->setHidden(false);
  btnClean_->setHidden(true);
}

void TQSearchHistoryView::bbViewDidClickBubbleButton(BBView& view, ui::Button& button) {
  const std::string keyword = button.currentTitle().value_or("");
  std::string seriesId;
  const int index = button.tag();
  // The tag is checked against the cloud and the list's bounds before it is used as an index;
  // otherwise the series id stays empty and the keyword is still reported.
  if (view.tag() == kCloudTag && index >= 0 && size_t(index) < dataArray_.size()) {
    seriesId = base::stringValue(base::member(dataArray_[size_t(index)], "seriesId"));
  }
  if (auto delegate = delegate_.lock()) {
    delegate->searchHistoryDidSelectRowWithKeyword(keyword, seriesId);
  }
}

void TQSearchHistoryView::onClickClean(ui::Control&) {
  auto alert =
      ui::AlertView::create(std::nullopt, "是否确认清空搜索记录?", self(), "取消", {"确定"});
  alert->show();
}

void TQSearchHistoryView::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Index 1 is the confirming button "确定"; any other index leaves the history as it is.
  if (buttonIndex == kHistoryConfirmIndex) clearHistory();
}

void TQSearchHistoryView::clearHistory() {
  // The stored list goes first: if that fails, nothing else is touched and the bubbles stay on
  // screen.
  if (!TQCacheManager::removeSearchHistory()) return;
  TQCacheManager::removeSearchRecommend();
  // The saved counts go too, or the next load would put them on new bubbles they were not made
  // for.
  ConfigValues::removeSearchRecommendCounts();
  dataArray_ = base::Json::array();
  vRecentSearch_->removeRecommendCountLabel();
  vRecentSearch_->removeBubbleButtonsWithInterval(kHistoryClearInterval);
  // Comes last, so the frame set for the empty text replaces the one that fitted the bubbles.
  setNoSearchHistoryHidden(false);
}

// Decides whether the keyboard-hiding tap may take a touch. Buttons are refused, so pressing a
// bubble or the clear button does not also count as a tap on the panel.
std::optional<bool> TQSearchHistoryView::gestureRecognizerShouldReceiveTouch(
    ui::GestureRecognizer&, const ui::Touch& touch) {
  auto view = touch.view();
  if (!view) return true;
  if (view->isKindOfClass("Button")) return false;
  // A table row's content takes its own taps.
  auto cell = view->superview();
  // The class check comes before the cast and makes it valid. Only a touch on the content view
  // itself is refused here, not one on a view nested inside it.
  if (cell && cell->isKindOfClass("TableViewCell") &&
      static_cast<ui::TableViewCell&>(*cell).contentView() == view) {
    return false;
  }
  return true;
}
