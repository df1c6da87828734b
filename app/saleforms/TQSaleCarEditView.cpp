/*
 * Builds the car form and fills it from the car, the signed-in user and the configured value
 * tables. Both ways of making the form end in initWithModel, which fixes the account and mode
 * flags, makes the working copy, loads the tables, builds the views and only then starts the watch
 * for reference prices. The cards are stacked from top to bottom, with positions taken from cards
 * already placed, so the building order is part of the layout. The flag isBuilt_ keeps a form from
 * being built twice and tells the destructor whether there is a watch to stop.
 */
#include "app/saleforms/TQSaleCarEditView.h"

#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQPriceModel.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/saleforms/SaleCarChecks.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/UIKitStyle.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_view.h"

QV_REGISTER_CLASS(TQSaleCarEditView)

namespace rows = sale_edit_rows;

namespace {

constexpr double kCardGap = 15;
constexpr double kPhotoCardHeight = 97;
constexpr double kBasicRowHeight = 51;
// Replaces addBasicRow's default line position of 78, because the VIN row's left view is 111
// points wide.
constexpr double kVinLineX = 110;
constexpr double kContactRowHeight = 50;
constexpr double kSwatchSize = 13;
// Serves both as the text for a colour id that the table doesn't know and as the name that makes
// showColour ask for the drawn swatch.
constexpr const char* kOtherColour = "其他";

std::shared_ptr<ui::Label> basicTitle(const char* text) {
  return rows::title(text, {0, 0, 95, kBasicRowHeight});
}

// Treats an absent text and an empty one alike. After a true result the caller may dereference the
// optional.
bool editFilled(const std::optional<std::string>& text) { return text && !text->empty(); }

// A text of the record's value, or empty for none.
std::string editText(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Each form copies it into keys_ and uses that copy both to start and to stop its
// watch.
const std::vector<std::string>& TQSaleCarEditView::referencePriceKeys() {
  static const std::vector<std::string> keys{
      "brandid", "seriesid", "productid", "firstregtime", "drivemileage", "provinceid", "cityid"};
  return keys;
}

// The view is made first and filled second, because building hands out self() as the delegate of
// the selector, the photo strip and the rows. On return the form is already built, so a later
// takeArguments does nothing.
std::shared_ptr<TQSaleCarEditView> TQSaleCarEditView::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> carInfoEdit, bool isRootViewShow,
    unsigned fromPage) {
  auto form = ui::makeView<TQSaleCarEditView>(frame);
  form->initWithModel(std::move(carInfoEdit), isRootViewShow, fromPage);
  return form;
}

// Leaves the form unbuilt: the cards, the working copy and the price model stay null until
// takeArguments runs.
std::shared_ptr<TQSaleCarEditView> TQSaleCarEditView::create() {
  return ui::makeView<TQSaleCarEditView>(ui::Screen::main().bounds());
}

TQSaleCarEditView::~TQSaleCarEditView() {
  // The watch is started at the end of initWithModel, so a form made by name and never loaded has
  // none to stop.
  if (isBuilt_) setKVOPrice(false, keys_);
  // A running exchange keeps its client alive: what the form asked for ends with it.
  for (const auto& request : {apiHelperPrice_, apiReleaseCar_}) {
    // Either helper is null if its request was never made.
    if (request) request->cancel(false);
  }
  stopPhotoUploads();
}

// May be reached more than once, since viewdidLoad calls it as well. The first call builds the
// form and later ones return at once.
void TQSaleCarEditView::takeArguments() {
  if (isBuilt_) return;
  // The engine's work on the band's page would take the processor from the slide; the band fills
  // in as the slide ends.
  bandWaitsForLoad_ = !isHasLoad();
  // Made by name: the opener handed its values as screen arguments.
  const base::Json& arguments = screen_arguments::of(*this);
  // Assigned only when the arguments carry a delegate, so one given earlier through setDelegate is
  // kept.
  if (auto delegate = screen_arguments::delegate<TQSaleCarEditViewDelegate>(*this, "delegate")) {
    delegate_ = delegate;
  }
  const base::Json& root = base::member(arguments, "isRootViewShow");
  auto car = screen_arguments::object<TQCarInfoEditModel>(*this, "mCarInfoEdit");
  // An opener with values only (a script) hands the car as the server writes it.
  if (const base::Json& written = base::member(arguments, "mCarInfoEdit");
      !car && written.is_object()) {
    // A ready model object wins over JSON. With neither, car stays null and the form starts a new
    // car.
    car = TQCarInfoEditModel::initWithJson(written);
  }
  // A missing or null isRootViewShow counts as true, so an opener must pass an explicit false to
  // get the bare bar.
  initWithModel(std::move(car), base::isAbsentOrNull(root) || base::boolValue(root),
                unsigned(base::integerValue(base::member(arguments, "fromPage"))));
}

void TQSaleCarEditView::viewdidLoad() {
  takeArguments();
  TQView::viewdidLoad();
  // The exchange clears the flag before the call, so showReferencePriceBand already finds it
  // false, and a second load doesn't repeat the step.
  if (std::exchange(bandWaitsForLoad_, false)) showReferencePriceBand();
}

void TQSaleCarEditView::viewDidShow(bool animated) {
  TQView::viewDidShow(animated);
  // The strip exists only after initCarPhotoView has run, hence the test.
  if (vUploadPhotos_) vUploadPhotos_->tryUploadIfNeeded();
}

// The delegate is held weakly, so the form doesn't keep its opener alive. Callers must expect null
// once the opener is gone.
std::shared_ptr<TQSaleCarEditViewDelegate> TQSaleCarEditView::delegate() const {
  return delegate_.lock();
}

void TQSaleCarEditView::setDelegate(const std::shared_ptr<TQSaleCarEditViewDelegate>& delegate) {
  delegate_ = delegate;
}

// Runs once per form. The flags must be set before initView, which reads them to choose rows and
// titles, and the working copy must exist before the rows take their values from it.
void TQSaleCarEditView::initWithModel(std::shared_ptr<TQCarInfoEditModel> carInfoEdit,
                                      bool isRootViewShow, unsigned fromPage) {
  fromPage_ = fromPage;
  isRootViewShow_ = isRootViewShow;
  keys_ = referencePriceKeys();
  mPrice_ = std::make_shared<TQPriceModel>();
  auto user = UserInfoModel::loadModel();
  // Without a stored user the flag is false and the form is built without failing.
  isShowTestReportView_ = user && base::integerValue(user->bdpmstatue) == 1;
  isBusiness_ = UserInfoModel::currentUserType() == 1;
  isEditMode_ = carInfoEdit != nullptr;
  if (carInfoEdit) {
    mCarInfoEditOrigin_ = carInfoEdit;
    // The copy carries a salesperson of its own, empty when the car had none, so contact edits
    // have somewhere to go and never reach the given car.
    mCarInfoEdit_ = carInfoEdit->copyWithZone();
  } else {
    mCarInfoEdit_ = TQCarInfoEditModel::create();
  }
  // The tables come first, because the colour and purpose rows look up their texts while they are
  // being built.
  initValue();
  initView();
  // The location row wrote the dealer's own province and city before the watch starts.
  setKVOPrice(true, keys_);
  // Set last, when views and watch both exist, as the destructor relies on this flag to end the
  // watch.
  isBuilt_ = true;
}

// The tables are copied into members because the configuration is a local value here. As used
// below, dicCarColors_ leads from an id written as text to a colour name, dicCarColorsVaule_ from
// that name to a "red,green,blue" text, and carPurposes_ is a list in which the id is the position
// plus one.
void TQSaleCarEditView::initValue() {
  const base::Json values = ConfigValues::filterValues();
  arrCarColors_ = base::member(values, "CarColors");
  dicCarColors_ = base::member(values, "CarColorsEx");
  dicCarColorsVaule_ = base::member(values, "FilterColorsEx");
  carPurposes_ = base::member(values, "CarPurposes");
}

void TQSaleCarEditView::initView() {
  const double width = bounds().width();
  setBackgroundColor(rows::kPageColour);

  // One selector serves as the input view of the colour, purpose and salesperson rows, so it has
  // to exist before the cards are built.
  vSelector_ = UISelectorView::create({0, 0, width, 216});
  vSelector_->setDelegate(self());
  vSelector_->setBackgroundColor(ui::Color::fromRGB(236, 236, 236));
  vSelector_->setColorSelector(uikit::accentBlue());
  vSelector_->setColorStateNormal(rows::kTitleColour);

  tbTop_ = TQTopBar::create({0, 0, width, 64});
  double topInset = 0;
  if (isRootViewShow_) {
    tbTop_->setRightTitle(isEditMode_ ? "完成" : "发布");
    tbTop_->btnTitle()->setTitle(isEditMode_ ? "编辑" : "商家卖车", ui::ControlState::Normal);
    tbTop_->setLetfTitle("返回");
    // With the 64-point bar at the top, the inset is 64 and the scroll view starts at offset -64.
    // Without the bar's titles both stay 0.
    topInset = tbTop_->frame().maxY();
  }

  svMain_ = ui::ScrollView::create(bounds());
  const ui::EdgeInsets insets{topInset, 0, 0, 0};
  svMain_->setContentInset(insets);
  svMain_->setScrollIndicatorInsets(insets);
  // The first card shows below the bar, not under it.
  svMain_->setContentOffset({0, -topInset});
  svMain_->setClipsToBounds(true);
  svMain_->setBackgroundColor(rows::kPageColour);
  addSubview(svMain_);
  // Added after the scroll view so that the bar lies over the cards scrolling beneath it.
  addSubview(tbTop_);

  initCarInfoView();

  btnCloseKeyboard_ = rows::addKeyboardOffButton(*this);

  wireInputs();
  // A car already on the server shows its prices without waiting for a change.
  if (isEditMode_) getReferencePrice();
}

// The card starts with height 0, and its builder sets the real height once the rows are known. The
// hairline is its first subview, which initCarPhotoView counts on.
std::shared_ptr<ui::View> TQSaleCarEditView::makeCard(double y) {
  auto card = ui::View::create({0, y, svMain_->bounds().width(), 0});
  card->setBackgroundColor(ui::Color::white());
  rows::addLine(*card, {0, 0, card->bounds().width(), rows::hairlineWidth()});
  svMain_->addSubview(card);
  return card;
}

// The order is fixed: the basic card starts below the photo card's frame and the contact card
// below the price card's. The content height comes from the contact card, so it can be set only at
// the end.
void TQSaleCarEditView::initCarInfoView() {
  initCarPhotoView();
  initCarBasicView();
  initCarLicenseView();
  initCarPriceView();
  initCarConect();
  svMain_->setContentSize({svMain_->bounds().width(), vCarConect_->frame().maxY() + kCardGap});
}

void TQSaleCarEditView::initCarPhotoView() {
  vCarPhoto_ = makeCard(kCardGap);
  vCarPhoto_->setFrame({0, kCardGap, svMain_->bounds().width(), kPhotoCardHeight});
  // The card has just been made, so its front subview is the top hairline from makeCard.
  auto topLine = vCarPhoto_->subviews().front();
  vUploadPhotos_ =
      TQUploadPhotosView::create(vCarPhoto_->bounds(), mCarInfoEdit_->imgurls, isBusiness_);
  vUploadPhotos_->setTag(kTagCarPhotos);
  vUploadPhotos_->setDelegate(self());
  vUploadPhotos_->setBackgroundColor(ui::Color::white());
  vCarPhoto_->addSubview(vUploadPhotos_);
  // The strip fills the whole card with white and was added later, so it would hide the hairline
  // if that were not raised again.
  vCarPhoto_->bringSubviewToFront(topLine.get());
  rows::addLineAbove(*vCarPhoto_, kPhotoCardHeight);
}

// Takes y by reference, so successive calls stack rows without the caller adding heights: the
// first row starts at 0, the next at 51, the third at 102. After the last call y is the height of
// the rows so far.
std::shared_ptr<ui::TextField> TQSaleCarEditView::addBasicRow(ui::View& card, double& y,
                                                              std::shared_ptr<ui::View> left,
                                                              int tag,
                                                              std::shared_ptr<ui::View> right,
                                                              double lineX) {
  auto field = rows::field({17, y, card.bounds().width() - 20, kBasicRowHeight}, self(), tag);
  rows::dress(*field, std::move(left), std::move(right), lineX);
  card.addSubview(field);
  y += kBasicRowHeight;
  rows::addLineAbove(card, y);
  return field;
}

// A dealer gets six rows, giving a card height of 6 × 51 = 306, and other accounts four, giving
// 204.
void TQSaleCarEditView::initCarBasicView() {
  carNote_ = false;
  vCarBasic_ = makeCard(vCarPhoto_->frame().maxY() + kCardGap);
  auto& card = *vCarBasic_;
  auto& car = *mCarInfoEdit_;
  double y = 0;

  if (isBusiness_) {
    // The title stands over its hint in a wider left view; the hairline moves right of both.
    auto titleBox = ui::View::create({0, 0, 111, kBasicRowHeight});
    titleBox->setBackgroundColor(ui::Color::clear());
    auto vinTitle = rows::title("输入VIN码", {0, 9, 0, 0});
    vinTitle->sizeToFit();
    auto hint = rows::title("非保证金商家选填", {0, 27, 0, 0});
    hint->setFont(ui::Font::systemFont(11));
    hint->sizeToFit();
    titleBox->addSubview(vinTitle);
    titleBox->addSubview(hint);
    auto vin =
        addBasicRow(card, y, titleBox, kTagVin, rows::pencilView(kBasicRowHeight), kVinLineX);
    vin->setKeyboardType(ui::KeyboardType::ASCIICapable);
    vin->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
    if (editFilled(car.vincode)) vin->setText(*car.vincode);
  }

  auto carRow =
      addBasicRow(card, y, basicTitle("车辆信息"), kTagCar, rows::arrowView(kBasicRowHeight));
  carRow->setEnabled(false);
  carRow->rightView()->setHidden(true);
  // Series and product names take precedence. Otherwise the hand-entered name, displacement and
  // gearbox must all be filled, and if one is missing the row stays empty.
  if (editFilled(car.seriesname) && editFilled(car.productname)) {
    setCarInfoTextField(*carRow, *car.seriesname, *car.productname, false);
  } else if (editFilled(car.carname) && editFilled(car.displacement) && editFilled(car.gearbox)) {
    setCarInfoTextField(*carRow, *car.carname, *car.gearbox + " " + *car.displacement + "L", true);
  }

  auto location = addBasicRow(card, y, basicTitle("所  在  地"), kTagLocation,
                              rows::arrowView(kBasicRowHeight));
  location->setUserInteractionEnabled(false);
  // The car is always sold where the dealer is: the user's own province and city replace the
  // car's before the first reference-price query.
  if (auto user = UserInfoModel::loadModel()) {
    // The row's text needs both names, while each stored name and each id is taken over on its own
    // when present.
    if (user->pname && user->cname) location->setText(*user->pname + " " + *user->cname);
    if (user->pname) provinceStr_ = user->pname;
    if (user->cname) cityStr_ = user->cname;
    if (user->pid) car.set(&TQCarInfoEditModel::provinceid, base::integerValueOfText(*user->pid));
    if (user->cid) car.set(&TQCarInfoEditModel::cityid, base::integerValueOfText(*user->cid));
  }

  auto mileage = addBasicRow(card, y, basicTitle("行驶里程"), kTagMileage,
                             rows::unitView("万公里", kBasicRowHeight));
  if (auto text = rows::positiveTwoDecimals(car.drivemileage)) mileage->setText(*text);

  auto colour =
      addBasicRow(card, y, basicTitle("车辆颜色"), kTagColour, rows::arrowView(kBasicRowHeight));
  colour->setInputView(vSelector_);
  showColour(*colour);

  if (isBusiness_) {
    auto purpose =
        addBasicRow(card, y, basicTitle("车辆用途"), kTagPurpose, rows::arrowView(kBasicRowHeight));
    purpose->setInputView(vSelector_);
    const long long purposeId = base::integerValue(car.purposeid);
    // Purpose ids count from 1 and the list from 0, so id 3 shows element 2. An id of 0, one
    // beyond the list's end, or a table that is no array leaves the row empty.
    if (purposeId >= 1 && carPurposes_.is_array() && purposeId <= (long long)carPurposes_.size()) {
      purpose->setText(base::stringValue(carPurposes_[purposeId - 1]));
    }
  }
  ViewUtil::setHeight(card, y);
}

// The swatch is created even when the car has no colour, because paintColour needs it to exist. In
// a 51-point row it sits at y = (51 - 13) / 2 = 19.
void TQSaleCarEditView::showColour(ui::TextField& field) {
  vShowColor_ = ui::ImageView::create(
      {200, (field.bounds().height() - kSwatchSize) / 2, kSwatchSize, kSwatchSize});
  vShowColor_->setBackgroundColor(ui::Color::clear());
  vShowColor_->layer()->setBorderColor(rows::kTitleColour);
  field.addSubview(vShowColor_);
  const long long colourId = base::integerValue(mCarInfoEdit_->colorid);
  // An absent or zero id means no colour was chosen: the row stays empty and the swatch clear.
  if (colourId <= 0) return;
  const base::Json& known = base::member(dicCarColors_, std::to_string(colourId));
  // An id missing from the table still shows as a colour, under the catch-all name, so a car with
  // a newer id doesn't look unfilled.
  const std::string name = known.is_string() ? known.get<std::string>() : kOtherColour;
  field.setText(name);
  paintColour(name, name == kOtherColour, colourId);
}

void TQSaleCarEditView::paintColour(const std::string& name, bool other, long long colourId) {
  if (other) {
    vShowColor_->setBackgroundColor(ui::Color::clear());
    vShowColor_->setImage(ui::Image::named("color_other"));
  } else {
    const std::vector<std::string> parts =
        rows::components(base::stringValue(base::member(dicCarColorsVaule_, name)), ',');
    // A text such as "255,0,0" gives three parts and a red swatch. With another number of parts
    // the swatch keeps what it showed before.
    if (parts.size() == 3) {
      vShowColor_->setBackgroundColor(ui::Color::fromRGB(base::doubleValueOfText(parts[0]),
                                                         base::doubleValueOfText(parts[1]),
                                                         base::doubleValueOfText(parts[2])));
      // Removes the picture that an earlier catch-all colour may have left over the plain
      // background.
      vShowColor_->setImage(nullptr);
    }
  }
  // White needs an edge to be seen on the white card.
  vShowColor_->layer()->setBorderWidth(colourId == 2 ? 0.5 : 0);
}

void TQSaleCarEditView::refreshSalesPerson() {
  // A reference into the working copy, so the object made on the next line becomes the car's own
  // salesperson.
  auto& person = mCarInfoEdit_->salesPerson;
  if (!person) person = std::make_shared<SalesPersonModel>();
  auto user = UserInfoModel::loadModel();
  if (!user || base::isAbsentOrNull(person->salesid)) return;
  const long long salesId = base::integerValue(person->salesid);
  // Matches by id and overwrites name, QQ and phone with the user's current list. If no entry
  // matches, the car's own values stay. The loop doesn't stop at a match, so with duplicate ids
  // the last entry wins.
  for (const auto& listed : user->salespersonlist) {
    if (!listed || base::integerValue(listed->salesid) != salesId) continue;
    person->salesname = listed->salesname;
    person->salesqq = listed->salesqq;
    person->salesphone = listed->salesphone;
  }
}

// Unlike addBasicRow it takes y by value and draws no hairline. The caller positions the next row
// from the returned field's frame and adds the line itself.
std::shared_ptr<ui::TextField> TQSaleCarEditView::addContactRow(ui::View& card, double y,
                                                                const std::string& title, int tag,
                                                                std::shared_ptr<ui::View> right) {
  auto field = rows::field({17, y, card.bounds().width() - 17, kContactRowHeight}, self(), tag);
  field->setKeyboardType(ui::KeyboardType::Default);
  rows::dress(*field, rows::title(title, {0, 14, 100, 18}), std::move(right));
  card.addSubview(field);
  return field;
}

void TQSaleCarEditView::initCarConect() {
  vCarConect_ = makeCard(vCarPrice_->frame().maxY() + kCardGap);
  auto& card = *vCarConect_;
  const double width = card.bounds().width();
  if (isBusiness_) refreshSalesPerson();
  // Dereferenced without a test, so the car must have a salesperson by now. For a dealer
  // refreshSalesPerson has just made sure of it.
  const SalesPersonModel& person = *mCarInfoEdit_->salesPerson;
  const std::optional<std::string> name =
      editFilled(person.salesname) ? person.salesname : std::nullopt;
  const std::optional<std::string> phone =
      editFilled(person.salesphone) ? person.salesphone : std::nullopt;
  const std::optional<std::string> qq =
      isBusiness_ && editFilled(person.salesqq) ? person.salesqq : std::nullopt;

  std::shared_ptr<ui::TextField> first;
  std::shared_ptr<ui::TextField> second;
  if (isBusiness_) {
    first =
        addContactRow(card, 0, "销售代表", kTagContactName, rows::pencilView(kContactRowHeight));
    first->setInputView(vSelector_);
    // A dealer's row shows the salesperson only when both name and phone are known, as one text.
    if (name && phone) first->setText(*name + " " + *phone);
    // An empty view as wide as the pencil takes its place, so the QQ row reserves the same space
    // on the right without showing a pencil.
    auto pencilWidth = rows::pencilView(kContactRowHeight)->bounds().width();
    second = addContactRow(card, first->frame().maxY(), "Q Q号码", kTagContactNumber,
                           ui::View::create({0, 0, pencilWidth, kContactRowHeight}));
    // The QQ title is drawn as a disabled label.
    std::static_pointer_cast<ui::Label>(second->leftView())
        ->setTextColor(rows::kTitleColour.withAlpha(0.5));
    if (qq) second->setText(*qq);
  } else {
    first =
        addContactRow(card, 0, "联  系  人", kTagContactName, rows::pencilView(kContactRowHeight));
    if (name) first->setText(*name);
    second = addContactRow(card, first->frame().maxY(), "手机号码", kTagContactNumber,
                           rows::pencilView(kContactRowHeight));
    if (phone) second->setText(*phone);
  }
  second->setKeyboardType(ui::KeyboardType::NumberPad);
  // Puts the line's lower edge one point below the first row: with a hairline of 0.5, y is 50 + 1
  // - 0.5 = 50.5.
  const double lineY = first->frame().maxY() + 1 - rows::hairlineWidth();
  if (isBusiness_) {
    rows::addLine(card, {17, lineY, width - 34, rows::hairlineWidth()});
  } else {
    rows::addLine(card, {0, lineY, width, rows::hairlineWidth()});
  }

  auto header = ui::View::create({0, second->frame().maxY(), width, kContactRowHeight});
  // The white background matters: when a dealer has no QQ number the header is moved over the QQ
  // row and has to cover it.
  header->setBackgroundColor(ui::Color::white());
  header->setTag(kTagCommentHeader);
  auto title = rows::title("卖家附言", {});
  title->sizeToFit();
  title->setFrame({18, (kContactRowHeight - title->frame().height()) / 2, title->frame().width(),
                   title->frame().height()});
  header->addSubview(title);
  rows::addLine(*header, {93, (kContactRowHeight - 24) / 2, rows::hairlineWidth(), 24});
  // The counter is measured with the text for an empty comment and keeps that frame when the real
  // count replaces it below.
  auto count = rows::title(sale_car_check::commentCharactersLeft(""), {});
  count->setTag(kTagCommentCount);
  count->setFont(ui::Font::systemFont(11));
  count->sizeToFit();
  count->setFrame({width - 60, 19, count->frame().width(), count->frame().height()});
  const std::string comment = editText(mCarInfoEdit_->usercomment);
  if (!comment.empty()) {
    count->setText(sale_car_check::commentCharactersLeft(comment));
  }
  header->addSubview(count);
  header->addSubview(rows::pencil(width - 29, kContactRowHeight));
  // Covers the whole header and is added after the labels and pencil, so a tap on them reaches the
  // button.
  header->addSubview(ui::Button::create(ui::ButtonType::Custom, header->bounds()));
  rows::addLine(*header, {0, 0, width, rows::hairlineWidth()});
  card.addSubview(header);

  // Starts 10 points above the header's lower edge. With two 50-point rows and the header ending
  // at 150, the text runs from 140 to 250.
  auto text = ui::TextView::create({13, header->frame().maxY() - 10, width - 26, 110});
  text->setTag(kTagComment);
  text->setBackgroundColor(ui::Color::clear());
  text->setFont(ui::Font::systemFont(14));
  text->setDelegate(self());
  if (mCarInfoEdit_->usercomment) text->setText(*mCarInfoEdit_->usercomment);
  card.addSubview(text);

  // The header must move first, since the text takes its place from the header's new frame: the
  // header goes to 50 and the text to 100, so the card becomes 100 + 110 + 15 = 225 high instead
  // of 265. The QQ row itself stays in the card, beneath the header, and can still be found by its
  // tag.
  if (isBusiness_ && !qq) {
    // Without a QQ number the comment takes the QQ row's place.
    ViewUtil::setMinY(*header, first->frame().maxY());
    ViewUtil::setMinY(*text, header->frame().maxY());
  }
  ViewUtil::setHeight(card, text->frame().maxY() + 15);
}

// For a custom car the passed texts are ignored and the row is written from the working copy,
// which must therefore be up to date. A name "A", gearbox "B" and displacement "2.0" give "A B
// 2.0L". While the form is being built this runs before the price card is made, so
// loadReferencePrice is then called without a band on the form.
void TQSaleCarEditView::setCarInfoTextField(ui::TextField& field, const std::string& first,
                                            const std::string& second, bool isCustomCar) {
  if (!isCustomCar) {
    field.setText(first + " " + second);
    return;
  }
  const auto& car = *mCarInfoEdit_;
  field.setText(editText(car.carname) + " " + editText(car.gearbox) + " " +
                editText(car.displacement) + "L");
  // A model typed in by hand has no reference price.
  loadReferencePrice(nullptr);
}
