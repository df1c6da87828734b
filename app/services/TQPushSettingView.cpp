/*
 * Shows the push switches and the notification window, and sends changes to the server. Rows are
 * built from the status in TQCacheManager, which is written only once the server has accepted a
 * change. A switch goes through onSwitch and sendSwitch to didFinishSwitch, which puts it back on
 * failure. A window goes from the time field through the selector into beginTime_ and endTime_,
 * then through onClickSave to didFinishSave. Both paths share one request helper, so a newer
 * request cancels the one before it.
 */
#include "app/services/TQPushSettingView.h"

#include "app/core/api/DeviceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(TQPushSettingView)

namespace {

constexpr double kPushTopBarHeight = 64;
constexpr double kPushHeaderHeight = 15;
constexpr double kPushSelectorHeight = 216;
constexpr double kPushSwitchRightInset = 15;
constexpr double kPushTitleInset = 15;
constexpr int kPushBackTag = 1;
constexpr int kPushHours = 24;
constexpr const char* kWindowSeparator = "  -  ";
// Section 1's rows: title and push type (the dictionary's key).
struct PushRow {
  const char* title;
  const char* type;
};
constexpr PushRow kMasterRow{"有消息通知我", "1"};
// The row in section 1 is the index here, and the array's length gives the number of rows. The
// push type is a separate value: row 1 holds type 4.
constexpr PushRow kTypeRows[] = {
    {"订阅车源有更新", "2"},   {"车辆审核通过", "4"}, {"车辆审核未通过", "5"},
    {"车辆还剩7天下架", "6"},  {"有销售线索", "7"},   {"新系统通知", "8"},
    {"有人咨询我的车源", "9"},
};
constexpr const char* kTimeRowTitle = "通知时间";

bool isMaster(ui::IndexPath path) { return path.section == 0 && path.row == 0; }
bool isTimeRow(ui::IndexPath path) { return path.section == 0 && path.row == 1; }
// Not for the time row: path (0, 1) is not the master and would pick kTypeRows[1]. cellForRow
// therefore deals with that row first.
const PushRow& rowOf(ui::IndexPath path) {
  return isMaster(path) ? kMasterRow : kTypeRows[std::size_t(path.row)];
}
// A switch's tag names its row: 0 the master, 10 + row in section 1.
int switchTag(ui::IndexPath path) { return path.section == 0 ? 0 : 10 + path.row; }
// The inverse of switchTag, and the two must change together: tag 12 is row 2 of section 1. The
// offset of 10 keeps that section's row 0 apart from the master's tag 0.
ui::IndexPath pathOfSwitch(int tag) {
  return tag == 0 ? ui::IndexPath::forRow(0, 0) : ui::IndexPath::forRow(tag - 10, 1);
}

bool storedFlag(const std::optional<base::Json>& status, const std::string& key) {
  // With no stored status at all, each switch reads as off.
  return status && base::boolValue(base::member(*status, key));
}
// A stored text of the window, "" when the key is missing.
std::string storedText(const std::optional<base::Json>& status, const char* key) {
  if (!status) return {};
  const base::Json& value = base::member(*status, key);
  return base::isAbsentOrNull(value) ? std::string() : base::stringValue(value);
}
long windowNumber(const std::string& text) { return long(base::integerValueOfText(text)); }

void showPushResult(const std::string& text, bool success, int seconds) {
  AMToastView::toastView()->showMessage(
      text, ui::Image::named(success ? AMToastView::kSuccessIconName : AMToastView::kErrorIconName),
      seconds);
}

}  // namespace

std::shared_ptr<TQPushSettingView> TQPushSettingView::create(const ui::Rect& frame) {
  return ui::makeView<TQPushSettingView>(frame);
}

TQPushSettingView::~TQPushSettingView() {
  if (apiHelper_) apiHelper_->cancel(false);
}

const std::shared_ptr<ui::Button>& TQPushSettingView::closeButton() const {
  return closeKeyboard_->button();
}

std::string TQPushSettingView::pushType(ui::IndexPath path) { return rowOf(path).type; }

// Stored times are hour * 100 + minutes: "800" shows as 8：00, "1800" as 18：00 and "0" as 0：00. An
// empty text stays empty, so a missing time is not shown as midnight.
std::string TQPushSettingView::shownHour(const std::string& stored) {
  if (stored.empty()) return {};
  const long value = windowNumber(stored);
  char text[32];
  std::snprintf(text, sizeof text, "%ld：%02ld", value / 100, value % 100);
  return text;
}

void TQPushSettingView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const double width = frame.width();
  closeKeyboard_ = std::make_unique<CloseKeyboardButton>(*this);
  closeKeyboard_->button()->addTarget(this, &TQPushSettingView::onClickSave,
                                      ui::ControlEvent::TouchUpInside);

  topBar_ = TQTopBar::create({0, 0, width, kPushTopBarHeight});
  topBar_->setLetfTitle("返回");
  topBar_->btnLeft()->setTag(kPushBackTag);
  topBar_->btnLeft()->addTarget(this, &TQPushSettingView::onClickBack,
                                ui::ControlEvent::TouchUpInside);
  topBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  addSubview(topBar_);
  AnalyticsStatistics::event("minePushView");

  // The window is copied into members because the switch requests send it too, and because a pick
  // has to be held until it is saved. The rows read the cache again instead.
  const auto status = TQCacheManager::currentPushStatus();
  // A present but empty start is 08:00; a missing one stays unset and is not sent.
  beginTime_ = storedText(status, "begin");
  if (status && !base::isAbsentOrNull(base::member(*status, "begin")) && beginTime_.empty())
    beginTime_ = kDefaultBegin;
  endTime_ = storedText(status, "end");

  // Index and hour are the same, from "00：00" at 0 to "23：00" at 23; the selector's code relies on
  // it.
  for (int hour = 0; hour < kPushHours; ++hour) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d：00", hour);
    timeArr_.emplace_back(text);
  }
  selector_ = UISelectorView::create({0, 0, width, kPushSelectorHeight});
  selector_->setBackgroundColor(ui::Color::white());
  selector_->setDelegate(std::static_pointer_cast<TQPushSettingView>(self()));

  // One field serves the whole life of the screen; cellForRow moves it into the cell it has just
  // built for the time row.
  timeField_ = ui::TextField::create({0, 0, width / 2, kRowHeight});
  timeField_->setTextAlignment(ui::TextAlignment::Right);
  timeField_->setFont(ui::Font::systemFont(15));
  // The selector takes the keyboard's place, so the text changes through selectorViewDidSelectRow
  // rather than by typing.
  timeField_->setInputView(selector_);
  timeField_->setDelegate(std::static_pointer_cast<TQPushSettingView>(self()));
  auto arrow = ui::ImageView::create(ui::Image::named("set_arrow_right"));
  timeField_->setRightView(arrow);
  timeField_->setRightViewMode(ui::TextFieldViewMode::Always);

  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfSections = [](ui::TableView&) { return 2; };
  rows_->numberOfRowsInSection = [](ui::TableView&, int section) {
    return section == 0 ? 2 : int(std::size(kTypeRows));
  };
  // The screen owns rows_, so the callback captures a plain this; a shared pointer would form a
  // cycle and the destructor would not run.
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    return cellForRow(table, path);
  };
  rows_->heightForRow = [this](ui::TableView&, ui::IndexPath path) { return heightForRow(path); };
  rows_->heightForHeader = [](ui::TableView&, int) { return kPushHeaderHeight; };
  rows_->viewForHeader = [](ui::TableView& table, int) {
    return ui::View::create({0, 0, table.bounds().width(), kPushHeaderHeight});
  };
  tableView_ =
      ui::TableView::create({0, kPushTopBarHeight, width, frame.height() - kPushTopBarHeight});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setDataSource(rows_);
  tableView_->setDelegate(rows_);
  addSubview(tableView_);
  // Raised last, so that the top bar and the table do not cover the save button.
  bringSubviewToFront(closeKeyboard_->button().get());
}

double TQPushSettingView::heightForRow(ui::IndexPath path) const {
  if (isMaster(path)) return kRowHeight;
  const auto status = TQCacheManager::currentPushStatus();
  // While the master is off the other rows stay in the table at height 0, so section and row
  // counts do not change. Reloading the table after the cached flag has changed is what folds or
  // unfolds them.
  return storedFlag(status, kMasterRow.type) ? kRowHeight : 0;
}

std::shared_ptr<ui::TableViewCell> TQPushSettingView::cellForRow(ui::TableView& table,
                                                                 ui::IndexPath path) {
  const double width = table.bounds().width();
  // Cells are built anew rather than reused, so a switch cannot carry over the tag or state of
  // another row.
  auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
  cell->setFrame({0, 0, width, kRowHeight});
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // Without clipping, the title and the switch would still show in a row of height 0.
  cell->setClipsToBounds(true);
  auto title = ui::Label::create({kPushTitleInset, 0, width / 2, kRowHeight});
  title->setFont(ui::Font::systemFont(15));
  cell->contentView()->addSubview(title);
  const auto status = TQCacheManager::currentPushStatus();
  if (isTimeRow(path)) {
    title->setText(kTimeRowTitle);
    timeField_->setFrame({width / 2, 0, width / 2 - kPushSwitchRightInset, kRowHeight});
    // A window of "800" to "1800" reads "8：00  -  18：00". textFieldDidBeginEditing takes this text
    // apart again, so the format and the separator must match there.
    timeField_->setText(status ? shownHour(storedText(status, "begin")) + kWindowSeparator +
                                     shownHour(storedText(status, "end"))
                               : std::string());
    cell->contentView()->addSubview(timeField_);
    return cell;
  }
  const PushRow& row = rowOf(path);
  title->setText(row.title);
  auto toggle = ui::Switch::create();
  toggle->setFrame({width - kPushSwitchRightInset - ui::Switch::kSize.width,
                    (kRowHeight - ui::Switch::kSize.height) / 2, 0, 0});
  toggle->setTag(switchTag(path));
  toggle->setOn(storedFlag(status, row.type));
  toggle->addTarget(this, &TQPushSettingView::onSwitch, ui::ControlEvent::ValueChanged);
  cell->contentView()->addSubview(toggle);
  return cell;
}

// Null when the table has no cell for the path or the cell holds no switch, as in the time row.
// setSwitch then does nothing, and a cell built later takes its state from the cache.
std::shared_ptr<ui::Switch> TQPushSettingView::switchAt(ui::IndexPath path) const {
  auto cell = tableView_->cellForRowAtIndexPath(path);
  if (!cell) return nullptr;
  for (const auto& view : cell->contentView()->subviews())
    if (auto toggle = std::dynamic_pointer_cast<ui::Switch>(view)) return toggle;
  return nullptr;
}

void TQPushSettingView::setSwitch(ui::IndexPath path, bool on) {
  if (auto toggle = switchAt(path)) toggle->setOn(on);
}

// Returns the one helper with its earlier request cancelled. The caller has to set its own finish
// block before sending, as the helper may still hold that of the previous request.
APIHelper& TQPushSettingView::freshRequest() {
  if (apiHelper_) {
    apiHelper_->cancel(false);
  } else {
    apiHelper_ = APIHelper::create();
  }
  return *apiHelper_;
}

void TQPushSettingView::onSwitch(ui::Control& sender) {
  sendSwitch(pathOfSwitch(sender.tag()), static_cast<ui::Switch&>(sender).isOn());
}

void TQPushSettingView::sendSwitch(ui::IndexPath path, bool on) {
  // Turning a switch on with no stored status registers the device instead of setting one type.
  // This is decided before sending and passed along, since the answer is handled differently.
  const bool registration = on && !TQCacheManager::currentPushStatus();
  APIHelper& helper = freshRequest();
  // The block keeps the path and the wanted state, so the answer can undo exactly this change even
  // if the cell has been rebuilt meanwhile.
  helper.setFinishBlock([weak = weakSelf(), path, on, registration](
                            const APIHelper::Ptr&, const std::optional<base::Error>& error) {
    if (auto self = std::static_pointer_cast<TQPushSettingView>(weak.lock()))
      self->didFinishSwitch(path, on, registration, error);
  });
  if (registration) {
    api::registPush(helper);
  } else {
    api::setPushTime(helper, on, pushType(path), windowNumber(beginTime_), windowNumber(endTime_));
  }
  // The overlay's tap flips the switch back as a person would, which sends the opposite request.
  AMToastView::toastView(true)->showLoading(
      on ? "正在打开推送" : "正在关闭推送", [weak = weakSelf(), path, on] {
        if (auto self = std::static_pointer_cast<TQPushSettingView>(weak.lock())) {
          self->apiHelper_->cancel(false);
          self->setSwitch(path, !on);
          self->sendSwitch(path, !on);
        }
        AMToastView::toastView()->hide();
      });
}

void TQPushSettingView::didFinishSwitch(ui::IndexPath path, bool on, bool registration,
                                        const std::optional<base::Error>& error) {
  // No answer: the switch goes back and the overlay away, as for a refusal but silently.
  if (error || apiHelper_->data().empty()) {
    setSwitch(path, !on);
    AMToastView::toastView()->hide();
    return;
  }
  const BaseModel envelope = BaseModel::initWithData(apiHelper_->data());
  const bool saved = envelope.returncode == 0;
  const char* state = on ? "打开" : "关闭";
  if (registration) {
    if (!saved) {
      // A registration is sent just for switching on, so going back means off.
      setSwitch(path, false);
      return showPushResult("开启推送失败,请稍后重试", false, 1);
    }
    AnalyticsStatistics::eventAttributes("minePushSwitch", {{"type", "打开"}});
    // Creates the first stored status, with the master on. The reload then gives the other rows
    // their height, and their switches show what the cache holds for them.
    TQCacheManager::setPushStatus(kMasterRow.type, true);
    tableView_->reloadData();
    return showPushResult("成功开启推送", true, 1);
  }
  if (!saved) {
    setSwitch(path, !on);
    return showPushResult(on ? "打开失败,请稍后重试" : "关闭失败,请稍后重试", false, 1);
  }
  if (isMaster(path)) {
    AnalyticsStatistics::eventAttributes("minePushSwitch", {{"type", state}});
    TQCacheManager::setPushStatus(kMasterRow.type, on);
    // The master decides the height of the other rows, so the table is laid out again; a single
    // type changes no height and its switch already shows the new state.
    tableView_->reloadData();
  } else {
    AnalyticsStatistics::eventAttributes("minePushSwitchSub",
                                         {{"t", rowOf(path).title}, {"s", state}});
    TQCacheManager::setPushStatus(rowOf(path).type, on);
  }
  showPushResult(on ? "打开成功" : "关闭成功", true, 1);
}

// Opens the selector at the window shown in the field. "8：00  -  18：00" gives start 8 and end 18.
// The second wheel runs backwards from 23 to 0, so hour 18 is its row 23 - 18 = 5. Text without
// exactly one separator opens at the whole day, 0 to 23.
void TQPushSettingView::textFieldDidBeginEditing(ui::TextField& field) {
  int start = 0, end = kPushHours - 1;
  const std::string& text = field.text();
  if (const auto at = text.find(kWindowSeparator);
      at != std::string::npos && text.find(kWindowSeparator, at + 1) == std::string::npos) {
    start = int(base::integerValueOfText(text.substr(0, at)));
    end = int(base::integerValueOfText(text.substr(at + std::string(kWindowSeparator).size())));
  }
  std::vector<std::string> reversed(timeArr_.rbegin(), timeArr_.rend());
  selector_->setDataSource(std::make_shared<wheel::Columns>(wheel::Columns{timeArr_, reversed}));
  // Kept by hand so that a turn of one wheel can be combined with the opening row of the other.
  selectorRows_ = {start, kPushHours - 1 - end};
  selector_->selectRow(start, 0, false);
  selector_->selectRow(kPushHours - 1 - end, 1, false);
}

void TQPushSettingView::selectorViewDidSelectRow(UISelectorView&, int row, int component) {
  // Both numbers are used as array indexes below, so values out of range are dropped here.
  if (component < 0 || component > 1 || row < 0 || row >= kPushHours) return;
  selectorRows_[std::size_t(component)] = row;
  const int first = selectorRows_[0], second = selectorRows_[1];
  // Rows 8 and 5 show "08：00  -  18：00" and store "800" and "1800".
  timeField_->setText(timeArr_[std::size_t(first)] + kWindowSeparator +
                      timeArr_[std::size_t(kPushHours - 1 - second)]);
  // Hour 0 is "0", not "": an empty start reads back as 08:00 at the next opening.
  beginTime_ = first == 0 ? "0" : std::to_string(first) + "00";
  // The last row of the reversed wheel is hour 0, which is written as "0" here too.
  endTime_ = second == kPushHours - 1 ? "0" : std::to_string(kPushHours - 1 - second) + "00";
}

void TQPushSettingView::onClickSave(ui::Control&) {
  // Ends the editing first, which puts the selector away before the request goes out.
  endEditing(true);
  APIHelper& helper = freshRequest();
  helper.setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto self = std::static_pointer_cast<TQPushSettingView>(weak.lock()))
          self->didFinishSave(error);
      });
  // The window travels with the master's type and the on state, since the same call also serves
  // the switches.
  api::setPushTime(helper, true, kMasterRow.type, windowNumber(beginTime_), windowNumber(endTime_));
}

// A missing answer changes nothing and shows nothing, because saving put up no overlay. The picked
// window stays in beginTime_ and endTime_ even after a refusal, and the next switch request sends
// it.
void TQPushSettingView::didFinishSave(const std::optional<base::Error>& error) {
  if (error || apiHelper_->data().empty()) return;
  const BaseModel envelope = BaseModel::initWithData(apiHelper_->data());
  if (envelope.returncode != 0) {
    if (envelope.message && !envelope.message->empty()) showPushResult(*envelope.message, false, 2);
    return;
  }
  AnalyticsStatistics::eventAttributes("minePushTime", {{"text", beginTime_ + "-" + endTime_}});
  // Needed for the next cell built for the time row, which reads the cache; the field itself
  // already shows the pick, so no reload follows.
  TQCacheManager::setPushWithBeginTime(beginTime_, endTime_);
  showPushResult("更新成功", true, 2);
}

void TQPushSettingView::onClickBack(ui::Control& sender) {
  // Both tests come before the statistics event, so a tap that is turned down is neither counted
  // nor closes the screen.
  if (sender.tag() != kPushBackTag || !OMG::isValidClick()) return;
  AnalyticsStatistics::event("minePushBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
