/*
 * Lays out the page once, then keeps it current from userInfoModel_, the record that the dealer
 * and member answers are merged into, saved from and drawn from. Two JSON arrays hold the tiles;
 * the grids ask for them through the delegate methods, which tell the grids apart by tag. A tile's
 * title is also its key: it finds the row of the tap table with the event and the screen, and it
 * finds the tile that carries the unread badge. The record must be loaded before the views and
 * tiles are built, and the views must exist before any answer is handled.
 */
#include "app/shop/TQShopViewController.h"

#include <algorithm>

#include "app/account/AccountNavigation.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/inventory/TQRecommendMemberTipView.h"
#include "app/publishing/TQEvaluationView.h"
#include "app/shop/TQPersonalInfoView.h"
#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQShopDetailViewController.h"
#include "app/shop/TQShopSalesListView.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQEmissionSearchViewController.h"
#include "app/web/TQMaintenanceRecordViewController.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQShopViewController)

namespace {

using Json = base::Json;

constexpr double kHeadHeight = TQShopHeadView::kHeight;
constexpr double kCounselorHeight = 44;
constexpr double kContentBelowCounselor = 60;
const ui::Color kShopBackground = ui::Color::fromRGB(238, 238, 238);
const ui::Color kShopBlue = ui::Color::fromRGB(11, 149, 255);
// Shared by the tile table, the badge lookup and the tap table, which find each other by this
// exact text.
constexpr const char* kMessageCenter = "消息中心";

// A services tile and the role classes (1 to 4) that see it.
struct ServiceTile {
  const char* title;
  const char* icon;
  // Index 0 belongs to class 1, so a role is looked up at role - 1.
  bool forClass[4];
};
// The order here is the order on screen. Class 1 sees all eight tiles, class 2 six, and classes 3
// and 4 four. A new title also needs a row in kTileTaps, or tapping its tile does nothing.
constexpr ServiceTile kServices[] = {
    {"数据中心", "shop_shuju", {true, true, false, false}},
    {kMessageCenter, "shop_xiaoxi", {true, true, true, true}},
    {"帮助中心", "shop_bangzhu", {true, true, true, true}},
    {"意见反馈", "shop_yijian", {true, true, true, true}},
    {"店铺管理", "shop_dianpu", {true, false, false, false}},
    {"店铺钱包", "shop_qianbao", {true, true, false, false}},
    {"员工管理", "shop_yuangong", {true, false, false, false}},
    {"设置", "shop_shezi", {true, true, true, true}},
};

// "http://" + the mobile pages' host + `path`.
std::string dealerIdText(const UserInfoModel* user) {
  // Without a record the id becomes "0", so callers always get a number as text.
  return std::to_string(user ? base::integerValue(user->dealerid) : 0);
}

// Marks a tile as visited. The tile builder only asks whether a value exists under the key, so it
// is the presence of the 1 that removes the "new" mark, not its value.
void store(const char* key) {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setInteger(1, key);
  defaults.synchronize();
}

Json tile(const char* title, const char* icon, bool isNew = false) {
  Json entry = {{"title", title}, {"icon", icon}};
  // The key is left out altogether for an ordinary tile rather than set to "0".
  if (isNew) entry["isNew"] = "1";
  return entry;
}

}  // namespace

std::shared_ptr<TQShopViewController> TQShopViewController::create(const ui::Rect& frame,
                                                                   bool isRouter) {
  auto screen = std::make_shared<TQShopViewController>();
  // Must precede initWithFrame, which hands the flag to the header while building it. The object
  // is already owned by a shared pointer there, as the delegates and weak references taken during
  // the set-up need.
  screen->isRouter_ = isRouter;
  screen->initWithFrame(frame);
  return screen;
}

void TQShopViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  // Loaded first because the header and the role-dependent tiles are built from it.
  userInfoModel_ = UserInfoModel::loadModel();
  createSubViewsAndConstraints();
  createContentData();
  // The observer holds the page weakly, so waiting for the notification does not keep a closed
  // page alive.
  rurUduObservation_ = base::NotificationCenter::defaultCenter().observe(
      this, kTurnOnRuruduNotification, nullptr, [weak = weakSelf()](const base::Notification&) {
        if (auto self = std::static_pointer_cast<TQShopViewController>(weak.lock()))
          self->receiveTurnOnRurUduNotification();
      });
}

// Stacks the parts from top to bottom, each placed from the bottom edge of the one before, so
// their order matters. With a header of height H and a caption of height h, the top grid starts at
// H + h + 22, the second at H + h + 117 and the adviser bar at H + h + 227. The bar's place is
// provisional: it moves when the second grid reports its layout.
void TQShopViewController::createSubViewsAndConstraints() {
  const double width = ui::Screen::main().bounds().width();
  auto self = std::static_pointer_cast<TQShopViewController>(this->self());
  setBackgroundColor(kShopBackground);
  setClipsToBounds(true);
  svMain_ = ui::ScrollView::create(bounds());
  svMain_->setBackgroundColor(kShopBackground);
  addSubview(svMain_);

  headView_ = TQShopHeadView::create({0, 0, width, kHeadHeight}, userInfoModel_, isRouter_);
  headView_->setDelegate(self);
  svMain_->addSubview(headView_);

  auto caption = ui::Label::create();
  caption->setFont(ui::Font::systemFont(12));
  caption->setTextColor(ui::Color::fromRGB(141, 142, 144));
  caption->setBackgroundColor(ui::Color::clear());
  caption->setText("店铺工具");
  caption->sizeToFit();
  caption->setFrame({{15, headView_->frame().maxY() + 15}, caption->frame().size});
  svMain_->addSubview(caption);

  topContentView_ = TQShopContentView::create({0, caption->frame().maxY() + 7, width, 85});
  // The tag is all that the delegate methods have to tell the two grids apart, so it is set before
  // the delegate is attached.
  topContentView_->setTag(kTopContentTag);
  topContentView_->setDelegate(self);
  svMain_->addSubview(topContentView_);
  secondContentView_ =
      TQShopContentView::create({0, topContentView_->frame().maxY() + 10, width, 100});
  secondContentView_->setTag(kSecondContentTag);
  secondContentView_->setDelegate(self);
  svMain_->addSubview(secondContentView_);

  counselorView_ = ui::View::create(
      {0, secondContentView_->frame().maxY() + 10, width, kCounselorHeight});
  counselorView_->setBackgroundColor(ui::Color::white());
  svMain_->addSubview(counselorView_);
  btnContactCounselor_ = ui::Button::create();
  btnContactCounselor_->setImage(ui::Image::named("shop_dianhua"), ui::ControlState::Normal);
  btnContactCounselor_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnContactCounselor_->setTitleColor(kShopBlue, ui::ControlState::Normal);
  btnContactCounselor_->addTarget(this, &TQShopViewController::callCounselor,
                                  ui::ControlEvent::TouchUpInside);
  counselorView_->addSubview(btnContactCounselor_);
  // Shows the bare caption for now; the adviser's number is added when the dealer's data arrive.
  setCounselorTitle(kCounselorTitle);

  pullRefresh_ = ui::PullRefreshControl::create(svMain_);
  pullRefresh_->setTitle("下拉即可刷新", ui::PullRefreshState::Pulling);
  pullRefresh_->setTitle("松开立即刷新", ui::PullRefreshState::Ready);
  pullRefresh_->setTitle("正在加载中…", ui::PullRefreshState::Refreshing);
  // A pull runs the same refresh as showing the page. The control then spins until endPullRefresh
  // is called, so each way out of that refresh has to reach it.
  pullRefresh_->addTarget(this, &TQShopViewController::refreshData,
                          ui::ControlEvent::ValueChanged);
}

// The button is resized after the title is set, since its width depends on the text, and centred
// last, since resizing changes its frame. On a screen 375 wide the centre is at 187.5, 22 within
// the bar. The negative left inset draws the icon away from the text.
void TQShopViewController::setCounselorTitle(const std::string& title) {
  const double width = ui::Screen::main().bounds().width();
  btnContactCounselor_->setTitle(title, ui::ControlState::Normal);
  btnContactCounselor_->setImageEdgeInsets({0, -20, 0, 0});
  btnContactCounselor_->sizeToFit();
  btnContactCounselor_->setCenter({width / 2, kCounselorHeight / 2});
}

void TQShopViewController::viewDidShow(bool animated) {
  TQView::viewDidShow(animated);
  // Another screen may have saved changes to the record since the last show. Reloading before the
  // requests also gives isStillSignedIn the current key to compare.
  userInfoModel_ = UserInfoModel::loadModel();
  refreshData();
}

// Nobody's data to ask for once signed out (the tab shows again as the settings screen closes):
// the server would answer that the sign-in expired, and the user would be told so over the login.
void TQShopViewController::refreshData() {
  if (!UserInfoModel::loadModel()) {
    // No request will follow to stop the spinner, so it is stopped here.
    endPullRefresh();
    return;
  }
  // The two answers may arrive in either order. They fill different fields of the same
  // userInfoModel_ object, so the later save does not undo the earlier one. Only the first request
  // ends the pull and rebuilds the grids.
  getUserInfo();
  getMemberInfo();
}

void TQShopViewController::endPullRefresh() { pullRefresh_->endRefreshing(); }

// ---- Content ----

void TQShopViewController::createContentData() {
  // The arrays are filled before the grids reload from them. The counters are requested last,
  // because their answer looks for its tile in secondDataArray_ and puts a badge on an item of the
  // reloaded grid.
  createTopContentViewData();
  createSecondContentViewData();
  topContentView_->reloadUIWithArray(topDataArray_);
  secondContentView_->reloadUIWithArray(secondDataArray_);
  getNoteNumInfo();
}

void TQShopViewController::createTopContentViewData() {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  // True until the tile has been tapped once. On a first run the maintenance tile gets isNew "1";
  // the tap stores a value under the key, and the next rebuild leaves the mark out.
  const auto unset = [&defaults](const char* key) {
    return base::isAbsentOrNull(defaults.objectForKey(key));
  };
  topDataArray_ = Json::array({tile("店铺分享", "shop_fenxiang"),
                               tile("保养查询", "shop_baoyang", unset(kMaintainNewKey)),
                               tile("估价查询", "shop_gujia"), tile("限迁查询", "shop_xianqian")});
  // The grid has five columns, so without this tile the last fifth of the row stays empty.
  if (defaults.boolForKey(kTurnOnRurUduKey))
    topDataArray_.push_back(tile("运车管家", "shop_rurudu", unset(kCarGuideNewKey)));
}

void TQShopViewController::createSecondContentViewData() {
  // With no record the page falls back to class 3, which has the four tiles common to all classes.
  const unsigned role = userInfoModel_ ? userInfoModel_->userRoleInAccount() : 3;
  secondDataArray_ = Json::array();
  for (const auto& service : kServices) {
    // The clamp keeps the index within 0 to 3: role 2 reads index 1, and a role outside 1 to 4 is
    // taken as the nearest of them.
    if (service.forClass[std::clamp(role, 1u, 4u) - 1])
      secondDataArray_.push_back(tile(service.title, service.icon));
  }
}

// The switch affects only the top grid, so the second one is not reloaded and keeps its badge.
void TQShopViewController::receiveTurnOnRurUduNotification() {
  createTopContentViewData();
  topContentView_->reloadUIWithArray(topDataArray_);
}

// ---- Requests ----

void TQShopViewController::getUserInfo() {
  auto weak = weakSelf();
  UserInfoModel::getUserinfoSuccess(
      [weak](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        auto self = std::static_pointer_cast<TQShopViewController>(weak.lock());
        if (!self) return;
        self->endPullRefresh();
        // The success callback also receives answers with an error code; those leave the record as
        // it was. The merge comes before the rebuild because the second grid takes its role from
        // the record.
        if (envelope.result.is_object() && envelope.returncode == 0)
          self->dealWithUserInfoDIct(envelope.result);
        self->createContentData();
      },
      [weak](const auto&, const base::Error&) {
        auto self = std::static_pointer_cast<TQShopViewController>(weak.lock());
        if (!self) return;
        self->endPullRefresh();
        self->createContentData();
      });
}

// An answer that arrives after a sign-out, or after another dealer signed in, must not write its
// dealer back as the signed-in one.
bool TQShopViewController::isStillSignedIn() const {
  // The record must have a key of its own, so one without a key never counts as signed in. A
  // record with key "A" while "B" is saved gives false.
  return userInfoModel_ && userInfoModel_->userkey &&
         UserInfoModel::savedUserKey() == userInfoModel_->userkey;
}

void TQShopViewController::dealWithUserInfoDIct(const Json& dealer) {
  if (isStillSignedIn()) {
    for (const char* key :
         {"roleids", "linkman", "companylogos", "ispaydealer", "pid", "cid", "apa", "rolelist"})
      userInfoModel_->setValueForKey(key, dealer.contains(key) ? dealer[key] : base::absent());
    UserInfoModel::saveModel(userInfoModel_);
  }
  // Stays empty unless the answer holds a person object with a mobile that is not null; the title
  // then ends after the colon and spaces. The number serves only the button's text here and is not
  // written to the record.
  std::string mobile;
  if (dealer.contains("responsibleperson") && dealer["responsibleperson"].is_object()) {
    const Json& person = dealer["responsibleperson"];
    if (person.contains("mobile") && !base::isAbsentOrNull(person["mobile"]))
      mobile = base::stringValue(person["mobile"]);
  }
  setCounselorTitle(std::string(kCounselorTitle) + ":  " + mobile);
  headView_->refreshUIWithUserInfoModel(userInfoModel_);
}

// Runs beside getUserInfo and leaves the spinner to it. A failure is passed over silently, and the
// header goes on showing the member data already in the record.
void TQShopViewController::getMemberInfo() {
  UserInfoModel::getMemberinfoSuccess(
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope,
                          const TQRequestResult& result) {
        auto self = std::static_pointer_cast<TQShopViewController>(weak.lock());
        // The member arrives as a separate UserInfoModel and may be null, hence the test before it
        // is dereferenced.
        auto member = result.object<UserInfoModel>();
        if (self && envelope.returncode == 0 && member)
          self->addMemberInfoToUserModelWithTempModel(*member);
      },
      [](const auto&, const base::Error&) {});
}

void TQShopViewController::addMemberInfoToUserModelWithTempModel(const UserInfoModel& member) {
  if (!isStillSignedIn()) return;
  // Only the member's own fields are copied. Replacing the whole record with the fetched one could
  // lose the userkey and the dealer's fields, which this answer is not relied on to supply. A
  // field that is empty in the answer overwrites the old value.
  auto& user = *userInfoModel_;
  user.MemberName = member.MemberName;
  user.contactmobile = member.contactmobile;
  user.contacttel = member.contacttel;
  user.contact400tel = member.contact400tel;
  user.ContactStyle = member.ContactStyle;
  user.qq = member.qq;
  user.weixin = member.weixin;
  user.dPicUrl = member.dPicUrl;
  UserInfoModel::saveModel(userInfoModel_);
  headView_->refreshUIWithUserInfoModel(userInfoModel_);
}

void TQShopViewController::getNoteNumInfo() {
  // Needs its own sign-in check because createContentData also calls it while the page is being
  // built, without passing through refreshData.
  if (!UserInfoModel::loadModel()) return;
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), kNumberInfoPath),
      TQAPIHelper::signParams(Json::object(), TQAPIHelper::kNeedOption),
      KZHttpRequest::kMethodGet,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        auto self = std::static_pointer_cast<TQShopViewController>(weak.lock());
        // An answer without a result object is ignored, so the badge and the header counters stay
        // as they are.
        if (self && envelope.result.is_object()) self->dealInfoNumWithDict(envelope.result);
      },
      [](const auto&, const base::Error&) {});
}

void TQShopViewController::dealInfoNumWithDict(const Json& counters) {
  // A missing counter is taken as 0 and still passed on, so the badge is refreshed in that case
  // too.
  const long long unread =
      counters.contains("unreadnoticecount") ? base::integerValue(counters["unreadnoticecount"]) : 0;
  // The tile is searched for by title because its position depends on the role: it is item 1 for
  // classes 1 and 2, and item 0 for classes 3 and 4, who do not see the data centre.
  for (size_t i = 0; i < secondDataArray_.size(); ++i) {
    if (secondDataArray_[i]["title"] == kMessageCenter)
      secondContentView_->refreshItemBadge(unread, ui::IndexPath::forItem(int(i), 0));
  }
  headView_->refreshNumWithDict(counters);
}

// ---- The grids ----

base::Json TQShopViewController::dataSourceForShopContentView(TQShopContentView& grid) {
  if (grid.tag() == kTopContentTag) return topDataArray_;
  // A grid with neither tag gets a null value, that is, no tiles.
  return grid.tag() == kSecondContentTag ? secondDataArray_ : Json();
}

std::optional<long> TQShopViewController::rowCountForShopContentView(TQShopContentView& grid) {
  // Tiles per row. These counts go with the widths in sizeForItemInShopContentView, which divides
  // the screen by the same 5 and 4; change them together, and likewise the heights 85 and 100.
  return grid.tag() == kTopContentTag ? 5 : 4;
}

std::optional<double> TQShopViewController::heightForItemInShopContentView(
    TQShopContentView& grid) {
  return grid.tag() == kTopContentTag ? 85 : 100;
}

ui::Size TQShopViewController::sizeForItemInShopContentView(TQShopContentView& grid) {
  const double width = ui::Screen::main().bounds().width();
  // On a screen 375 wide a top tile is 75 by 85 and a service tile 93.75 by 100.
  return grid.tag() == kTopContentTag ? ui::Size{width / 5, 85} : ui::Size{width / 4, 100};
}

double TQShopViewController::topPanndingOfLabelInCellOfShopContentView(TQShopContentView& grid) {
  if (grid.tag() == kTopContentTag) return 19;
  return grid.tag() == kSecondContentTag ? 26 : 0;
}

void TQShopViewController::shopContentViewFininshLayout(TQShopContentView& grid) {
  // Only the second grid has something below it that must follow: its height can vary with the
  // number of services.
  if (grid.tag() != kSecondContentTag) return;
  const ui::Rect bar = counselorView_->frame();
  // Moves the bar to 10 below the grid and then sizes the scrollable area from the bar's new
  // place. A grid ending at 600 puts the bar at 610 to 654 and makes the content 714 high. In the
  // opposite order the content height would come from the old position.
  counselorView_->setFrame({{bar.minX(), grid.frame().maxY() + 10}, bar.size});
  svMain_->setContentSize({ui::Screen::main().bounds().width(),
                           counselorView_->frame().maxY() + kContentBelowCounselor});
}

// ---- Taps ----

namespace {

// Opens a screen of the navigator's size from the right, keeping what lies below.
void open(const std::shared_ptr<TQView>& screen) { account::openFromRight(screen); }

// The screen is given by class name, so its header is not needed here, but a misspelt name is not
// caught when compiling.
void openShopScreen(const char* className, const Json& arguments = Json::object()) {
  open(account::neighbourScreen(className, account::navigatorBounds(), arguments));
}

constexpr const char* kShareMarketingTitle = "分享营销";

// The action is a plain function pointer, so the lambdas in the tables cannot capture anything.
// What they need of the page comes in through `user`, which may be null.
struct Tap {
  const char* title;
  const tqstats::InHouseEvent& event;
  void (*action)(const UserInfoModel* user);
};

// Covers both grids: five rows for the tools and eight for the services. The titles must match the
// tiles' titles character for character.
const Tap kTileTaps[] = {
    {"店铺分享", TQLogStatistics::c_app_qvn_shopsharewithpagename,
     [](const UserInfoModel* user) {
       auto page =
           TQShopDetailViewController::create(account::navigatorBounds(), dealerIdText(user));
       // Where the dealer shares the shop, the bar leads on to its share marketing: the QR code,
       // the car shares and their history.
       page->setRightTitle(kShareMarketingTitle);
       // The handler captures nothing, so the page does not end up holding a reference to itself
       // through its own button.
       page->topButton(
           TQWebViewController::kTopButtonRight, page.get(),
           [](ui::Control&, const ui::Event*) { openShopScreen("TQDealerShareMainView"); });
       open(page);
     }},
    {"保养查询", TQLogStatistics::c_app_qvn_shopbaoyangQuerywithpagename,
     [](const UserInfoModel*) {
       // Stored when the tile is tapped, whatever happens on the screen that opens. The mark goes
       // at the next rebuild of the tiles, not at once.
       store(TQShopViewController::kMaintainNewKey);
       open(TQMaintenanceRecordViewController::create(account::navigatorBounds()));
     }},
    {"估价查询", TQLogStatistics::c_app_qvn_shopValuationQuerywithpagename,
     [](const UserInfoModel*) { open(TQEvaluationView::create(account::navigatorBounds())); }},
    {"限迁查询", TQLogStatistics::c_app_qvn_shaopxianqianQuerywithpagename,
     [](const UserInfoModel*) {
       auto page = TQEmissionSearchViewController::create(account::navigatorBounds());
       page->loadWebPage(shop_screen::mobilePage("/limitmove/index.html"));
       open(page);
     }},
    {"运车管家", TQLogStatistics::c_app_qvn_shoptransportwithpagename,
     [](const UserInfoModel*) {
       store(TQShopViewController::kCarGuideNewKey);
       openShopScreen("TQRurUduViewController");
     }},
    {"数据中心", TQLogStatistics::c_app_qvn_shopdatawithpagename,
     [](const UserInfoModel* user) {
       // A missing record is treated like an `apa` of 0 and leads to the promise screen instead of
       // the data.
       if (user && base::integerValue(user->apa) != 0) {
         openShopScreen("TQDataCount");
       } else {
         openShopScreen("TQPromiseView", {{"promiseType", 2}});
       }
     }},
    {kMessageCenter, TQLogStatistics::c_app_qvn_shopmsgwithpagename,
     [](const UserInfoModel*) { openShopScreen("TQSysNotiList"); }},
    {"帮助中心", TQLogStatistics::c_app_qvn_shophelpwithpagename,
     [](const UserInfoModel*) { openShopScreen("TQSaleHelpView"); }},
    {"意见反馈", TQLogStatistics::c_app_qvn_shopfeedbackwithpagename,
     [](const UserInfoModel*) { openShopScreen("TQFeedbackView"); }},
    {"店铺管理", TQLogStatistics::c_app_qvn_shopmanagewithpagename,
     [](const UserInfoModel*) { openShopScreen("TQShopManageDetailView"); }},
    {"店铺钱包", TQLogStatistics::c_app_qvn_shaopwalletwithpagename,
     [](const UserInfoModel*) { openShopScreen("TQWalletController"); }},
    {"员工管理", TQLogStatistics::c_app_qvn_shopstaffwithpagename,
     [](const UserInfoModel*) { open(TQShopSalesListView::create(account::navigatorBounds())); }},
    {"设置", TQLogStatistics::c_app_qvn_shopsetwithpagename,
     [](const UserInfoModel*) { openShopScreen("TQSetUpView"); }},
};

// Kept apart from the tiles' table, so a title is only looked up among the controls of the part
// that was tapped. The two recommendation counters open the same screen and differ only in the
// event they record.
const Tap kHeaderTaps[] = {
    {TQShopHeadView::kStoreTitle, TQLogStatistics::c_app_qvn_shopreviewwithpagename,
     [](const UserInfoModel* user) {
       // Created without a dealer id because the address, built from the id, is loaded explicitly
       // on the next line.
       auto page = TQShopDetailViewController::create(account::navigatorBounds(), std::nullopt);
       page->loadWebPageWithURL(TQShopDetailViewController::pageAddress(dealerIdText(user)));
       open(page);
     }},
    {TQShopHeadView::kPersonTitle, TQLogStatistics::c_app_qvn_shopuserinfowithpagename,
     [](const UserInfoModel*) { open(TQPersonalInfoView::create(account::navigatorBounds())); }},
    {"店铺积分", TQLogStatistics::c_app_qvn_shopscoreswithpagename,
     [](const UserInfoModel*) { openShopScreen("TQPointsViewController"); }},
    {"本地推荐", TQLogStatistics::c_app_qvn_shoprecommendwithpagename,
     [](const UserInfoModel*) { openShopScreen("TQWalletConsumptionController"); }},
    {"异地推荐", TQLogStatistics::c_app_qvn_shopnonlocalrecwithpagename,
     [](const UserInfoModel*) { openShopScreen("TQWalletConsumptionController"); }},
};

// The event first, then the screen; a title of no row does nothing.
template <size_t N>
void runTap(const Tap (&taps)[N], const std::string& title, const std::string& page,
            const UserInfoModel* user) {
  // The array is taken by reference so that its length N is known, and one function serves both
  // tables. The search stops at the first match.
  for (const Tap& tap : taps) {
    if (title != tap.title) continue;
    tap.event(page);
    tap.action(user);
    return;
  }
}

}  // namespace

void TQShopViewController::shopContentViewDidSelectItemOfIndexPath(TQShopContentView& grid,
                                                                   ui::IndexPath indexPath) {
  // Points at the member array to avoid copying it; a grid with an unknown tag yields null and the
  // tap is ignored.
  const Json* list = grid.tag() == kTopContentTag      ? &topDataArray_
                     : grid.tag() == kSecondContentTag ? &secondDataArray_
                                                       : nullptr;
  const size_t item = size_t(indexPath.item());
  // The array may have been rebuilt with fewer tiles since the grid was drawn. A negative item
  // turns into a huge size_t above and fails this same test.
  if (!list || item >= list->size()) return;
  runTap(kTileTaps, base::stringValue((*list)[item]["title"]), className(), userInfoModel_.get());
}

void TQShopViewController::headViewDidClickTitle(TQShopHeadView&, const std::string& title) {
  runTap(kHeaderTaps, title, className(), userInfoModel_.get());
}

void TQShopViewController::headViewDidClickBackBtn(TQShopHeadView&) {
  // The page passes itself, so the navigator closes this one; without a navigator the tap has no
  // effect.
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQShopViewController::callCounselor() {
  TQLogStatistics::c_app_qvn_shopcontactphonewithpagename(className());
  // The number comes from the record, not from the button's title. With no record, or no number in
  // it, the general hotline is called, so the button works before the dealer's data have arrived.
  const auto mobile = userInfoModel_ ? userInfoModel_->responsiblePersonMobile : std::nullopt;
  OMG::callPhoneImmediatelyWithNum(mobile ? *mobile : TQRecommendMemberTipView::adviserHotline(),
                                   std::nullopt, std::nullopt);
}
