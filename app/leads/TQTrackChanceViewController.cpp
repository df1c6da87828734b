/*
 * Shows and saves the full follow-up form for one sales chance. Both entry routes, create and
 * viewdidLoad, fill model_ first and then have createSubViewsAndConstraintsWithModel lay out the
 * rows from it. The pickers write back into areaModel_ and series_, while the other answers live
 * only as text in their rows and in the remark. saveParams checks and gathers all of these,
 * saveBtnDidClick sends them, and didSave tells the delegate before closing the form. The keyboard
 * handlers share isKeyBoardUp_ and shouldScrollUp_, which the remark's editing callback sets, to
 * decide when the page is lifted.
 */
#include "app/leads/TQTrackChanceViewController.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/leads/LeadsLook.h"
#include "app/records/ScreenArguments.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/date_format.h"
#include "platform/base/text.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQTrackChanceViewController)

const std::array<TQTrackChanceViewController::Status, 6> TQTrackChanceViewController::kStatuses =
    {{{"意向了解", 5}, {"已到店", 10}, {"已成交", 15}, {"无效", 20}, {"战败", 25}, {"自主添加", 30}}};

namespace {

using ChanceRow = TQTrackRowView;
const ui::Color kChanceGrey = ui::Color::fromRGB(141, 142, 144);
constexpr double kChanceRowHeight = TQTrackRowView::kHeight;
// Height of a white box holding two rows and their separator. It serves the name and place box,
// and the budget and series box while no series is chosen; midContainerResized adds one row height
// per series to it.
constexpr double kChanceMidHeight = 90;
constexpr double kChanceBottomHeight = 250;
constexpr const char* kChanceTip =
    "老板，好记性不如烂笔头啊，记下他的需求，成为你的客户，下次再跟他聊我就不信你不能把车卖给他！";
constexpr const char* kChanceStateHint =
    "按照客户的购车意愿，选择客户状态，后续可依据客户状态，找到更容易成交的客户,回访客户。";
constexpr const char* kChanceMoreHint = "选择填写更多，后续沟通更有针对性";
constexpr const char* kChanceRemarkPlaceholder = "老板，只要对卖车有用的都可写在这里，丢掉你的小本本吧";

// A label with no size yet: zero lines means it wraps freely, so the caller must measure it with
// sizeThatFits and set its frame.
std::shared_ptr<ui::Label> chanceLabel(const ui::Color& color, double fontSize) {
  auto label = ViewUtil::initWithClearFrame<ui::Label>({});
  label->setTextColor(color);
  label->setFont(ui::Font::systemFont(fontSize));
  label->setNumberOfLines(0);
  return label;
}

// Measures the wrapped text against the screen width less 20 and leaves the label at the origin.
// Callers only move it afterwards, and they read its frame to place what comes below.
std::shared_ptr<ui::Label> chanceLabelWithText(const char* text, const ui::Color& color,
                                         double fontSize) {
  auto label = chanceLabel(color, fontSize);
  label->setText(text);
  const double width = leadslook::screenWidth() - 20;
  label->setFrame({{0, 0}, label->sizeThatFits({width, 10000})});
  return label;
}

std::shared_ptr<ui::View> chanceHairline(const ui::Rect& frame) {
  return ViewUtil::initLineWithFrame<ui::View>(frame, leadslook::line());
}

// "<province> <city>", or the one name of a city that is its own province.
std::string chancePlaceText(const std::string& province, const std::string& city, bool cityWhenEqual) {
  if (province == city) return cityWhenEqual ? city : province;
  return province + " " + city;
}

}  // namespace

// Turns the text shown in the state row into its code by exact match, so "已到店" gives 10. An empty
// or unlisted text gives nullopt, and each caller decides what that means: saveParams sends 0, the
// contact sheet leaves the model alone.
std::optional<std::int32_t> TQTrackChanceViewController::codeOf(const std::string& text) {
  for (const auto& status : kStatuses)
    if (text == status.text) return status.code;
  return std::nullopt;
}

// The route for callers that already hold a chance. The model must be set before the subviews are
// built, because the rows take their first texts from it; building also sets built_, so
// viewdidLoad does not build a second time.
std::shared_ptr<TQTrackChanceViewController> TQTrackChanceViewController::create(
    const ui::Rect& frame, std::shared_ptr<TQSalesChanceModel> chance, bool isFromSalesChance) {
  auto form = ui::makeView<TQTrackChanceViewController>(frame);
  form->isFromSalesChance_ = isFromSalesChance;
  // A null chance becomes an empty one, since the layout and saveParams dereference model_ without
  // checking. A given chance is shared with the caller, not copied, so a later change to its
  // customerState is seen there too.
  form->model_ = chance ? std::move(chance) : std::make_shared<TQSalesChanceModel>();
  form->createSubViewsAndConstraintsWithModel();
  return form;
}

void TQTrackChanceViewController::viewdidLoad() {
  // Reached with built_ still false only when the form was not made through create; the chance
  // then comes from the screen's arguments as JSON.
  if (!built_) {
    const base::Json& arguments = screen_arguments::of(*this);
    isFromSalesChance_ = base::boolValue(base::member(arguments, "isFromSalesChance"));
    const base::Json& chance = base::member(arguments, "salesChanceModel");
    // Anything but a JSON object, such as an absent chance, is replaced by an empty object, so the
    // form opens blank instead of without a model.
    model_ = std::make_shared<TQSalesChanceModel>(base::modelFromJson<TQSalesChanceModel>(
        chance.is_object() ? chance : base::Json::object()));
    createSubViewsAndConstraintsWithModel();
  }
  TQView::viewdidLoad();
}

// Lays the page out from top to bottom, each block placed from the maxY of the one above, so the
// order of the steps matters. It calls self(), so the form must already be owned by a shared_ptr.
void TQTrackChanceViewController::createSubViewsAndConstraintsWithModel() {
  built_ = true;
  observeKeyboard();
  const double width = leadslook::screenWidth();
  const auto form = std::static_pointer_cast<TQTrackChanceViewController>(self());
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  svMain_ = ui::ScrollView::create(bounds());
  svMain_->setDelegate(form);
  // A provisional height that lets the page scroll until the delayed block below sets the real
  // one.
  svMain_->setContentSize({0, 800});
  addSubview(svMain_);
  tbTop_ = TQTopBar::create({0, 0, width, 64});
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQTrackChanceViewController::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  auto row = [&](const char* tip, const char* placeholder, const std::string& shown, bool arrow,
                 bool hideTop, bool hideBottom, ChanceRow::TQTrackRowInputType type) {
    auto view = ChanceRow::create(tip, placeholder, shown, arrow, hideTop, hideBottom, type);
    view->setFrame({0, 0, width, kChanceRowHeight});
    view->setDelegate(form);
    return view;
  };
  const auto& chance = *model_;
  svMain_->addSubview(chanceHairline({0, 64, width, ui::Screen::main().hairline()}));
  auto tip = chanceLabelWithText(kChanceTip, kChanceGrey, 12);
  ViewUtil::setOrigin(*tip, {15, 79});
  svMain_->addSubview(tip);

  auto box = ui::View::create({0, tip->frame().maxY() + 15, width, kChanceMidHeight});
  box->setBackgroundColor(ui::Color::white());
  svMain_->addSubview(box);
  vName_ = row("客户姓名", "输入姓名", chance.customer.value_or(""), false, false, true,
               ChanceRow::TQTrackRowInputTypeName);
  box->addSubview(vName_);
  auto separator = chanceHairline({20, vName_->frame().maxY(), width - 20, 1});
  box->addSubview(separator);
  std::string place;
  const std::string pName = chance.pName.value_or(""), cName = chance.cName.value_or("");
  // The place is prefilled only when both names are known. With one missing, the row stays empty
  // and saveParams asks the user to choose. areaModel_ is filled together with the row text
  // because the text is what gets checked but the ids are what get sent.
  if (!pName.empty() && !cName.empty()) {
    place = chancePlaceText(pName, cName, true);
    areaModel_ = std::make_shared<TQAreaModel>();
    areaModel_->pName = chance.pName;
    areaModel_->pid = chance.pid;
    areaModel_->cName = chance.cName;
    areaModel_->cid = chance.cid;
  }
  vLocation_ = row("客户所在地", "选择地址", place, true, true, false,
                   ChanceRow::TQTrackRowInputTypeLocation);
  ViewUtil::setMinY(*vLocation_, separator->frame().maxY());
  box->addSubview(vLocation_);

  // This row starts empty whatever state the chance already has, so a state must be chosen before
  // each save.
  vCustomerLevel_ = row("客户状态", "选择客户状态", "", true, false, false,
                        ChanceRow::TQTrackRowInputTypeCustomerLevel);
  ViewUtil::setMinY(*vCustomerLevel_, box->frame().maxY() + 20);
  svMain_->addSubview(vCustomerLevel_);
  auto stateHint = chanceLabelWithText(kChanceStateHint, kChanceGrey, 12);
  ViewUtil::setOrigin(*stateHint, {15, vCustomerLevel_->frame().maxY() + 7});
  svMain_->addSubview(stateHint);
  auto moreHint = chanceLabelWithText(kChanceMoreHint, kChanceGrey, 12);
  ViewUtil::setMinY(*moreHint, stateHint->frame().maxY() + 20);
  ViewUtil::setKz_centerX(*moreHint, width / 2);
  svMain_->addSubview(moreHint);

  vMidContainer_ = ui::View::create({0, moreHint->frame().maxY() + 7, width, kChanceMidHeight});
  vMidContainer_->setBackgroundColor(ui::Color::white());
  svMain_->addSubview(vMidContainer_);
  vAcceptPrice_ = row("购车预算", "选择客户的购车预算", "", true, false, true,
                      ChanceRow::TQTrackRowInputTypeAcceptPrice);
  vMidContainer_->addSubview(vAcceptPrice_);
  auto midSeparator = chanceHairline({15, vAcceptPrice_->frame().maxY(), width - 20, 1});
  vMidContainer_->addSubview(midSeparator);
  desireBrand_ = row("意向车系", "选择品牌车系", "", true, true, false,
                     ChanceRow::TQTrackRowInputTypeDesireBrand);
  ViewUtil::setMinY(*desireBrand_, midSeparator->frame().maxY());
  vMidContainer_->addSubview(desireBrand_);
  // Callbacks stored by the form's own members hold it weakly; a strong pointer there would make
  // the form keep itself alive.
  std::weak_ptr<TQTrackChanceViewController> weak = form;
  series_.emplace(desireBrand_, [weak](double delta) {
    if (auto self = weak.lock()) self->midContainerResized(delta);
  });

  vBottomContainer_ =
      ui::View::create({0, vMidContainer_->frame().maxY() + 5, width, kChanceBottomHeight});
  vBottomContainer_->setBackgroundColor(ui::Color::clear());
  svMain_->addSubview(vBottomContainer_);
  vBackAnswer_ = row("回访时间", "选择回访时间", "", true, false, false,
                     ChanceRow::TQTrackRowInputTypeBackAnswer);
  vBottomContainer_->addSubview(vBackAnswer_);
  auto caption = chanceLabelWithText("备注", kChanceGrey, 12);
  ViewUtil::setOrigin(*caption, {15, vBackAnswer_->frame().maxY() + 5});
  vBottomContainer_->addSubview(caption);
  tvMark_ = ui::TextView::create({0, caption->frame().maxY() + 5, width, 200});
  tvMark_->setBackgroundColor(ui::Color::white());
  tvMark_->setTextColor(leadslook::ink());
  tvMark_->setFont(ui::Font::systemFont(14));
  tvMark_->setDelegate(form);
  vBottomContainer_->addSubview(tvMark_);
  innerLabel_ = chanceLabel(ui::Color::lightGray(), 15);
  innerLabel_->setText(kChanceRemarkPlaceholder);
  const double innerWidth = width - 30;
  innerLabel_->setFrame({15, caption->frame().maxY() + 8, innerWidth,
                         innerLabel_->sizeThatFits({innerWidth, 10000}).height});
  // The placeholder lies over the remark. Without this, a tap on it would reach the label instead
  // of the text view, and dismiss would not recognise it as a tap on the remark.
  innerLabel_->setUserInteractionEnabled(false);
  vBottomContainer_->addSubview(innerLabel_);

  base::performAfterDelay(weak, 0.2, [weak] {
    auto self = weak.lock();
    // The content ends 74 below the bottom container: 44 for the fixed bar that covers the foot of
    // the screen and 30 to spare.
    self->svMain_->setContentSize({0, self->vBottomContainer_->frame().maxY() + 44 + 30});
  });
  createBottomBar();
  auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
    if (auto self = weak.lock()) self->dismiss(recognizer);
  });
  // The remark takes its own taps: it starts editing where a tap elsewhere ends it.
  tap->setCancelsTouchesInView(false);
  addGestureRecognizer(tap);
  trackform::showCallPrompt(form);
}

// The bar is added to the form itself and after svMain_, so it stays in place above the page while
// the rows scroll beneath it.
void TQTrackChanceViewController::createBottomBar() {
  auto bottom = trackform::makeBottomBar(ui::Screen::main().bounds().height() - 44);
  btnContact_ = bottom.contact;
  btnContact_->addTarget(this, &TQTrackChanceViewController::contactCustomerBtnClick,
                         ui::ControlEvent::TouchUpInside);
  btnSave_ = bottom.save;
  btnSave_->addTarget(this, &TQTrackChanceViewController::saveBtnDidClick,
                      ui::ControlEvent::TouchUpInside);
  addSubview(bottom.bar);
}

// ---- Keyboard and remark

void TQTrackChanceViewController::observeKeyboard() {
  auto& center = base::NotificationCenter::defaultCenter();
  auto onShow = [this](const base::Notification& notification) {
    if (auto keyboard = ui::KeyboardInfo::from(notification)) keyboardWillShow(*keyboard);
  };
  observations_.push_back(center.observe(this, ui::kKeyboardWillShowNotification, nullptr, onShow));
  observations_.push_back(
      center.observe(this, ui::kKeyboardWillChangeFrameNotification, nullptr, onShow));
  observations_.push_back(center.observe(this, ui::kKeyboardWillHideNotification, nullptr,
                                         [this](const base::Notification&) { keyboardWillHide(); }));
}

void TQTrackChanceViewController::keyboardWillShow(const ui::KeyboardInfo& keyboard) {
  // Only the remark lifts the page: the name and the pickers sit above any keyboard.
  if (isKeyBoardUp_ || !shouldScrollUp_) return;
  isKeyBoardUp_ = true;
  // The request to lift is used up here, so the next keyboard lifts the page only if the remark
  // asks again through textViewShouldBeginEditing.
  shouldScrollUp_ = false;
  std::weak_ptr<ui::View> weak = self();
  ui::View::animate(keyboard.animationDuration, [weak] {
    // Moves the whole form, bars included, by a fixed distance rather than by the keyboard's
    // height. The scroll offset is untouched, so resetting the transform is enough to undo it.
    if (auto self = weak.lock()) self->setTransform(ui::AffineTransform::makeTranslation(0, -kLift));
  });
}

void TQTrackChanceViewController::keyboardWillHide() {
  if (!isKeyBoardUp_) return;
  isKeyBoardUp_ = false;
  setTransform(ui::AffineTransform::identity());
}

// Runs before the keyboard appears, which is why the flag is already set when keyboardWillShow
// tests it.
std::optional<bool> TQTrackChanceViewController::textViewShouldBeginEditing(ui::TextView&) {
  shouldScrollUp_ = true;
  return true;
}

void TQTrackChanceViewController::textViewDidChange(ui::TextView& textView) {
  innerLabel_->setHidden(!textView.text().empty());
  // Cut at a whole character: half a surrogate pair would be sent as a broken remark.
  if (base::utf16Length(textView.text()) > kMaxRemark)
    textView.setText(base::utf16Prefix(textView.text(), kMaxRemark));
}

// Finds the view under the tap and ends editing unless that view is the remark or lies inside it.
void TQTrackChanceViewController::dismiss(ui::GestureRecognizer& recognizer) {
  auto touched = hitTest(recognizer.locationInView(this), nullptr);
  if (touched && touched->isDescendantOf(tvMark_.get())) return;
  endEditing(true);
}

void TQTrackChanceViewController::scrollViewWillBeginDragging(ui::ScrollView&) { endEditing(true); }

// ---- Place and desired series

void TQTrackChanceViewController::trackRowViewDidSelectedRowWithType(TQTrackRowView&,
                                                                     std::uint64_t type) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  const auto form = std::static_pointer_cast<TQTrackChanceViewController>(self());
  if (type == ChanceRow::TQTrackRowInputTypeLocation) {
    endEditing(true);
    auto picker = TQSelectCityViewController::create(navigator->vMain()->bounds(), 0, 1);
    picker->setDelegate(form);
    navigator->openView(picker, 0, 0);
  } else if (type == ChanceRow::TQTrackRowInputTypeDesireBrand) {
    endEditing(true);
    auto picker = TQSelectCarViewController::create(0, 0);
    picker->setDelegate(form);
    navigator->presentViewController(picker, false);
  }
}

void TQTrackChanceViewController::selectCityViewController(TQSelectCityViewController&,
                                                           std::shared_ptr<TQAreaModel> area) {
  // A choice without a city name is refused before anything is stored, so the earlier place and
  // its ids stay in force.
  if (!area || area->cName.value_or("").empty())
    return trackform::toast("请选择具体城市");
  areaModel_ = std::move(area);
  vLocation_->refreshLocationWithTitle(
      chancePlaceText(areaModel_->pName.value_or(""), areaModel_->cName.value_or(""), false));
}

void TQTrackChanceViewController::selectCarViewController(
    TQSelectCarViewController&, std::shared_ptr<TQSelectedCarModel> selection) {
  series_->choose(std::move(selection),
                  std::static_pointer_cast<TQTrackChanceViewController>(self()));
}

void TQTrackChanceViewController::trackDesireCarViewDidClickDeleteBtn(TQTrackDesireCarView& chip,
                                                                      const std::string& carName) {
  series_->remove(chip, carName);
}

// Runs when the list of chosen series changes height. The container's height is recomputed from
// the number of series, so it cannot drift, while the scrollable height moves by the given
// difference; the bottom container must follow the new maxY.
void TQTrackChanceViewController::midContainerResized(double delta) {
  ViewUtil::setHeight(*vMidContainer_, kChanceMidHeight + kChanceRowHeight * double(series_->cars().size()));
  ViewUtil::setMinY(*vBottomContainer_, vMidContainer_->frame().maxY() + 5);
  svMain_->setContentSize({leadslook::screenWidth(), svMain_->contentSize().height + delta});
}

// ---- Saving

std::optional<base::Json> TQTrackChanceViewController::saveParams() const {
  const std::string name = vName_->getCurrentTitle();
  const std::string place = vLocation_->getCurrentTitle();
  const std::string state = vCustomerLevel_->getCurrentTitle();
  // The first failing check wins, so the user sees one message at a time in the order of the rows.
  // Length is counted in UTF-16 units and is tested last, after all three required answers are
  // present.
  const char* refusal = name.empty()                              ? "请填写客户姓名"
                        : place.empty()                           ? "请选择客户所在地"
                        : state.empty()                           ? "请选择客户状态"
                        : base::utf16Length(name) > kMaxName      ? "客户姓名不能超过7个字"
                                                                  : nullptr;
  if (refusal) {
    trackform::toast(refusal);
    return std::nullopt;
  }
  base::Json params = base::Json::object();
  if (model_->cdrID) params["cdrid"] = *model_->cdrID;
  params["customer"] = name;
  if (areaModel_ && areaModel_->pid) params["pid"] = *areaModel_->pid;
  if (areaModel_ && areaModel_->cid) params["cid"] = *areaModel_->cid;
  trackform::addLinkman(params);
  params["statue"] = codeOf(state).value_or(0);
  const std::string budget = vAcceptPrice_->getCurrentTitle();
  if (!budget.empty()) {
    // A budget of "10-15万" is cut at its hyphen: "10" becomes the minimum, and "15万" without its
    // unit becomes the maximum "15". Both are sent as text.
    params["minbudget"] = budget.substr(0, budget.find('-'));
    params["maxbudget"] = base::replaceAll(budget.substr(budget.rfind('-') + 1), "万", "");
  }
  const std::string visit = vBackAnswer_->getCurrentTitle();
  if (!visit.empty()) {
    // "01-05 上午" splits at the space into the part of day, sent as 1, and the day "01-05". A part
    // that is none of the three leaves nexttimetype out, but the date is still sent.
    const std::string part = visit.substr(visit.rfind(' ') + 1);
    const int type = part == "上午" ? 1 : part == "下午" ? 2 : part == "晚上" ? 3 : 0;
    if (type) params["nexttimetype"] = type;
    const std::string day = visit.substr(0, visit.find(' '));
    // The day's own year: "01-05" chosen in December is next January.
    std::string year;
    if (auto dayYear = vBackAnswer_->yearOfDay(day)) {
      year = std::to_string(*dayYear);
    } else {
      // Falls back to the current year when the row cannot name one for this day. With 2025,
      // "01-05" becomes "2025-01-05".
      auto& formatter = OMG::defaultDateFormatter();
      formatter.setDateFormat("yyyy");
      year = formatter.stringFromDate(base::Date::now());
    }
    params["nextdate"] = year + "-" + day;
  }
  if (!tvMark_->text().empty()) params["remark"] = tvMark_->text();
  // Both id lists come from the same chosen series and are sent together or not at all.
  if (!series_->cars().empty()) {
    params["bid"] = series_->brandIds();
    params["sid"] = series_->seriesIds();
  }
  return params;
}

// A click that isValidClick turns down ends here, before any check or toast. A refused form has
// already shown its reason in saveParams, so nothing more is said.
void TQTrackChanceViewController::saveBtnDidClick() {
  if (!OMG::isValidClick()) return;
  auto params = saveParams();
  if (!params) return;
  // The answer holds the form until it is handled.
  auto form = std::static_pointer_cast<TQTrackChanceViewController>(self());
  trackform::sendTraceRecord(kSavePath, *params, [form](bool saved, bool transportFailed) {
    form->didSave(saved, transportFailed);
  });
}

// The delegate is told while the form is still open and can be read through the reference. A
// failed save is reported but leaves the form on screen with its answers, so the user can try
// again.
void TQTrackChanceViewController::didSave(bool saved, bool transportFailed) {
  if (saved)
    if (auto delegate = delegate_.lock()) delegate->trackChanceSaveSuccess(*this);
  // Static, so one record of reported failures is shared by all forms of this class and outlives
  // each of them.
  static trackform::FailureReports reported;
  trackform::reportSave(context(), saved, transportFailed, reported);
  if (saved) trackform::closeForm(self());
}

// Leaves without saving and without calling the delegate.
void TQTrackChanceViewController::onClickBackBtn() { trackform::closeForm(self()); }

// ---- Contacting the customer

void TQTrackChanceViewController::contactCustomerBtnClick() {
  trackform::showContactSheet(context(), self(),
                              std::static_pointer_cast<TQTrackChanceViewController>(self()));
}

void TQTrackChanceViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&,
                                                                  int buttonIndex) {
  // Whatever the answer, even "取消": the chance keeps the state chosen on the form.
  if (auto code = codeOf(vCustomerLevel_->getCurrentTitle())) model_->customerState = *code;
  trackform::answerContactSheet(context(), buttonIndex);
}

// Receives the answer to the prompt that showCallPrompt raises at the end of the layout.
void TQTrackChanceViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  trackform::answerCallPrompt(context(), buttonIndex);
}
