#include "app/leads/TQTrackCustomerViewController.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/leads/LeadsLook.h"
#include "app/leads/TrackCustomerCell.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/device/message_composer.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQTrackCustomerViewController)

const std::array<TQTrackCustomerViewController::State, 5> TQTrackCustomerViewController::kStates = {
    {
        {"意向了解", "客户询问车辆信息，可以进一步跟进", 5},
        {"到店", "已约客户到店看车", 10},
        {"无效", "无效客户，不需要后续跟进", 20},
        {"战败", "客户无购车意向", 25},
        {"成交", "已于客户达成购车意向", 15},
    }};

namespace {

const ui::Color kCaption = ui::Color::fromRGB(95, 102, 117);
constexpr double kChipHeight = TQTrackDesireCarView::kHeight;
constexpr const char* kCallType = "0";
enum SheetButton { kSheetCall = 0, kSheetMessage = 1 };
enum AlertButton { kAlertCancel = 0, kAlertCall = 1 };

std::shared_ptr<ui::Label> caption(const char* text) {
  auto label = ViewUtil::initWithClearFrame<ui::Label>({});
  label->setTextColor(kCaption);
  label->setFont(ui::Font::systemFont(13));
  label->setText(text);
  label->sizeToFit();
  return label;
}

void toast(const char* text, const std::shared_ptr<ui::Image>& icon = nullptr) {
  AMToastView::toastView()->showMessage(text, icon, 2);
}

std::string joined(const std::vector<std::shared_ptr<TQSelectedCarModel>>& series, bool brands) {
  std::string text;
  for (const auto& car : series) {
    if (!text.empty()) text += ",";
    text += brands ? car->mBrand->BrandId.value_or("") : car->mSeries->SeriesId.value_or("");
  }
  return text;
}

}  // namespace

std::shared_ptr<TQTrackCustomerViewController> TQTrackCustomerViewController::create(
    const ui::Rect& frame, std::shared_ptr<TQSalesChanceModel> model, bool isFromSalesChance,
    bool shouldAlertCallPhone) {
  auto form = ui::makeView<TQTrackCustomerViewController>(frame);
  form->isFromSalesChance_ = isFromSalesChance;
  form->shouldAlertCallPhone_ = shouldAlertCallPhone;
  form->model_ = model ? std::move(model) : std::make_shared<TQSalesChanceModel>();
  form->createSubViewsAndConstraintsWithModel();
  return form;
}

void TQTrackCustomerViewController::createSubViewsAndConstraintsWithModel() {
  const double width = leadslook::screenWidth();
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  svMain_ = ui::ScrollView::create(bounds());
  addSubview(svMain_);
  tbTop_ = TQTopBar::create({0, 0, width, 64});
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQTrackCustomerViewController::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  auto stateCaption = caption("客户状态");
  ViewUtil::setOrigin(*stateCaption, {15, 80});
  svMain_->addSubview(stateCaption);
  for (std::size_t i = 0; i < kStates.size(); ++i) {
    cells_[i] = TrackCustomerCell::create();
    cells_[i]->refreshUIWithDict({{"state", kStates[i].state}, {"subtitle", kStates[i].subtitle}});
  }
  tableView_ = ui::TableView::create({0, stateCaption->frame().maxY() + 15, width, 350});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  tableView_->setScrollEnabled(false);
  tableView_->setDataSource(self());
  tableView_->setDelegate(self());
  svMain_->addSubview(tableView_);
  auto seriesCaption = caption("意向车系");
  ViewUtil::setOrigin(*seriesCaption, {15, tableView_->frame().maxY() + 15});
  svMain_->addSubview(seriesCaption);
  desireBrand_ = TQTrackRowView::create("意向车系", "选择品牌车系", "", true, true, false,
                                        TQTrackRowView::TQTrackRowInputTypeDesireBrand);
  desireBrand_->setDelegate(self());
  ViewUtil::setMinY(*desireBrand_, seriesCaption->frame().maxY() + 15);
  svMain_->addSubview(desireBrand_);
  lastView_ = desireBrand_;

  auto bottom = ui::View::create({0, bounds().height() - 44, width, 44});
  bottom->setBackgroundColor(ui::Color::white());
  btnContact_ = ui::Button::create({0, 0, width / 2, 44});
  btnContact_->setTitle("联系顾客", ui::ControlState::Normal);
  btnContact_->setTitleColor(leadslook::actionBlue(), ui::ControlState::Normal);
  btnContact_->titleLabel()->setFont(ui::Font::systemFont(14));
  btnContact_->setImage(ui::Image::named("saleschancephone"), ui::ControlState::Normal);
  btnContact_->setImageEdgeInsets({0, 0, 0, 10});
  btnContact_->addTarget(this, &TQTrackCustomerViewController::contactCustomerBtnClick,
                         ui::ControlEvent::TouchUpInside);
  bottom->addSubview(btnContact_);
  btnSave_ = ui::Button::create({width / 2, 0, width / 2, 44});
  btnSave_->setBackgroundColor(leadslook::actionBlue());
  btnSave_->setTitle("保存", ui::ControlState::Normal);
  btnSave_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnSave_->titleLabel()->setFont(ui::Font::systemFont(14));
  btnSave_->addTarget(this, &TQTrackCustomerViewController::saveBtnDidClick,
                      ui::ControlEvent::TouchUpInside);
  bottom->addSubview(btnSave_);
  addSubview(bottom);

  if (shouldAlertCallPhone_)
    ui::AlertView::create("给该顾客打个电话", std::nullopt, self(), "取消", {"呼叫"})->show();
}

void TQTrackCustomerViewController::viewdidLoad() {
  TQView::viewdidLoad();
  svMain_->setContentSize({0, desireBrand_->frame().maxY() + 60});
  if (!isFromSalesChance_) showCustomerState();
}

void TQTrackCustomerViewController::setContentHeight(double height) {
  svMain_->setContentSize({leadslook::screenWidth(), height});
}

// ---- States

std::shared_ptr<ui::TableViewCell> TQTrackCustomerViewController::tableViewCellForRowAtIndexPath(
    ui::TableView&, ui::IndexPath path) {
  return cells_[std::size_t(path.row)];
}

void TQTrackCustomerViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                     ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  selectRow(path.row);
}

void TQTrackCustomerViewController::selectRow(int row) {
  // A second tap on the chosen state leaves none chosen.
  for (int i = 0; i < int(cells_.size()); ++i) {
    cells_[i]->setIsBtnSelected(i == row ? !cells_[i]->isBtnSelected() : false);
    cells_[i]->changeSelectedStyle();
  }
}

std::optional<int> TQTrackCustomerViewController::chosenRow() const {
  for (int i = 0; i < int(cells_.size()); ++i)
    if (cells_[i]->isBtnSelected()) return i;
  return std::nullopt;
}

void TQTrackCustomerViewController::showCustomerState() {
  for (int i = 0; i < int(kStates.size()); ++i)
    if (kStates[i].code == model_->customerState) return selectRow(i);
}

// ---- Desired series

void TQTrackCustomerViewController::trackRowViewDidSelectedRowWithType(TQTrackRowView&,
                                                                       std::uint64_t) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto picker = TQSelectCarViewController::create(0, 0);
  picker->setDelegate(std::static_pointer_cast<TQTrackCustomerViewController>(self()));
  navigator->presentViewController(picker, false);
}

void TQTrackCustomerViewController::selectCarViewController(
    TQSelectCarViewController&, std::shared_ptr<TQSelectedCarModel> selection) {
  const std::size_t n = desireCarMArray_.size();
  if (!selection || n >= kMaxSeries) {
    if (n >= kMaxSeries) toast("最多只能选择3个车系", ui::Image::named("tips_icon_error"));
    return;
  }
  const std::string name = selection->mSeries ? selection->mSeries->Name.value_or("") : "";
  if (name.empty()) return toast("请选择车系");
  for (const auto& chosen : desireCarMArray_)
    if (chosen->mSeries->Name.value_or("") == name) return;
  if (n == 0) {
    lastView_ = desireBrand_;
    desireBrand_->hideBottomLine();
  }
  desireCarMArray_.push_back(std::move(selection));
  addRowWithCarSeriesName(name);
  desireBrand_->setShouldHidenAddBtn(desireCarMArray_.size() == kMaxSeries);
}

void TQTrackCustomerViewController::addRowWithCarSeriesName(const std::string& name) {
  desireBrand_->changeDesireCarRowViewStyle();
  auto chip = TQTrackDesireCarView::desireCarViewWithCarSelierName(name);
  desireCarViewsArray_.push_back(chip);
  chip->setDelegate(self());
  auto last = lastView_.lock();
  chip->setFrame({0, last ? last->frame().maxY() : 0, leadslook::screenWidth(), kChipHeight});
  svMain_->addSubview(chip);
  lastView_ = chip;
  setContentHeight(svMain_->contentSize().height + kChipHeight);
  svMain_->scrollRectToVisible({{0, 0}, svMain_->contentSize()}, true);
}

void TQTrackCustomerViewController::trackDesireCarViewDidClickDeleteBtn(
    TQTrackDesireCarView& chip, const std::string& carName) {
  if (chip.strCarSelierName() != carName) return;
  chip.removeFromSuperview();
  std::erase_if(desireCarViewsArray_, [&](const auto& view) { return view.get() == &chip; });
  auto first = std::find_if(desireCarMArray_.begin(), desireCarMArray_.end(), [&](const auto& car) {
    return car->mSeries->Name.value_or("") == carName;
  });
  if (first != desireCarMArray_.end()) desireCarMArray_.erase(first);
  lastView_ = desireBrand_;
  resetConstraints();
  desireBrand_->setShouldHidenAddBtn(desireCarMArray_.size() == kMaxSeries);
  if (desireCarMArray_.empty()) desireBrand_->showCarTipsLabel();
  setContentHeight(svMain_->contentSize().height - kChipHeight);
}

void TQTrackCustomerViewController::resetConstraints() {
  for (const auto& chip : desireCarViewsArray_) {
    auto last = lastView_.lock();
    chip->setFrame({0, last ? last->frame().maxY() : 0, leadslook::screenWidth(), kChipHeight});
    lastView_ = chip;
  }
}

// ---- Saving

void TQTrackCustomerViewController::saveBtnDidClick() {
  if (!OMG::isValidClick()) return;
  base::Json params = base::Json::object();
  if (model_->cdrID) params["cdrid"] = *model_->cdrID;
  if (auto user = UserInfoModel::loadModel()) {
    if (user->MemberName) params["linkmanname"] = *user->MemberName;
    if (!base::isAbsentOrNull(user->userid)) params["linkmanid"] = base::integerValue(user->userid);
  }
  const auto row = chosenRow();
  if (!row) return toast("请选择客户状态");
  params["statue"] = kStates[std::size_t(*row)].code;
  if (!desireCarMArray_.empty()) {
    params["bid"] = joined(desireCarMArray_, true);
    params["sid"] = joined(desireCarMArray_, false);
  }
  // The completions hold the form until the answer is handled.
  auto form = std::static_pointer_cast<TQTrackCustomerViewController>(self());
  auto request = TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), kSavePath, kSaveFile),
      TQAPIHelper::signParams(params, 5), 1,
      [form](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        form->didSave(envelope.returncode == 0, false);
      },
      [form](const auto&, const base::Error&) { form->didSave(false, true); });
  std::weak_ptr<KZHttpRequest> weakRequest = request;
  AMToastView::toastView(true)->showLoading("正在保存", [weakRequest] {
    if (auto request = weakRequest.lock()) request->cancel();
  });
}

void TQTrackCustomerViewController::didSave(bool saved, bool transportFailed) {
  const std::string page = className();
  if (saved) {
    if (auto delegate = delegate_.lock()) delegate->trackCustomerSaveSuccess(*this);
    TQLogStatistics::c_app_qvn_tracksavewithpagename(page, model_->cdrIDValue(), true,
                                                     model_->orderidValue());
    toast("保存成功", ui::Image::named("tips_icon_success"));
    if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
    return;
  }
  toast("保存失败", ui::Image::named("tips_icon_error"));
  // Once per run for each kind of failure: a refusal, and a request that failed.
  static bool refusalReported = false, transportReported = false;
  bool& reported = transportFailed ? transportReported : refusalReported;
  if (reported) return;
  reported = true;
  TQLogStatistics::c_app_qvn_tracksavewithpagename(page, model_->cdrIDValue(), false,
                                                   model_->orderidValue());
}

void TQTrackCustomerViewController::onClickBackBtn() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

// ---- Contacting the customer

void TQTrackCustomerViewController::contactCustomerBtnClick() {
  TQLogStatistics::c_app_qvn_trackphonewithpagename(className(), model_->cdrIDValue());
  ui::ActionSheet::create("请选择联系方式", self(), "取消", std::nullopt, {"拨打电话", "发送短信"})
      ->showInView(self());
}

void TQTrackCustomerViewController::dial() {
  OMG::callPhoneImmediatelyWithNum(model_->phoneNum, std::string(OMG::kLeadContactFrom),
                                   std::string(kCallType));
}

void TQTrackCustomerViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&,
                                                                    int buttonIndex) {
  const std::string page = className();
  if (buttonIndex == kSheetCall) {
    TQLogStatistics::c_app_qvn_offercusphonewithpagename(
        page, model_->cdrIDValue(), model_->customerState, source(), model_->orderidValue());
    dial();
  } else if (buttonIndex == kSheetMessage) {
    TQLogStatistics::c_app_qvn_offermessagewithpagename(page, model_->cdrIDValue(),
                                                        model_->customerState, source());
    pushToSMSController();
  }
}

void TQTrackCustomerViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  const auto& event = buttonIndex == kAlertCall
                          ? TQLogStatistics::c_app_qvn_cluealertphonewithpagename
                          : TQLogStatistics::c_app_qvn_cluealertcancelwithpagename;
  event(className(), model_->cdrIDValue(), model_->customerState, source(), model_->orderidValue());
  if (buttonIndex == kAlertCall) dial();
}

void TQTrackCustomerViewController::pushToSMSController() {
  auto composer = device::Services::messageComposer();
  if (!composer || !composer->canSendText()) return;
  composer->present({model_->phoneNum.value_or("")}, "", [](device::MessageComposeResult result) {
    if (result == device::MessageComposeResult::Sent)
      toast("发送成功", ui::Image::named("tips_icon_success"));
    if (result == device::MessageComposeResult::Failed)
      toast("发送失败", ui::Image::named("tips_icon_error"));
  });
}
