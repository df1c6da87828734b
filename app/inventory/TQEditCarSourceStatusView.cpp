/*
 * Lets the user change the status of one car and sends that change to the server. The method text
 * stored by the constructor picks the mode, and initView builds the rows and fields for it; a
 * switch between sold and take-down stores the new text and builds again. The done button runs
 * onClickSureBtn, which checks the price and hands an operation to carOperate. The answer arrives
 * in a finish block that holds the form weakly. On success didSucceed posts a notification,
 * updates the list that opened the form and closes it; otherwise the form stays open with its
 * fields.
 */
#include "app/inventory/TQEditCarSourceStatusView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringExpand.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/inventory/InventoryFormParts.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListOwner.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageViewExpand.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/clock.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace {

constexpr double kCarHeight = 84;
// The short list is the car area plus one row, 84 + 44 = 128. The sold list holds four rows, 84 +
// 4 * 44 = 260, and one point more. A change here has to be matched in kShortListHeight and
// kSoldListHeight.
constexpr double kStatusRowHeight = 44;
constexpr double kStatusFieldX = 106;
// The buttons are 65 wide, so a step of 85 leaves 20 points between them: they start at 106 and
// 191.
constexpr double kStatusButtonStep = 85;
constexpr double kBadgeSize = 16;
constexpr int kCloseFromBottom = 4;
const ui::Color kRowTitleGrey = ui::Color::fromWhite(0.4);
const ui::Color kFieldGrey = ui::Color::fromWhite(0.2);

std::string orEmpty(const std::optional<std::string>& value) { return value.value_or(""); }
bool isOne(const base::Json& value) { return base::integerValue(value) == 1; }

// The phone's floatValue of a price text: its leading number, 0 without one.
float priceValue(const std::string& price) { return std::strtof(price.c_str(), nullptr); }

// Counts from the present moment, not from the car's current end date. With kExtension, 60 *
// 86,400 = 5,184,000 seconds, a call on 1 March gives 30 April. A date that cannot be formatted
// yields an empty text.
std::string dateFromNow(double seconds, const std::string& format) {
  return OMG::stringFromDateWithFormat(format, base::Date{base::now() + seconds}).value_or("");
}

}  // namespace

std::shared_ptr<TQEditCarSourceStatusView> TQEditCarSourceStatusView::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car, std::string method) {
  return ui::makeView<TQEditCarSourceStatusView>(frame, std::move(car), std::move(method));
}

TQEditCarSourceStatusView::~TQEditCarSourceStatusView() {
  // A request still running is cancelled along with the form. Its finish block refers to the form
  // weakly, so a pending answer does not keep the form alive.
  if (request_) request_->cancel(false);
}

// The order matters: closeKeyboard_ must exist before initView, whose last step raises its button.
// The bar's title is chosen once here, so a later change of method_ does not alter it.
void TQEditCarSourceStatusView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(inventory_form::kScreenBackground);
  setClipsToBounds(true);
  tbTop_ =
      inventory_form::topBar(frame.width(), isExtend() ? kExtend : "修改车源状态", "取消", "完成");
  tbTop_->btnLeft()->addTarget(this, &TQEditCarSourceStatusView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQEditCarSourceStatusView::onClickSureBtn,
                                ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  closeKeyboard_ = std::make_unique<CloseKeyboardButton>(*this);
  initView();
}

double TQEditCarSourceStatusView::keyboardHeight() const {
  return closeKeyboard_->keyboardHeight();
}

const std::shared_ptr<ui::Button>& TQEditCarSourceStatusView::btnCloseKeyboard() const {
  return closeKeyboard_->button();
}

// ---- Content

void TQEditCarSourceStatusView::initView() {
  // On the first call both pointers are null and are skipped. On a rebuild the list takes its rows
  // with it, but the note is a child of the form itself and has to be removed separately.
  for (auto* old : {listView_.get(), static_cast<ui::View*>(note_.get())}) {
    if (old) old->removeFromSuperview();
  }
  // The fields belong to the list just removed, and onClickSureBtn reads a null priceField_ as a
  // missing price. Typed text is lost in a rebuild; the price starts again from the car's
  // bookpriceText.
  note_.reset();
  priceField_.reset();
  nameField_.reset();
  phoneField_.reset();

  const double width = bounds().width();
  listView_ = ui::View::create(
      {0, inventory_form::kTopBarHeight, width, isSoldMode() ? kSoldListHeight : kShortListHeight});
  listView_->setBackgroundColor(ui::Color::white());
  addSubview(listView_);
  auto& list = *listView_;
  list.addSubview(inventory_form::hairline(
      {0, list.bounds().height() - inventory_form::pixel(), width, inventory_form::pixel()}));
  addCarSummary(list);

  auto dashes = ui::ImageView::create({6, kCarHeight - 0.5, width - 12, 0.5});
  dashes->setImage(ImageViewExpand::createDottedLineView(*dashes));
  list.addSubview(dashes);

  auto first = ui::View::create({0, kCarHeight, width, kStatusRowHeight});
  list.addSubview(first);
  auto title = inventory_form::label(15, kRowTitleGrey, isExtend() ? "车源售价" : "车源状态");
  title->setFrame({15, 0, kStatusFieldX - 15, kStatusRowHeight});
  first->addSubview(title);

  if (isExtend()) {
    priceField_ = addField(*first, width, true);
    priceField_->setText(orEmpty(carInfo_->bookpriceText));
    note_ =
        inventory_form::label(12, inventory_form::kInfoGrey,
                              "延长在售60天，" + dateFromNow(kExtension, "yyyy-MM-dd") + "日到期");
    inventory_form::placeAt(*note_, 15, list.frame().maxY() + 8);
    addSubview(note_);
  } else {
    // The sold-only mode offers a single button, so 已售 stands at index 0 there and at index 1
    // beside 下架. Hence the selected index is 1 for kSold, but 0 for both kTakeDown and kSoldOnly.
    const std::vector<std::string> titles = method_ == kSoldOnly
                                                ? std::vector<std::string>{kSold}
                                                : std::vector<std::string>{kTakeDown, kSold};
    const int selected = method_ == kSold ? 1 : 0;
    for (int i = 0; i < int(titles.size()); ++i) {
      auto button = ui::Button::create(ui::ButtonType::Custom,
                                       {kStatusFieldX + kStatusButtonStep * i, 6, 65, 32});
      button->setTitle(titles[i], ui::ControlState::Normal);
      button->setTitleColor(kFieldGrey, ui::ControlState::Normal);
      button->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
      button->titleLabel()->setFont(ui::Font::systemFont(15));
      button->setBackgroundImage(ui::Image::named("butten_corner"), ui::ControlState::Normal);
      button->setBackgroundImage(ui::Image::named("butten_corner_blue_h"),
                                 ui::ControlState::Selected);
      // Tags follow the position, 100 and 101, not the meaning, so onClickStatusBtn tells the
      // buttons apart by their titles.
      button->setTag(kStatusButtonTag + i);
      button->setSelected(i == selected);
      button->addTarget(this, &TQEditCarSourceStatusView::onClickStatusBtn,
                        ui::ControlEvent::TouchUpInside);
      first->addSubview(button);
    }
  }

  if (isSoldMode()) {
    const char* titles[] = {"售      价", "买家姓名", "买主手机号码"};
    for (int i = 0; i < 3; ++i) {
      // The rows follow the status row with tops at 128, 172 and 216, the last one ending at 260.
      const double top = kCarHeight + kStatusRowHeight * (i + 1);
      list.addSubview(inventory_form::hairline(
          {0, top - inventory_form::pixel(), width, inventory_form::pixel()}));
      auto row = ui::View::create({0, top, width, kStatusRowHeight});
      list.addSubview(row);
      auto rowTitle = inventory_form::label(15, kRowTitleGrey, titles[i]);
      rowTitle->setFrame({15, 0, kStatusFieldX - 15, kStatusRowHeight});
      row->addSubview(rowTitle);
      // The price row passes the full width, which makes addField put the unit there. Price and
      // phone get the decimal pad, the name keeps the default keyboard.
      auto field = addField(*row, i == 0 ? width : width - 15, i != 1);
      (i == 0 ? priceField_ : i == 1 ? nameField_ : phoneField_) = field;
    }
    priceField_->setText(orEmpty(carInfo_->bookpriceText));
  }
  // The new list and note were added above the keyboard button, so it has to be raised again after
  // each build.
  bringSubviewToFront(closeKeyboard_->button().get());
}

// A field from x = 106 up to `right`; the price field (given the full width) ends 5 points
// before its unit "万元", which sits 13 points from the edge.
std::shared_ptr<ui::TextField> TQEditCarSourceStatusView::addField(ui::View& row, double right,
                                                                   bool decimal) {
  const double width = bounds().width();
  // An exact comparison of doubles holds here because initView passes the very same bounds width
  // for a price row and width - 15 for the others.
  if (right == width) {
    auto unit = inventory_form::label(15, inventory_form::kInfoGrey, "万元");
    inventory_form::placeAt(*unit, 0, 0);
    ui::Rect frame = unit->frame();
    // For a form 320 wide and a unit 30 wide, the unit starts at 320 - 13 - 30 = 277 and the field
    // ends at 272, which makes the field 166 wide.
    frame.origin = {width - 13 - frame.width(), (kStatusRowHeight - frame.height()) / 2};
    unit->setFrame(frame);
    row.addSubview(unit);
    right = frame.minX() - 5;
  }
  auto field = ui::TextField::create({kStatusFieldX, 0, right - kStatusFieldX, kStatusRowHeight});
  field->setFont(ui::Font::systemFont(15));
  field->setTextColor(kFieldGrey);
  field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  if (decimal) field->setKeyboardType(ui::KeyboardType::DecimalPad);
  field->setDelegate(std::static_pointer_cast<TQEditCarSourceStatusView>(self()));
  row.addSubview(field);
  return field;
}

void TQEditCarSourceStatusView::addCarSummary(ui::View& list) {
  const TQCarInfoEditModel& car = *carInfo_;
  const double width = list.bounds().width();
  auto photo = ui::ImageView::create({6, 8, 90, 68});
  photo->setClipsToBounds(true);
  TQCarSourceViewCell::fillCarPhoto(*photo, car, ui::Image::named("display_load"));
  list.addSubview(photo);
  // The strip lies in the photo's own coordinates and covers the bottom 16 of its 68 points.
  auto strip = ui::View::create({0, 68 - 16, 90, 16});
  strip->setBackgroundColor(ui::Color::black().withAlpha(0.4));
  auto views =
      inventory_form::label(10, ui::Color::white(), "浏览" + orEmpty(car.viewsText) + "次");
  views->setFrame(strip->bounds());
  views->setTextAlignment(ui::TextAlignment::Center);
  strip->addSubview(views);
  photo->addSubview(strip);

  // The photo ends at 6 + 90 = 96, so the text column starts at 106, in line with the status
  // fields below.
  const double x = photo->frame().maxX() + 10;
  // Series and product are used only as a pair. If either is absent or empty, carname replaces
  // both.
  const bool bothNames = !orEmpty(car.seriesname).empty() && !orEmpty(car.productname).empty();
  auto title = inventory_form::label(
      14, ui::Color::black(),
      bothNames ? *car.seriesname + " " + *car.productname : orEmpty(car.carname));
  title->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  // The title ends before the badges, so that neither hides the other.
  const double badges = refreshPic(list);
  // On a list 320 wide without badges refreshPic answers 313 and the title ends at 308; with one
  // badge it answers 294 and the title ends at 289.
  title->setFrame({x, 10, std::min(width - 10, badges - 5) - x, title->font().lineHeight()});
  list.addSubview(title);
  auto mileage = inventory_form::label(
      12, inventory_form::kInfoGrey,
      orEmpty(car.drivemileageText) + "万公里/" + orEmpty(car.firstregtimeText));
  inventory_form::placeAt(*mileage, x, title->frame().maxY() + 10);
  list.addSubview(mileage);
  auto offSale = inventory_form::label(
      12, inventory_form::kInfoGrey,
      StringExpand::getCustomFormatterDate(orEmpty(car.validdateText), "MM/dd") + "下架");
  inventory_form::placeAt(*offSale, x, mileage->frame().maxY() + 10);
  list.addSubview(offSale);
  auto price = inventory_form::label(15, inventory_form::kPriceOrange,
                                     "￥" + orEmpty(car.bookpriceText) + "万");
  price->setFont(ui::Font::boldSystemFont(15));
  inventory_form::placeAt(*price, 0, 0);
  ui::Rect frame = price->frame();
  // Right-aligned 10 points from the edge and centred on the mileage line, which therefore has to
  // be placed first.
  frame.origin = {width - 10 - frame.width(), mileage->frame().midY() - frame.height() / 2};
  price->setFrame(frame);
  list.addSubview(price);
}

// Answers the left edge of the leftmost badge (the right edge of the car area without any).
double TQEditCarSourceStatusView::refreshPic(ui::View& list) {
  const TQCarInfoEditModel& car = *carInfo_;
  std::vector<const char*> badges;
  if (isOne(car.isnewcar)) badges.push_back("new_car");
  // Warranty and invoice share one place: haswarranty wins, and invoice counts only without it. So
  // at most three badges appear, and the first one pushed stands rightmost.
  if (isOne(car.haswarranty)) {
    badges.push_back("factory_warrant");
  } else if (isOne(car.invoice)) {
    badges.push_back("ext_warrant");
  }
  if (base::integerValue(car.creditid) > 0) badges.push_back("factory_approve");
  // The first badge ends 10 points from the right edge (26 - 16), and steps of 19 leave 3 points
  // between badges. The loop ends one step beyond the last badge, which the return value adds
  // back.
  double x = list.bounds().width() - 26;
  for (const char* name : badges) {
    auto badge = ui::ImageView::create({x, 8, kBadgeSize, kBadgeSize});
    badge->setImage(ui::Image::named(name));
    badge->setAccessibilityIdentifier(name);
    list.addSubview(badge);
    x -= 19;
  }
  return x + 19;
}

// ---- Actions

void TQEditCarSourceStatusView::onClickStatusBtn(ui::Control& sender) {
  // In the sold-only mode no button carries tag 101, so that lookup gives nothing to select.
  for (int tag : {kStatusButtonTag, kStatusButtonTag + 1}) {
    if (auto button = std::dynamic_pointer_cast<ui::Control>(listView_->viewWithTag(tag)))
      button->setSelected(tag == sender.tag());
  }
  auto* button = dynamic_cast<ui::Button*>(&sender);
  const std::string title = button ? button->currentTitle().value_or("") : "";
  if (title == kSold) AnalyticsStatistics::event("mineCarStatusSold");
  if (title == kTakeDown) AnalyticsStatistics::event("mineCarStatusDown");
  // Rebuilds only on a real change of mode, so a tap on the button already chosen keeps the typed
  // text; in the sold-only mode neither branch applies. method_ is set first because initView
  // reads it for the height, the rows and the selection.
  if (title == kTakeDown && method_ == kSold) {
    method_ = kTakeDown;
    initView();
  } else if (title == kSold && method_ == kTakeDown) {
    method_ = kSold;
    initView();
  }
}

std::optional<bool> TQEditCarSourceStatusView::textFieldShouldBeginEditing(ui::TextField& field) {
  // Editing is never refused; the call serves to count which field of a sale is entered, and the
  // extension's price field is not counted.
  if (isExtend()) return true;
  if (&field == priceField_.get()) AnalyticsStatistics::event("mineCarStatusSoldPrice");
  if (&field == nameField_.get()) AnalyticsStatistics::event("mineCarStatusSoldName");
  if (&field == phoneField_.get()) AnalyticsStatistics::event("mineCarStatusSoldTel");
  return true;
}

void TQEditCarSourceStatusView::onClickSureBtn() {
  // Taking down needs no input and has no price field, so it must branch off before the price
  // check.
  if (method_ == kTakeDown) return carOperate(TQCarOperateTypeTakeDown);
  if (!isSoldMode() && !isExtend()) return;
  // Both remaining modes need a price. The buyer's name and phone may stay empty and are sent as
  // typed.
  if (!priceField_ || priceField_->text().empty())
    return inventory_form::showError(isExtend() ? "请填写车源售价" : "请填写车辆售价");
  carOperate(isExtend() ? TQCarOperateTypeExtend : TQCarOperateTypeSold);
}

void TQEditCarSourceStatusView::carOperate(unsigned operation) {
  // One request object serves all operations. A second confirmation cancels the running request
  // before the next one starts.
  if (request_) {
    request_->cancel(false);
  } else {
    request_ = APIHelper::create();
  }
  AMToastView::toastView(true)->showLoading("正在操作...", [weak = weakSelf()] {
    if (auto self = weak.lock(); self && self->request_) self->request_->cancel(false);
    AMToastView::toastView()->hide();
  });
  // Set before the endpoint call below, so that the answer finds its handler. The form owns the
  // request and the request holds this block, so a strong reference to the form would form a
  // cycle. The car is held strongly because didSucceed still needs it.
  request_->setFinishBlock(
      [weak = weakSelf(), car = carInfo_, operation](const APIHelper::Ptr& helper,
                                                     const std::optional<base::Error>& error) {
        auto self = weak.lock();
        if (!self) return AMToastView::toastView()->hide();
        if (error) {
          // Code -101 ends quietly: the toast goes away without a message. Other errors show their
          // domain as the text.
          if (error->code == -101) return AMToastView::toastView()->hide();
          return inventory_form::showError(error->domain);
        }
        const BaseModel envelope = BaseModel::initWithData(helper->data());
        if (envelope.returncode == 0) return self->didSucceed(operation, car);
        // A refusal without its reason, or an answer that is none, is not a success: the form
        // stays with what was typed.
        const std::string message = orEmpty(envelope.message);
        inventory_form::showError(message.empty() || envelope.returncode == BaseModel::kNoEnvelope
                                      ? inventory_form::kServerFailure
                                      : message);
      });
  const base::Json carid = carInfo_->carid;
  // The fields are read without a test: an extension needs priceField_ and a sale needs all three,
  // so initView must have built the matching mode. Any other operation is sent as status "10", the
  // path that taking down uses.
  switch (operation) {
    case TQCarOperateTypeExtend:
      return api::updateCarValiddateWithCarId(*request_, carid, priceField_->text());
    case TQCarOperateTypeSold:
      return api::markCarSaledWithcarID(*request_, carid, priceField_->text(), nameField_->text(),
                                        phoneField_->text());
    default:
      return api::updateCarStatusWithCarId(*request_, carid, "10");
  }
}

void TQEditCarSourceStatusView::didSucceed(unsigned operation,
                                           const std::shared_ptr<TQCarInfoEditModel>& car) {
  // TQInventoryManagementController observes this name and fetches its counters again.
  base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr, {{"style", 1}});
  // The form holds the list weakly, so it may be gone by now; the request has succeeded all the
  // same and the form still closes.
  auto list = detailView();
  if (operation == TQCarOperateTypeExtend) {
    AnalyticsStatistics::event("mineCarExtendDone");
    // The difference is cut toward zero: 12.8 typed over 10.5 is counted as 2, and 10.0 over 10.5
    // as 0.
    const float change = priceValue(priceField_->text()) - priceValue(orEmpty(car->bookpriceText));
    device::Services::analytics()->eventAttributesCounter(
        "mineCarExtendPrice", base::Json::object(), long(std::trunc(change)));
    // Written before the reload, so that a row drawn from this same model gets the new date.
    car->validdateText = dateFromNow(kExtension, StringExpand::kServerDateFormat);
    if (list) {
      if (auto table = list->listView()) table->reloadData();
    }
  } else {
    AnalyticsStatistics::event("mineCarStatusDone");
    if (list) list->removeCarFromList(car, operation);
  }
  AMToastView::toastView()->hide();
  // Closes by the same path as the cancel button, so the back event is counted after a success
  // too.
  onClickBackBtn();
}

void TQEditCarSourceStatusView::onClickBackBtn() {
  AnalyticsStatistics::event(isExtend() ? "mineCarExtendBack" : "mineCarStatusBack");
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), kCloseFromBottom);
}
