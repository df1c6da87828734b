/*
 * Manages a company's pictures as one comma-separated list, shown in rows of three upload strips.
 * The list in currentUrls_ is the single source: picking and deleting change it and rebuild all
 * rows, while an upload's new name is written into it without a rebuild. Saving is refused while a
 * local name is left, then sends a trimmed copy. A successful answer stores the list in the user
 * record and closes the view.
 */
#include "app/shop/TQShopImgDetailView.h"

#include <algorithm>

#include "app/core/api/ShopEndpoints.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/StringUtil.h"
#include "app/shop/PhotoSourcePanel.h"
#include "app/shop/ShopScreenParts.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQShopImgDetailView)

namespace {

constexpr int kPerRow = 3;
constexpr double kBlockTop = 15;
const ui::Color kPictureLine = ui::Color::fromRGB(209, 209, 209);

}  // namespace

void TQShopImgDetailView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  auto head = shop_screen::addHead(*this, "公司图片", "返回", "完成");
  AnalyticsStatistics::event("mineManagePicView");
  vStatusBar_ = head.vStatusBar;
  vHead_ = head.vHead;
  tbTop_ = head.tbTop;
  tbTop_->btnLeft()->addTarget(this, &TQShopImgDetailView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQShopImgDetailView::onClickSureBtn,
                                ui::ControlEvent::TouchUpInside);
  const double top = shop_screen::kHeadHeight;
  mainScrollView_ = ui::ScrollView::create({0, top, bounds().width(), bounds().height() - top});
  mainScrollView_->setShowsVerticalScrollIndicator(false);
  mainScrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(mainScrollView_);
  // The panel must exist before any strip does, because the strips' taps are passed on to it.
  panel_ = PhotoSourcePanel::create(*this, {.choiceEvent = "mineManagePicClick",
                                            .confirmOffWifi = true});
  const auto user = UserInfoModel::loadModel();
  // A missing user or a user without pictures gives an empty list, which still shows one row.
  currentUrls_ = user && user->companylogos ? *user->companylogos : "";
  createList(currentUrls_);
}

int TQShopImgDetailView::rowCount(int count) {
  // Rounds up, with at least one row, and a full last row gets an empty one after it so that a
  // free place remains: 0 to 2 pictures give 1 row, 3 give 2, 4 and 5 give 2, 6 give 3.
  const int rows = std::max(1, (count + kPerRow - 1) / kPerRow);
  return count > 0 && count % kPerRow == 0 ? rows + 1 : rows;
}

void TQShopImgDetailView::createList(const std::string& urls) {
  // The callers pass currentUrls_ itself by reference. It is split once here, and the rows are
  // built from the pieces.
  const auto pieces = shop_screen::components(urls, ',');
  const int rows = rowCount(int(pieces.size()));
  const double width = bounds().width();
  // The white block is made once and then reused; later calls replace its content and size.
  if (!vCarPhoto_) {
    vCarPhoto_ = ui::View::create();
    vCarPhoto_->setBackgroundColor(ui::Color::white());
    mainScrollView_->addSubview(vCarPhoto_);
  }
  // A copy of the list, because removing a view changes the block's own list while the loop runs.
  const auto previous = vCarPhoto_->subviews();
  for (const auto& old : previous) old->removeFromSuperview();
  const double height = rows * kRowPitch + 26;
  vCarPhoto_->setFrame({0, kBlockTop, width, height});
  const double pixel = ui::Screen::main().hairline();
  vCarPhoto_->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, 0, width, pixel}, kPictureLine));
  vCarPhoto_->addSubview(
      ViewUtil::initLineWithFrame<ui::View>({0, height - pixel, width, pixel}, kPictureLine));
  for (int i = 0; i < rows; ++i) {
    // Both ends are capped at the number of pieces. With 3 pieces the second row runs from 3 to 3
    // and is empty; with 4 it runs from 3 to 4 and holds one.
    const size_t from = std::min(pieces.size(), size_t(i) * kPerRow);
    const size_t to = std::min(pieces.size(), from + kPerRow);
    auto strip = TQUploadPhotosView::initWithNewFrame({0, i * kRowPitch + kRowTop, width, kRowHeight},
                                                      shop_screen::joined(pieces, from, to));
    // The delegate is set before the upload is started, so what the strip reports can reach this
    // view.
    strip->setDelegate(self());
    vCarPhoto_->addSubview(strip);
    strip->tryUploadIfNeeded();
  }
  // The area scrolls as far as the block reaches.
  mainScrollView_->setContentSize({width, vCarPhoto_->frame().maxY() + kBlockTop});
}

// ---- The rows ----

void TQShopImgDetailView::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  panel_->onClickChoosePhotoButton(strip);
}

void TQShopImgDetailView::onSelectedPhotos(const std::string& names) {
  // names may hold several pictures: "a" and "b,c" become "a,b,c". An empty list takes them
  // without a leading comma.
  currentUrls_ = currentUrls_.empty() ? names : currentUrls_ + "," + names;
  shop_screen::replaceAll(currentUrls_, ",,", ",");
  createList(currentUrls_);
}

void TQShopImgDetailView::onDeletePhoto(const std::string& name) {
  // A whole name goes, never a piece of a longer one.
  auto pieces = shop_screen::components(currentUrls_, ',');
  // Removes the first match; a second entry of the same name stays. An unknown name removes
  // nothing, but the rows are still rebuilt.
  if (auto found = std::ranges::find(pieces, name); found != pieces.end()) pieces.erase(found);
  currentUrls_ = shop_screen::joined(pieces, 0, pieces.size());
  // Empty pieces in the list leave stray commas after joining, and each would count as a picture
  // in createList. ",a" becomes "a".
  if (currentUrls_.starts_with(',')) currentUrls_.erase(0, 1);
  if (currentUrls_.ends_with(',')) currentUrls_.pop_back();
  shop_screen::replaceAll(currentUrls_, ",,", ",");
  createList(currentUrls_);
}

void TQShopImgDetailView::replaceImgUrlsOfString(const std::string& oldName,
                                                 const std::string& newName) {
  // An empty old name identifies no picture, so the list is left alone.
  if (!oldName.empty()) shop_screen::replaceAll(currentUrls_, oldName, newName);
}

// ---- Saving ----

std::string TQShopImgDetailView::trimCompanyPics() const {
  std::string value;
  for (const auto& piece : shop_screen::components(currentUrls_, ','))
    value += StringUtil::trimUploadImageUrl(piece) + ",";
  // Each piece added a comma, so the last one goes: "a,b," becomes "a,b". This needs at least one
  // piece, as pop_back on an empty string is undefined.
  value.pop_back();
  return value;
}

void TQShopImgDetailView::onClickSureBtn() {
  // One name containing "local" is enough to stop the save, wherever it stands in the list.
  if (currentUrls_.find("local") != std::string::npos) {
    shop_screen::showError("公司图片未上传成功");
    return;
  }
  shop_screen::replaceAll(currentUrls_, ",,", ",");
  const std::string value = trimCompanyPics();
  // The request lambda borrows value by reference, so it has to run before this method returns.
  // The answer comes later and therefore holds the view weakly.
  shop_screen::sendWorking(
      apiHelper_, [&](APIHelper& helper) { api::updateCompanyPic(helper, value); },
      [weak = weakSelf()](const BaseModel& envelope) {
        if (auto self = weak.lock()) self->didAnswer(envelope);
      });
}

void TQShopImgDetailView::didAnswer(const BaseModel& envelope) {
  // Three outcomes: success stores and closes, a failure with a message shows it, and a failure
  // without one just hides the working toast. After either failure the view stays open with its
  // list, so the user can try again.
  if (envelope.returncode == 0) {
    AnalyticsStatistics::eventAttributes("mineManagePicDone", {{"code", "成功"}});
    storeWorkingList();
    onClickBackBtn();
    AMToastView::toastView()->hide();
  } else if (envelope.message && !envelope.message->empty()) {
    AnalyticsStatistics::eventAttributes("mineManagePicDone", {{"code", *envelope.message}});
    shop_screen::showError(*envelope.message);
  } else {
    AnalyticsStatistics::eventAttributes("mineManagePicDone", {{"code", "失败"}});
    AMToastView::toastView()->hide();
  }
}

void TQShopImgDetailView::storeWorkingList() const {
  // Keeps the names as they stand in the working list, not the trimmed form that is sent to the
  // server.
  shop_screen::updateUser([&](UserInfoModel& user) { user.companylogos = currentUrls_; });
}

void TQShopImgDetailView::onClickBackBtn() {
  AnalyticsStatistics::event("mineManagePicBack");
  storeWorkingList();
  // Without a navigator the view stays open, though the list has already been stored.
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
