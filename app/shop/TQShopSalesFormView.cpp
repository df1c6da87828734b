/*
 * Builds the form for adding or editing a staff member, checks it and writes the saved values back
 * into the member. Rows are known by number: the labels, the starting values, kFormParams and the
 * field tags all use the same index, so they must change together. onClickSureBtn turns the fields
 * into request parameters, runs ruleFailure over them and passes them to addParams and send. saved
 * takes such parameters, updates sales_, tells the delegate and closes. The chosen jobs live in
 * jobsArr_ and reach the member only in saved.
 */
#include "app/shop/TQShopSalesFormView.h"

#include <algorithm>

#include "app/core/util/OMG.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQMemberModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

namespace {

using Json = base::Json;

constexpr double kFormInset = 15;
constexpr double kFormMinRowHeight = 44;
constexpr double kFormCheckSize = 22;
// The check picture inside an option; the option's own tag is its column.
constexpr int kFormCheckTag = 100;
const ui::Color kFormInk = ui::Color::fromRGB(51, 51, 51);
const ui::Color kFormGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kFormLineColor = ui::Color::fromRGB(209, 209, 209);

// The parameter of each row; the jobs row has none.
constexpr const char* kFormParams[] = {"mobile", "name", "ContactMobile", "Contact400Tel",
                                   "Contactstyle", nullptr, "qq", "weixin"};
// In the order of kJobIds: addJobsRow reads both lists with the same index, so a name out of place
// would label another job's box.
constexpr const char* kFormJobNames[] = {"信息员", "销售代表", "评估师"};

// Turns the stored contact style into the text shown in the row, and formContactStyle turns it
// back: "10" shows as k400 and is sent as "10" again. An unset or different style shows as an
// empty field.
std::string formContactText(const std::optional<std::string>& style) {
  if (style == "0") return TQShopSalesFormView::kShownMobile;
  if (style == "10") return TQShopSalesFormView::k400;
  return "";
}

// Compares with the exact texts the action sheet puts into the field, so both must keep using the
// same constants. Other text, the empty one included, gives an empty style.
std::string formContactStyle(const std::string& text) {
  if (text == TQShopSalesFormView::kShownMobile) return "0";
  if (text == TQShopSalesFormView::k400) return "10";
  return "";
}

// Reverses jobsText: "3,7" gives {3, 7}. Empty pieces are skipped, so "" gives no jobs rather than
// a job 0.
std::vector<long long> formJobsOf(const std::string& text) {
  std::vector<long long> jobs;
  for (const auto& piece : shop_screen::components(text, ',')) {
    if (!piece.empty()) jobs.push_back(std::atoll(piece.c_str()));
  }
  return jobs;
}

}  // namespace

// Defined here, where CloseKeyboardButton is a complete type, as the unique_ptr in closeKeyboard_
// needs for its deletion.
TQShopSalesFormView::~TQShopSalesFormView() = default;

// Returns the message of the first rule broken, in the order mobile, name, jobs, so the dealer
// sees one message at a time; nullopt means the form may be sent.
std::optional<std::string> TQShopSalesFormView::ruleFailure(const Json& params,
                                                            const std::vector<long long>& jobs) {
  if (!OMG::isValidateMobile(base::stringValue(params.value("mobile", Json())))) return kNoMobile;
  if (base::stringValue(params.value("name", Json())).empty()) return kNoName;
  // A list of just 1 counts as no job chosen, while {1, 5} passes.
  if (jobs.empty() || jobs == std::vector<long long>{1}) return kNoJob;
  return std::nullopt;
}

std::string TQShopSalesFormView::jobsText(const std::vector<long long>& jobs) {
  std::string text;
  for (long long job : jobs) text += (text.empty() ? "" : ",") + std::to_string(job);
  return text;
}

// The order of steps matters: createRows reads isEdit_, sales_ and jobsArr_ and adds to mainView_,
// and jobsChanged measures the rows it made. A null member gets an empty one, so later code can
// use sales_ without a check.
void TQShopSalesFormView::buildForm(const std::shared_ptr<TQMemberModel>& sales, bool edit) {
  isEdit_ = edit;
  sales_ = sales ? sales : std::make_shared<TQMemberModel>();
  // A copy, so ticking boxes and then going back leaves the member's own jobs as they were.
  jobsArr_ = sales_->roleids;
  AnalyticsStatistics::event(eventPrefix() + "StaffView");
  auto head = shop_screen::addHead(*this, isEdit_ ? "编辑员工" : "添加员工", "返回", "完成");
  vStatusBar_ = head.vStatusBar;
  vHead_ = head.vHead;
  tbTop_ = head.tbTop;
  tbTop_->btnLeft()->addTarget(self(), &TQShopSalesFormView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(self(), &TQShopSalesFormView::onClickSureBtn,
                                ui::ControlEvent::TouchUpInside);
  const double top = tbTop_->frame().maxY() + 15;
  mainView_ = ui::ScrollView::create({0, top, bounds().width(), bounds().height() - top});
  mainView_->setShowsHorizontalScrollIndicator(false);
  mainView_->setShowsVerticalScrollIndicator(false);
  addSubview(mainView_);
  createRows();
  jobsChanged();
  // Made after mainView_, because followKeyboard changes that view's insets and offset.
  closeKeyboard_ = std::make_unique<CloseKeyboardButton>(
      *this, [this](double height, ui::View* responder) { followKeyboard(height, responder); });
  closeKeyboard_->button()->addTarget(self(), &TQShopSalesFormView::onClickCloseKeyboard,
                                      ui::ControlEvent::TouchUpInside);
}

// Stacks the rows from the top: each add method returns its row's bottom, which is the next row's
// start. aView_ gets its frame last, since its height is known only then.
void TQShopSalesFormView::createRows() {
  const double width = bounds().width();
  const double hairline = ui::Screen::main().hairline();
  aView_ = ui::View::create();
  aView_->setBackgroundColor(ui::Color::white());
  mainView_->addSubview(aView_);
  const std::string labels[] = {
      isEdit_ ? "登录手机号" : "登录手机号（必填）\n用于发送激活短信",
      isEdit_ ? "姓名" : "姓名（必填）",
      kShownMobile, k400, "默认联系", "", "QQ号", "微信号"};
  double y = 0;
  for (int row = 0; row < int(std::size(labels)); ++row) {
    const double bottom = row == kJobsRow ? addJobsRow(y) : addTextRow(row, labels[row], y);
    // The line under the last row runs the full width; the others start at 15.
    const double lineX = row + 1 == int(std::size(labels)) ? 0 : kFormInset;
    aView_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
        {lineX, bottom - hairline, width - lineX, hairline}, kFormLineColor));
    y = bottom;
  }
  aView_->setFrame({0, 0, width, y});
  aView_->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, 0, width, hairline}, kFormLineColor));
}

double TQShopSalesFormView::addTextRow(int row, const std::string& text, double y) {
  const double width = bounds().width();
  auto label = ui::Label::create();
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(kFormInk);
  label->setNumberOfLines(0);
  label->setText(text);
  label->sizeToFit();
  const ui::Size fitted = label->frame().size;
  const double height = std::max(fitted.height + 20, kFormMinRowHeight);
  label->setFrame({kFormInset, y, fitted.width, height});
  aView_->addSubview(label);

  const double left = label->frame().maxX() + 10;
  auto field = ui::TextField::create({left, y, width - left - 10, height});
  field->setFont(ui::Font::systemFont(15));
  field->setTextColor(kFormGrey);
  field->setTextAlignment(ui::TextAlignment::Right);
  // The tag is how field() and the delegate methods find out which row they deal with.
  field->setTag(kFieldTagBase + row);
  field->setDelegate(self());
  // Rows 1 and 7, the name and weixin, need free text; the rest hold digits or, for the default
  // contact, open no keyboard.
  if (row != 1 && row != 7) field->setKeyboardType(ui::KeyboardType::NumberPad);
  // One entry for each row, with an empty place for the jobs row, which createRows sends to
  // addJobsRow instead.
  const std::optional<std::string> values[] = {
      sales_->mmobile, sales_->name, sales_->contactmobile, sales_->contact400tel,
      formContactText(sales_->contactstyle), std::nullopt, sales_->qq, sales_->weixin};
  field->setText(values[row].value_or(""));
  aView_->addSubview(field);
  return y + height;
}

// The row has a fixed height, kJobsRowHeight, whatever its contents measure, so larger fonts or
// more lines need that constant changed too.
double TQShopSalesFormView::addJobsRow(double y) {
  const double width = bounds().width();
  auto title = ui::Label::create();
  title->setBackgroundColor(ui::Color::clear());
  ui::AttributedString text("职位（必填、可多选）");
  // Measured with AttributedString, so the split between the two styles is in the same unit as
  // text.length().
  const size_t head = ui::AttributedString("职位").length();
  text.addAttributes({.font = ui::Font::systemFont(15), .foregroundColor = kFormInk}, {0, head});
  text.addAttributes({.font = ui::Font::systemFont(12), .foregroundColor = kFormGrey},
                     {head, text.length() - head});
  title->setAttributedText(text);
  title->sizeToFit();
  title->setFrame({kFormInset, y + 12, title->frame().width(), title->frame().height()});
  aView_->addSubview(title);

  const double columnWidth = (width - 2 * kFormInset) / 3;
  const double optionsY = title->frame().maxY() + 12;
  jobButtons_.clear();
  for (size_t i = 0; i < std::size(kJobIds); ++i) {
    auto name = ui::Label::create();
    name->setBackgroundColor(ui::Color::clear());
    name->setFont(ui::Font::systemFont(15));
    name->setTextColor(kFormInk);
    name->setText(kFormJobNames[i]);
    name->sizeToFit();
    const double optionWidth = kFormCheckSize + 5 + name->frame().width();
    const double columnX = kFormInset + columnWidth * double(i);
    // The buttons split the row into equal columns, but the visible options sit left, centred and
    // right. In a view 320 wide with an option 57 wide, the third starts at 248; its column starts
    // at about 208.3, so the check is placed about 39.7 into the button.
    double x = columnX;
    if (i == 1) x = (width - optionWidth) / 2;
    if (i == 2) x = width - kFormInset - optionWidth;
    auto button = ui::Button::create({columnX, optionsY, columnWidth, kFormCheckSize});
    button->setBackgroundColor(ui::Color::clear());
    // toggleJob uses this column number as the index into kJobIds.
    button->setTag(int(i));
    auto check = ui::ImageView::create({x - columnX, 0, kFormCheckSize, kFormCheckSize});
    check->setTag(kFormCheckTag);
    button->addSubview(check);
    name->setFrame({x - columnX + kFormCheckSize + 5, (kFormCheckSize - name->frame().height()) / 2,
                    name->frame().width(), name->frame().height()});
    button->addSubview(name);
    const bool chosen = std::ranges::count(jobsArr_, kJobIds[i]) > 0;
    button->setSelected(chosen);
    check->setImage(ui::Image::named(chosen ? "multiplechoice_checked_h" : "multiplechoice_checked"));
    button->addTarget(self(), &TQShopSalesFormView::toggleJob, ui::ControlEvent::TouchUpInside);
    aView_->addSubview(button);
    jobButtons_.push_back(button);
  }
  return y + kJobsRowHeight;
}

// Changes the button, jobsArr_ and the check picture together. Only the tapped id is added or
// removed, so ids the member holds without a box on the form stay in the list and are sent again.
void TQShopSalesFormView::toggleJob(ui::Control& button) {
  const long long id = kJobIds[button.tag()];
  const bool chosen = !button.isSelected();
  button.setSelected(chosen);
  if (chosen) {
    if (std::ranges::count(jobsArr_, id) == 0) jobsArr_.push_back(id);
  } else {
    std::erase(jobsArr_, id);
  }
  auto check = std::static_pointer_cast<ui::ImageView>(button.viewWithTag(kFormCheckTag));
  check->setImage(ui::Image::named(chosen ? "multiplechoice_checked_h" : "multiplechoice_checked"));
  jobsChanged();
}

void TQShopSalesFormView::jobsChanged() { setContentBottom(aView_->frame().maxY()); }

// Leaves 10 of free space below the rows at the end of the scroll.
void TQShopSalesFormView::setContentBottom(double bottom) {
  mainView_->setContentSize({mainView_->bounds().width(), bottom + 10});
}

// Null for a row without a text field, such as the jobs row; text() then gives an empty string.
std::shared_ptr<ui::TextField> TQShopSalesFormView::field(int row) const {
  return std::dynamic_pointer_cast<ui::TextField>(aView_->viewWithTag(kFieldTagBase + row));
}

std::shared_ptr<ui::Button> TQShopSalesFormView::jobButton(size_t column) const {
  return column < jobButtons_.size() ? jobButtons_[column] : nullptr;
}

// Needs buildForm to have run, as closeKeyboard_ is empty before that; the same holds for
// keyboardHeight.
const std::shared_ptr<ui::Button>& TQShopSalesFormView::btnCloseKeyboard() const {
  return closeKeyboard_->button();
}

double TQShopSalesFormView::keyboardHeight() const { return closeKeyboard_->keyboardHeight(); }

std::string TQShopSalesFormView::text(int row) const {
  auto f = field(row);
  return f ? f->text() : "";
}

// Refusing the edit keeps the keyboard away from the default contact row, whose value comes from
// the action sheet alone.
std::optional<bool> TQShopSalesFormView::textFieldShouldBeginEditing(ui::TextField& field) {
  if (field.tag() != kFieldTagBase + kDefaultContactRow) return true;
  chooseDefaultContact(field);
  return false;
}

void TQShopSalesFormView::chooseDefaultContact(ui::TextField& field) {
  // A running edit of the login mobile ends first, so its mirroring comes before the choice.
  endEditing(true);
  auto sheet = ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt,
                                       {kShownMobile, k400});
  BUIView::showInView(*sheet, self(),
                      [weak = field.weakSelf()](
                          long index) {
                        auto target = weak.lock();
                        // The field is held weakly because the answer comes later, when the form
                        // may be gone. An index other than the two choices leaves the text as it
                        // was.
                        if (!target || index < 0 || index > 1) return;
                        target->setText(index == 0 ? kShownMobile : k400);
                      });
}

// For a member without an id, leaving the login mobile copies it to the shown mobile and makes
// that the default contact, replacing what stood there. A member with an id keeps both rows.
void TQShopSalesFormView::textFieldDidEndEditing(ui::TextField& field) {
  if (field.tag() != kFieldTagBase + kMobileRow || sales_->memberid) return;
  // The parameter hides the method of the same name, hence this->.
  if (auto shown = this->field(kShownMobileRow)) shown->setText(field.text());
  if (auto contact = this->field(kDefaultContactRow)) contact->setText(kShownMobile);
}

// The bottom inset lets the last rows scroll above the keyboard. The offset then moves only if the
// edited view is covered: with a scroll view 500 high and a keyboard of 216, 284 stays visible, so
// a field ending at 320 moves the content up by 36. Without a responder only the insets change.
void TQShopSalesFormView::followKeyboard(double height, ui::View* responder) {
  ui::EdgeInsets inset = mainView_->contentInset();
  inset.left = inset.right = 0;
  inset.bottom = height;
  mainView_->setContentInset(inset);
  mainView_->setScrollIndicatorInsets(inset);
  if (!responder) return;
  const ui::Rect frame = responder->convertRectToView(responder->bounds(), mainView_.get());
  const ui::Point offset = mainView_->contentOffset();
  // The converted frame counts from the top of the content, so the offset is taken off to get the
  // place on the visible part.
  const double bottom = frame.minY() - offset.y + frame.height();
  const double visible = mainView_->frame().height() - height;
  if (bottom > visible) mainView_->setContentOffset({offset.x, offset.y + bottom - visible});
}

void TQShopSalesFormView::onClickCloseKeyboard() { endEditing(true); }

// saved ends here too, so a finished save also logs the back event.
void TQShopSalesFormView::onClickBackBtn() {
  AnalyticsStatistics::event(eventPrefix() + "StaffBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQShopSalesFormView::onClickSureBtn() {
  Json params = Json::object();
  for (int row = 0; row < int(std::size(kFormParams)); ++row) {
    if (!kFormParams[row]) continue;
    // The default contact goes out as its style, not as the text on screen.
    params[kFormParams[row]] = row == kDefaultContactRow ? formContactStyle(text(row)) : text(row);
  }
  // A broken rule stops here, before send: the dealer sees the message and the form stays open
  // with its input.
  if (auto failure = ruleFailure(params, jobsArr_)) {
    const std::string event = sales_->memberid ? "editStaffDone" : "addStaffDone";
    AnalyticsStatistics::eventAttributes(event, {{"code", *failure}});
    shop_screen::showError(*failure);
    return;
  }
  params["Jobs"] = jobsText(jobsArr_);
  params["VoucherPic"] = "";
  addParams(params);
  send(params);
}

// Reads the parameters rather than the fields, so the member gets the values passed in even if the
// fields have changed since.
void TQShopSalesFormView::saved(const Json& params) {
  const auto value = [&](const char* key) { return base::stringValue(params.value(key, Json())); };
  sales_->mmobile = value("mobile");
  sales_->name = value("name");
  sales_->contactmobile = value("ContactMobile");
  // The form has no landline row: what the member held stays.
  sales_->contact400tel = value("Contact400Tel");
  sales_->contactstyle = value("Contactstyle");
  sales_->qq = value("qq");
  sales_->weixin = value("weixin");
  // The jobs come back from the text jobsText made, so "3,7" is stored as {3, 7}.
  sales_->roleids = formJobsOf(value("Jobs"));
  std::tie(sales_->photourl, sales_->photoshorturl) = savedPortrait();
  const std::string message = isEdit_ ? "修改成功" : "添加成功";
  AnalyticsStatistics::eventAttributes(eventPrefix() + "StaffDone", {{"code", message}});
  shop_screen::showSuccess(message);
  // Comes after sales_ is filled, so a delegate reading the member finds the new values, and
  // before the form closes.
  tellDelegate();
  onClickBackBtn();
}
