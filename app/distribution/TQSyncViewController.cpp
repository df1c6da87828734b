/*
 * Takes the rows of the sync screen from their first request to a final status. The inputs are
 * filled in first, by create or from the arguments in viewdidLoad; start then builds the rows and
 * asks for a recipe for those that may be requested. A usable recipe goes on to helperLogin, and
 * check reports a site's reply and ends in siteDone or uploadFail. The TQSyncModel held by each
 * row carries the shared state: status, failure reason and two retry budgets. Reply blocks hold
 * the screen weakly and do nothing once closeSelf has set closed_.
 */
#include "app/distribution/TQSyncViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/distribution/SyncRecipes.h"
#include "app/distribution/TQSyncModel.h"
#include "app/records/ScreenArguments.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQSyncViewController)

namespace {

constexpr double kSyncTopBarHeight = 64;
const ui::Color kHairlineGrey = ui::Color::fromRGB(209, 209, 209);

// The analytics names of the dealer's kind and of the sites.
const char* kindName(long long kind) {
  switch (kind) {
    case 2: return "4S店";
    case 3: return "经销商";
    case 4: return "个人经纪";
    case 5: return "中介公司";
    // Null makes siteDone leave "cate" out of the event rather than send an empty name.
    default: return nullptr;
  }
}

const char* siteName(std::int64_t webId) {
  switch (webId) {
    case 7: return "58同城";
    case 3: return "赶集好车";
    case 6: return "淘车网";
    case 2: return "百姓网";
    case 4: return "华夏二手车";
    case 1: return "51汽车";
    case 5: return "搜狐二手车";
    default: return nullptr;
  }
}

// Sites 2 and 4 need this test because their Failed status alone would not stop
// requestPublishCarInfo. Site 0 is held back by its Review status as well.
bool neverRequested(std::int64_t webId) { return webId == 0 || webId == 2 || webId == 4; }

}  // namespace

std::shared_ptr<TQSyncViewController> TQSyncViewController::create(
    const ui::Rect& frame, const base::Json& helperList, const std::string& infoId,
    bool isSynToTCWeb, std::optional<std::string> tcCodeStr, const std::string& strSalesPhone) {
  auto driver = ui::makeView<TQSyncViewController>(frame);
  // Anything but an array leaves the default empty list, so createSubViews can loop over it
  // without a check.
  if (helperList.is_array()) driver->arrHelpList_ = helperList;
  driver->strInfoid_ = infoId;
  driver->isSynToTCWeb_ = isSynToTCWeb;
  driver->strTCCode_ = std::move(tcCodeStr);
  driver->strSalesPhone_ = strSalesPhone;
  // Must follow the assignments above: start reads the accounts and phone number for the rows and
  // sends strInfoid_ with the requests.
  driver->start();
  return driver;
}

TQSyncViewController::~TQSyncViewController() { cancleAllRequest(); }

void TQSyncViewController::viewdidLoad() {
  // After create, started_ is already true, so loading neither overwrites the values nor starts a
  // second run.
  if (!started_) {
    // Made by name: the opener's values come as arguments.
    const base::Json& arguments = screen_arguments::of(*this);
    const base::Json& accounts = base::member(arguments, "helperList");
    if (accounts.is_array()) arrHelpList_ = accounts;
    strInfoid_ = base::stringValue(base::member(arguments, "infoId"));
    isSynToTCWeb_ = base::boolValue(base::member(arguments, "isSynToTCWeb"));
    const base::Json& code = base::member(arguments, "tcCodeStr");
    // An absent or null code leaves strTCCode_ without a value, which stays distinct from an empty
    // string.
    if (!base::isAbsentOrNull(code)) strTCCode_ = base::stringValue(code);
    strSalesPhone_ = base::stringValue(base::member(arguments, "strSalesPhone"));
    if (auto pre = screen_arguments::delegate<TQView>(*this, "preView")) preView_ = pre;
    // The size has to be settled before start, because createSubViews takes its widths and the
    // scroll height from bounds().
    if (bounds().isEmpty()) {
      auto navigator = TQViewController::sharedNavigator();
      setFrame(navigator ? navigator->vMain()->bounds() : ui::Screen::main().bounds());
    }
    start();
  }
  TQView::viewdidLoad();
}

void TQSyncViewController::start() {
  started_ = true;
  // Rows come first: the frame update and the requests both walk arrListView_.
  createSubViews();
  updateSyncListFrame();
  requestPublishCarInfos();
}

void TQSyncViewController::createSubViews() {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const double width = bounds().width();
  tbTop_ = TQTopBar::create({0, 0, width, kSyncTopBarHeight});
  tbTop_->btnTitle()->setTitle("车源同步", ui::ControlState::Normal);
  tbTop_->setLetfTitle("关闭");
  tbTop_->btnLeft()->addTarget(this, &TQSyncViewController::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  const double top = kSyncTopBarHeight + 15;
  const double hairline = ui::Screen::main().hairline();
  auto line = ui::View::create({0, top - hairline, width, hairline});
  line->setBackgroundColor(kHairlineGrey);
  addSubview(line);
  // The list starts at 64 + 15 = 79, so a height of 667 leaves 588 for it; a screen shorter than
  // 79 gets 0, not a negative height.
  mainScrollView_ = ui::ScrollView::create({0, top, width, std::max(0.0, bounds().height() - top)});
  addSubview(mainScrollView_);

  // Site 0 is wanted even when the dealer has no accounts. The rows follow the order of syncSites,
  // so an account listed twice adds no second row and an account whose site is not configured adds
  // none.
  std::vector<std::int64_t> wanted{0};
  for (const auto& account : arrHelpList_)
    wanted.push_back(base::integerValue(base::member(account, "carSiteId")));
  for (const auto& site : ConfigValues::syncSites(isSynToTCWeb_)) {
    const std::int64_t id = base::integerValue(site["id"]);
    if (std::find(wanted.begin(), wanted.end(), id) == wanted.end()) continue;
    auto model = TQSyncModel::create();
    model->image = base::stringValue(site["img"]);
    model->title = base::stringValue(site["name"]);
    model->webId = id;
    model->strSalesPhone = strSalesPhone_;
    if (id == 0) model->setStatus(TQSyncStatusReview);
    if (id == 2 || id == 4) {
      model->setStatus(TQSyncStatusFailed);
      model->failReason = kMaintenanceReason;
    }
    const double y = static_cast<double>(arrListView_.size()) * TQSyncView::kRowHeight;
    auto row = TQSyncView::create({0, y, width, TQSyncView::kRowHeight});
    // The tag is how rowOfSite finds the row again: site 7 gets 1212121 + 7 = 1212128.
    row->setTag(kRowTagBase + static_cast<int>(id));
    row->setDelegate(self());
    row->makeSyncViewWithModel(model);
    mainScrollView_->addSubview(row);
    arrListView_.push_back(row);
  }
}

std::shared_ptr<TQSyncView> TQSyncViewController::rowOfSite(std::int64_t webId) {
  if (!mainScrollView_) return nullptr;
  return std::dynamic_pointer_cast<TQSyncView>(
      mainScrollView_->viewWithTag(kRowTagBase + static_cast<int>(webId)));
}

void TQSyncViewController::redraw(const std::shared_ptr<TQSyncModel>& model) {
  if (auto row = rowOfSite(model->webId)) row->makeSyncViewWithModel(model);
}

void TQSyncViewController::requestPublishCarInfos() {
  // Walks a copy, so the loop does not depend on arrListView_ staying unchanged during the calls.
  for (const auto& row : std::vector(arrListView_)) requestPublishCarInfo(row->mSync());
}

void TQSyncViewController::requestPublishCarInfo(const std::shared_ptr<TQSyncModel>& model) {
  if (closed_ || !model || neverRequested(model->webId)) return;
  if (model->status == TQSyncStatusDone || model->status == TQSyncStatusReview) return;
  // The reply block below lowers this budget, so it bounds the repeats for replies that are
  // neither usable nor refused.
  if (model->requestPubInfoCount <= 0) return;
  model->setStatus(TQSyncStatusSending);
  for (const auto& row : arrListView_) {
    const auto& other = row->mSync();
    // Rows that are not sending, done or under review are shown as failed meanwhile. In the
    // opening run the first call does this to rows still waiting; Failed does not block a request,
    // so each eligible one turns to Sending on its own turn.
    if (other != model && other->status != TQSyncStatusSending &&
        other->status != TQSyncStatusDone && other->status != TQSyncStatusReview)
      other->setStatus(TQSyncStatusFailed);
    row->makeSyncViewWithModel(other);
  }
  auto weak = weakSelf();
  auto request = sync_recipes::requestRecipe(
      model->webId, strInfoid_,
      [weak, model](const sync_recipes::RecipeReply& reply) {
        auto self = weak.lock();
        // The screen can still be alive after closeSelf, so locking the weak pointer is not
        // enough.
        if (!self || self->closed_) return;
        if (reply.kind == sync_recipes::RecipeReply::kUsable) {
          self->helperLogin(model, reply.recipe, std::nullopt);
        } else if (reply.kind == sync_recipes::RecipeReply::kRefused) {
          self->requestPublishInfoFail(model, std::nullopt);
        } else if (model->requestPubInfoCount > 0) {
          self->requestPublishCarInfo(model);
        } else {
          // The budget is spent: the row fails instead of spinning for good.
          self->requestPublishInfoFail(model, std::nullopt);
        }
        self->updateSyncListFrame();
        // Lowered after the repeat above has tested it. With 1 left, an unusable reply still sends
        // one more request and leaves 0; the next such reply fails the row.
        --model->requestPubInfoCount;
      },
      [weak, model](const base::Error&) {
        auto self = weak.lock();
        // A transport error fails the row at once, without a repeat and without touching the
        // budget.
        if (self && !self->closed_) self->requestPublishInfoFail(model, std::nullopt);
      });
  if (request) server_.push_back(request);
}

void TQSyncViewController::check(const base::Bytes& reply,
                                 const std::shared_ptr<TQSyncModel>& model,
                                 const std::string& resurl) {
  // With no reply there is nothing to report, so this counts as a failed upload and may log in
  // again.
  if (reply.empty()) return uploadFail(model, std::nullopt);
  auto weak = weakSelf();
  auto request = sync_recipes::sendReport(
      model->webId, strInfoid_, resurl, reply,
      [weak, model](const sync_recipes::Verdict& verdict) {
        auto self = weak.lock();
        if (!self || self->closed_) return;
        if (verdict.accepted) return self->siteDone(model);
        // Stored before uploadFail, which reads it to choose between a retry and waiting for a
        // code.
        if (verdict.statuscode) model->statuscode = *verdict.statuscode;
        self->uploadFail(model, verdict.reason);
      });
  if (request) server_.push_back(request);
}

void TQSyncViewController::siteDone(const std::shared_ptr<TQSyncModel>& model) {
  model->setStatus(TQSyncStatusDone);
  base::Json attributes = base::Json::object();
  auto user = UserInfoModel::loadModel();
  if (user) {
    if (const char* kind = kindName(base::integerValue(user->kindid))) attributes["cate"] = kind;
    attributes["shop"] = user->username.value_or("");
    attributes["name"] = user->username.value_or("");
    attributes["province"] = user->pname.value_or("");
    attributes["city"] = user->cname.value_or("");
  }
  if (const char* target = siteName(model->webId)) attributes["target"] = target;
  AnalyticsStatistics::eventAttributes("addCarDoneSync", attributes);
  redraw(model);
  updateSyncListFrame();
}

// Replaces the reason too: an absent message clears the one left by an earlier failure.
void TQSyncViewController::fail(const std::shared_ptr<TQSyncModel>& model,
                                const std::optional<std::string>& message) {
  model->setStatus(TQSyncStatusFailed);
  model->failReason = message;
  redraw(model);
  updateSyncListFrame();
}

void TQSyncViewController::requestPublishInfoFail(const std::shared_ptr<TQSyncModel>& model,
                                                  const std::optional<std::string>& message) {
  fail(model, message);
}

// Final for this attempt: unlike uploadFail, it starts no new login.
void TQSyncViewController::loginFail(const std::shared_ptr<TQSyncModel>& model,
                                     const std::optional<std::string>& message) {
  fail(model, message);
}

void TQSyncViewController::uploadFail(const std::shared_ptr<TQSyncModel>& model,
                                      const std::optional<std::string>& message) {
  fail(model, message);
  // A code can only come from the user, so there is no automatic retry here; the budget is
  // refilled for the attempt that follows the code.
  if (model->statuscode == TQSyncModel::kPictureCodeDemand ||
      model->statuscode == TQSyncModel::kTextCodeDemand) {
    model->postPubInfoCount = 3;
    return;
  }
  // Starts over from the login with the stored post data. The budget is only tested here, so the
  // step that failed has to lower it, or the retries would not end.
  if (model->postPubInfoCount > 0) helperLogin(model, model->dicPostData, std::nullopt);
}

void TQSyncViewController::stepFailBeforePost(const std::shared_ptr<TQSyncModel>& model) {
  uploadFail(model, std::nullopt);
  // Comes after uploadFail has tested the budget: with 1 left, one more login starts and the count
  // then drops to 0.
  --model->postPubInfoCount;
}

// Restarts the site from its login with the typed code. It works on the model its row shows,
// matched by webId, rather than on the one passed in; without a matching row nothing happens.
void TQSyncViewController::reUpload(const std::shared_ptr<TQSyncModel>& model,
                                    const std::string& verCode) {
  for (const auto& row : arrListView_) {
    const auto& shown = row->mSync();
    if (std::to_string(shown->webId) != std::to_string(model->webId)) continue;
    shown->setStatus(TQSyncStatusSending);
    shown->postPubInfoCount = 3;
    row->makeSyncViewWithModel(shown);
    updateSyncListFrame();
    helperLogin(shown, shown->dicPostData, verCode);
    return;
  }
}

void TQSyncViewController::syncView(TQSyncView&, const std::shared_ptr<TQSyncModel>& model) {
  // A text-message code goes through checkPhone58 first; any other status code opens the code
  // screen directly.
  if (model->statuscode == TQSyncModel::kTextCodeDemand) return checkPhone58(model);
  showVerCodeView(model);
}

void TQSyncViewController::showVerCodeView(const std::shared_ptr<TQSyncModel>& model) {
  auto navigator = TQViewController::sharedNavigator();
  // Without a navigator there are no bounds for the screen and nothing to open it in.
  if (!navigator || closed_) return;
  auto screen = TQSyncVerCodeController::create(navigator->vMain()->bounds(), model);
  screen->setDelegate(self());
  navigator->openView(screen, 1, 0);
}

void TQSyncViewController::syncVerCodeController(TQSyncVerCodeController&,
                                                 const std::shared_ptr<TQSyncModel>& model,
                                                 const std::string& verCode) {
  if (!closed_) reUpload(model, verCode);
}

// Stacks the rows again from their current heights, so it has to run after a redraw that may
// change one. Heights of 50 and 80 put the second row at 50, the bottom line at 130 and the
// content height at 140.
void TQSyncViewController::updateSyncListFrame() {
  if (!mainScrollView_) return;
  double y = 0;
  for (const auto& row : arrListView_) {
    ui::Rect frame = row->frame();
    frame.origin.y = y;
    row->setFrame(frame);
    y = frame.maxY();
    // Separators are shown on each row first, then corrected for the last one, so an earlier
    // hidden state does not linger.
    if (row->vLine2()) row->vLine2()->setHidden(false);
    row->vLine()->setHidden(false);
  }
  if (!arrListView_.empty()) {
    const auto& last = arrListView_.back();
    if (last->vLine2()) last->vLine2()->setHidden(true);
    // The last row keeps this line only while it asks for a code; otherwise vBottomLine_ closes
    // the list.
    last->vLine()->setHidden(!last->mSync()->asksForCode());
  }
  mainScrollView_->setContentSize({mainScrollView_->bounds().width(), y + 10});
  if (vBottomLine_) vBottomLine_->removeFromSuperview();
  const double hairline = ui::Screen::main().hairline();
  vBottomLine_ = ui::View::create({0, y, mainScrollView_->bounds().width(), hairline});
  vBottomLine_->setBackgroundColor(kHairlineGrey);
  mainScrollView_->addSubview(vBottomLine_);
}

void TQSyncViewController::onClickBackBtn() {
  const bool sending = std::any_of(arrListView_.begin(), arrListView_.end(), [](const auto& row) {
    return row->mSync()->status == TQSyncStatusSending;
  });
  // With no row sending, closing interrupts nothing, so the question is skipped.
  if (!sending) return closeSelf();
  ui::AlertView::create(std::nullopt, kCloseQuestion, self(), "取消", {"确定"})->show();
}

void TQSyncViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex != alert.cancelButtonIndex()) closeSelf();
}

void TQSyncViewController::closeSelf() {
  cancleAllRequest();
  // Set before the lists are cancelled, so a reply block that still runs finds the screen closed
  // and starts no further request.
  closed_ = true;
  for (const auto& request : outside_)
    if (auto running = request.lock()) running->cancel(false);
  for (const auto& request : server_)
    if (auto running = request.lock()) running->cancel();
  outside_.clear();
  server_.clear();
  for (const auto& row : arrListView_) row->stopAnimation();
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto pre = preView_.lock();
  // preView_ is closed only while it still sits directly in the main view; if it is gone or was
  // moved, this screen closes itself.
  navigator->closeView(pre && pre->superview() == navigator->vMain() ? pre : self(), 1);
}

void TQSyncViewController::cancleAllRequest() {
  // Covers just the six reusable request slots, which stay null until used; closeSelf ends the
  // requests in outside_ and server_ itself.
  for (auto* helper : {&apiGetTCHelper_, &apiPostTCHelper_, &apiGet51Helper_, &apiRequestTCSaler_,
                       &apiRequestTCToken_, &apiRequestTCConfig_})
    if (*helper) (*helper)->cancel(false);
}

std::string TQSyncViewController::getTimeStamp() {
  char text[32];
  // Rounds to whole digits: a clock value of 1700000000.1234 gives "1700000000123".
  std::snprintf(text, sizeof text, "%0.0f", base::now() * 1000);
  return text;
}
