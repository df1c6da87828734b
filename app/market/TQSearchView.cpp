/*
 * Runs the keyword search screen, where the field's text decides which layer shows below the bar:
 * the history, the suggestion table or a result list. Typing arrives through the text-change
 * notification, and speech posts the same one after adding its words. The return key, a history
 * entry and a suggestion row all end in showSearchResultWithKeyword(), which saves the keyword and
 * replaces the former result list. The views come from build(), run by initWithFrame() or, for a
 * screen made by name, by takeArguments(); methods that touch the field need it to have run.
 */
#include "app/market/TQSearchView.h"

#include "app/catalogue/TQBrandModel.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/util/StringUtil.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/VoiceInput.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSearchView)

namespace {

// Names the delayed lookup, so that scheduling and cancelling mean the same request.
constexpr const char* kLookup = "getSearchWithKeyword:";
constexpr const char* kSearchCellIdentifier = "carCell";
constexpr double kSearchBarStripHeight = 44;
constexpr double kSearchCancelWidth = 50;
constexpr double kSearchFieldX = 10;
constexpr double kLeftIconWidth = 27;
constexpr double kEditingFade = 0.2;

ui::Color searchBlue() { return ui::Color::fromRGB(11, 149, 255); }

// The microphone's width in a field of the given height.
double voiceWidth(double fieldHeight) { return fieldHeight * 24 / 36; }

void sendSearchClick(const char* item) {
  AnalyticsStatistics::eventAttributes("searchClick", {{"item", item}});
}

}  // namespace

std::shared_ptr<TQSearchView> TQSearchView::create(const ui::Rect& frame, bool isShowCancelButton) {
  return ui::makeView<TQSearchView>(frame, isShowCancelButton);
}

// The last flag puts off build() until the arguments can be read, so the frame alone makes no
// subviews here.
std::shared_ptr<TQSearchView> TQSearchView::create() {
  return ui::makeView<TQSearchView>(ui::Screen::main().bounds(), false, true);
}

TQSearchView::~TQSearchView() {
  // The delayed lookup's closure holds a bare this, so it must not stay queued once the screen is
  // gone.
  base::cancelPreviousPerformRequests(this);
  if (recognizer_) recognizer_->cancel();
}

void TQSearchView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  if (!buildWhenLoaded_) build();
}

void TQSearchView::takeArguments() {
  // Builds at most once: viewdidLoad() calls this again after an opener may have done so, and the
  // cleared flag turns the later call into nothing. The arguments must be read before build(), as
  // buildTopBar() decides there whether a cancel button exists.
  if (!buildWhenLoaded_) return;
  // Made by name: the opener handed its values as screen arguments.
  buildWhenLoaded_ = false;
  const base::Json& arguments = screen_arguments::of(*this);
  isShowCancelButton_ = base::boolValue(base::member(arguments, "isShowCancelButton"));
  viewStyle_ = static_cast<uint64_t>(base::integerValue(base::member(arguments, "viewStyle")));
  build();
}

void TQSearchView::viewdidLoad() {
  takeArguments();
  TQView::viewdidLoad();
}

void TQSearchView::build() {
  buildTopBar();

  // The area under the bar: with a bar 64 high on a screen of 667 it starts at 64 and is 603 high.
  // The white board and the history share it, the history in front because it is added later.
  const ui::Rect below{0, tbTop_->frame().maxY(), bounds().width(),
                       bounds().height() - tbTop_->frame().maxY()};
  vSearchBoard_ = ui::View::create(below);
  vSearchBoard_->setBackgroundColor(ui::Color::white());
  addSubview(vSearchBoard_);
  vSearchHistory_ = TQSearchHistoryView::create(below);
  vSearchHistory_->setDelegate(self());
  addSubview(vSearchHistory_);

  // Bound to this one field, which buildTopBar() must already have made. The closure holds the
  // screen weakly, so the subscription does not keep it alive.
  textChange_ = base::NotificationCenter::defaultCenter().observe(
      this, ui::kTextFieldTextDidChangeNotification, tfSearch_.get(),
      [weak = weakSelf()](const base::Notification&) {
        if (auto self = weak.lock()) self->textFieldTextDidChange();
      });

  // Without a speech service recognizer_ stays null, which is why its later uses check it.
  if (auto speech = device::Services::speech()) recognizer_ = speech->createRecognizer();
  if (recognizer_) recognizer_->setDelegate(weakSelf());

  openAnimated();
}

void TQSearchView::buildTopBar() {
  tbTop_ = TQTopBar::create({0, 0, bounds().width(), kTopBarHeight});
  addSubview(tbTop_);
  const double barWidth = tbTop_->bounds().width();
  const double barHeight = tbTop_->bounds().height();
  // Centred in the bar's lower strip, below the status bar.
  const double fieldY = (barHeight - kFieldHeight) / 2 + (barHeight - kSearchBarStripHeight) / 2;

  // The field starts with no width at the bar's middle and openAnimated() widens it. In a bar 64
  // high, fieldY is 17 + 10 = 27, which centres the 30 high field in the strip from 20 to 64.
  tfSearch_ = ui::TextField::create({barWidth / 2, fieldY, 0, kFieldHeight});
  tfSearch_->setFont(ui::Font::systemFont(15));
  tfSearch_->setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  tfSearch_->layer()->setCornerRadius(kFieldHeight / 2);
  tfSearch_->setClipsToBounds(true);
  tfSearch_->setBorderStyle(ui::TextBorderStyle::None);
  tfSearch_->setTextColor(searchBlue());
  tfSearch_->setPlaceholder(placeholder_);
  tfSearch_->setReturnKeyType(ui::ReturnKeyType::Search);
  tfSearch_->setEnablesReturnKeyAutomatically(true);
  tfSearch_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  tfSearch_->setAutocorrectionType(ui::TextAutocorrectionType::No);
  tfSearch_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  tfSearch_->setClearButtonMode(ui::TextFieldViewMode::Always);
  auto icon = ui::ImageView::create(ImageUtil::imageAutoNamed("home_seach_btn"));
  // A missing image counts as height 0, so the frame can still be worked out. An icon 14 high
  // would sit at y = 8.
  const double iconHeight = icon->image() ? icon->image()->size().height : 0;
  icon->setFrame({0, (kFieldHeight - iconHeight) / 2, kLeftIconWidth, iconHeight});
  icon->setContentMode(ui::ContentMode::ScaleAspectFit);
  icon->setUserInteractionEnabled(false);
  tfSearch_->setLeftView(icon);
  tfSearch_->setLeftViewMode(ui::TextFieldViewMode::Always);
  tfSearch_->setDelegate(self());
  tbTop_->addSubview(tfSearch_);

  voiceBtn_ = ui::Button::create(ui::ButtonType::Custom);
  voiceBtn_->setImage(ImageUtil::imageAutoNamed("search_voice"), ui::ControlState::Normal);
  // At a height of 30 the width is 30 * 24 / 36 = 20. The button starts transparent and
  // openAnimated() fades it in.
  voiceBtn_->setFrame({tfSearch_->frame().midX(), fieldY, voiceWidth(kFieldHeight), kFieldHeight});
  voiceBtn_->setAlpha(0);
  voiceBtn_->addTarget(self(), &TQSearchView::onClickVoice, ui::ControlEvent::TouchUpInside);
  tbTop_->addSubview(voiceBtn_);

  // From here on btnSearchCancel_ may be null, so the code that shows or fades it has to check.
  if (!isShowCancelButton_) return;
  btnSearchCancel_ = ui::Button::create(ui::ButtonType::Custom);
  btnSearchCancel_->setFrame({barWidth - kSearchCancelWidth, barHeight - kSearchBarStripHeight,
                              kSearchCancelWidth, kSearchBarStripHeight});
  btnSearchCancel_->setTitle("取消", ui::ControlState::Normal);
  btnSearchCancel_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnSearchCancel_->setTitleColor(searchBlue(), ui::ControlState::Normal);
  btnSearchCancel_->setAlpha(0);
  btnSearchCancel_->addTarget(self(), &TQSearchView::onClickCancel,
                              ui::ControlEvent::TouchUpInside);
  tbTop_->addSubview(btnSearchCancel_);
}

void TQSearchView::openAnimated() {
  const double width = bounds().width();
  // The 70 is the left margin of 10, a gap of 10 and the 50 wide cancel button; the 20 is a margin
  // of 10 on both sides. On a width of 375 with the button, the field runs from 10 to 315 and the
  // button starts at 325.
  const double fieldWidth = width - (isShowCancelButton_ ? 70 : 20);
  ui::View::animate(kAnimationDuration, [weak = weakSelf(), fieldWidth] {
    auto self = weak.lock();
    if (!self) return;
    ui::Rect field = self->tfSearch_->frame();
    field = {kSearchFieldX, field.minY(), fieldWidth, kFieldHeight};
    self->tfSearch_->setFrame(field);
    const double w = voiceWidth(field.height());
    // The microphone lies inside the field, ending 5 before its right edge: for a field ending at
    // 315 and a width of 20 it starts at 290.
    self->voiceBtn_->setFrame({field.maxX() - w - 5, field.minY(), w, field.height()});
    self->voiceBtn_->setAlpha(1);
    if (self->btnSearchCancel_) self->btnSearchCancel_->setAlpha(1);
  });
}

void TQSearchView::setDelegate(std::shared_ptr<TQSearchViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQSearchView::setDelegate");
  delegate_ = delegate;
}

void TQSearchView::setPlaceholder(const std::string& placeholder) {
  // Kept besides the field's own copy, because textFieldDidEndEditing() puts it back from here.
  // The field must be built before this is called.
  placeholder_ = placeholder;
  tfSearch_->setPlaceholder(placeholder);
}

// ---- Typing ----

std::optional<bool> TQSearchView::textFieldShouldBeginEditing(ui::TextField& field) {
  sendSearchClick("输入框");
  std::optional<bool> answer;
  if (auto delegate = delegate_.lock()) {
    answer = delegate->searchViewTextFieldShouldBeginEditing(*this, field);
  }
  if (btnSearchCancel_) {
    ui::View::animate(kEditingFade, [cancel = btnSearchCancel_] { cancel->setHidden(false); });
  }
  // The delegate's answer decides; with no delegate, or one that gives no answer, editing begins.
  return answer.value_or(true);
}

void TQSearchView::textFieldDidEndEditing(ui::TextField& field) {
  field.setPlaceholder(placeholder_);
}

void TQSearchView::textFieldTextDidChange() {
  // After a drag of the suggestion table, the first change only clears the flag and leaves lists
  // and lookup as they are.
  if (isDraggingCell_) {
    isDraggingCell_ = false;
    return;
  }
  const bool empty = tfSearch_->text().empty();
  // The microphone occupies the right end of the field, so it shows only while there is no text.
  voiceBtn_->setHidden(!empty);
  // Letters an input method is still composing are no search text yet; its commit posts another
  // change.
  if (tfSearch_->markedTextRange() && tfSearch_->markedTextRange()->length != 0) {
    if (empty) {
      arrCarNames_.clear();
      hideSelectList();
      showHistory();
    }
    return;
  }
  if (empty) {
    hideSelectList();
    showHistory();
  }
  // The old suggestions belong to the former text. The table reads arrCarNames_ directly, so it
  // must reload as soon as the entries are gone.
  arrCarNames_.clear();
  if (tvSelect_) tvSelect_->reloadData();
  if (auto delegate = delegate_.lock()) delegate->searchViewTextFieldHaveChanged(*this, *tfSearch_);
  // A new change drops the waiting lookup and starts the delay again: changes at 0, 0.2 and 0.4
  // seconds lead to a single lookup at 0.9.
  base::cancelPreviousPerformRequests(this, kLookup);
  base::performAfterDelay(
      self(), kLookupDelay, [this] { searchFieldText(); }, kLookup);
}

void TQSearchView::searchFieldText() {
  // The text is read when the delay ends, not when it was set, so a field emptied meanwhile looks
  // nothing up.
  if (!tfSearch_->text().empty()) getSearchWithKeyword(tfSearch_->text());
}

void TQSearchView::getSearchWithKeyword(const std::string&) {}

void TQSearchView::showHistory() {
  // The result list lies above the history and has to go before the history can be seen.
  hideSearchResult();
  vSearchHistory_->refreshSearchHistoryList();
  vSearchHistory_->setHidden(false);
}

std::optional<bool> TQSearchView::textFieldShouldReturn(ui::TextField& field) {
  // The delegate hears of the return key even when the text is blank; the check below then stops
  // the search, so spaces alone never reach the history from here.
  if (auto delegate = delegate_.lock()) delegate->searchViewTextFieldShouldReturn(*this, field);
  if (StringUtil::trim(field.text()).empty()) return false;
  resignKeyBoard();
  // The search below takes over, so a lookup still waiting for the same text is dropped.
  base::cancelPreviousPerformRequests(this, kLookup);
  // Searched as typed: the spaces are the dealer's.
  showSearchResultWithKeyword(field.text(), std::nullopt);
  return true;
}

// ---- Searching ----

void TQSearchView::showSearchResultWithKeyword(const std::string& keyword,
                                               const std::optional<std::string>& seriesId) {
  tfSearch_->setText(keyword);
  // Sets the microphone by the same rule as textFieldTextDidChange(), for a keyword that was not
  // typed.
  voiceBtn_->setHidden(!keyword.empty());
  resignKeyBoard();
  // The series id goes only into the history entry; both kinds of result list are given the
  // keyword without it.
  vSearchHistory_->saveHistoryWithNewEntry(
      {{"seriesId", seriesId.value_or("")}, {"keyword", keyword}});
  hideSelectList();
  // The former list is removed first, so at most one result list is in place, even if viewStyle_
  // has changed since the last search.
  hideSearchResult();
  // Style 0, and also 7 or above, falls through to the market list. In the range 1 to 6 the
  // pointer may come back null, and then the history stays uncovered.
  if (viewStyle_ >= 1 && viewStyle_ <= 6) {
    vSaleCarSearchResult_ = makeOwnCarResultView(keyword);
    return;
  }
  vSearchResult_ = TQSearchResultView::create(resultFrame(), keyword);
  vSearchResult_->setDelegate(self());
  // Placed directly above the history, so it covers the history and removing it is enough to
  // uncover that again.
  insertSubviewAbove(vSearchResult_, vSearchHistory_.get());
}

ui::Rect TQSearchView::resultFrame() const {
  const double top = tbTop_->frame().maxY();
  return {0, top, bounds().width(), bounds().height() - top};
}

std::shared_ptr<ui::View> TQSearchView::makeOwnCarResultView(const std::string& keyword) {
  auto view = std::dynamic_pointer_cast<ui::View>(base::ClassRegistry::create(kOwnCarResultClass));
  // Null when the registry yields nothing for the name or an object that is not a view.
  if (!view) return nullptr;
  view->setFrame(resultFrame());
  screen_arguments::set(*view, {{"keyword", keyword}, {"style", viewStyle_}});
  // The screen owns this view, so the way back is a weak pointer; a strong one would keep both
  // alive. Arguments and delegate are set before the view is inserted.
  screen_arguments::setDelegate(*view, "delegate", weakSelf());
  insertSubviewAbove(view, vSearchHistory_.get());
  return view;
}

void TQSearchView::hideSearchResult() {
  if (vSearchResult_) vSearchResult_->removeFromSuperview();
  if (vSaleCarSearchResult_) vSaleCarSearchResult_->removeFromSuperview();
  vSearchResult_.reset();
  vSaleCarSearchResult_.reset();
}

void TQSearchView::searchResultViewDidSelectedCar(TQSearchResultView&,
                                                  const std::shared_ptr<TQCarInfoModel>& car) {
  didSelectedCar(car);
}

void TQSearchView::didSelectedCar(const std::shared_ptr<TQCarInfoModel>& car) {
  if (!car) return;
  if (auto delegate = delegate_.lock())
    delegate->searchViewDidSelectSearchResultCarModel(*this, car);
  // The series name is the preferred keyword; the first word of the car's name stands in when it
  // is absent or empty.
  std::string keyword = car->SeriesName.value_or("");
  if (keyword.empty()) {
    const std::string name = StringUtil::trim(car->carname.value_or(""));
    // Trimmed beforehand, as a leading space would make the first word empty. "Audi A4 2.0T" gives
    // "Audi"; with no space, find() returns npos and the whole name is kept.
    keyword = name.substr(0, name.find(' '));
  }
  // A car without a usable name leaves the field and the history unchanged.
  if (keyword.empty()) return;
  tfSearch_->setText(keyword);
  vSearchHistory_->saveHistoryWithNewEntry(
      {{"seriesId", base::stringValue(car->Seriesid)}, {"keyword", keyword}});
  resignKeyBoard();
}

void TQSearchView::searchHistoryDidSelectRowWithKeyword(const std::string& keyword,
                                                        const std::string&) {
  // The delegate is told before the search replaces what is on screen. The search itself goes by
  // the keyword alone.
  if (auto delegate = delegate_.lock()) {
    delegate->searchViewDidSelectHistoryWithKeyword(*this, keyword);
  }
  showSearchResultWithKeyword(keyword, std::nullopt);
}

void TQSearchView::shouldHideKeyboard() { resignKeyBoard(); }

void TQSearchView::resignKeyBoard() { tfSearch_->resignFirstResponder(); }

// ---- Closing ----

void TQSearchView::onClickCancel(ui::Control& sender) {
  if (auto delegate = delegate_.lock()) {
    delegate->searchViewDidClickCancelButton(*this, static_cast<ui::Button&>(sender));
  }
  // Locked anew, because the first callback may have released or replaced the delegate.
  if (auto delegate = delegate_.lock()) delegate->willCloseSearchView(*this);
  closeSearchList();
}

// Plays the opening backwards and then closes the screen: the layers fade while the field and
// microphone shrink to the bar's middle, at 187.5 for a width of 375. Both closures hold the
// screen weakly and do nothing if it is already gone.
void TQSearchView::closeSearchList() {
  tfSearch_->setText("");
  const double middle = tbTop_->bounds().width() / 2;
  ui::View::animate(
      kAnimationDuration,
      [weak = weakSelf(), middle] {
        auto self = weak.lock();
        if (!self) return;
        // Some entries can be null: the result lists exist only after a search and the cancel
        // button only when asked for.
        const std::vector<std::shared_ptr<ui::View>> fading{
            self->vSearchHistory_, self->vSearchResult_, self->vSaleCarSearchResult_,
            self->vSearchBoard_, self->btnSearchCancel_};
        for (const auto& view : fading) {
          if (view) view->setAlpha(0);
        }
        const double y = self->tfSearch_->frame().minY();
        self->tfSearch_->setFrame({middle, y, 0, kFieldHeight});
        self->voiceBtn_->setFrame({middle, y, 0, kFieldHeight});
      },
      [weak = weakSelf()](bool) {
        auto self = weak.lock();
        if (!self) return;
        // Only in the completion, so the screen does not leave the navigator before the fade has
        // run.
        self->setAlpha(0);
        if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self, 0);
      });
}

// ---- Suggestions ----

void TQSearchView::reloadSearchResultData(ui::TextField& field) {
  arrCarNames_.clear();
  for (const auto& model : TQSelectedCarModel::fuzzySearchCar(field.text())) {
    // Brands are kept as models, while series are reduced to the two keys a history entry uses;
    // other kinds of model are passed over.
    if (auto brand = std::dynamic_pointer_cast<TQBrandModel>(model)) {
      arrCarNames_.emplace_back(brand);
    } else if (auto series = std::dynamic_pointer_cast<TQSeriesModel>(model)) {
      arrCarNames_.emplace_back(base::Json{{"keyword", series->Name.value_or("")},
                                           {"seriesId", series->SeriesId.value_or("")}});
    }
  }
  // Reloaded before the early return, so a table already showing does not keep rows whose entries
  // were cleared. Without matches the visible layers stay as they are.
  if (tvSelect_) tvSelect_->reloadData();
  if (arrCarNames_.empty()) return;
  vSearchHistory_->setHidden(true);
  hideSearchResult();
  showSelectList();
}

void TQSearchView::showSelectList() {
  // Made at the first need and then reused, so tvSelect_ is null until suggestions have been shown
  // once.
  if (!tvSelect_) {
    tvSelect_ = ui::TableView::create(resultFrame(), ui::TableViewStyle::Plain);
    tvSelect_->setContentInset({});
    tvSelect_->setDelegate(self());
    tvSelect_->setDataSource(self());
    addSubview(tvSelect_);
  }
  tvSelect_->reloadData();
  // Result lists are inserted among the same siblings, so the table is raised whenever it is
  // shown.
  bringSubviewToFront(tvSelect_.get());
  tvSelect_->setHidden(false);
}

void TQSearchView::hideSelectList() {
  if (!tvSelect_) return;
  tvSelect_->setHidden(true);
  sendSubviewToBack(tvSelect_.get());
}

int TQSearchView::tableViewNumberOfRowsInSection(ui::TableView& table, int) {
  // Set here so that the lines follow the row count: an empty list draws none.
  table.setSeparatorStyle(arrCarNames_.empty() ? ui::TableViewCellSeparatorStyle::None
                                               : ui::TableViewCellSeparatorStyle::SingleLine);
  return int(arrCarNames_.size());
}

std::shared_ptr<ui::TableViewCell> TQSearchView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell =
      std::dynamic_pointer_cast<TQSearchCell>(table.dequeueReusableCell(kSearchCellIdentifier));
  // A new cell is needed only when the queue holds none of this type; makeView() then fills new
  // and reused cells alike.
  if (!cell) {
    cell = TQSearchCell::create({0, 0, bounds().width(), kRowHeight},
                                ui::TableViewCellStyle::Default, kSearchCellIdentifier);
  }
  cell->makeView(arrCarNames_[size_t(indexPath.row)], false);
  return cell;
}

std::optional<double> TQSearchView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                     ui::IndexPath) {
  return kRowHeight;
}

void TQSearchView::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // Typing empties arrCarNames_, so a row that no longer has an entry is ignored.
  if (indexPath.row < 0 || size_t(indexPath.row) >= arrCarNames_.size()) return;
  if (auto delegate = delegate_.lock()) delegate->willCloseSearchView(*this);
  const auto& chosen = arrCarNames_[size_t(indexPath.row)];
  // A copy, because chosen refers into arrCarNames_, which the delegate's callbacks could change,
  // for instance through reloadSearchResultData(). Brand and series both become a dictionary, so
  // the code below reads one form.
  const base::Json entry = std::holds_alternative<base::Json>(chosen)
                               ? std::get<base::Json>(chosen)
                               : std::get<std::shared_ptr<TQBrandModel>>(chosen)->dictionary();
  if (auto delegate = delegate_.lock()) {
    delegate->willCloseSearchView(*this);
    delegate->searchViewDidSelectCarInfo(*this, entry);
  }
  const std::string seriesId = base::stringValue(base::member(entry, "seriesId"));
  showSearchResultWithKeyword(StringUtil::trim(base::stringValue(base::member(entry, "keyword"))),
                              seriesId.empty() ? std::nullopt : std::optional(seriesId));
}

void TQSearchView::scrollViewWillBeginDragging(ui::ScrollView&) { isDraggingCell_ = true; }

// ---- Voice ----

void TQSearchView::onClickVoice(ui::Control&) {
  sendSearchClick("语音");
  // The answer may come after the screen has closed, so the closure holds it weakly.
  voice_input::requestPermission([weak = weakSelf()](bool granted) {
    if (auto self = weak.lock()) self->startVoiceInput(granted);
  });
}

void TQSearchView::startVoiceInput(bool granted) {
  if (!granted) {
    voice_input::showRefusedAlert();
    return;
  }
  resignKeyBoard();
  // Without a recognizer a granted permission starts nothing.
  if (recognizer_) voice_input::start(*recognizer_);
}

void TQSearchView::onResults(const base::Json& results, bool isLast) {
  // Recognised words are added to what the field holds: "奥迪" followed by "A4" becomes "奥迪A4".
  tfSearch_->setText(tfSearch_->text() + voice_input::recognisedText(results));
  // Posted by hand so that spoken text takes the same path as typed text, with microphone,
  // suggestions, delegate and lookup.
  base::NotificationCenter::defaultCenter().post(ui::kTextFieldTextDidChangeNotification,
                                                 tfSearch_.get());
  // The last piece acts as the return key: it starts the search, or does nothing more than tell
  // the delegate if the text is blank.
  if (isLast) textFieldShouldReturn(*tfSearch_);
}

void TQSearchView::onError(const base::Error&) {}
