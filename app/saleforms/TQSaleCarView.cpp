/*
 * Builds the shell of the sale form with its car, VIN, date and licence sections, and binds a car
 * to it. initWithFrame reads the value lists, initView creates the shared selector and then stacks
 * the section bands in a scroll view, and setMCarInfo copies the car, fills in defaults and
 * requests its configuration options. The answer refills the list behind configArr_, the same
 * pointer the configuration page is given. Bands can change height after they are built, so
 * sections_ keeps them in order and restack() works out positions and scroll size from it.
 */
#include "app/saleforms/TQSaleCarView.h"

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/photos/TQCheckPhotosView.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/TQConfigView.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/UIKitStyle.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/device/recognizer_view.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/placeholder_text_view.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/screen.h"

// Registration lets ClassRegistry create the form from its class name, so callers need only the
// protocol and not this header.
QV_REGISTER_CLASS(TQSaleCarView)

namespace rows = sale_edit_rows;

namespace {

constexpr double kSaleRowHeight = 45;
constexpr double kBrandHeight = 135;
constexpr double kVinHeight = 90;
constexpr double kDriveHeight = 95;
constexpr double kArrowSize = 18;
constexpr int kBottomLineTag = 7301;

// A missing part counts as empty but the space stays: "A" with nothing gives "A ", and two missing
// parts give a single space.
std::string spaced(const std::optional<std::string>& first,
                   const std::optional<std::string>& second) {
  return first.value_or("") + " " + second.value_or("");
}

}  // namespace

// Both requests belong to the form, so they are cancelled with it instead of running on for a view
// that is gone.
TQSaleCarView::~TQSaleCarView() {
  if (apiHelper_) apiHelper_->cancel();
  if (apiReleaseCar_) apiReleaseCar_->cancel();
}

void TQSaleCarView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  // The observer captures a weak pointer, because the form stores the tokens in observations_ and
  // a strong capture could keep the form alive through its own member.
  std::weak_ptr<TQSaleCarView> weak = self();
  observations_ = rows::observeKeyboard(this, [weak](const base::Notification& note, bool show) {
    auto form = weak.lock();
    if (!form) return;
    show ? form->keyboardWillShow(note) : form->keyboardWillHide(note);
  });

  const base::Json values = ConfigValues::filterValues();
  arrCarColor_ = base::member(values, "CarColors");
  dicCarColors_ = base::member(values, "CarColorsEx");
  dicCarColorValues_ = base::member(values, "FilterColorsEx");
  carPurposes_ = base::member(values, "CarPurposes");
  // A blank model stands in until setMCarInfo replaces it with a copy of the car, so
  // mCarInfoEdit() is not null before a car is bound.
  mCarInfoEdit_ = TQCarInfoEditModel::create();
  if (auto user = UserInfoModel::loadModel()) salesPersonList_ = user->salespersonlist;
  // Created once as an empty array and later refilled in place, so the pointer can be dereferenced
  // and handed out before an answer has arrived.
  configArr_ = std::make_shared<base::Json>(base::Json::array());
}

// Null when the check screen is gone, or when the object behind the protocol is of another class,
// so callers must test the result.
std::shared_ptr<TQCheckPhotosView> TQSaleCarView::checkPage() const {
  return std::dynamic_pointer_cast<TQCheckPhotosView>(checkView());
}

// Uses find rather than operator[], which would insert a null label for an unknown title.
std::shared_ptr<ui::Label> TQSaleCarView::leftTitle(const std::string& title) const {
  auto found = leftTitleDic_.find(title);
  return found == leftTitleDic_.end() ? nullptr : found->second;
}

// Puts a title back to its normal colour after the check has marked it red; a key that was never
// registered is ignored.
void TQSaleCarView::setTitleGrey(const std::string& key) {
  if (auto label = leftTitle(key)) label->setTextColor(rows::kTitleColour);
}

void TQSaleCarView::resetModelProress() {
  if (auto check = checkView()) check->resetModelProress();
}

// ---- Building ----

void TQSaleCarView::initView() {
  // A second build would append another set of bands to sections_, and restack() would then lay
  // out both.
  if (isInit_) return;
  isInit_ = true;
  const double width = bounds().width();
  setBackgroundColor(rows::kPageColour);
  isBusiness_ = UserInfoModel::currentUserType() == 1;

  // Must exist before the sections are built, because addValueField hands it to each picked field
  // as its input view. It takes the screen's width, not the form's, since it comes up in place of
  // the keyboard.
  vSelector_ = UISelectorView::create({0, 0, ui::Screen::main().bounds().width(), 216});
  vSelector_->setDelegate(self());
  vSelector_->setBackgroundColor(ui::Color::fromRGB(236, 236, 236));
  vSelector_->setColorSelector(uikit::accentBlue());
  vSelector_->setColorStateNormal(rows::kTitleColour);

  svMain_ = ui::ScrollView::create(bounds());
  svMain_->setShowsVerticalScrollIndicator(false);
  svMain_->setShowsHorizontalScrollIndicator(false);
  svMain_->setDelegate(self());
  svMain_->setTag(kTagScroll);
  addSubview(svMain_);
  // Starts with no height; restack() sets the real one once the bands and the button are known.
  contentView_ = ui::View::create({0, 0, width, 0});
  svMain_->addSubview(contentView_);

  // Each builder reads the frame of the band above, and makeSection appends to sections_, so this
  // call order is also the order restack() keeps from then on.
  auto section = createBrandView(kSectionGap);
  section = createVINView(*section);
  section = createDateView(*section);
  section = createPriceView(*section);
  section = createOtherView(*section);
  section = createDriveView(*section);
  section = createSalesView(*section);
  createTextView(*section);

  btnDone_ = ui::Button::create(ui::ButtonType::Custom, {10, 0, width - 20, 44});
  btnDone_->setTitle("完成", ui::ControlState::Normal);
  btnDone_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnDone_->titleLabel()->setFont(ui::Font::systemFont(20));
  // One stretched pixel serves all three states, so the button keeps the same blue while pressed.
  auto solid = ImageUtil::imageWithColor(uikit::accentBlue(), {1, 1});
  for (auto state :
       {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected}) {
    btnDone_->setBackgroundImage(solid, state);
  }
  btnDone_->layer()->setCornerRadius(5);
  // Without clipping, the square background image would cover the rounded corners.
  btnDone_->setClipsToBounds(true);
  btnDone_->addTarget(weakSelf(), &TQSaleCarView::onClickButton, ui::ControlEvent::TouchUpInside);
  contentView_->addSubview(btnDone_);
  // The button was created at y 0; this places it under the last band and gives the scroll view
  // its first content size.
  restack();

  // Attached to the form itself rather than contentView_, so it does not scroll away with the
  // rows.
  btnCloseKeyboard_ = rows::addKeyboardOffButton(*this);
  btnCloseKeyboard_->addTarget(weakSelf(), &TQSaleCarView::onClickCloseKeyboard,
                               ui::ControlEvent::TouchUpInside);

  const ui::Rect screen = ui::Screen::main().bounds();
  speechRecognizerView_ = device::RecognizerView::create({screen.midX(), screen.midY()});
  speechRecognizerView_->setDelegate(weakSelf());
}

// Needs contentView_ for its width, and adds the band both to the view and to sections_, so
// callers must not add it again.
std::shared_ptr<ui::View> TQSaleCarView::makeSection(double top, double height) {
  const double width = contentView_->bounds().width();
  auto section = ui::View::create({0, top, width, height});
  section->setBackgroundColor(ui::Color::white());
  const double line = rows::hairlineWidth();
  rows::addLine(*section, {0, 0, width, line});
  auto bottom = rows::addLine(*section, {0, height - line, width, line});
  bottom->setTag(kBottomLineTag);
  // Keeps the line on the lower edge when the band grows: as the date band goes from 90 to 160
  // points, the line moves down by 70.
  bottom->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  contentView_->addSubview(section);
  sections_.push_back(section);
  return section;
}

// The returned frame drives the rest of the row: callers start the value 10 points after its right
// edge and centre the arrow on its middle.
std::shared_ptr<ui::Label> TQSaleCarView::addTitle(ui::View& row, const std::string& text, double y,
                                                   double height,
                                                   const std::optional<std::string>& key) {
  auto label = ui::Label::create({15, y, 0, height});
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(rows::kTitleColour);
  label->setText(text);
  label->sizeToFit();
  // sizeToFit also shrinks the height, so the full row height is restored while the measured width
  // is kept. A title at y 45 with height 45 is then centred on 67.5.
  label->setFrame({15, y, label->frame().width(), height});
  row.addSubview(label);
  if (key) leftTitleDic_[*key] = label;
  return label;
}

// With `right` at width - 15 the arrow starts at width - 33, which leaves 7 points after value
// fields that end at width - 40.
std::shared_ptr<ui::ImageView> TQSaleCarView::addArrow(ui::View& row, double centreY,
                                                       double right) {
  auto arrow =
      ui::ImageView::create({right - kArrowSize, centreY - kArrowSize / 2, kArrowSize, kArrowSize});
  arrow->setImage(ui::Image::named("set_arrow_right"));
  row.addSubview(arrow);
  return arrow;
}

// Picked fields all share vSelector_ as their input view, so the tag is what tells one field from
// another in the delegate calls.
std::shared_ptr<ui::TextField> TQSaleCarView::addValueField(ui::View& row, const ui::Rect& frame,
                                                            int tag, bool picked) {
  auto field = ui::TextField::create(frame);
  field->setTag(tag);
  field->setFont(ui::Font::systemFont(15));
  field->setTextColor(rows::kValueColour);
  field->setTextAlignment(ui::TextAlignment::Right);
  field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  field->setDelegate(std::static_pointer_cast<TQSaleCarView>(self()));
  if (picked) {
    field->setInputView(vSelector_);
  } else {
    field->setKeyboardType(ui::KeyboardType::DecimalPad);
  }
  row.addSubview(field);
  return field;
}

std::shared_ptr<ui::View> TQSaleCarView::createBrandView(double top) {
  auto section = makeSection(top, kBrandHeight);
  const double width = section->bounds().width();
  brandLb_ = ui::Label::create({0, 0, width, kSaleRowHeight});
  brandLb_->setFont(ui::Font::systemFont(15));
  brandLb_->setTextColor(rows::kValueColour);
  brandLb_->setTextAlignment(ui::TextAlignment::Center);
  section->addSubview(brandLb_);

  const double line = rows::hairlineWidth();
  rows::addLine(*section, {15, kSaleRowHeight, width - 15, line});
  auto place = addTitle(*section, "交易地点", kSaleRowHeight, kSaleRowHeight, "交易地点");
  addArrow(*section, place->center().y, width - 15);
  const double valueX = place->frame().maxX() + 10;
  locationTextField_ = addValueField(
      *section, {valueX, kSaleRowHeight, width - 40 - valueX, kSaleRowHeight}, kTagLocation, true);
  // The place is shown but cannot be tapped; it comes from the user's record, and setMCarInfo
  // stores the matching ids under the same condition, that both names are present.
  locationTextField_->setUserInteractionEnabled(false);
  auto user = UserInfoModel::loadModel();
  if (user && user->pname && user->cname)
    locationTextField_->setText(spaced(user->pname, user->cname));
  rows::addLine(*section, {15, 2 * kSaleRowHeight, width - 15, line});

  // Passed without a key, so this title is not in leftTitleDic_ and leftTitle() returns null for
  // it.
  auto config = addTitle(*section, "车辆配置", 2 * kSaleRowHeight, kSaleRowHeight, std::nullopt);
  addArrow(*section, config->center().y, width - 15);
  const double configX = config->frame().maxX() + 10;
  const ui::Rect configFrame{configX, 2 * kSaleRowHeight, width - 40 - configX, kSaleRowHeight};
  configLb_ = ui::Label::create(configFrame);
  configLb_->setFont(ui::Font::systemFont(15));
  configLb_->setTextColor(rows::kValueColour);
  configLb_->setTextAlignment(ui::TextAlignment::Right);
  section->addSubview(configLb_);
  // A button with no title lies exactly over the label to catch its taps, so it has to be added
  // after the label.
  auto open = ui::Button::create(ui::ButtonType::Custom, configFrame);
  open->addTarget(weakSelf(), &TQSaleCarView::onClickConfig, ui::ControlEvent::TouchUpInside);
  section->addSubview(open);
  return section;
}

// The page gets the option list by shared pointer and the label itself, so both sides work on the
// same objects. Without a shared navigator nothing opens.
void TQSaleCarView::onClickConfig() {
  auto host = superview();
  auto config = TQConfigView::create(host ? host->bounds() : ui::Screen::main().bounds());
  config->setConfigArr(configArr_);
  config->setLabel(configLb_);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(config, 1, 0);
}

std::shared_ptr<ui::View> TQSaleCarView::createVINView(const ui::View& above) {
  auto section = makeSection(above.frame().maxY() + kSectionGap, kVinHeight);
  const double width = section->bounds().width();
  addTitle(*section, "VIN码", 0, kSaleRowHeight, "VIN码");
  vinNumLb_ = ui::Label::create({width - 215, 0, 200, kSaleRowHeight});
  vinNumLb_->setFont(ui::Font::systemFont(15));
  vinNumLb_->setTextColor(rows::kTitleColour);
  vinNumLb_->setTextAlignment(ui::TextAlignment::Right);
  vinNumLb_->setText("0/17");
  section->addSubview(vinNumLb_);
  rows::addLine(*section, {15, kSaleRowHeight, width - 15, rows::hairlineWidth()});
  // Created as a typed field, which brings right alignment and the decimal keypad; both are
  // overridden just below because a VIN contains letters.
  vinTextField_ =
      addValueField(*section, {15, kSaleRowHeight, width - 54, kSaleRowHeight}, kTagVin, false);
  vinTextField_->setTextAlignment(ui::TextAlignment::Left);
  vinTextField_->setKeyboardType(ui::KeyboardType::Default);
  vinTextField_->setPlaceholder("ASAS SASS ASAS AASA A");
  // The field runs from 15 to width - 39, and this 24-point button fills the rest up to the right
  // margin at width - 15.
  section->addSubview(createVoiceInputBtnWithFrame(
      {vinTextField_->frame().maxX(), kSaleRowHeight + 5, 24, 35}, kTagVin));
  return section;
}

// Starts closed at 90 points: the registration row, a certificate strip of height 0, and the
// mileage row directly beneath. The strip and the mileage row therefore both begin at y 45.
std::shared_ptr<ui::View> TQSaleCarView::createDateView(const ui::View& above) {
  dateSection_ = makeSection(above.frame().maxY() + kSectionGap, 2 * kSaleRowHeight);
  auto& section = *dateSection_;
  section.setClipsToBounds(true);
  const double width = section.bounds().width();
  auto first = addTitle(section, "首次上牌", 0, kSaleRowHeight, "首次上牌");
  addArrow(section, first->center().y, width - 15);
  const double valueX = first->frame().maxX() + 10;
  firstTextField_ =
      addValueField(section, {valueX, 0, width - 40 - valueX, kSaleRowHeight}, kTagFirstReg, true);

  dateView_ = ui::View::create({0, kSaleRowHeight, width, 0});
  // The strip's contents are laid out for 70 points from the start; clipping hides them while its
  // height is 0.
  dateView_->setClipsToBounds(true);
  section.addSubview(dateView_);
  createDateView();

  // The mileage row is a view of its own so that openDateStrip can move its title, field, unit and
  // line in one step.
  mileageRow_ = ui::View::create({0, kSaleRowHeight, width, kSaleRowHeight});
  section.addSubview(mileageRow_);
  rows::addLine(*mileageRow_, {15, 0, width - 15, rows::hairlineWidth()});
  auto mileage = addTitle(*mileageRow_, "行驶里程", 0, kSaleRowHeight, "行驶里程");
  auto unit = ui::Label::create();
  unit->setFont(ui::Font::systemFont(12));
  unit->setTextColor(rows::kTitleColour);
  unit->setText("万公里");
  unit->sizeToFit();
  unit->setFrame({width - 15 - unit->frame().width(), 0, unit->frame().width(), kSaleRowHeight});
  mileageRow_->addSubview(unit);
  const double mileageX = mileage->frame().maxX() + 10;
  mileageTextField_ = addValueField(
      *mileageRow_, {mileageX, 0, unit->frame().minX() - 5 - mileageX, kSaleRowHeight}, kTagMileage,
      false);
  return dateSection_;
}

// Splits the strip into three equal columns, 120 points each at a width of 360. Titles cover y
// 10.5 to 25.5 and fields 35.5 to 50.5, inside the 70-point strip.
void TQSaleCarView::createDateView() {
  const double width = dateView_->bounds().width();
  const double column = width / 3;
  const struct {
    const char* title;
    int tag;
    // A member pointer in each entry lets one loop assign three different fields.
    std::shared_ptr<ui::TextField> TQSaleCarView::*field;
  } columns[] = {{"年检到期", kTagInspection, &TQSaleCarView::inspectionTextField_},
                 {"交强险到期", kTagInsurance, &TQSaleCarView::compulsoryTextField_},
                 {"车船税到期", kTagTax, &TQSaleCarView::travelTextField_}};
  const double line = rows::hairlineWidth();
  rows::addLine(*dateView_, {15, 0, width - 15, line});
  for (int n = 0; n < 3; ++n) {
    auto title = ui::Label::create({n * column, 18 - 7.5, column, 15});
    title->setFont(ui::Font::systemFont(15));
    title->setTextColor(rows::kTitleColour);
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText(columns[n].title);
    dateView_->addSubview(title);
    // These centred titles bypass addTitle, so they are registered by hand; otherwise the check
    // could not find them to mark them.
    leftTitleDic_[columns[n].title] = title;
    auto field = addValueField(*dateView_, {n * column, title->frame().maxY() + 10, column, 15},
                               columns[n].tag, true);
    field->setTextAlignment(ui::TextAlignment::Center);
    this->*columns[n].field = field;
  }
  rows::addLine(*dateView_, {column, 0, line, kDateStripHeight});
  rows::addLine(*dateView_, {2 * column, 0, line, kDateStripHeight});
  rows::addLine(*dateView_, {0, kDateStripHeight - line, width, line});
}

// The order matters, since each step reads the frame set by the one before: the strip ends at 45 +
// 70 = 115, the mileage row at 160, and the band takes that height. The values are absolute, so a
// repeated call changes nothing.
void TQSaleCarView::openDateStrip() {
  ViewUtil::setHeight(*dateView_, kDateStripHeight);
  ViewUtil::setMinY(*mileageRow_, dateView_->frame().maxY());
  ViewUtil::setHeight(*dateSection_, mileageRow_->frame().maxY());
  restack();
}

std::shared_ptr<ui::View> TQSaleCarView::createDriveView(const ui::View& above) {
  auto section = makeSection(above.frame().maxY() + kSectionGap, kDriveHeight);
  // The 80-point strip starts at 7 and ends at 87, leaving 8 points below it in the 95-point band.
  vUploadDrivingLicense_ = TQUploadPhotosView::initDrivingLicenseViewWithFrame(
      {0, 7, section->bounds().width(), 80}, std::nullopt);
  vUploadDrivingLicense_->setTag(kTagLicenceStrip);
  vUploadDrivingLicense_->setDelegate(std::static_pointer_cast<TQSaleCarView>(self()));
  section->addSubview(vUploadDrivingLicense_);
  return section;
}

// Positions come from current heights, so this must run after a height change. The first band
// covers 15 to 150, the VIN band 165 to 255 and the closed date band 270 to 360; opening the date
// strip moves the next band from 375 to 445.
void TQSaleCarView::restack() {
  double y = kSectionGap;
  for (const auto& section : sections_) {
    ViewUtil::setMinY(*section, y);
    y = section->frame().maxY() + kSectionGap;
  }
  // Before the button exists only the bands are moved, and the content size is left alone.
  if (!btnDone_) return;
  ViewUtil::setMinY(*btnDone_, y);
  const double bottom = btnDone_->frame().maxY() + kSectionGap;
  ViewUtil::setHeight(*contentView_, bottom);
  svMain_->setContentSize({svMain_->bounds().width(), bottom});
}

void TQSaleCarView::onClickCloseKeyboard() { endEditing(true); }

// ---- Binding ----

void TQSaleCarView::setMCarInfo(std::shared_ptr<TQCarInfoEditModel> car) {
  // A null car clears only this pointer; the working copy, the texts and the option list keep what
  // they had.
  mCarInfo_ = car;
  if (!car) return;
  // Texts are set only on rows that already exist, so initView has to come before setMCarInfo for
  // the car's name and the salesperson to show.
  if (brandLb_) {
    brandLb_->setText(car->carname ? *car->carname : spaced(car->seriesname, car->productname));
  }
  // The form edits its own copy; the screen's car changes only through a publish.
  mCarInfoEdit_ = car->copyWithZone();
  auto& edit = *mCarInfoEdit_;
  // These four defaults are written after the copy, so they replace whatever the car carried in
  // those fields; mCarInfo_ is not touched.
  edit.set(&TQCarInfoEditModel::purposeid, base::Json(1));
  edit.set(&TQCarInfoEditModel::isincludetransferfee, base::Json(0));
  edit.set(&TQCarInfoEditModel::isSellDealer, base::Json(0));
  edit.set(&TQCarInfoEditModel::transfercount, base::Json(1));
  // The first salesperson is preselected; with an empty list the copy keeps the car's own value.
  if (!salesPersonList_.empty()) {
    const auto& first = salesPersonList_.front();
    edit.set(&TQCarInfoEditModel::salesPerson, first);
    if (salesTextField_) salesTextField_->setText(spaced(first->salesname, first->salesphone));
  }
  auto user = UserInfoModel::loadModel();
  if (user && user->cname && user->pname) {
    // Ids are stored as numbers parsed from the user's text, and only when both place names exist,
    // so they agree with the text in the place row.
    edit.set(&TQCarInfoEditModel::provinceid,
             base::Json(base::integerValueOfText(user->pid.value_or(""))));
    edit.set(&TQCarInfoEditModel::cityid,
             base::Json(base::integerValueOfText(user->cid.value_or(""))));
  }
  // Runs once the defaults are in the working copy; without a live check screen it does nothing.
  resetModelProress();
  requestConfigs(car->productid);
}

// One helper is reused for every car, and cancelling first drops a pending request for the
// previous one.
void TQSaleCarView::requestConfigs(const base::Json& specId) {
  if (apiHelper_) {
    apiHelper_->cancel();
  } else {
    apiHelper_ = APIHelper::create();
  }
  // The helper is a member and keeps the block, so a strong capture would make the form and its
  // helper hold each other.
  std::weak_ptr<TQSaleCarView> weak = self();
  apiHelper_->setFinishBlock(
      [weak](const APIHelper::Ptr& request, const std::optional<base::Error>& error) {
        auto form = weak.lock();
        if (!form) return;
        // Hidden before the answer is examined, so the toast also goes away when the request
        // failed.
        AMToastView::toastView()->hide();
        if (error || request->data().empty()) return;
        const BaseModel envelope = BaseModel::initWithData(request->data());
        // A non-zero code or a result that is not an array leaves the option list and its label as
        // they were.
        if (envelope.returncode != 0 || !envelope.result.is_array()) return;
        // Taken by reference so the shared array is refilled in place; swapping the pointer would
        // leave an open configuration page with the old list.
        auto& options = *form->configArr_;
        options = base::Json::array();
        for (const auto& option : envelope.result) options.push_back(option);
        if (form->configLb_) form->configLb_->setText(TQConfigView::countText(options));
      });
  api::getCarConfigInfoBySpecId(*apiHelper_, specId);
}
