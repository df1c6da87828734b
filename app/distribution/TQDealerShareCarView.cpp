/*
 * Keeps the dealer's cars as raw JSON in arrTable_ and fills it page by page. A refresh and a next
 * page both go out through getDealerOnSaleCarsRefreshing and come back in didLoadCars, which
 * replaces the rows or adds to them. willDisplayRow asks for the next page, and the footer the
 * table currently wears tells it whether one is already on its way. In batch mode the ticked cars
 * sit in arrSelected_ and arrCarIDs_, which must change together. Sharing has a fixed order: the
 * texts are built, record_ is created, the share view opens with its URL, and a successful channel
 * is reported before the list reloads.
 */
#include "app/distribution/TQDealerShareCarView.h"

#include <algorithm>

#include "app/buying/TQCarDetailView.h"
#include "app/core/api/LeadEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/UserInfoModel.h"
#include "app/distribution/ShareCarInfoCell.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/inventory/OwnCarListParts.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/ScreenFrame.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQDealerShareCarView)

namespace {

constexpr const char* kCarCellIdentifier = "MyCell";
// The button fills the bar's height of 44 evenly: 4 above, 36 for the button and 4 below. A change
// of kBarHeight has to be matched here.
constexpr double kCarButtonInset = 8;
constexpr double kCarButtonTop = 4;
constexpr double kCarButtonHeight = 36;
// This text carries no link, unlike the general content, to which openShareView appends the
// record's URL.
constexpr const char* kCarChatText = "欢迎随时到店了解最新优质车源信息 #Marlento# ";

std::shared_ptr<ui::Image> colourImage(int r, int g, int b) {
  return ImageUtil::imageWithColor(ui::Color::fromRGB(r, g, b), {1, 1});
}

}  // namespace

std::shared_ptr<TQDealerShareCarView> TQDealerShareCarView::create(const ui::Rect& frame) {
  return ui::makeView<TQDealerShareCarView>(frame);
}

TQDealerShareCarView::~TQDealerShareCarView() {
  // The weak pointer in the finish block no longer locks at this point, so a late answer cannot
  // reach the dying screen.
  if (apiCars_) apiCars_->cancel(false);
}

// Made by name too, the screen is built and asks for its first page.
void TQDealerShareCarView::initWithFrame(const ui::Rect& frame) {
  // The base class goes first because initView lays everything out from bounds(). The request
  // comes last because its answer touches the table, the hint and the pull control.
  TQView::initWithFrame(uikit::frameOrScreen(frame));
  initView();
  refreshTableList();
}

// Builds all views once, in stacking order: the share bar and the hint are added after the table
// and so lie over it.
void TQDealerShareCarView::initView() {
  const double width = bounds().width();
  const double height = bounds().height();
  setBackgroundColor(share_parts::background());
  tbTop_ = share_parts::makeTopBar(width, "车源精准分享");
  tbTop_->btnLeft()->addTarget(this, &TQDealerShareCarView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->setRightTitle("批量分享");
  tbTop_->btnRight()->titleLabel()->setFont(ui::Font::systemFont(15));
  tbTop_->btnRight()->addTarget(this, &TQDealerShareCarView::onClickRightBtn,
                                ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  // The row callbacks hold a bare this, so rows_ has to stay the view's own and must not be handed
  // to anything that outlives it.
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(arrTable_.size()); };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    auto cell = std::static_pointer_cast<ShareCarInfoCell>(table.dequeueReusableCell(kCarCellIdentifier));
    if (!cell)
      cell = ShareCarInfoCell::create(ui::TableViewCellStyle::Default, kCarCellIdentifier,
                                      table.bounds().width());
    cell->makeView(carAt(path.row), true);
    // A reused cell may come from before a mode change, so it is put into the current mode here,
    // without animation.
    cell->setCellToEditingMode(selecting_, false);
    return cell;
  };
  rows_->heightForRow = [](ui::TableView&, ui::IndexPath) { return TQCarInfoCell::rowHeight(); };
  rows_->willDisplayCell = [this](ui::TableView&, ui::TableViewCell& cell, ui::IndexPath path) {
    willDisplayRow(path.row, cell);
  };
  rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) { didSelectRow(path.row); };
  const double top = share_parts::kTopBarHeight;
  vTable_ = ui::TableView::create({0, top, width, height - top});
  vTable_->setBackgroundColor(ui::Color::white());
  vTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  vTable_->setAllowsSelectionDuringEditing(true);
  vTable_->setDataSource(rows_);
  vTable_->setDelegate(rows_);
  addSubview(vTable_);

  // The bar starts just below the visible area, at y = height, and the table takes the whole space
  // until setToolbarHidden slides the bar in.
  vShareBar_ = ui::View::create({0, height, width, kBarHeight});
  vShareBar_->setBackgroundColor(ui::Color::white());
  // One divided by the screen scale gives a line one device pixel high, for example 0.5 points at
  // scale 2.
  auto line = ui::View::create({0, 0, width, 1 / ui::Screen::main().scale()});
  line->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  vShareBar_->addSubview(line);
  btnBarShare_ = ui::Button::create(
      ui::ButtonType::Custom, {kCarButtonInset, kCarButtonTop, width - 2 * kCarButtonInset, kCarButtonHeight});
  btnBarShare_->setTitle("分享", ui::ControlState::Normal);
  btnBarShare_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnBarShare_->titleLabel()->setFont(ui::Font::systemFont(17));
  btnBarShare_->layer()->setCornerRadius(5);
  btnBarShare_->setClipsToBounds(true);
  btnBarShare_->setBackgroundImage(colourImage(11, 149, 255), ui::ControlState::Normal);
  btnBarShare_->setBackgroundImage(colourImage(9, 104, 184), ui::ControlState::Highlighted);
  btnBarShare_->setBackgroundImage(colourImage(197, 197, 197), ui::ControlState::Disabled);
  // Nothing is ticked yet. didSelectRow enables the button with the first car and disables it
  // again with the last one removed.
  btnBarShare_->setEnabled(false);
  btnBarShare_->addTarget(this, &TQDealerShareCarView::onClickedShareBtn,
                          ui::ControlEvent::TouchUpInside);
  vShareBar_->addSubview(btnBarShare_);
  addSubview(vShareBar_);

  hintLabel_ = ui::Label::create(bounds());
  hintLabel_->setText("暂无车辆信息");
  hintLabel_->setFont(ui::Font::systemFont(16));
  hintLabel_->setTextColor(ui::Color::fromRGB(141, 142, 144));
  hintLabel_->setTextAlignment(ui::TextAlignment::Center);
  // The label covers the whole screen, so it must let touches through to the table and the top bar
  // beneath it.
  hintLabel_->setUserInteractionEnabled(false);
  addSubview(hintLabel_);

  pullRefresh_ = own_cars::makePullRefresh(vTable_, [weak = weakSelf()] {
    if (auto self = std::static_pointer_cast<TQDealerShareCarView>(weak.lock()))
      self->refreshTableList();
  });
  // Two footers take turns: vLoadMore_ while a next page is awaited, the empty vFooter_ otherwise.
  // willDisplayRow compares against them, so they also serve as the loading flag.
  vFooter_ = ui::View::create({0, 0, width, uikit::kLoadMoreHeight});
  vFooter_->setBackgroundColor(ui::Color::clear());
  vLoadMore_ = uikit::makeLoadMoreFooter(width, share_parts::kLoadMoreLook);
}

// Builds a new model from the row's JSON at each call and gives null for a row outside the list.
// Two calls for one row return different objects, so cars have to be compared by carid and not by
// pointer.
std::shared_ptr<TQCarInfoModel> TQDealerShareCarView::carAt(int row) const {
  if (row < 0 || row >= int(arrTable_.size())) return nullptr;
  return TQCarInfoModel::initWithCarInfoEditModelModel(
      *TQCarInfoEditModel::initWithJson(arrTable_[std::size_t(row)]));
}

bool TQDealerShareCarView::isSelected(const base::Json& carid) const {
  return std::find(arrCarIDs_.begin(), arrCarIDs_.end(), carid) != arrCarIDs_.end();
}

void TQDealerShareCarView::onClickBackBtn() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

// ---- The list ----

void TQDealerShareCarView::refreshTableList() {
  // Only the page number is reset here. The old rows stay up until an answer is accepted, so a
  // failed refresh does not empty the list.
  pageIndex_ = 1;
  getDealerOnSaleCarsRefreshing(true, false);
}

void TQDealerShareCarView::refreshTableListUpdateCount() {
  pageIndex_ = 1;
  getDealerOnSaleCarsRefreshing(true, true);
}

// Asks for page pageIndex_, which the caller must have set. One helper serves all list requests,
// so the one before is cancelled first and a refresh takes the place of a running next page. Both
// flags are captured with the request, so its answer is treated as what was asked for, whatever is
// requested later.
void TQDealerShareCarView::getDealerOnSaleCarsRefreshing(bool refreshing, bool updateCount) {
  if (!updateCount) AMToastView::toastView()->showLoading("数据加载中...", {});
  if (apiCars_)
    apiCars_->cancel(true);
  else
    apiCars_ = APIHelper::create();
  apiCars_->setFinishBlock([weak = weakSelf(), refreshing, updateCount](
                               const APIHelper::Ptr&, const std::optional<base::Error>& error) {
    if (auto self = std::static_pointer_cast<TQDealerShareCarView>(weak.lock()))
      self->didLoadCars(error, refreshing, updateCount);
  });
  api::getDealerStoreCarsPageIndex(*apiCars_, pageIndex_, kPageSize);
}

// Takes the answer for a refresh or a next page; silent is the updateCount of the request, which
// put up no loading toast.
void TQDealerShareCarView::didLoadCars(const std::optional<base::Error>& error, bool refreshing,
                                       bool silent) {
  pullRefresh_->endRefreshing();
  auto envelope = share_parts::acceptedAnswer(*apiCars_, error, "链接失败，请稍后重试", !silent);
  if (!envelope) {
    // A cancelled request says nothing about the stock, so it leaves the hint alone. After a real
    // failure the hint shows only if there are no rows.
    if (error && error->code != RequestFailure::kCancelled) hintLabel_->setHidden(!arrTable_.empty());
    // A next page that did not come is asked for again when the last row shows again.
    if (!refreshing && !(error && error->code == RequestFailure::kCancelled)) {
      // willDisplayRow had already counted up: if page 3 fails, the index goes back to 2 and the
      // next attempt asks for 3 again. Putting vFooter_ back is what permits that attempt.
      pageIndex_ = std::max(1, pageIndex_ - 1);
      vTable_->setTableFooterView(vFooter_);
    }
    return;
  }
  if (!silent) AMToastView::toastView()->hide();
  // The total is taken anew from each accepted page, and willDisplayRow stops asking once the rows
  // reach it.
  totalCount_ = base::integerValue(base::member(envelope->result, "rowcount"));
  if (refreshing) arrTable_.clear();
  hintLabel_->setHidden(totalCount_ != 0);
  // This must happen for each accepted page: with vLoadMore_ still in place, willDisplayRow would
  // take the next page for already requested and paging would stop.
  vTable_->setTableFooterView(vFooter_);
  const base::Json& cars = base::member(envelope->result, "carlist");
  if (cars.is_array()) arrTable_.insert(arrTable_.end(), cars.begin(), cars.end());
  vTable_->reloadData();
}

// Sets the tick each time a row appears, on or off, since a reused cell may still show another
// car's. The last row also decides whether more cars are needed.
void TQDealerShareCarView::willDisplayRow(int row, ui::TableViewCell& cell) {
  if (auto share = dynamic_cast<ShareCarInfoCell*>(&cell)) {
    const auto car = carAt(row);
    share->setChecked(car && isSelected(car->carid));
  }
  const int count = int(arrTable_.size());
  if (row + 1 != count) return;
  // A count that is no multiple of the page size means the last page was short. With 45 rows, 45 %
  // 30 is 15, so nothing more is asked for.
  if (count % kPageSize != 0) {
    vFooter_->setFrame({0, 0, vTable_->bounds().width(), uikit::kLoadMoreHeight});
    vTable_->setTableFooterView(vFooter_);
    return;
  }
  // The last row can show several times while a page is loading; without this check each time
  // would raise pageIndex_ and skip a page.
  if (vTable_->tableFooterView() == vLoadMore_) return;
  vTable_->setTableFooterView(vLoadMore_);
  // With 30 rows of 75, page 2 is requested. With 60 rows of 60 the pages are full but the total
  // is reached, so the footer shrinks to nothing instead.
  if (count < totalCount_) {
    ++pageIndex_;
    getDealerOnSaleCarsRefreshing(false, false);
  } else {
    vFooter_->setFrame({0, 0, vTable_->bounds().width(), 0});
    vTable_->setTableFooterView(vFooter_);
  }
}

// A tap in batch mode ticks a car that is not selected and unticks one that is: the selection
// alone decides, as the table's own selection does not survive a reload.
void TQDealerShareCarView::didSelectRow(int row) {
  const ui::IndexPath path = ui::IndexPath::forRow(row, 0);
  vTable_->deselectRowAtIndexPath(path, false);
  auto car = carAt(row);
  if (!car) return;
  if (!selecting_) {
    if (auto navigator = TQViewController::sharedNavigator())
      navigator->openView(TQCarDetailView::create(bounds(), car), 1, 0);
    return;
  }
  // The cell is only needed for its tick mark and may be missing; the two lists are updated
  // regardless, and willDisplayRow draws from them later.
  auto cell = std::dynamic_pointer_cast<ShareCarInfoCell>(vTable_->cellForRowAtIndexPath(path));
  const bool tick = !isSelected(car->carid);
  // New cars go to the end, so the front is the earliest car still ticked, and openShareView takes
  // its photo. After ticking A and B and unticking A, that is B.
  if (tick) {
    arrSelected_.push_back(car);
    arrCarIDs_.push_back(car->carid);
  } else {
    std::erase(arrCarIDs_, car->carid);
    // The car was built afresh for this tap, so the stored model is found by its carid.
    std::erase_if(arrSelected_, [&](const auto& selected) { return selected->carid == car->carid; });
  }
  if (cell) cell->setChecked(tick);
  btnBarShare_->setEnabled(!arrCarIDs_.empty());
}

// ---- Batch mode ----

void TQDealerShareCarView::onClickRightBtn() {
  selecting_ = !selecting_;
  tbTop_->setRightTitle(selecting_ ? "取消分享" : "批量分享");
  for (const auto& visible : vTable_->visibleCells()) {
    auto cell = std::dynamic_pointer_cast<ShareCarInfoCell>(visible);
    if (!cell) continue;
    cell->setCellToEditingMode(selecting_, true);
    if (!selecting_) cell->setChecked(false);
  }
  setToolbarHidden(!selecting_);
  if (selecting_) return;
  arrSelected_.clear();
  arrCarIDs_.clear();
  btnBarShare_->setEnabled(false);
}

// Moves the bar and resizes the table together, so the bar never covers the last rows once the
// slide is over. With height 600 and top 60, showing the bar puts it at 556 and cuts the table
// from 540 to 496. The block holds its own pointers to both views and does not need the screen to
// stay alive.
void TQDealerShareCarView::setToolbarHidden(bool hidden) {
  const double width = bounds().width();
  const double height = bounds().height();
  const double top = share_parts::kTopBarHeight;
  auto bar = vShareBar_;
  auto table = vTable_;
  ui::View::animate(kSlide, [=] {
    bar->setFrame({0, hidden ? height : height - kBarHeight, width, kBarHeight});
    table->setFrame({0, top, width, height - top - (hidden ? 0 : kBarHeight)});
  });
}

// ---- Sharing ----

void TQDealerShareCarView::onClickedShareBtn() {
  if (arrSelected_.empty()) return;
  shareDealerCar();
}

// Without a user or a username the title is just the fixed text. Both strings are kept as members
// because openShareView needs them after the record has been created.
void TQDealerShareCarView::shareDealerCar() {
  auto user = UserInfoModel::loadModel();
  title_ = (user ? user->username.value_or("") : "") + "最新优质车源";
  content_ = title_ + share_parts::kRecommendTag;
  getDealerCarShareURL();
}

// The content goes out without a link, since the share URL only exists once the record does. The
// share view opens from the callback, if the screen is still there.
void TQDealerShareCarView::getDealerCarShareURL() {
  record_.create(api::kShareOfCars, title_, content_, base::Json(arrCarIDs_), "数据提交中",
                 [weak = weakSelf()] {
                   auto self = std::static_pointer_cast<TQDealerShareCarView>(weak.lock());
                   if (!self) return;
                   AMToastView::toastView()->hide();
                   self->openShareView();
                 });
}

void TQDealerShareCarView::openShareView() {
  // The helper is made once and kept; its texts, URL and image URL are set again for each share.
  if (!snsHelper_) {
    snsHelper_ = std::make_shared<TQSNSHelper>();
    snsHelper_->setDelegate(std::static_pointer_cast<TQDealerShareCarView>(self()));
  }
  snsHelper_->setTitle(title_);
  snsHelper_->setContent(content_ + record_.shareURL());
  snsHelper_->setContentWeChat(kCarChatText);
  snsHelper_->setUseTitleForWechatTimeLine(true);
  snsHelper_->setShareURL(record_.shareURL());
  std::string image;
  // The dealer can leave batch mode while the record is being created, which empties the
  // selection, so the front may not exist.
  if (!arrSelected_.empty()) {
    const std::string photos = arrSelected_.front()->imageLargeURLs.value_or("");
    // The photos are one comma-separated string: "a.jpg,b.jpg" gives "a.jpg". Without a comma,
    // find returns npos and substr takes the whole string.
    image = photos.substr(0, photos.find(','));
  }
  snsHelper_->setImageURL(image);
  if (image.empty()) snsHelper_->setImageShareIcon(ui::Image::named("failedtoload"));
  snsHelper_->openShareViewForAllPlatform();
}

void TQDealerShareCarView::TQSNSHelperShareSuccessWithChannelType(TQSNSHelper&,
                                                                   unsigned channelType) {
  // The channel has to be stored first, as updateDealerShareCarInfo reads it from the member.
  channelType_ = channelType;
  updateDealerShareCarInfo();
}

void TQDealerShareCarView::updateDealerShareCarInfo() {
  // The reload waits for the report's callback and starts again at page 1, so a list scrolled to
  // page 3 shrinks to its first page.
  record_.reportChannel(channelType_, [weak = weakSelf()] {
    if (auto self = std::static_pointer_cast<TQDealerShareCarView>(weak.lock()))
      self->refreshTableListUpdateCount();
  });
}
