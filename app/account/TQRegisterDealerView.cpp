/*
 * Runs the dealer registration form: the user's input is gathered row by row into the record
 * mRegister_, checked, and sent as a whole. Typed rows reach the record through text callbacks,
 * while company type and city come from a sheet and a picker that open in place of the keyboard.
 * Submitting first checks for empty rows and consent, then the mobile number, and only then sends
 * the record. The answer leads to the success screen or to an error message, and both endings are
 * reported to the statistics. The record must exist before the views are built, because the
 * prefilled city is written into it.
 */
#include "app/account/TQRegisterDealerView.h"

#include "app/account/AccountNavigation.h"
#include "app/account/TQContactUsView.h"
#include "app/account/TQLoginViewController.h"
#include "app/account/TQRegisterSuccessView.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/records/TQRegisterDealerModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/bundle.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/base/value_types.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQRegisterDealerView)

namespace {

// Text limits for the shop name and the contact, applied in textFieldTextDidChange.
constexpr size_t kShopLimit = 30;
constexpr size_t kContactLimit = 5;
// The error code that didFailToRegister answers by hiding the loading toast without a message.
constexpr long long kCancelledCode = -101;

// The registration's deployment settings: the customer-service number.
const base::Json& settings() {
  // Read once, on the first call, and kept. A missing file, unreadable JSON or a top level that is
  // not an object all end as an empty object, so setting() never has to deal with a failed load.
  static const base::Json loaded = [] {
    auto path = base::Bundle::mainBundle().pathForResource("RegisterDealer", "json");
    auto bytes = path ? base::files::readFile(*path) : std::nullopt;
    auto json = bytes ? base::parseJson(*bytes) : std::nullopt;
    return json && json->is_object() ? *json : base::Json::object();
  }();
  return loaded;
}

// An absent key gives an empty string.
std::string setting(const char* key) {
  const auto& all = settings();
  return all.contains(key) ? base::stringValue(all[key]) : std::string();
}

std::string nowAsHoursAndMinutes() {
  return OMG::stringFromDateWithFormat("HH:mm", base::Date::now()).value_or("");
}

// Treats an empty text like a missing one, so callers need a single test for both.
std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
  return text && !text->empty() ? text : std::nullopt;
}

}  // namespace

// The order counts: the record comes first because initView prefills it, and the form rows come
// before initView because that observes and fills them. The rows are addressed by index
// throughout, so the order of the titles must match the row constants.
void TQRegisterDealerView::initWithFrame(const ui::Rect& frame) {
  TQAccountFormView::initWithFrame(frame);
  mRegister_ = std::make_shared<TQRegisterDealerModel>();
  readCompanyTypes();
  initForm(
      {"网店名称：", "公司类型：", "所在城市：", "联  系  人：", "手       机：", "验  证  码："});
  initView();
}

TQRegisterDealerView::~TQRegisterDealerView() = default;

void TQRegisterDealerView::readCompanyTypes() {
  // Kept in a local because types below refers into it; a temporary would be gone by the time of
  // the loop.
  const base::Json values = ConfigValues::filterValues();
  const base::Json& types = base::member(values, "CompanyType");
  if (!types.is_array()) return;
  // The two lists grow together, so one index fits both. An entry that is not an object is left
  // out of both, and one without a name gets an empty name to keep them in step.
  for (const auto& entry : types) {
    if (!entry.is_object()) continue;
    companyTypes_.push_back(entry);
    companyTypeNames_.push_back(entry.contains("Name") ? base::stringValue(entry["Name"]) : "");
  }
}

// These two rows hold digits, so they get the number pad; the others keep their keyboard.
void TQRegisterDealerView::configureRow(size_t index, ui::TextField& field) const {
  if (index == kMobileRow || index == kCodeRow) field.setKeyboardType(ui::KeyboardType::NumberPad);
}

// Stacks the form from the top: the bar, the input panel under it, then the agreement panel 15
// points further down. The contact bar is placed from the bottom edge instead, independent of the
// form's length.
void TQRegisterDealerView::initView() {
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  auto bar = creatTopBarView("注册", "返回", "提交");
  bar->btnLeft()->addTarget(self(), &TQRegisterDealerView::onClickTopBar,
                            ui::ControlEvent::TouchUpInside);
  bar->btnRight()->addTarget(self(), &TQRegisterDealerView::onClickTopBar,
                             ui::ControlEvent::TouchUpInside);
  addSubview(bar);
  auto panel = creatInputView(bar->frame().maxY());
  creatUseAgreementView(panel->frame().maxY() + 15);
  creatCloseKeyboardButton();

  // These rows are read after each change. The mobile row is missing here because its edits are
  // recorded in textFieldShouldChangeCharactersInRange. The observer holds the view weakly, so it
  // does not keep the screen alive, and looks the row up again by its index.
  for (size_t index : {kShopRow, kContactRow, kCodeRow}) {
    textChanges_.push_back(base::NotificationCenter::defaultCenter().observe(
        this, ui::kTextFieldTextDidChangeNotification, row(index).get(),
        [weak = weakSelf(), index](const base::Notification&) {
          if (auto self = weak.lock()) self->textFieldTextDidChange(*self->row(index));
        }));
  }

  // Two settings for one contact: the number itself goes to the view separately, the text is only
  // what the label shows.
  const std::string number = setting("CustomerServiceTel");
  addSubview(TQContactUsView::create(
      {0, height - kContactBarHeight, width, kContactBarHeight},
      {"如有任何问题请在8:30-17:30联系", "客服电话：" + setting("CustomerServiceTelText")},
      number));

  // The new button is not selected, so this one toggle opens the form with the consent ticked. It
  // needs the agreement panel to exist, since it changes the button, the label and the picture.
  onClickAgreeBtn();
  prefillCurrentArea();
}

void TQRegisterDealerView::creatUseAgreementView(double top) {
  const double width = svMain()->frame().size.width;
  const double pixel = 1 / ui::Screen::main().scale();
  auto panel = ui::View::create({0, top, width, 50});
  panel->setBackgroundColor(ui::Color::white());

  ivSelected_ = ui::ImageView::create(ui::Image::named("enroll_agree_butten"));
  ivSelected_->sizeToFit();
  const ui::Size tick = ivSelected_->frame().size;
  // Centres the tick in the 50-point panel: a picture 20 points high starts at (50 - 20) / 2 = 15.
  // The two lines of text are placed from that edge, the upper one at 15 - 8 = 7 and the lower one
  // at 15 + 13 = 28.
  ivSelected_->setFrame({15, (50 - tick.height) / 2, tick.width, tick.height});
  auto title = ui::Label::create();
  title->setText("Marlento网站商家系统使用许可协议");
  title->setFont(ui::Font::systemFont(12));
  title->setTextColor(kTitleColor);
  title->sizeToFit();
  title->setFrame(
      {{ivSelected_->frame().maxX() + 15, ivSelected_->frame().minY() + 13}, title->frame().size});
  labRead_ = ui::Label::create(
      {ivSelected_->frame().maxX() + 15, ivSelected_->frame().minY() - 8, 90, tick.height});
  labRead_->setText("我已阅读并同意");
  labRead_->setFont(ui::Font::systemFont(12));
  labRead_->setTextColor(kTitleColor);
  auto arrow = ui::ImageView::create(ui::Image::named("set_arrow_right"));
  arrow->sizeToFit();
  const ui::Size arrowSize = arrow->frame().size;
  arrow->setFrame({width - arrowSize.width - 10, (50 - arrowSize.height) / 2, arrowSize.width,
                   arrowSize.height});
  // Covers the whole panel, so a tap outside the consent button opens the agreement.
  auto read = ui::Button::create(panel->bounds());
  read->addTarget(self(), &TQRegisterDealerView::onClickViewAgreementBtn,
                  ui::ControlEvent::TouchUpInside);
  btnAgree_ = ui::Button::create({0, 0, title->frame().size.width + 40, 50});
  btnAgree_->addTarget(self(), &TQRegisterDealerView::onClickAgreeBtn,
                       ui::ControlEvent::TouchUpInside);
  // The order decides who gets the touch: the consent button is added after the reading button and
  // lies above it on the left part of the panel. Swapped, the reading button would take every tap.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           title, ivSelected_, labRead_, arrow, read, btnAgree_})
    panel->addSubview(view);
  panel->addSubview(ui::View::create({0, 0, width, pixel}));
  panel->addSubview(ui::View::create({0, 50 - pixel, width, pixel}));
  // The two separators were added last, so they are the last two subviews: after six views and two
  // lines these are the indices 6 and 7. Another view added between them and this loop would be
  // coloured instead.
  for (size_t index : {panel->subviews().size() - 2, panel->subviews().size() - 1})
    panel->subviews()[index]->setBackgroundColor(kLineColor);
  svMain()->addSubview(panel);
  // The agreement panel is the lowest part of the form, so its lower edge ends the scrolling
  // content.
  svMain()->setContentSize({width, panel->frame().maxY()});
}

// Fills the city row and the record together, and only when both names are known; otherwise both
// stay untouched and the user picks a city.
void TQRegisterDealerView::prefillCurrentArea() {
  auto area = TQAreaModel::currentArea();
  if (!area || !nonEmpty(area->pName) || !nonEmpty(area->cName)) return;
  row(kCityRow)->setText(*area->pName + " " + *area->cName);
  mRegister_->cname = area->cName;
  mRegister_->pname = area->pName;
  mRegister_->pid = base::integerValueOfText(area->pid.value_or(""));
  mRegister_->cid = base::integerValueOfText(area->cid.value_or(""));
}

// ---- Rows

std::optional<bool> TQRegisterDealerView::textFieldShouldBeginEditing(ui::TextField& field) {
  // Company type and city are chosen, not typed. Answering false keeps the keyboard away from
  // them, and ending the editing first drops one that another row had opened. The remaining rows
  // are typed into and are moved clear of the keyboard.
  const int index = rowIndex(field);
  if (index == kCompanyRow) {
    endEditing(true);
    showCompanyTypes();
    return false;
  }
  if (index == kCityRow) {
    endEditing(true);
    openCityPicker();
    return false;
  }
  adjustWhenKeyboardShows(field);
  return true;
}

std::optional<bool> TQRegisterDealerView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range range, const std::string& text) {
  const int index = rowIndex(field);
  // This runs before the field changes, so the number that will result is worked out here. In
  // "138" an edit at position 1, length 1, with the text "5" gives "158". A refused edit leaves
  // the record as it was.
  if (index == kMobileRow) {
    if (!acceptsMobileEdit(field, text, kMobileLimit)) return false;
    // The range is applied to UTF-16 units, hence the conversion there and back.
    const std::u16string before = base::toUtf16(field.text());
    std::u16string after = before;
    // replace throws when the position lies past the end, so such a range leaves the text
    // unchanged. The length is cut to what is left after the position.
    if (range.location <= after.size())
      after.replace(range.location, std::min(range.length, after.size() - range.location),
                    base::toUtf16(text));
    // An emptied field is stored as no value, not as an empty text.
    mRegister_->phonenumber =
        after.empty() ? std::nullopt : std::optional<std::string>(base::fromUtf16(after));
  }
  // Editing a row takes back the colour that marked it as missing in the last check.
  if (auto title = rowTitle(size_t(index))) title->setTextColor(kTitleColor);
  return true;
}

void TQRegisterDealerView::textFieldTextDidChange(ui::TextField& field) {
  const int index = rowIndex(field);
  // Only the shop, contact and code rows are observed, so whatever is neither shop nor contact is
  // the code. The choice of the record's field below follows the same pattern and has to change
  // with it.
  const size_t limit = index == kShopRow      ? kShopLimit
                       : index == kContactRow ? kContactLimit
                                              : kCodeLimit;
  // When this answers false the record keeps its earlier value. Otherwise the field is read again
  // afterwards, so the record gets the text as it stands after the cut.
  if (!cutCommittedText(field, limit)) return;
  auto& target = index == kShopRow      ? mRegister_->shopname
                 : index == kContactRow ? mRegister_->contactname
                                        : mRegister_->validcode;
  target = field.text();
}

// Leaving a row trims its text. For the shop name this also asks the server about it, unless
// nothing is left after trimming.
void TQRegisterDealerView::textFieldDidEndEditing(ui::TextField& field) {
  field.setText(StringUtil::trim(field.text()));
  if (rowIndex(field) == kShopRow && !field.text().empty()) checkDealerInfo(1, field.text());
}

// A hint while the form is being filled in, not a condition for submitting: it speaks up only for
// a non-zero code with a message. A failed request stays silent. The callbacks capture nothing, so
// they do not depend on this screen.
void TQRegisterDealerView::checkDealerInfo(long long checkType, const std::string& checkValue) {
  UserInfoModel::checkDealerInfo(
      checkType, checkValue,
      [](const auto&, const TQResponseModel& envelope, const auto&) {
        if (envelope.returncode != 0 && nonEmpty(envelope.message))
          AMToastView::toastView()->showMessage(*envelope.message,
                                                ui::Image::named(AMToastView::kErrorIconName), 2);
      },
      [](const auto&, const auto&) {});
}

// ---- Company type and city

void TQRegisterDealerView::showCompanyTypes() {
  auto sheet = ui::ActionSheet::create(std::nullopt, self(), std::nullopt, std::nullopt);
  // Added first, the cancel button takes index 0 and the company types follow from 1, which the
  // click handler relies on.
  sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
  for (const auto& name : companyTypeNames_) sheet->addButtonWithTitle(name);
  sheet->setTag(kCompanyTypeSheetTag);
  sheet->showInView(self());
}

void TQRegisterDealerView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet,
                                                           int buttonIndex) {
  // With three company types the indices 1 to 3 pass; cancel at 0, a negative index and anything
  // above 3 change nothing.
  if (sheet.tag() != kCompanyTypeSheetTag || buttonIndex <= 0 ||
      size_t(buttonIndex) > companyTypeNames_.size())
    return;
  rowTitle(kCompanyRow)->setTextColor(kTitleColor);
  // Takes the cancel button off the count: button 2 is the second type, at index 1.
  const std::string& name = companyTypeNames_[size_t(buttonIndex - 1)];
  row(kCompanyRow)->setText(name);
  companyTypeName_ = name;
  // The record needs the type's value, not its name, so the entry is looked up by name. If two
  // entries share a name, the first one counts.
  for (const auto& entry : companyTypes_) {
    if (!entry.contains("Name") || base::stringValue(entry["Name"]) != name) continue;
    mRegister_->companytype = base::integerValue(entry.value("Value", base::Json()));
    break;
  }
}

void TQRegisterDealerView::openCityPicker() {
  auto picker = TQSelectCityViewController::create(account::navigatorBounds(), 1, 1);
  // A close without a pick then reports nothing, so the city chosen earlier stays.
  picker->setReturnType(1);
  picker->setDelegate(std::static_pointer_cast<TQRegisterDealerView>(self()));
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(picker, 0, 0);
}

void TQRegisterDealerView::selectCityViewController(TQSelectCityViewController&,
                                                    std::shared_ptr<TQAreaModel> area) {
  // A missing area changes nothing. Each part of the record is replaced only by a value that has
  // text, so an area with gaps leaves the earlier entries standing, and the row is rewritten only
  // when both names are there.
  if (!area) return;
  if (nonEmpty(area->pName) && nonEmpty(area->cName))
    row(kCityRow)->setText(*area->pName + " " + *area->cName);
  if (nonEmpty(area->cName)) mRegister_->cname = area->cName;
  if (nonEmpty(area->pName)) mRegister_->pname = area->pName;
  if (nonEmpty(area->pid)) mRegister_->pid = base::integerValueOfText(*area->pid);
  if (nonEmpty(area->cid)) mRegister_->cid = base::integerValueOfText(*area->cid);
}

// ---- Code, consent and agreement

void TQRegisterDealerView::onClickGetIdentify() {
  // A number that fails the check stops here, before the focus moves and before the request is
  // counted.
  if (!OMG::isValidateMobile(StringUtil::trim(row(kMobileRow)->text())))
    return showError(kWrongMobile);
  row(kCodeRow)->becomeFirstResponder();
  // Counts the code requests of this screen that passed the number check, and goes along with the
  // event.
  ++codeCount_;
  device::Services::analytics()->eventAttributesCounter("regCodeGet", base::Json::object(),
                                                        codeCount_);
  getTheVerificationCode(row(kMobileRow)->text(), kCodeType);
}

// The button's selected state is the consent itself, which checkRegisterData reads; the picture
// only follows it. Ticking also takes the missing colour off the label.
void TQRegisterDealerView::onClickAgreeBtn() {
  btnAgree_->setSelected(!btnAgree_->isSelected());
  if (btnAgree_->isSelected()) labRead_->setTextColor(kTitleColor);
  ivSelected_->setImage(
      ui::Image::named(btnAgree_->isSelected() ? "enroll_agree_butten_h" : "enroll_agree_butten"));
}

void TQRegisterDealerView::onClickViewAgreementBtn() {
  endEditing(true);
  AnalyticsStatistics::event("regNoteRead");
  // A new page for each reading, kept in the member because didAgreeProtocol needs it for closing.
  vProtocol_ = TQProtocolView::create(bounds());
  vProtocol_->setBtn(btnAgree_);
  vProtocol_->setDelegate(std::static_pointer_cast<TQRegisterDealerView>(self()));
  account::openFromRight(vProtocol_);
}

void TQRegisterDealerView::didAgreeProtocol() {
  // Clearing the state before the toggle makes the result certain: the consent ends up ticked
  // whether it was before or not, and picture and label follow as with a tap.
  btnAgree_->setSelected(false);
  onClickAgreeBtn();
  auto navigator = TQViewController::sharedNavigator();
  if (navigator && vProtocol_) navigator->closeView(vProtocol_, 1);
}

// ---- Submit and back

bool TQRegisterDealerView::checkRegisterData() {
  // Old marks go first, so after the check only what is missing now stands out.
  for (size_t index = 0; index < titles().size(); ++index)
    rowTitle(index)->setTextColor(kTitleColor);
  size_t missing = markEmptyRows();
  // Consent counts as one more item: two empty rows and no tick report three. When consent is the
  // only thing missing, the message names it instead of giving a number.
  const bool consent = btnAgree_->isSelected();
  if (!consent) {
    labRead_->setTextColor(kMissingColor);
    ++missing;
  }
  if (missing > 0) {
    showError(missing == 1 && !consent ? "请勾选我已阅读并同意"
                                       : "您还有" + std::to_string(missing) + "项未填写");
    return false;
  }
  // The format of the number is looked at only when nothing is missing, so the user sees one
  // message at a time.
  if (!OMG::isValidateMobile(StringUtil::trim(row(kMobileRow)->text()))) {
    showError(kWrongMobile);
    return false;
  }
  return true;
}

void TQRegisterDealerView::onClickTopBar(ui::Control& sender) {
  // Tag 2 submits, and any other sender counts as going back. Failed checks return before anything
  // else happens, so the form stays as it is.
  if (sender.tag() == 2) {
    if (!checkRegisterData()) return;
    recoveryVerificationCode();
    return registerDealer();
  }
  // Reports how far the user got before leaving. At 09:05 a shop "A" alone gives "A-09:05", a
  // number "138" alone "138-09:05", and both "A--138-09:05". With neither entered no event is
  // sent.
  std::string text;
  if (nonEmpty(mRegister_->shopname)) text = *mRegister_->shopname + "-";
  if (nonEmpty(mRegister_->phonenumber))
    text += (text.empty() ? "" : "-") + *mRegister_->phonenumber + "-";
  if (!text.empty())
    AnalyticsStatistics::eventAttributes("regQuit", {{"code", text + nowAsHoursAndMinutes()}});
  recoveryVerificationCode();
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQRegisterDealerView::registerDealer() {
  // The loading toast stays until one of the answers hides it or puts a message in its place.
  AMToastView::toastView(true)->showLoading("正在操作...", [] {});
  // Both callbacks hold the screen weakly, so a pending request does not keep it alive, and an
  // answer after its end is dropped.
  UserInfoModel::registerDealer(
      *mRegister_,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        if (auto self = weak.lock()) self->didRegister(envelope);
      },
      [weak = weakSelf()](const auto&, const base::Error& error) {
        if (auto self = weak.lock()) self->didFailToRegister(error);
      });
}

void TQRegisterDealerView::reportRegistered() const {
  static const char* const kCategories[] = {"4S店", "经销商", "个人经纪", "中介公司"};
  base::Json attributes = base::Json::object();
  // A type that was never chosen counts as 0, which falls outside the range below, so the event
  // then carries no category.
  const long long type = base::isAbsentOrNull(mRegister_->companytype)
                             ? 0
                             : base::integerValue(mRegister_->companytype);
  // The names start at type 2: type 3 gives index 1, "经销商". The bounds keep the index within the
  // four names.
  if (type >= 2 && type <= 5) attributes["cate"] = kCategories[type - 2];
  const std::pair<const char*, const std::optional<std::string>*> named[] = {
      {"shop", &mRegister_->shopname},
      {"name", &mRegister_->contactname},
      {"city", &mRegister_->cname},
      {"province", &mRegister_->pname}};
  // Values the record does not have are left out of the event, not sent empty.
  for (const auto& [key, value] : named)
    if (*value) attributes[key] = **value;
  AnalyticsStatistics::eventAttributes("regAction", attributes);
}

void TQRegisterDealerView::didRegister(const TQResponseModel& envelope) {
  // Any code but 0 is a refusal by the server, and the form stays open for another try. Missing
  // parts of the event keep their dashes: no city, shop "A" and message "x" at 09:05 give
  // "-A-x-09:05".
  if (envelope.returncode != 0) {
    const std::string message = envelope.message.value_or("");
    AnalyticsStatistics::eventAttributes(
        "regErr", {{"code", TQLoginViewController::locatedCityName().value_or("") + "-" +
                                mRegister_->shopname.value_or("") + "-" + message + "-" +
                                nowAsHoursAndMinutes()}});
    TQLogStatistics::c_app_qvn_registersubmit(className(), false);
    // Without a message there is nothing to show, but the loading toast still has to go.
    if (message.empty()) return AMToastView::toastView()->hide();
    return showError(message);
  }
  reportRegistered();
  TQLogStatistics::c_app_qvn_registersubmit(className(), true);
  endEditing(false);
  // The success screen gets its data before it opens. The answer's result is the dealer id; type
  // and type name come from what was chosen in this form.
  auto done = TQRegisterSuccessView::create(bounds());
  done->setDealerid(base::stringValue(envelope.result));
  done->setCompanytype(mRegister_->companytype);
  done->setCompanytypeName(companyTypeName_);
  account::openFromRight(done);
  AMToastView::toastView()->hide();
}

// For requests that brought no usable answer, unlike a refusal in didRegister. Both cases count as
// a failed submission, but the cancelled code only hides the toast, while others show one fixed
// text without the error's details.
void TQRegisterDealerView::didFailToRegister(const base::Error& error) {
  TQLogStatistics::c_app_qvn_registersubmit(className(), false);
  if (error.code == kCancelledCode) return AMToastView::toastView()->hide();
  showError("提交异常，请稍后重试");
}
