/*
 * Lets a dealer schedule a local recommendation for one car. Building the screen starts two
 * independent jobs: a request for how many recommendations are left, and a background calculation
 * of the half-hour slots for the next 24 hours. The count decides whether the submit button
 * becomes enabled and how tall the top area is, which shifts everything below it. The slots fill
 * the wheel, whose day and row choices are kept as two indexes and turned into a time when the
 * dealer submits. The answer to the submission is shown as a message, logged and, on success,
 * passed to the delegate before the screen closes.
 */
#include "app/inventory/TQLocalRecommendViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/inventory/InventoryFormParts.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQRecommendMemberTipView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr int kHalfHoursADay = 48;
// Passed to closeView by both ways out, the back button and a successful submission, so the two
// close alike.
constexpr int kRecommendCloseOption = 1;
constexpr const char* kRecommendFailure = "操作失败请稍后再试";
const ui::Color kCountText = ui::Color::fromRGB(51, 51, 51);
const ui::Color kNoteBackground = ui::Color::fromRGB(238, 238, 238);

// Expects a half-hour index from 0 to 47: half of it is the hour and an odd index adds thirty
// minutes, so 28 gives "14:00" and 29 gives "14:30". Five characters and the terminator fit the
// buffer.
std::string slotText(int halfHour) {
  char text[8];
  std::snprintf(text, sizeof text, halfHour % 2 ? "%02d:30" : "%02d:00", halfHour / 2);
  return text;
}

// Gives an empty string when the date cannot be formatted. The result is the day part of the
// submitted time.
std::string day(base::Date date) {
  return OMG::stringFromDateWithFormat("yyyy-MM-dd", date).value_or("");
}

// A grey note of at most two lines on its light grey ground, `width` at the most.
std::shared_ptr<ui::Label> note(const std::string& text, double x, double y, double width) {
  // The two-line cap is set before measuring, and the huge height passed to sizeThatFits leaves
  // the width as the only outer limit, so the label ends up as tall as its text needs.
  auto label = inventory_form::label(12, inventory_form::kInfoGrey, text);
  label->setBackgroundColor(kNoteBackground);
  label->setNumberOfLines(2);
  label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  label->setFrame({x, y, width, 0});
  label->setFrame({{x, y}, label->sizeThatFits({width, 1e6})});
  return label;
}

// Placed at x 0 first because the shift to the middle needs the label's resulting width: a title
// 120 wide on a 320 wide screen moves to x 100.
std::shared_ptr<ui::Label> centredTitle(const std::string& text, double width, double y) {
  auto title = inventory_form::label(15, inventory_form::kInfoGrey, text);
  inventory_form::placeAt(*title, 0, y);
  ViewUtil::setMinX(*title, (width - title->frame().width()) / 2);
  return title;
}

}  // namespace

// Works only from its argument and touches no member state, so it can run off the main thread. The
// first row of today is the immediate choice, which onClickSubmitBtn relies on when it treats row
// 0 of today as "at once".
TQLocalRecommendViewController::Slots TQLocalRecommendViewController::caculateTheEntireSuitableTime(
    base::Date now) {
  Slots slots;
  slots.today.push_back(kAtOnce);
  // Hour and minute are cut from one formatted string, so both belong to the same instant. If
  // formatting fails, the slots are built as for midnight.
  const std::string time = OMG::stringFromDateWithFormat("HH.mm", now).value_or("00.00");
  const int hour = std::atoi(time.c_str());
  const int minute = std::atoi(time.c_str() + time.find('.') + 1);
  // Minutes 00 to 29: today from hh:30, tomorrow up to hh:00; else from the next hour and up to
  // hh:30, so that both days together hold the 48 half hours of the next 24 hours.
  const int tomorrowLast = 2 * hour + (minute < 30 ? 0 : 1);
  // At 14:10 tomorrowLast is 28, so today runs from 14:30 to 23:30 (19 slots) and tomorrow from
  // 00:00 to 14:00 (29 slots). At 23:45 it is 47: today holds nothing but the immediate choice and
  // tomorrow has all 48.
  for (int halfHour = tomorrowLast + 1; halfHour < kHalfHoursADay; ++halfHour)
    slots.today.push_back(slotText(halfHour));
  for (int halfHour = 0; halfHour <= tomorrowLast; ++halfHour)
    slots.tomorrow.push_back(slotText(halfHour));
  slots.todayDate = day(now);
  slots.tomorrowDate = day(now.addingTimeInterval(86400));
  return slots;
}

// The setup in initWithFrame uses self() and weakSelf(), so the object has to be owned by a shared
// pointer before that runs. The car must not be null, as submitting reads its id without a check.
std::shared_ptr<TQLocalRecommendViewController> TQLocalRecommendViewController::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car) {
  return ui::makeView<TQLocalRecommendViewController>(frame, std::move(car));
}

TQLocalRecommendViewController::TQLocalRecommendViewController(
    std::shared_ptr<TQCarInfoEditModel> car)
    : mCarInfo_(std::move(car)) {}

TQLocalRecommendViewController::~TQLocalRecommendViewController() = default;

// Each section is placed at the bottom edge of the one before, so the creation order is also the
// layout order. fitCountArea repeats the same stacking later and has to match it.
void TQLocalRecommendViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(inventory_form::kScreenBackground);
  svMain_ = ui::ScrollView::create(bounds());
  addSubview(svMain_);
  tbTop_ = inventory_form::topBar(frame.width(), "本地推荐", "返回");
  tbTop_->btnLeft()->addTarget(this, &TQLocalRecommendViewController::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  // Added after the scroll view so that the bar lies over scrolled content; the first section
  // therefore starts at the bar's height.
  addSubview(tbTop_);

  createRecommendNumTipsView(inventory_form::kTopBarHeight);
  createCarInfoView(vRecommendContainer_->frame().maxY());
  labRecommend_ = note("推荐后会优先展示此车源，带来更高的关注度，更容易成交哦", 15,
                       vContainer_->frame().maxY() + 10, frame.width() - 30);
  svMain_->addSubview(labRecommend_);
  createPickerView(labRecommend_->frame().maxY() + 10);
  createBottomTipView(vPickContainer_->frame().maxY());
  // The bottom edge is read when the delay ends, not now, so a count that arrived earlier and
  // moved the sections is already included.
  base::performAfterDelay(self(), 0.5, [weak = weakSelf()] {
    if (auto self = weak.lock())
      self->svMain_->setContentSize({self->bounds().width(), self->vBottom_->frame().maxY()});
  });

  // Comes after all sections are built, because the answer changes the count line, the submit
  // button and the position of every section.
  getRecommendNum();
  timeQueue_ = base::DispatchQueue::createSerial("timeQueue");
  // The slots are computed on the queue but stored on the main queue, where the wheel is reloaded
  // right after. Until then slots_ is empty and the second column has no rows.
  timeQueue_->async([weak = weakSelf(), now = base::Date::now()] {
    Slots slots = caculateTheEntireSuitableTime(now);
    base::dispatchMain([weak, slots = std::move(slots)] {
      auto self = weak.lock();
      if (!self) return;
      self->slots_ = slots;
      self->pickerView_->reloadAllComponents();
    });
  });
}

void TQLocalRecommendViewController::createRecommendNumTipsView(double top) {
  const double width = bounds().width();
  vRecommendContainer_ = ui::View::create({0, top, width, 0});
  svMain_->addSubview(vRecommendContainer_);
  tipsNumLabel_ = inventory_form::label(13, kCountText);
  tipsNumLabel_->setNumberOfLines(0);
  vRecommendContainer_->addSubview(tipsNumLabel_);
  refreshBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 15, 15});
  refreshBtn_->setBackgroundImage(ui::Image::named("network_refresh"), ui::ControlState::Normal);
  // Stays hidden and without a final position until a count fails; showCount then places it beside
  // the failure text.
  refreshBtn_->setHidden(true);
  refreshBtn_->addTarget(this, &TQLocalRecommendViewController::getRecommendNum,
                         ui::ControlEvent::TouchUpInside);
  vRecommendContainer_->addSubview(refreshBtn_);
  tipsNumLabel_->setText(kLoadingCount);
  tipsNumLabel_->setFrame({{10, 10}, tipsNumLabel_->sizeThatFits({width - 20, 1e6})});
  ViewUtil::setHeight(*vRecommendContainer_, tipsNumLabel_->frame().height() + 20);
}

void TQLocalRecommendViewController::createCarInfoView(double top) {
  const double width = bounds().width();
  vContainer_ = TQCarSourceViewCell::create("summary", TQCarStatusListViewStyleOnSale, width);
  vContainer_->setCarInfo(mCarInfo_, TQCarStatusListViewStyleOnSale);
  // The card's summary without its buttons and warning.
  vContainer_->moreView()->setHidden(true);
  vContainer_->lineImgView()->setHidden(true);
  // Clipping and the fixed body height work together: whatever the cell lays out below its body is
  // cut off.
  vContainer_->setClipsToBounds(true);
  vContainer_->setFrame({0, top, width, TQCarSourceViewCell::kBodyHeight});
  vContainer_->setBackgroundColor(ui::Color::white());
  const double pixel = inventory_form::pixel();
  vContainer_->addSubview(inventory_form::hairline({0, 0, width, pixel}));
  // Drawn one pixel above the body's end, since a line lower down would be clipped.
  vContainer_->addSubview(
      inventory_form::hairline({0, TQCarSourceViewCell::kBodyHeight - pixel, width, pixel}));
  svMain_->addSubview(vContainer_);
}

void TQLocalRecommendViewController::createPickerView(double top) {
  const double width = bounds().width();
  vPickContainer_ = ui::View::create({0, top, width, 260});
  vPickContainer_->setBackgroundColor(ui::Color::white());
  svMain_->addSubview(vPickContainer_);
  auto title = centredTitle("设置推荐开始时间", width, 20);
  vPickContainer_->addSubview(title);
  pickerView_ = ui::PickerView::create({0, title->frame().maxY() + 5, width, 216});
  pickerView_->setBackgroundColor(ui::Color::white());
  auto me = std::static_pointer_cast<TQLocalRecommendViewController>(self());
  // The wheel may ask for rows as soon as it is connected, before the slots exist; the callbacks
  // below answer that with zero rows or no title.
  pickerView_->setDataSource(me);
  pickerView_->setDelegate(me);
  vPickContainer_->addSubview(pickerView_);
}

void TQLocalRecommendViewController::createBottomTipView(double top) {
  const double width = bounds().width();
  // The fixed height has to hold everything below: a hint 30 high puts the chart at 50 to 250 and
  // the button at 270 to 314. A longer hint or taller chart needs a larger value.
  vBottom_ = ui::View::create({0, top, width, 350});
  svMain_->addSubview(vBottom_);
  auto hint = note("可以参考下面Ombrelux基于用户浏览大数据设置生效时间，在用户高峰期做推荐更高效",
                   15, 10, width - 30);
  vBottom_->addSubview(hint);
  auto chart = ui::View::create({0, hint->frame().maxY() + 10, width, 200});
  chart->setBackgroundColor(ui::Color::white());
  vBottom_->addSubview(chart);
  auto title = centredTitle("7天各整点时间的平均pv折线图", width, 10);
  chart->addSubview(title);
  auto image = ui::ImageView::create(ui::Image::named("recommendData"));
  ViewUtil::setOrigin(*image, {(width - image->frame().width()) / 2, title->frame().maxY() + 10});
  chart->addSubview(image);

  submitBtn_ =
      ui::Button::create(ui::ButtonType::Custom, {10, chart->frame().maxY() + 20, width - 20, 44});
  submitBtn_->setTitle("提交", ui::ControlState::Normal);
  submitBtn_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  submitBtn_->setTitleColor(ui::Color::fromRGB(199, 199, 199), ui::ControlState::Disabled);
  submitBtn_->titleLabel()->setFont(ui::Font::systemFont(18));
  submitBtn_->setBackgroundColor(ui::Color::lightGray());
  submitBtn_->layer()->setCornerRadius(5);
  // Disabled until showCount receives a count of at least one, so nothing can be submitted while
  // the count is loading, failed or zero.
  submitBtn_->setEnabled(false);
  submitBtn_->addTarget(this, &TQLocalRecommendViewController::onClickSubmitBtn,
                        ui::ControlEvent::TouchUpInside);
  vBottom_->addSubview(submitBtn_);
}

// ---- Showing

void TQLocalRecommendViewController::viewDidShow(bool animated) {
  TQView::viewDidShow(animated);
  // The screen can be shown repeatedly; the flag limits the member tip to the first time.
  if (hasShow_) return;
  hasShow_ = true;
  showMemberTipsView();
}

void TQLocalRecommendViewController::showMemberTipsView() {
  auto user = UserInfoModel::loadModel();
  // Without a stored user record the tip is shown, just as for a dealer who does not pay.
  if (user && base::boolValue(user->ispaydealer)) return;
  TQRecommendMemberTipView::showInView(self());
}

void TQLocalRecommendViewController::onClickBackBtn() {
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), kRecommendCloseOption);
}

// ---- Remaining recommendations

void TQLocalRecommendViewController::getRecommendNum() {
  // Hidden before the request goes out, so a second one cannot be started by tapping while the
  // first is running.
  refreshBtn_->setHidden(true);
  tipsNumLabel_->setText(kLoadingCount);
  tipsNumLabel_->setFrame({{10, 10}, tipsNumLabel_->sizeThatFits({bounds().width() - 20, 1e6})});
  auto user = UserInfoModel::loadModel();
  base::Json params = base::Json::object();
  api::put(params, "dealerid", user ? user->dealerid : base::absent());
  const auto& endpoint = api::getRecommendPackageLeftTimes;
  TQBaseModel::requestWithUrl(
      endpoint.url(), TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), endpoint.method,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        auto self = weak.lock();
        if (!self) return;
        // A successful return code with a result that is not a number counts as a failure, so the
        // dealer gets the retry button rather than a wrong count.
        const bool counted = envelope.returncode == 0 && envelope.result.is_number();
        self->showCount(counted ? std::optional(base::doubleValue(envelope.result)) : std::nullopt);
      },
      [weak = weakSelf()](const auto&, const base::Error&) {
        if (auto self = weak.lock()) self->showCount(std::nullopt);
      });
}

// No value means the count could not be obtained, which differs from zero: failure offers a retry,
// zero tells the dealer to buy a package, and only one or more enables submitting.
void TQLocalRecommendViewController::showCount(const std::optional<double>& count) {
  const double width = bounds().width();
  auto& line = *tipsNumLabel_;
  if (!count) {
    line.setText(kCountFailed);
    // Measured at the left edge first, then centred by its width; the retry button is placed last
    // because it sits 10 to the right of the line's final position.
    line.setFrame({{0, 10}, line.sizeThatFits({width - 20, 1e6})});
    ViewUtil::setMinX(line, (width - line.frame().width()) / 2);
    refreshBtn_->setFrame({line.frame().maxX() + 10, line.frame().minY(), 15, 15});
    refreshBtn_->setHidden(false);
    return fitCountArea();
  }
  if (*count < 1) {
    ui::AttributedString text("店铺还剩余0次本地推荐，当前无法进行操作，请联系顾问购买推荐包",
                              {.font = ui::Font::systemFont(13), .foregroundColor = kCountText});
    // Starts at the sixth character and covers two, colouring "0次" red. Rewording the sentence
    // means adjusting this range.
    text.addAttributes({.foregroundColor = ui::Color::red()}, {5, 2});
    line.setAttributedText(text);
  } else {
    // Fractions are dropped, so 3.7 reads as 3. The branch above has already taken values below
    // one, so no negative number reaches this unsigned cast.
    const std::string n = std::to_string(static_cast<unsigned long long>(*count));
    line.setText("店铺还剩余" + n + "次本地推荐，可进行" + n + "次推荐操作");
    submitBtn_->setEnabled(true);
    submitBtn_->setBackgroundColor(inventory_form::kSubmitBlue);
  }
  line.setFrame({{10, 10}, line.sizeThatFits({width - 20, 1e6})});
  base::performAfterDelay(self(), 0.1, [weak = weakSelf()] {
    if (auto self = weak.lock()) self->fitCountArea();
  });
}

// The count area takes the line's height; what lies under it follows, as it is laid out under it.
void TQLocalRecommendViewController::fitCountArea() {
  ViewUtil::setHeight(*vRecommendContainer_, tipsNumLabel_->frame().height() + 20);
  double y = vRecommendContainer_->frame().maxY();
  for (auto* view : std::initializer_list<ui::View*>{vContainer_.get(), labRecommend_.get(),
                                                     vPickContainer_.get(), vBottom_.get()}) {
    // The same gaps as in initWithFrame: 10 above the note and 10 above the wheel's area, none
    // above the car card or the bottom part.
    const double gap = view == vContainer_.get() || view == vBottom_.get() ? 0 : 10;
    ViewUtil::setMinY(*view, y + gap);
    y = view->frame().maxY();
  }
  // A zero height means the delayed block in initWithFrame has not run yet; it will read the new
  // positions itself, so setting the size is left to it.
  if (svMain_->contentSize().height > 0) svMain_->setContentSize({bounds().width(), y});
}

// ---- The wheel

const std::vector<std::string>* TQLocalRecommendViewController::chosenDay() const {
  if (!slots_) return nullptr;
  return dayIndex_ != 0 ? &slots_->tomorrow : &slots_->today;
}

int TQLocalRecommendViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&,
                                                                      int component) {
  if (component == 0) return int(firstComponentTitleArray_.size());
  const auto* rows = chosenDay();
  return rows ? int(rows->size()) : 0;
}

std::optional<std::string> TQLocalRecommendViewController::pickerViewTitleForRow(ui::PickerView&,
                                                                                 int row,
                                                                                 int component) {
  const auto* rows = component == 0 ? &firstComponentTitleArray_ : chosenDay();
  // Rows outside the list get no title, which covers a row left over from the longer day.
  if (!rows || row < 0 || size_t(row) >= rows->size()) return std::nullopt;
  return (*rows)[size_t(row)];
}

void TQLocalRecommendViewController::pickerViewDidSelectRow(ui::PickerView& picker, int row,
                                                            int component) {
  if (component == 0) {
    dayIndex_ = row;
    // Only the second column depends on the day. hourIndex_ is left as it was, so it may exceed
    // the new day's list until onClickSubmitBtn limits it.
    picker.reloadComponent(1);
  } else {
    hourIndex_ = row;
  }
}

// ---- Recommend

void TQLocalRecommendViewController::onClickSubmitBtn() {
  if (!OMG::isValidClick()) return;
  // The wheel keeps its row when the day changes; past the end of the shorter day it shows that
  // day's last slot, and that is the one asked for.
  std::int64_t hour = hourIndex_;
  const auto* rows = chosenDay();
  // With slots built at 14:10, row 25 of tomorrow is 12:30. After switching to today, which has 20
  // rows, the index becomes 19, which is 23:30.
  if (rows && !rows->empty()) hour = std::min<std::int64_t>(hour, std::int64_t(rows->size()) - 1);
  // Needs no slots, so an immediate recommendation can be sent before they are ready. Row 0 of
  // tomorrow is 00:00 and remains a scheduled time.
  const bool atOnce = dayIndex_ == 0 && hour == 0;
  std::string recommendtime;
  if (!atOnce) {
    // Leaves before the loading message appears, as no answer would follow to replace it.
    if (!rows || rows->empty()) return;
    recommendtime =
        (dayIndex_ != 0 ? slots_->tomorrowDate : slots_->todayDate) + " " + (*rows)[size_t(hour)];
  }
  const std::int64_t type = atOnce ? 0 : 1;
  AMToastView::toastView()->showLoading("正在提交中...", [] {});
  auto user = UserInfoModel::loadModel();
  base::Json params = base::Json::object();
  api::put(params, "memberid", user ? user->userid : base::absent());
  api::put(params, "dealerid", user ? user->dealerid : base::absent());
  api::put(params, "carid", mCarInfo_->carid);
  params["type"] = 20;
  params["recommendtime"] = recommendtime;
  const auto& endpoint = api::recommendCarLocally;
  // The answer is handled even after "返回": the screen lives until it comes.
  auto screen = std::static_pointer_cast<TQLocalRecommendViewController>(self());
  TQBaseModel::requestWithUrl(
      endpoint.url(), TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), endpoint.method,
      [screen, type](const auto&, const TQResponseModel& envelope, const auto&) {
        screen->didRecommend(envelope.returncode, envelope.message.value_or(""), false, type);
      },
      [screen, type](const auto&, const base::Error&) { screen->didRecommend(0, "", true, type); });
}

void TQLocalRecommendViewController::didRecommend(std::int64_t returncode,
                                                  const std::string& message, bool failed,
                                                  std::int64_t type) {
  // Both conditions are needed: a request that fails outright arrives with return code 0 and is
  // told apart only by the failed flag.
  const bool success = !failed && returncode == 0;
  if (success) {
    inventory_form::showSuccess("推荐成功，一大波顾客正在赶来看车");
    auto delegate = this->delegate();
    // The delegate's method is optional, so it is asked first. It is called while the screen is
    // still open, before the close at the end.
    if (delegate && delegate->respondsToDidRecommendSuccess())
      delegate->TQLocalRecommendViewControllerDidRecommendSuccess(*this, mCarInfo_);
  } else if (failed) {
    inventory_form::showError(kRecommendFailure);
  } else {
    switch (returncode) {
      case 2049010:
        inventory_form::showError(kRecommendFailure);
        break;
      case 2049044:
        inventory_form::showError("无推荐权限或无剩余推荐次数");
        break;
      case 2049045:
        inventory_form::showError("没有此车源操作权限");
        break;
      case 2049061:
        inventory_form::showError("您已推荐此车");
        break;
      default:
        // The server's own message is shown for other codes, with the general failure text in
        // place of an empty one.
        inventory_form::showError(message.empty() ? kRecommendFailure : message);
    }
  }
  // Logged for every outcome, with type 0 for an immediate and 1 for a scheduled recommendation.
  TQLogStatistics::c_app_qvn_recommendbtnsubmit(className(), mCarInfo_->carid, type, success);
  auto navigator = TQViewController::sharedNavigator();
  // Closed already by "返回": nothing else is closed in its place.
  if (success && navigator && superview().get() == navigator->vMain().get())
    navigator->closeView(self(), kRecommendCloseOption);
}
