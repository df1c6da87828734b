/*
 * Builds and runs a scrolling form on which a salesperson picks one customer state and some
 * desired car series, then sends them as one trace record. A row index ties the state table, the
 * held cells and the table rows together, and the chosen state lives only in the cells' selected
 * flags, which saving reads back. Series come from a picker into a shared helper, which reports
 * height changes so that the page can grow or shrink. The views must be built before loading,
 * which sizes the page and may preselect a state. Contact, toast, sending and closing steps are
 * handed to the trackform functions.
 */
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

// The font and text are set before sizeToFit because the fitted size depends on both; callers then
// only move the origin and place the next view from the frame.
std::shared_ptr<ui::Label> caption(const char* text) {
  auto label = ViewUtil::initWithClearFrame<ui::Label>({});
  label->setTextColor(kCaption);
  label->setFont(ui::Font::systemFont(13));
  label->setText(text);
  label->sizeToFit();
  return label;
}

}  // namespace

// Fills in the flags and the model before building, since the build reads them. A null model
// becomes an empty one, so later code can dereference model_ unchecked. Loading and the series
// accessors use what is built here without a check, so they must come after it.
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
  // The page fills the whole form and runs beneath both bars, which are added later so that they
  // lie on top. Its first caption therefore starts at y 80, 16 below the 64-high top bar.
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
  // One cell per state is made here and kept for the form's life, not recycled, because the cells
  // carry the choice.
  for (std::size_t i = 0; i < kStates.size(); ++i) {
    cells_[i] = TrackCustomerCell::create();
    cells_[i]->refreshUIWithDict({{"state", kStates[i].state}, {"subtitle", kStates[i].subtitle}});
  }
  // The height is five rows of kRowHeight, 5 * 70 = 350. The table does not scroll by itself, so a
  // sixth state would need 420 here to be reachable.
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
  // Held weakly so that the callback does not keep the page alive; once the page is gone it does
  // nothing.
  std::weak_ptr<ui::ScrollView> page = svMain_;
  series_.emplace(desireBrand_, [page](double delta) {
    auto svMain = page.lock();
    if (!svMain) return;
    // The delta is added to the current height, so the changes add up on the size set in
    // viewdidLoad. Only growth scrolls the page; a shrink leaves the scrolling alone.
    svMain->setContentSize({leadslook::screenWidth(), svMain->contentSize().height + delta});
    if (delta > 0) svMain->scrollRectToVisible({{0, 0}, svMain->contentSize()}, true);
  });

  auto bottom = trackform::makeBottomBar(bounds().height() - 44);
  btnContact_ = bottom.contact;
  btnContact_->addTarget(this, &TQTrackCustomerViewController::contactCustomerBtnClick,
                         ui::ControlEvent::TouchUpInside);
  btnSave_ = bottom.save;
  btnSave_->addTarget(this, &TQTrackCustomerViewController::saveBtnDidClick,
                      ui::ControlEvent::TouchUpInside);
  addSubview(bottom.bar);

  // Comes last, when the form is complete, because the prompt takes the form to answer to.
  if (shouldAlertCallPhone_)
    trackform::showCallPrompt(std::static_pointer_cast<TQTrackCustomerViewController>(self()));
}

void TQTrackCustomerViewController::viewdidLoad() {
  TQView::viewdidLoad();
  // The 60 below the series row keeps it clear of the bottom bar, which starts 44 above the form's
  // lower edge.
  svMain_->setContentSize({0, desireBrand_->frame().maxY() + 60});
  if (!isFromSalesChance_) showCustomerState();
}

// ---- States

std::shared_ptr<ui::TableViewCell> TQTrackCustomerViewController::tableViewCellForRowAtIndexPath(
    ui::TableView&, ui::IndexPath path) {
  return cells_[std::size_t(path.row)];
}

void TQTrackCustomerViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                     ui::IndexPath path) {
  // Clears the table's own highlight only; the choice is shown by the cell's selected style.
  table.deselectRowAtIndexPath(path, true);
  selectRow(path.row);
}

void TQTrackCustomerViewController::selectRow(int row) {
  // A second tap on the chosen state leaves none chosen.
  for (int i = 0; i < int(cells_.size()); ++i) {
    // Every other row is cleared, so at most one state is chosen. With row 1 chosen, selecting row
    // 3 leaves only row 3, and selecting row 3 again leaves none.
    cells_[i]->setIsBtnSelected(i == row ? !cells_[i]->isBtnSelected() : false);
    cells_[i]->changeSelectedStyle();
  }
}

std::optional<int> TQTrackCustomerViewController::chosenRow() const {
  for (int i = 0; i < int(cells_.size()); ++i)
    if (cells_[i]->isBtnSelected()) return i;
  return std::nullopt;
}

// Maps the model's state code to its row, for example 15 to row 4; an unlisted code leaves nothing
// chosen. It goes through the toggling selectRow, so calling it again with that row already chosen
// would clear it.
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
  // The form goes along as the delegate for the series views, whose delete taps return through
  // trackDesireCarViewDidClickDeleteBtn.
  series_->choose(std::move(selection),
                  std::static_pointer_cast<TQTrackCustomerViewController>(self()));
}

void TQTrackCustomerViewController::trackDesireCarViewDidClickDeleteBtn(
    TQTrackDesireCarView& chip, const std::string& carName) {
  series_->remove(chip, carName);
}

// ---- Saving

void TQTrackCustomerViewController::saveBtnDidClick() {
  // A click refused here ends before anything is gathered or sent.
  if (!OMG::isValidClick()) return;
  base::Json params = base::Json::object();
  if (model_->cdrID) params["cdrid"] = *model_->cdrID;
  trackform::addLinkman(params);
  const auto row = chosenRow();
  // Without a state nothing is sent: params is local and is simply dropped.
  if (!row) return trackform::toast("请选择客户状态");
  // Sends the state's code, not its row: row 4 sends 15, row 2 sends 20.
  params["statue"] = kStates[std::size_t(*row)].code;
  // The brand and series ids go together or not at all; with no series chosen both keys are
  // absent.
  if (!series_->cars().empty()) {
    params["bid"] = series_->brandIds();
    params["sid"] = series_->seriesIds();
  }
  // The answer holds the form until it is handled.
  auto form = std::static_pointer_cast<TQTrackCustomerViewController>(self());
  trackform::sendTraceRecord(kSavePath, params, [form](bool saved, bool transportFailed) {
    form->didSave(saved, transportFailed);
  });
}

// The delegate hears of a save first, while the form is still open. A failed save is only
// reported, and the form stays open with its choices so the user can try again.
void TQTrackCustomerViewController::didSave(bool saved, bool transportFailed) {
  if (saved)
    if (auto delegate = delegate_.lock()) delegate->trackCustomerSaveSuccess(*this);
  // Static, so the record of reported failures is shared by all forms of this class and outlives
  // each of them.
  static trackform::FailureReports reported;
  trackform::reportSave(context(), saved, transportFailed, reported);
  if (saved) trackform::closeForm(self());
}

void TQTrackCustomerViewController::onClickBackBtn() { trackform::closeForm(self()); }

// ---- Contacting the customer

void TQTrackCustomerViewController::contactCustomerBtnClick() {
  trackform::showContactSheet(context(), self(),
                              std::static_pointer_cast<TQTrackCustomerViewController>(self()));
}

void TQTrackCustomerViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&,
                                                                    int buttonIndex) {
  // The context is built anew from the model when the answer arrives, not kept from when the sheet
  // was shown.
  trackform::answerContactSheet(context(), buttonIndex);
}

void TQTrackCustomerViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  trackform::answerCallPrompt(context(), buttonIndex);
}
