/*
 * Shows a single-choice table whose rows come from the fixed reasons, the salespeople passed in,
 * the saved user's salespeople or, failing these, a request. Reasons and salespeople are both kept
 * as JSON in salesValues_, and nameOf, valueOf and matches hide the difference from the rest.
 * Table row n shows element n - 1, since row 0 is the unrestricted choice. A tap runs through
 * didSelectRow and report to the delegate, and then the picker closes. A successful fetch replaces
 * both the rows and the salespeople saved with the user.
 */
#include "app/inventory/TQSalersListView.h"

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/UserInfoModel.h"
#include "app/inventory/HomeOptListCell.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQFilterModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/image.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQSalersListView)

namespace {

constexpr const char* kSalersCellIdentifier = "HomeOptListCell";
// Both top bar buttons call onClickTopBar, and this tag is how it knows the left one.
constexpr int kCloseTag = 1;
// The stack's animation option from and to the bottom.
constexpr int kPickerFromBottom = 4;
constexpr int kErrorSeconds = 2;

void showSalersError(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName),
                                        kErrorSeconds);
}

}  // namespace

std::shared_ptr<TQSalersListView> TQSalersListView::create(const ui::Rect& frame,
                                                           const TQFilterModel& filter,
                                                           bool isReason,
                                                           const base::Json& salespeople) {
  auto picker = ui::makeView<TQSalersListView>(frame);
  // The picker works on its own copy of the filter. The filter and the mode must be in place
  // before build, which reads both to pick the rows and the selected one.
  picker->mFiler_ = base::copyModel(filter);
  picker->isReason_ = isReason;
  picker->build(salespeople);
  return picker;
}

TQSalersListView::~TQSalersListView() {
  if (apiSalePerson_) apiSalePerson_->cancel(false);
}

void TQSalersListView::build(const base::Json& salespeople) {
  setBackgroundColor(ui::Color::white());
  const double width = bounds().width();

  tbTop_ = TQTopBar::create({0, 0, width, kTopBarHeight});
  tbTop_->setLetfTitle("关闭");
  tbTop_->btnLeft()->setTag(kCloseTag);
  tbTop_->btnTitle()->setTitle("选择", ui::ControlState::Normal);
  tbTop_->setRightTitle("完成");
  // A tap on a row already completes the choice, so there is nothing to confirm.
  tbTop_->btnRight()->setHidden(true);
  tbTop_->btnLeft()->addTarget(this, &TQSalersListView::onClickTopBar,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQSalersListView::onClickTopBar,
                                ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  // Only noted here and acted on at the end of build, because the answer is put into tvSales_,
  // which does not exist yet.
  bool fetch = false;
  if (isReason_) {
    salesValues_.assign(kReasons.begin(), kReasons.end());
  } else if (salespeople.is_array() && !salespeople.empty()) {
    salesValues_.assign(salespeople.begin(), salespeople.end());
  } else if (auto user = UserInfoModel::loadModel(); user && !user->salespersonlist.empty()) {
    // Null entries are left out, so that each element of salesValues_ can be shown as a row.
    for (const auto& person : user->salespersonlist)
      if (person) salesValues_.push_back(person->dictionary());
  } else {
    fetch = true;
  }

  // The callbacks hold a plain pointer to the picker, which owns both them and the table. They
  // must not be handed to anything that outlives it.
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) {
    return int(salesValues_.size()) + 1;
  };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    return cellForRow(table, path.row);
  };
  rows_->heightForRow = [](ui::TableView&, ui::IndexPath) { return kRowHeight; };
  rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) { didSelectRow(path.row); };
  tvSales_ = ui::TableView::create({0, kTopBarHeight, width, bounds().height() - kTopBarHeight});
  tvSales_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tvSales_->setDataSource(rows_);
  tvSales_->setDelegate(rows_);
  addSubview(tvSales_);

  // A list still to be fetched has no choice to select. Without a value in the filter row 0 is
  // selected and currentValue_ stays null, so a tap on any other row counts as a change.
  if (!salesValues_.empty()) {
    const base::Json& current = isReason_ ? mFiler_->soldout : mFiler_->salesid;
    if (!base::isAbsentOrNull(current)) {
      setSelectedCellWithValue(current);
    } else {
      tvSales_->selectRowAtIndexPath(ui::IndexPath::forRow(0, 0), true,
                                     ui::TableViewScrollPosition::Top);
    }
  }
  if (fetch) getSalesPerson();
}

std::shared_ptr<ui::TableViewCell> TQSalersListView::cellForRow(ui::TableView& table, int row) {
  // The cast relies on this identifier being used for HomeOptListCell alone. A new cell is made
  // when none can be reused.
  auto cell =
      std::static_pointer_cast<HomeOptListCell>(table.dequeueReusableCell(kSalersCellIdentifier));
  if (!cell)
    cell = HomeOptListCell::create(ui::TableViewCellStyle::Default, kSalersCellIdentifier,
                                   table.bounds().width());
  const std::string name = row == 0 ? (isReason_ ? "不限原因" : "不限销售")
                                    : nameOf(salesValues_[std::size_t(row - 1)]).value_or("");
  cell->labTitle()->setText(name);
  return cell;
}

base::Json TQSalersListView::valueOf(const base::Json& choice) const {
  // A reason's value is its position in kReasons: 1 for the second text, 0 otherwise.
  if (isReason_) return choice == kReasons[1] ? 1 : 0;
  return base::member(choice, "salesid");
}

std::optional<std::string> TQSalersListView::nameOf(const base::Json& choice) const {
  if (isReason_) return choice.get<std::string>();
  const base::Json& name = base::member(choice, "salesname");
  // A salesperson without a name gives no name at all, which the row shows as empty text and
  // report passes on as absent.
  if (base::isAbsentOrNull(name)) return std::nullopt;
  return base::stringValue(name);
}

// Salespeople match by their id as a number; the value of a text id is its leading number.
bool TQSalersListView::matches(const base::Json& choice, const base::Json& value) const {
  // A missing value on either side matches nothing. It is ruled out before the numbers are
  // compared, so it cannot pass for 0, which is the first reason.
  if (base::isAbsentOrNull(value)) return false;
  const base::Json own = valueOf(choice);
  return !base::isAbsentOrNull(own) && base::doubleValue(own) == base::doubleValue(value);
}

void TQSalersListView::setSelectedCellWithValue(const base::Json& value) {
  // Kept whether or not a row matches, because didSelectRow compares the tapped choice with it.
  currentValue_ = value;
  for (std::size_t i = 0; i < salesValues_.size(); ++i) {
    if (!matches(salesValues_[i], value)) continue;
    // The added 1 skips the unrestricted row: reason value 1 is element 1 and so row 2. The first
    // match wins, so a repeated id selects its earliest row.
    tvSales_->selectRowAtIndexPath(ui::IndexPath::forRow(int(i) + 1, 0), true,
                                   ui::TableViewScrollPosition::Middle);
    return;
  }
}

void TQSalersListView::didSelectRow(int row) {
  // Goes out as changed, because closing the picker sends the same empty name and value with
  // false. That flag is all that lets the delegate tell the two apart.
  if (row == 0) return report(std::nullopt, nullptr, true);
  const base::Json& choice = salesValues_.at(std::size_t(row - 1));
  const bool same = matches(choice, currentValue_);
  // An unchanged reason is handed back exactly as the filter held it. If the filter has the text
  // "1", tapping row 2 reports "1" and false, while row 1 reports the number 0 and true. A
  // salesperson is reported with the "salesid" of the tapped entry.
  report(nameOf(choice), same && isReason_ ? currentValue_ : valueOf(choice), !same);
}

void TQSalersListView::report(const std::optional<std::string>& name, const base::Json& value,
                              bool isChanged) {
  // The strong pointer keeps the delegate alive through its own callback. It hears of the choice
  // before the picker starts to close.
  auto d = delegate();
  if (!d) return;
  d->salersListView(*this, name, value, isChanged);
  close();
}

void TQSalersListView::onClickTopBar(ui::Control& sender) {
  if (sender.tag() != kCloseTag) return;
  if (auto d = delegate()) d->salersListView(*this, std::nullopt, nullptr, false);
  close();
}

void TQSalersListView::close() {
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), kPickerFromBottom);
}

void TQSalersListView::viewWillClose(bool animated) {
  TQView::viewWillClose(animated);
  // Done on closing as well as on destruction, since the picker can live on after it has left the
  // screen if something still holds it.
  if (apiSalePerson_) apiSalePerson_->cancel(false);
}

void TQSalersListView::getSalesPerson() {
  // One helper serves repeated fetches. Its finish block is set before the request goes out, and
  // holds the picker weakly because the picker owns the helper.
  if (!apiSalePerson_) apiSalePerson_ = APIHelper::create();
  apiSalePerson_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto self = std::static_pointer_cast<TQSalersListView>(weak.lock()))
          self->didFetchSalesPeople(error);
      });
  api::getDealerSalesPersonListWithListate(*apiSalePerson_, 1, 1);
}

void TQSalersListView::didFetchSalesPeople(const std::optional<base::Error>& error) {
  if (error) {
    // A cancelled request is no failure to the user, so it ends without a message.
    if (error->code != RequestFailure::kCancelled)
      showSalersError(RequestFailure::kNetworkUnavailableText);
    return;
  }
  const BaseModel envelope = BaseModel::initWithData(apiSalePerson_->data());
  // An answer that is no envelope, or a refusal without a text, only hides the toast. The rows
  // stay as they were.
  if (envelope.returncode == BaseModel::kNoEnvelope) return AMToastView::toastView()->hide();
  if (envelope.returncode != 0) {
    if (!envelope.message || envelope.message->empty()) return AMToastView::toastView()->hide();
    return showSalersError(*envelope.message);
  }
  // Reached only on success, so a failure leaves the rows and the saved list alone. A result that
  // is not an array counts as no salespeople: both lists become empty and just row 0 remains.
  std::vector<std::shared_ptr<SalesPersonModel>> people;
  if (envelope.result.is_array()) {
    for (const auto& element : envelope.result)
      people.push_back(SalesPersonModel::initWithJson(element));
  }
  salesValues_.clear();
  // The rows must be filled before `people` is moved into the user below.
  for (const auto& person : people) salesValues_.push_back(person->dictionary());
  tvSales_->reloadData();
  tvSales_->setContentOffset({0, 0});
  if (auto user = UserInfoModel::loadModel()) {
    user->salespersonlist = std::move(people);
    UserInfoModel::saveModel(user);
  }
  AMToastView::toastView()->hide();
}
