/*
 * Shows the signed-in user's car counts as a grid of tiles, with a button below for publishing a
 * car. build sets up the bar and an empty scroll view; the content comes later, when viewDidShow
 * or a "refreshCarStatus" notification starts a request. Its answer goes to didLoadCounts, which
 * writes the counters into the saved user record. refreshSvMainView then reads that record back
 * and either keeps the present grid, builds a new one or shows a message to a user without a
 * matching role.
 */
#include "app/inventory/TQInventoryManagementController.h"

#include <array>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQInventoryManagementController)

namespace {

struct Tile {
  const char* title;
  unsigned style;
  // The saved user's counter; none for the drafts, counted on the device.
  base::Json UserInfoModel::*counter;
  const char* item;
};

// The order is shared: an index places the tile in the grid, picks its text from shownNumbers_ and
// finds the entry again in onTapTile.
const std::array<Tile, 6> kTiles = {{
    {"在售车源", TQCarStatusListViewStyleOnSale, &UserInfoModel::carsaleing, "在售车"},
    {"审核未通过车源", TQCarStatusListViewStyleRejected, &UserInfoModel::carnotpassed, "未通过"},
    {"下架车源", TQCarStatusListViewStyleTakenDown, &UserInfoModel::carinvalid, "已下架"},
    {"审核中车源", TQCarStatusListViewStyleInReview, &UserInfoModel::carchecking, "审核中"},
    {"已售车源", TQCarStatusListViewStyleSold, &UserInfoModel::carsaled, "已售车"},
    {"草稿箱", TQCarStatusListViewStyleDrafts, nullptr, "未填完"},
}};
// Pairs each key of the server's answer with the record's field. A tile with a counter is brought
// up to date only if that counter is listed here as well.
const std::array<std::pair<const char*, base::Json UserInfoModel::*>, 5> kCounters = {{
    {"carsaleing", &UserInfoModel::carsaleing},
    {"carsaled", &UserInfoModel::carsaled},
    {"carnotpassed", &UserInfoModel::carnotpassed},
    {"carchecking", &UserInfoModel::carchecking},
    {"carinvalid", &UserInfoModel::carinvalid},
}};

constexpr double kAssistantWidth = 100;
constexpr double kManagementMargin = 10;
constexpr double kPublishGap = 30;
constexpr double kPublishHeight = 44;
// The stack's animation option from the right, keeping the screens below.
constexpr int kFromRight = 1;

ui::Color grey(double level) { return ui::Color::fromRGB(level, level, level); }

std::shared_ptr<ui::Label> tabLabel(const ui::Rect& frame, const std::string& text, double size,
                                    const ui::Color& colour) {
  auto view = ui::Label::create(frame);
  view->setText(text);
  view->setFont(ui::Font::systemFont(size));
  view->setTextColor(colour);
  return view;
}

// Builds a set of bits: 1 for 销售线索 and 2 for 车源管理, so a user with both gets 3 and a repeated role
// changes nothing. No user, or a role list that is not an array, gives 0, which refreshSvMainView
// treats as having no right.
unsigned authTypeOf(const UserInfoModel* user) {
  unsigned type = 0;
  if (!user || !user->rolelist.is_array()) return type;
  for (const auto& role : user->rolelist) {
    const base::Json& remark = base::member(role, "modelremark");
    if (!remark.is_string()) continue;
    if (remark == "销售线索") type |= 1;
    if (remark == "车源管理") type |= 2;
  }
  return type;
}

// Opens a screen of a later subsystem by its registered name, if it has landed.
void openByName(const char* name) {
  auto navigator = TQViewController::sharedNavigator();
  // A missing navigator or an unregistered name ends here quietly, and so does a class that turns
  // out not to be a TQView below.
  if (!navigator || !base::ClassRegistry::contains(name)) return;
  auto screen = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(name));
  if (!screen) return;
  screen->setFrame(navigator->vMain()->bounds());
  navigator->openView(screen, kFromRight, 0);
}

}  // namespace

std::shared_ptr<TQInventoryManagementController> TQInventoryManagementController::create(
    const ui::Rect& frame, bool isRouter) {
  auto screen = TQTabPageView::create<TQInventoryManagementController>(frame, isRouter);
  // Runs only once the screen has its shared owner, because build turns self() into the weak
  // pointer for its observer.
  screen->build();
  return screen;
}

void TQInventoryManagementController::build() {
  std::weak_ptr<TQInventoryManagementController> weak =
      std::static_pointer_cast<TQInventoryManagementController>(self());
  // TQEditCarSourceStatusView posts this name after a successful change, and onTapTile posts it
  // too. With the weak pointer, a notification that comes after the screen is gone does nothing.
  refreshObserver_ = base::NotificationCenter::defaultCenter().observe(
      this, "refreshCarStatus", nullptr, [weak](const base::Notification&) {
        if (auto screen = weak.lock()) screen->refreshCarStatus();
      });
  setClipsToBounds(true);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const double width = bounds().width();
  auto bar = topBar();
  bar->setRightTitle("发车助手");
  auto right = bar->btnRight();
  right->setFrame({width - kAssistantWidth, right->frame().origin.y, kAssistantWidth,
                   right->frame().size.height});
  right->addTarget(this, &TQInventoryManagementController::onClickAssistant,
                   ui::ControlEvent::TouchUpInside);
  const double top = bar->frame().maxY();
  // Takes the height that the top bar and the tab bar leave. It has no content until the first
  // answer reaches didLoadCounts.
  svMain_ = ui::ScrollView::create({0, top, width, bounds().height() - top - kTabBarHeight});
  svMain_->setShowsVerticalScrollIndicator(false);
  addSubview(svMain_);
}

void TQInventoryManagementController::viewWillShow(bool animated) {
  TQTabPageView::viewWillShow(animated);
  AnalyticsStatistics::event("saleCarView");
  // The right to publish is checked again on each show, since refreshSvMainView may keep the grid
  // and its button untouched.
  updatePublishButton();
}

void TQInventoryManagementController::viewDidShow(bool animated) {
  TQTabPageView::viewDidShow(animated);
  refreshCarStatus();
}

void TQInventoryManagementController::updatePublishButton() {
  // The button exists only together with the grid. Without a saved user it is hidden.
  if (!btnPublish_) return;
  auto user = UserInfoModel::loadModel();
  btnPublish_->setHidden(!(user && user->hasRightToReleaseCar()));
}

void TQInventoryManagementController::refreshCarStatus() {
  const auto& endpoint = api::getCarCount;
  // The toast appears until one load has fully succeeded, so also on a retry after a failure;
  // later refreshes run without it. hideLoadingToast_ suppresses it beforehand.
  if (!alreadyLoad_ && !hideLoadingToast_)
    AMToastView::toastView()->showLoading("正在加载", nullptr);
  std::weak_ptr<TQInventoryManagementController> weak =
      std::static_pointer_cast<TQInventoryManagementController>(self());
  TQBaseModel::requestWithUrl(
      endpoint.url(), TQAPIHelper::signParams(base::Json::object(), TQAPIHelper::kNeedOption),
      endpoint.method,
      [weak](const auto&, const TQResponseModel& envelope, const auto&) {
        if (auto screen = weak.lock())
          screen->didLoadCounts(envelope.returncode == 0, envelope.result);
      },
      [weak](const auto&, const base::Error&) {
        // A request error takes the same path as a refused answer, just without a result.
        if (auto screen = weak.lock()) screen->didLoadCounts(false, base::absent());
      });
}

void TQInventoryManagementController::didLoadCounts(bool success, const base::Json& result) {
  if (!hideLoadingToast_) AMToastView::toastView()->hide();
  // The flag holds for one answer only; the next load follows the normal toast rule again.
  hideLoadingToast_ = false;
  if (!success) {
    refreshStatusSuccess_ = false;
    // Once a load has succeeded, a failure leaves the earlier content in place. The label is for a
    // screen that has nothing to show yet.
    if (!alreadyLoad_) showFailureLabel();
    return;
  }
  // A success code without an object as its result brings no counts: the record, the grid and
  // alreadyLoad_ stay as they are, and a failure label shown earlier is hidden.
  if (!result.is_object()) {
    refreshStatusSuccess_ = false;
    if (failureLabel_) failureLabel_->setHidden(true);
    return;
  }
  refreshStatusSuccess_ = true;
  // Counters belong to a signed-in user: after a sign-out there is no record to write into.
  if (auto user = UserInfoModel::loadModel()) {
    for (const auto& [key, counter] : kCounters) (*user).*counter = base::member(result, key);
    // Saved before the rebuild, because refreshSvMainView takes its numbers from the loaded record
    // and not from result.
    UserInfoModel::saveModel(user);
  }
  // The rebuild also removes the failure label.
  refreshSvMainView();
  alreadyLoad_ = true;
}

void TQInventoryManagementController::showFailureLabel() {
  if (!failureLabel_) {
    failureLabel_ = tabLabel({}, kFailureText, 17, grey(51));
    // The label starts with an empty frame, so it gets its size before it is centred. On a screen
    // 800 points high the centre lies at 320, measured inside svMain_.
    failureLabel_->sizeToFit();
    const double screenHeight = ui::Screen::main().bounds().height();
    failureLabel_->setCenter({bounds().width() / 2, screenHeight * 0.4});
    svMain_->addSubview(failureLabel_);
  }
  failureLabel_->setHidden(false);
}

void TQInventoryManagementController::refreshSvMainView() {
  const auto user = UserInfoModel::loadModel();
  const unsigned authType = authTypeOf(user.get());
  auto numbers = tileNumbers(user.get());
  // The same counts as shown (a show's reload, as when a car list closes): the grid stays, not
  // made and drawn anew in the frame the answer lands in.
  if (carStatusView_ && authType == authType_ && numbers == shownNumbers_) return;
  authType_ = authType;
  shownNumbers_.clear();
  // The message for a user without rights hangs on the screen itself, so clearing svMain_ below
  // would not remove it.
  if (auto old = viewWithTag(kNoRightTag)) old->removeFromSuperview();
  // Iterates over a copy, since removing a view changes the list of subviews.
  for (const auto& view : std::vector(svMain_->subviews())) view->removeFromSuperview();
  // updatePublishButton and showFailureLabel test their pointers, so these must not keep pointing
  // at removed views. A null carStatusView_ also makes the next call build again instead of
  // returning early.
  carStatusView_.reset();
  btnPublish_.reset();
  failureLabel_.reset();
  if (authType_ != 0) {
    // Has to be filled before createSaleStatus, which reads it by tile index. For a user without
    // rights it stays empty.
    shownNumbers_ = std::move(numbers);
    return createSaleStatus();
  }
  auto message = tabLabel({}, kNoRightText, 15, ui::Color::fromRGB(141, 142, 144));
  message->setTag(kNoRightTag);
  message->sizeToFit();
  message->setCenter({bounds().width() / 2, bounds().height() / 2});
  addSubview(message);
}

// Gives one text per tile in the order of kTiles. A counter that is absent or null, or a missing
// user, gives an empty text rather than a zero. With carsaleing at 12, no other counters and two
// drafts, the result is "12", four empty texts and "2".
std::vector<std::string> TQInventoryManagementController::tileNumbers(const UserInfoModel* user) {
  std::vector<std::string> numbers;
  for (const Tile& tile : kTiles) {
    if (!tile.counter) {
      numbers.push_back(std::to_string(TQCacheManager::currentCarInfoEditDrafts().size()));
    } else if (user && !base::isAbsentOrNull((*user).*tile.counter)) {
      numbers.push_back(base::stringValue((*user).*tile.counter));
    } else {
      numbers.emplace_back();
    }
  }
  return numbers;
}

void TQInventoryManagementController::createSaleStatus() {
  const double width = bounds().width();
  svMain_->addSubview(tabLabel({kManagementMargin, 15, 200, 20}, kTitle, 14, grey(102)));

  carStatusView_ = ui::View::create({0, 45, width, kTileHeight * 3});
  carStatusView_->setBackgroundColor(ui::Color::white());
  svMain_->addSubview(carStatusView_);
  const double half = width / 2;
  for (std::size_t i = 0; i < kTiles.size(); ++i) {
    const Tile& tile = kTiles[i];
    // Even indexes go left and odd ones right, two to a row: tile 3 stands in the right column of
    // the second row, as 3 / 2 gives 1.
    auto button =
        ui::Button::create({i % 2 == 0 ? 0 : half, double(i / 2) * kTileHeight, half, kTileHeight});
    button->setBackgroundImage(ImageUtil::imageWithColor(ui::Color::white(), {1, 1}),
                               ui::ControlState::Normal);
    button->setBackgroundImage(ImageUtil::imageWithColor(grey(119), {1, 1}),
                               ui::ControlState::Highlighted);
    const bool rejected = tile.style == TQCarStatusListViewStyleRejected;
    auto count = tabLabel({0, 20, half, 30}, shownNumbers_[i], 24,
                          rejected ? ui::Color::fromRGB(255, 74, 74) : grey(51));
    count->setTextAlignment(ui::TextAlignment::Center);
    button->addSubview(count);
    auto name = tabLabel({0, 50, half, 20}, tile.title, 15, grey(102));
    name->setTextAlignment(ui::TextAlignment::Center);
    button->addSubview(name);
    // The index is captured by value, because the tap comes after the loop variable is gone.
    button->addTarget(
        this, [this, i](ui::Control&, const ui::Event*) { onTapTile(i); },
        ui::ControlEvent::TouchUpInside);
    carStatusView_->addSubview(button);
  }
  // One device pixel in points, 0.5 at a scale of 2. The lines are added after the buttons, whose
  // opaque backgrounds would otherwise cover them.
  const double pixel = 1.0 / ui::Screen::main().scale();
  auto line = [&](const ui::Rect& frame) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
    carStatusView_->addSubview(view);
  };
  line({half, 0, pixel, kTileHeight * 3});
  for (int row = 1; row < 3; ++row) line({0, row * kTileHeight, width, pixel});

  btnPublish_ = ui::Button::create({kManagementMargin, carStatusView_->frame().maxY() + kPublishGap,
                                    width - 2 * kManagementMargin, kPublishHeight});
  btnPublish_->setTitle("我要发车", ui::ControlState::Normal);
  btnPublish_->titleLabel()->setFont(ui::Font::systemFont(18));
  btnPublish_->setBackgroundColor(ui::Color::fromRGB(11, 149, 255));
  btnPublish_->layer()->setCornerRadius(5);
  btnPublish_->addTarget(this, &TQInventoryManagementController::onClickPublish,
                         ui::ControlEvent::TouchUpInside);
  svMain_->addSubview(btnPublish_);
  // A new button takes its visibility from the user's present right. Hidden or not, it counts in
  // the content height set next.
  updatePublishButton();
  svMain_->setContentSize({width, btnPublish_->frame().maxY() + 1});
}

void TQInventoryManagementController::onTapTile(std::size_t index) {
  const Tile& tile = kTiles.at(index);
  AnalyticsStatistics::eventAttributes("saleCarClick", {{"item", tile.item}});
  // This screen observes the name itself, so a tap also reloads its counts. It is posted before
  // the navigator is tested, and so even when no list can be opened.
  base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr, {{"style", 1}});
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto list = TQCarStatusListView::create(navigator->vMain()->bounds(), int(tile.style));
  list->setTitle(tile.title);
  navigator->openView(list, kFromRight, 0);
}

void TQInventoryManagementController::onClickPublish() {
  TQLogStatistics::c_app_qvn_publicar_button(className());
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // A new car: no model yet.
  navigator->openView(TQUploadPhotoViewController::create(navigator->vMain()->bounds(), nullptr, 1),
                      kFromRight, 0);
}

void TQInventoryManagementController::onClickAssistant() {
  // The click is counted whether or not openByName finds the screen.
  AnalyticsStatistics::eventAttributes("saleCarClick", {{"item", "发车助手"}});
  openByName("TQSaleCarAssistantViewController");
}
