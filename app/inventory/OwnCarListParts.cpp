/*
 * Holds what the lists of the user's own cars have in common. Paging decides when the next page is
 * asked for and reads answers into the car list, which the table callbacks then show as one
 * section per car. Operations on a car go from the cell through a dispatcher to a request, and its
 * answer becomes either a model or a toast; counters and a notification carry the change to other
 * places. Callers own the cars, the paging and the request helper.
 */
#include "app/inventory/OwnCarListParts.h"

#include <algorithm>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CarInfoEditTexts.h"
#include "app/core/util/ConfigValues.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

namespace own_cars {

namespace {

constexpr const char* kCarCellIdentifier = "CaseCell";
constexpr int kMessageSeconds = 2;

// Counter states of TQCacheManager::reduceCarListState; kNoCounter moves none.
constexpr int kOnSaleCounter = 0;
constexpr int kSoldCounter = 1;
constexpr int kInReviewCounter = 2;
constexpr int kRejectedCounter = 3;
constexpr int kTakenDownCounter = 5;
// Negative, so it cannot collide with a real counter state.
constexpr int kNoCounter = -1;

// The counter a list's cars are counted under.
int counterOfStyle(unsigned style) {
  switch (style) {
    case TQCarStatusListViewStyleOnSale:
      return kOnSaleCounter;
    case TQCarStatusListViewStyleRejected:
      return kRejectedCounter;
    case TQCarStatusListViewStyleInReview:
      return kInReviewCounter;
    case TQCarStatusListViewStyleTakenDown:
      return kTakenDownCounter;
    // The sold list ends here, so its cars leave no counter.
    default:
      return kNoCounter;
  }
}

// The counter a car moves to is the operation's, not the list's: a car taken down from the
// on-sale list is counted as taken down, not sold.
int counterOfOperation(unsigned operation, unsigned style) {
  switch (operation) {
    case TQCarOperateTypeSold:
      return kSoldCounter;
    case TQCarOperateTypeTakeDown:
      return kTakenDownCounter;
    case TQCarOperateTypeRepublish:
      // A car republished from the taken-down list moves from 5 to 0. From the rejected list it
      // leaves 3 and enters no counter.
      return style == TQCarStatusListViewStyleTakenDown ? kOnSaleCounter : kNoCounter;
    default:
      return kNoCounter;
  }
}

ui::Color gapGrey() { return ui::Color::fromRGB(236, 238, 240); }
ui::Color gapLineGrey() { return ui::Color::fromRGB(209, 209, 209); }

// An absent or null value becomes an empty text, not the word null.
std::string decimalText(const base::Json& value) {
  return base::isAbsentOrNull(value) ? std::string() : base::stringValue(value);
}

}  // namespace

void Paging::willAsk() {
  // Asking for page 1 starts over, so an earlier failure no longer blocks paging.
  if (pageIndex == 1) failed = false;
}

bool Paging::nextPageAt(std::size_t index, std::size_t count, bool loadingMore) {
  // Only the last row triggers: with 20 cars, index 19 passes and 18 does not. An empty list never
  // matches, and a page already on its way is not asked for twice.
  if (index + 1 != count || loadingMore) return false;
  // After a failure the last row, still on screen, would otherwise ask again at once and repeat
  // without end.
  if (failed || pageIndex == 0 || pageIndex >= maxPageCount) return false;
  // The page is advanced before the request goes out, so a failed request has to be answered with
  // stepBack. On page 1 of 3 this gives 2 and true.
  ++pageIndex;
  return true;
}

void Paging::stepBack() {
  // Page 1 has nothing before it and sets no failure. A failed page 3 returns to 2, so the next
  // attempt asks for 3 again.
  if (pageIndex <= 1) return;
  --pageIndex;
  failed = true;
}

void Paging::read(const base::Json& result, Cars& cars) {
  // A missing or negative count becomes 0, which stops further paging instead of wrapping to a
  // huge unsigned number.
  maxPageCount = (unsigned long)std::max<std::int64_t>(
      0, base::integerValue(base::member(result, "pagecount")));
  // The first page replaces the list and later pages are appended. Clearing comes before the check
  // of the list, so a first answer without cars empties it.
  if (pageIndex == 1) cars.clear();
  const base::Json& carlist = base::member(result, "carlist");
  if (!carlist.is_array()) return;
  // Fetched once before the loop because every car is given its texts from the same values.
  const base::Json values = ConfigValues::filterValues();
  for (const auto& element : carlist) {
    auto car = TQCarInfoEditModel::initWithJson(element);
    CarInfoEditTexts::setTextValue(*car, values);
    cars.push_back(std::move(car));
  }
}

void showLoadedState(TQLoadingView& loading, bool empty, const std::optional<base::Error>& error) {
  loading.setHidden(!empty);
  // With cars on screen an error leaves them visible, and the status stays as it was.
  if (!empty) return;
  // An error that is neither of the kinds below is shown as an empty result.
  std::uint64_t status = TQLoadingView::kStatusNoResult;
  if (error && (error->code == 404 || error->code == RequestFailure::kServerUnreachable))
    status = TQLoadingView::kStatusFailed;
  else if (error && error->code == RequestFailure::kNetworkUnavailable)
    status = TQLoadingView::kStatusNoNetwork;
  loading.setStatus(status);
}

bool reloadAfterTap(TQLoadingView& loading) {
  // An empty result is a valid answer, so tapping it asks for nothing. In other states the loading
  // look is set here and the caller sends the request on true.
  if (loading.status() == TQLoadingView::kStatusNoResult) return false;
  loading.setStatus(TQLoadingView::kStatusLoading);
  return true;
}

double gapHeight(unsigned style) { return style == TQCarStatusListViewStyleSold ? 1.0 : kCardGap; }

std::shared_ptr<ui::View> makeGapView(double width, unsigned style) {
  const double height = gapHeight(style);
  auto gap = ui::View::create({0, 0, width, height});
  gap->setBackgroundColor(gapGrey());
  const double pixel = 1.0 / ui::Screen::main().scale();
  // One line goes along the top edge and one along the bottom. A gap of 1 point has room for the
  // first alone, so the loop ends after it.
  for (double y : {0.0, height - pixel}) {
    auto line = ui::View::create({0, y, width, pixel});
    line->setBackgroundColor(gapLineGrey());
    gap->addSubview(line);
    if (height <= 1) break;
  }
  return gap;
}

std::shared_ptr<ui::PullRefreshControl> makePullRefresh(const std::shared_ptr<ui::TableView>& table,
                                                        std::function<void()> refresh) {
  auto control = ui::PullRefreshControl::create(table);
  control->setTitle("下拉即可刷新", ui::PullRefreshState::Pulling);
  control->setTitle("松开立即刷新", ui::PullRefreshState::Ready);
  control->setTitle("正在加载中…", ui::PullRefreshState::Refreshing);
  control->addTarget(
      table.get(), [refresh = std::move(refresh)](ui::Control&, const ui::Event*) { refresh(); },
      ui::ControlEvent::ValueChanged);
  return control;
}

std::shared_ptr<TQCarSourceViewCell> dequeueCarCell(ui::TableView& table, unsigned style) {
  // The static cast holds as long as this identifier is registered for no other cell class in the
  // table.
  auto cell =
      std::static_pointer_cast<TQCarSourceViewCell>(table.dequeueReusableCell(kCarCellIdentifier));
  if (cell) return cell;
  // Style and width are fixed when the cell is made and a reused cell keeps them, so one table
  // must stay with one style.
  cell = TQCarSourceViewCell::create(kCarCellIdentifier, style, table.bounds().width());
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

std::shared_ptr<ui::TableView> makeCarTable(const ui::Rect& frame, unsigned style, const Cars& cars,
                                            Paging& paging, ui::TableViewCallbacks& rows) {
  // Cars and paging are captured by reference and must outlive these callbacks. Each car is a
  // section of one row, so the section number is its index and the footer becomes the gap between
  // cards.
  rows.numberOfSections = [&cars](ui::TableView&) { return int(cars.size()); };
  rows.numberOfRowsInSection = [](ui::TableView&, int) { return 1; };
  rows.heightForRow = [&cars, style](ui::TableView& table, ui::IndexPath path) {
    // at() throws for a section past the end, so the table has to be reloaded whenever the list
    // shrinks.
    return TQCarSourceViewCell::GetSourceViewHeight(style, *cars.at(std::size_t(path.section)),
                                                    table.bounds().width());
  };
  rows.heightForFooter = [style](ui::TableView&, int) { return gapHeight(style); };
  rows.viewForFooter = [style](ui::TableView& table, int) {
    return makeGapView(table.bounds().width(), style);
  };
  rows.didScroll = [&paging](ui::ScrollView& view) {
    // Scrolling done by code does not count as the user's; dragging is required.
    if (view.isDragging()) paging.userScrolled();
  };
  auto table = ui::TableView::create(frame);
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setShowsVerticalScrollIndicator(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setBackgroundColor(ui::Color::clear());
  return table;
}

void CardOperations::carSourceViewCell(TQCarSourceViewCell&, unsigned operation,
                                       const std::shared_ptr<TQCarInfoEditModel>& car) {
  switch (operation) {
    case TQCarOperateTypeSold:
      return setSoldCar(car);
    case TQCarOperateTypeRepublish:
      return rePublishCar(car);
    case TQCarOperateTypeLocalRecommend:
      return setLocalRecommendWithCarInfo(car);
    case TQCarOperateTypeShare:
      return shareCarSource(car);
    case TQCarOperateTypeMore:
      return operateCarSource(car);
    // Operations without a case, taking down among them, are ignored here.
    default:
      return;
  }
}

void sendOperation(std::shared_ptr<APIHelper>& helper, unsigned operation,
                   const TQCarInfoEditModel& car, APIHelper::FinishBlock finished) {
  // A helper carries one operation at a time: a new one cancels whatever is still running. The
  // caller's pointer is filled on first use and kept for the next call.
  if (helper) {
    helper->cancel(false);
  } else {
    helper = APIHelper::create();
  }
  // Set after the cancel and before sending, so the new answer meets the block that belongs to it.
  helper->setFinishBlock(std::move(finished));
  // Taking down goes through the status request; other operations are sent under their own number.
  if (operation == TQCarOperateTypeTakeDown)
    return api::updateCarStatusWithCarId(*helper, base::stringValue(car.carid), "10");
  api::carOperate(*helper, long(operation), car);
}

bool sameCar(const TQCarInfoEditModel& a, const TQCarInfoEditModel& b) {
  // Ids are compared by numeric value, so their JSON type need not agree. A car without an id
  // equals no car, not even another one without an id.
  return !base::isAbsentOrNull(a.carid) && !base::isAbsentOrNull(b.carid) &&
         base::doubleValue(a.carid) == base::doubleValue(b.carid);
}

std::optional<std::size_t> indexOfCar(const Cars& cars, const TQCarInfoEditModel& car) {
  // Empty entries are skipped, and the first match wins if an id occurs twice.
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (cars[i] && sameCar(*cars[i], car)) return i;
  return std::nullopt;
}

void moveCounters(unsigned style, unsigned operation) {
  const int from = counterOfStyle(style);
  const int to = counterOfOperation(operation, style);
  // Taking down from the on-sale list moves 0 to 5. Sharing from the sold list has no counter on
  // either side and makes no call.
  if (from != kNoCounter || to != kNoCounter) TQCacheManager::reduceCarListState(from, to);
}

void postRefreshCarStatus(int style) {
  base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr, {{"style", style}});
}

// No value means the toast has been dealt with and the caller has nothing left to do; a model
// still has to be checked for what the server decided.
std::optional<BaseModel> operationAnswer(const std::shared_ptr<APIHelper>& helper,
                                         const std::optional<base::Error>& error) {
  if (error) {
    // A cancelled request is no failure to the user, so its toast goes away without a message.
    // Other errors show the text held in domain.
    if (error->code == RequestFailure::kCancelled)
      AMToastView::toastView()->hide();
    else
      showOperationMessage(error->domain, false);
    return std::nullopt;
  }
  if (!helper || helper->data().empty()) {
    AMToastView::toastView()->hide();
    return std::nullopt;
  }
  return BaseModel::initWithData(helper->data());
}

// A message with the success icon only for a real success; a refusal saying "成功" is still one.
void showOperationMessage(const std::string& message, bool success) {
  auto toast = AMToastView::toastView();
  // Hiding on an empty message also clears a toast left from an earlier step.
  if (message.empty()) return toast->hide();
  toast->showMessage(
      message,
      ui::Image::named(success ? AMToastView::kSuccessIconName : AMToastView::kErrorIconName),
      kMessageSeconds);
}

void checkRepublish(const TQCarInfoEditModel& car, std::function<void(bool passed)> checked) {
  base::Json params = base::Json::object();
  params["carid"] = decimalText(car.carid);
  const auto& endpoint = api::getInventoryInfo;
  TQBaseModel::requestWithUrl(
      endpoint.url(), TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), endpoint.method,
      [checked = std::move(checked)](const auto&, const TQResponseModel& envelope, const auto&) {
        const base::Json& result = envelope.result;
        // The callback does not run here or on a transport error, so the caller must not leave
        // work waiting for it. When it does run, the argument may still be false.
        if (!result.is_object() || result.empty())
          return showOperationMessage(envelope.message.value_or(""), false);
        checked(base::boolValue(base::member(result, "ispassed")));
      },
      [](const auto&, const base::Error&) { AMToastView::toastView()->hide(); });
}

void confirmTakeDown(const TQCarInfoEditModel& car,
                     const std::shared_ptr<ui::AlertViewDelegate>& delegate) {
  // Cars named by series and model version carry no "carname".
  const std::string name = car.getCarDisplayName().value_or("");
  const std::string message =
      "确定要将“" + name + "”下架？若该车已经出售，可点击“已售”按钮，改为已售状态";
  // Nothing is sent from here; the delegate receives the answer and has to start the operation
  // itself.
  ui::AlertView::create("提醒", message, delegate, "取消", {"确定下架"})->show();
}

std::shared_ptr<base::Object> shareCar(const TQCarInfoEditModel& car) {
  auto user = UserInfoModel::loadModel();
  auto& open = TQCarStatusListView::openCarShare();
  // Null tells the caller that no share was started, either because no user is stored or because
  // no opener is set.
  if (!user || !open) return nullptr;
  return open(
      TQCarStatusListView::carShare(car, decimalText(user->userid), user->username.value_or("")));
}

void openByName(const char* screenName, const ui::Rect& frame, const char* carKey,
                const std::shared_ptr<TQCarInfoEditModel>& car, const base::Json& arguments,
                const std::weak_ptr<base::Object>& delegate) {
  auto navigator = TQViewController::sharedNavigator();
  // The class is found by name, so this code needs no header of the screen. An unknown name, or a
  // class that is not a TQView, opens nothing.
  if (!navigator || !base::ClassRegistry::contains(screenName)) return;
  auto screen = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(screenName));
  if (!screen) return;
  screen->setFrame(frame);
  // Arguments, car and delegate are attached before the screen opens, so it finds them when it is
  // shown.
  screen_arguments::set(*screen, arguments);
  screen_arguments::setObject(*screen, carKey, car);
  // A delegate that is already gone is left out rather than passed on as a dead reference.
  if (!delegate.expired()) screen_arguments::setDelegate(*screen, "delegate", delegate);
  navigator->openView(screen, 1, 0);
}

}  // namespace own_cars
