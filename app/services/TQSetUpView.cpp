/*
 * Builds the settings rows from a table of titles picked by user type and routes a tap by the
 * row's tag. The cache row has two background jobs, measuring and clearing the image folder; both
 * come back to the main thread to touch the label and reach the screen through a weak pointer.
 * They share cacheGeneration_ and measuring_, which let a clearing discard the answer of a
 * measuring still under way. Logging out goes through UserLogInOutHelper, and on success the
 * screen closes itself and then posts the logout notification.
 */
#include "app/services/TQSetUpView.h"

#include <cstdio>

#include "app/account/TQUpdatePassword.h"
#include "app/account/UserLogInOutHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/photos/CarDrafts.h"
#include "app/services/TQAboutUs.h"
#include "app/services/TQPushSettingView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/bundle.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQSetUpView)

namespace {

constexpr double kSetUpTopBarHeight = 64;
constexpr double kSetUpBlockTop = 10;
constexpr double kSetUpInset = 15;
constexpr double kSetUpArrowSize = 16;
constexpr double kSetUpArrowRight = 28;
constexpr double kSetUpCacheRight = 20;
constexpr double kSetUpLogoutHeight = 44;
const ui::Color kSetUpBackground = ui::Color::fromRGB(236, 238, 240);
const ui::Color kSetUpLineColor = ui::Color::fromRGB(209, 209, 209);
const ui::Color kSetUpLogoutColor = ui::Color::fromRGB(255, 74, 74);
const ui::Color kSetUpDetailColor = ui::Color::fromRGB(141, 142, 144);

// The actions, numbered as a dealer's row tags less 2; other users' rows start at the cache.
enum SetUpAction { kPushAction = 998, kPasswordAction, kCacheAction, kUpdateAction, kAboutAction };
// The order must follow SetUpAction, since a row's tag is kFirstRowTag plus its index. Dealer row
// 0 has tag 1000, and 1000 - 2 = 998 is kPushAction; row 4 gives 1004 - 2 = 1002, kAboutAction.
constexpr const char* kDealerRows[] = {"消息通知", "修改密码", "清理缓存", "检查更新", "关于我们"};
// Must stay the tail of kDealerRows: these tags are used without the shift, so row 0 is 1000,
// kCacheAction, and row 2 is 1002, kAboutAction.
constexpr const char* kOtherRows[] = {"清理缓存", "检查更新", "关于我们"};

// The local photos of stored drafts: the image folder keeps them through a clearing.
std::vector<std::string> draftPhotoNames() {
  // Null drafts are skipped, and a photo named by two drafts is simply listed twice.
  std::vector<std::string> names;
  for (const auto& draft : TQCacheManager::currentCarInfoEditDrafts()) {
    if (!draft) continue;
    auto named = car_drafts::draftPhotoNames(*draft);
    names.insert(names.end(), named.begin(), named.end());
  }
  return names;
}

void showSetUpResult(const std::string& text, bool success) {
  AMToastView::toastView()->showMessage(
      text, ui::Image::named(success ? AMToastView::kSuccessIconName : AMToastView::kErrorIconName),
      2);
}

}  // namespace

void TQSetUpView::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  AnalyticsStatistics::event("mineSettingView");
  setBackgroundColor(kSetUpBackground);
  const double width = frame.width();
  const long long userType = UserInfoModel::currentUserType();
  // Picks the title table below and later tells onClickRow how to read the tags, so both must rest
  // on the same value.
  isDealer_ = userType == 1;

  svbig_ =
      ui::ScrollView::create({0, kSetUpTopBarHeight, width, frame.height() - kSetUpTopBarHeight});
  addSubview(svbig_);
  const std::vector<const char*> titles =
      isDealer_ ? std::vector<const char*>(std::begin(kDealerRows), std::end(kDealerRows))
                : std::vector<const char*>(std::begin(kOtherRows), std::end(kOtherRows));
  // One device pixel in points, for hairlines: 0.5 on a screen of scale 2.
  const double pixel = 1 / ui::Screen::main().scale();
  const double blockHeight = kRowHeight * double(titles.size());
  auto block = ui::View::create({0, kSetUpBlockTop, width, blockHeight});
  block->setBackgroundColor(ui::Color::white());
  svbig_->addSubview(block);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const std::string title = titles[i];
    auto row = ui::Button::create({0, kRowHeight * double(i), width, kRowHeight});
    row->setTag(kFirstRowTag + int(i));
    row->setTitle(title, ui::ControlState::Normal);
    row->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    row->titleLabel()->setFont(ui::Font::systemFont(15));
    row->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    row->setTitleEdgeInsets({0, kSetUpInset, 0, 0});
    row->setBackgroundImage(ImageUtil::imageWithColor(kSetUpLineColor, {1, 1}),
                            ui::ControlState::Highlighted);
    row->addTarget(this, &TQSetUpView::onClickRow, ui::ControlEvent::TouchUpInside);
    // Separators sit at the top of each row but the first and start at the text inset; the block's
    // outer edges get full-width lines after the loop.
    if (i > 0) {
      auto line = ui::View::create({kSetUpInset, 0, width - kSetUpInset, pixel});
      line->setBackgroundColor(kSetUpLineColor);
      row->addSubview(line);
    }
    // Rows get their extras by comparing titles, so these literals must match the tables exactly.
    // Both tables hold the cache title, which is what guarantees that labCache_ exists when
    // measureCache and clearCache use it.
    const bool isCache = title == "清理缓存";
    if (!isCache) {
      auto arrow = ui::ImageView::create(ui::Image::named("set_arrow_right"));
      arrow->setFrame({width - kSetUpArrowRight - kSetUpArrowSize,
                       (kRowHeight - kSetUpArrowSize) / 2, kSetUpArrowSize, kSetUpArrowSize});
      row->addSubview(arrow);
    }
    if (isCache) {
      labCache_ = ui::Label::create({0, 0, 0, kRowHeight});
      labCache_->setFont(ui::Font::systemFont(14));
      labCache_->setTextColor(kSetUpDetailColor);
      row->addSubview(labCache_);
      showCacheText(kMeasuringText);
    }
    if (title == "检查更新") {
      labVersion_ = ui::Label::create({0, 0, 0, kRowHeight});
      labVersion_->setFont(ui::Font::systemFont(14));
      labVersion_->setTextColor(kSetUpDetailColor);
      labVersion_->setText("当前为" + base::Bundle::mainBundle().shortVersion() + "版");
      labVersion_->sizeToFit();
      // The text ends 5 points left of the arrow. On a width of 320 the arrow spans 276 to 292, so
      // the label's right edge is at 271 whatever the version's length.
      labVersion_->setFrame(
          {width - kSetUpArrowRight - kSetUpArrowSize - 5 - labVersion_->frame().width(), 0,
           labVersion_->frame().width(), kRowHeight});
      row->addSubview(labVersion_);
    }
    block->addSubview(row);
  }
  // Added after the rows so that a highlighted row does not cover them. The lower line is moved up
  // by its own thickness to stay inside the block.
  for (const double y : {0.0, blockHeight - pixel}) {
    auto line = ui::View::create({0, y, width, pixel});
    line->setBackgroundColor(kSetUpLineColor);
    block->addSubview(line);
  }

  double contentHeight = block->frame().maxY();
  // User type 0 gets no logout button, and the content then ends at the block. For a dealer the
  // block ends at 10 + 5 * 45 = 235, the button runs from 245 to 289, and the content height
  // becomes 299.
  if (userType != 0) {
    auto logout =
        ui::Button::create({10, block->frame().maxY() + 10, width - 20, kSetUpLogoutHeight});
    logout->setTitle(userType == 3 ? "退出当前手机号" : "退出当前账号", ui::ControlState::Normal);
    logout->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    logout->titleLabel()->setFont(ui::Font::boldSystemFont(17));
    logout->setBackgroundColor(kSetUpLogoutColor);
    logout->layer()->setCornerRadius(5);
    logout->addTarget(this, &TQSetUpView::onClickLogout, ui::ControlEvent::TouchUpInside);
    svbig_->addSubview(logout);
    contentHeight = logout->frame().maxY();
  }
  svbig_->setContentSize({width, contentHeight + 10});
  measureCache();
}

// Sets the text and keeps it right-aligned: sizeToFit finds the new width, then the frame is
// placed again so that the right edge stays 20 points from the screen's edge and the height fills
// the row. Needs labCache_ to exist.
void TQSetUpView::showCacheText(const std::string& text) {
  labCache_->setText(text);
  labCache_->sizeToFit();
  const double width = labCache_->frame().width();
  labCache_->setFrame({bounds().width() - kSetUpCacheRight - width, 0, width, kRowHeight});
}

// Measures the image folder on a background queue and shows the result on the main one. The draft
// photo names and the current generation are captured here, before the work is queued, so the job
// itself reads no state of the view.
void TQSetUpView::measureCache() {
  measuring_ = true;
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  base::DispatchQueue::global(base::DispatchQueue::Priority::High)
      .async([weak = weakSelf(), cache, kept = draftPhotoNames(), generation = cacheGeneration_] {
        const float size = cache->dirSizeWithDirName(KZCacheManager::kImageDir, kept);
        base::dispatchMain([weak, size, generation] {
          auto self = std::static_pointer_cast<TQSetUpView>(weak.lock());
          // A clearing has raised the generation since this job began, so its size describes the
          // folder before that clearing and must not replace the newer text. measuring_ is left
          // alone too, as clearCache has already reset it.
          if (!self || generation != self->cacheGeneration_) return;
          self->measuring_ = false;
          char text[32];
          // Two decimals, so 3.456 reads "3.46MB". clearCache takes the number back out of this
          // text, so a change of format must keep it readable there.
          std::snprintf(text, sizeof text, "%0.2fMB", double(size));
          self->showCacheText(size > 0 ? text : kNoCacheText);
        });
      });
}

// Removes the cached images except those that drafts name, using the same folder and the same kind
// of keep list as measureCache. When the label shows no size and no measuring runs, it reports
// success at once without touching the folder.
void TQSetUpView::clearCache() {
  // Until the size is known the folder may hold anything: clearing then is never a no-op.
  const bool hasCache = measuring_ || base::doubleValueOfText(labCache_->text().value_or("")) != 0;
  if (!hasCache) return showSetUpResult("缓存清理成功", true);
  // Makes the answer of a running measureCache stale. That answer then returns before it resets
  // measuring_, so the flag has to be reset here.
  ++cacheGeneration_;
  measuring_ = false;
  AMToastView::toastView(true)->showLoading("缓存清理中...", nullptr);
  showCacheText(kMeasuringText);
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  base::DispatchQueue::global(base::DispatchQueue::Priority::High)
      .async([weak = weakSelf(), cache, kept = draftPhotoNames()] {
        const bool cleared = cache->clearAllCacheWhitDirName(KZCacheManager::kImageDir, kept);
        base::dispatchMain([weak, cleared] {
          auto self = std::static_pointer_cast<TQSetUpView>(weak.lock());
          // The label needs the screen to be alive still, but the toast does not: the result is
          // reported even if the user has left meanwhile.
          if (cleared && self) self->showCacheText(kNoCacheText);
          showSetUpResult(cleared ? "缓存清理成功" : "缓存清理失败", cleared);
        });
      });
}

void TQSetUpView::onClickRow(ui::Control& sender) {
  AnalyticsStatistics::event("mineSettingBack");
  // Brings both tag schemes onto SetUpAction. The cache row is tag 1002 for a dealer, less 2 is
  // 1000; for other users it is tag 1000 already.
  const int action = isDealer_ ? sender.tag() - 2 : sender.tag();
  // A tag outside the known actions is treated as a tap on back.
  if (action < kPushAction || action > kAboutAction) return onClickBackBtn();
  const auto title = static_cast<ui::Button&>(sender).titleForState(ui::ControlState::Normal);
  AnalyticsStatistics::eventAttributes("mineSettingClick", {{"text", title.value_or("")}});
  auto navigator = TQViewController::sharedNavigator();
  // New screens take the size of the navigator's main view. Without a navigator the rows that open
  // a screen do nothing, while the cache and update rows still work.
  const ui::Rect frame = navigator ? navigator->vMain()->bounds() : bounds();
  switch (action) {
    case kPushAction:
      if (navigator) navigator->openView(TQPushSettingView::create(frame), 1, 0);
      break;
    case kPasswordAction: {
      auto password = TQUpdatePassword::create(bounds(), false);
      password->setTarget(self());
      if (navigator) navigator->openView(password, 1, 0);
      break;
    }
    case kCacheAction:
      clearCache();
      break;
    case kUpdateAction:
      ShellSlots::checkUpdateWithToast(true);
      break;
    case kAboutAction:
      if (navigator) navigator->openView(TQAboutUs::create(frame), 1, 0);
      break;
  }
}

void TQSetUpView::onClickBackBtn() {
  AnalyticsStatistics::event("mineSettingBack");
  TQTabPageView::onClickBackBtn();
}

// Signs the user out and closes the screen only after the helper reports success; on failure the
// screen stays as it is. The helper is created on the first accepted tap and kept in a member, so
// later taps reuse it.
void TQSetUpView::onClickLogout(ui::Control&) {
  if (!OMG::isValidClick()) return;
  if (!apiLogout_) apiLogout_ = UserLogInOutHelper::userHelper();
  // Read before the request starts, so that the logout statistics do not depend on the user model
  // still being there once the sign-out is done. Without a model both keep their default value.
  base::Json dealerid, userid;
  if (auto user = UserInfoModel::loadModel()) {
    dealerid = user->dealerid;
    userid = user->userid;
  }
  apiLogout_->userLogoutShowToast(
      true, [weak = weakSelf(), dealerid, userid](bool success, const std::optional<std::string>&) {
        auto self = std::static_pointer_cast<TQSetUpView>(weak.lock());
        if (!success || !self) return;
        TQLogStatistics::c_app_qvn_logout(self->className(), dealerid, userid);
        // The locked self keeps the view alive through closeView, so the pointer posted with the
        // notification below is still valid.
        if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self, 1);
        base::NotificationCenter::defaultCenter().post(TQUpdatePassword::kLogoutNotification,
                                                       self.get());
      });
}
