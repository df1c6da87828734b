/*
 * Drives a loading overlay from a table with one row per state. create() builds the views, then
 * fills the table, then applies the first status, which needs both. Later edits to a row change
 * the table alone and show when that status is next set.
 */
#include "app/uikit/TQLoadingView.h"

#include "app/uikit/TQLoadingModel.h"
#include "platform/ui/image.h"

QV_REGISTER_CLASS(TQLoadingView)

std::shared_ptr<TQLoadingView> TQLoadingView::create(const ui::Rect& frame,
                                                     std::optional<std::string> title,
                                                     std::shared_ptr<ui::Image> image,
                                                     uint64_t status) {
  auto view = ui::makeView<TQLoadingView>(frame);
  view->buildLoadingView(std::move(title), std::move(image));
  view->setDefaultArrModel();
  view->setStatus(status);
  return view;
}

// Replaces the whole table, so titles and pictures set earlier through setTitleImage() are lost.
void TQLoadingView::setDefaultArrModel() {
  // The comma of the no-network text is ASCII, the failure text's full-width, as shipped.
  models_ = {
      TQLoadingModel::create(kStatusLoading, "努力加载中...", ui::Image::named("network_loading")),
      TQLoadingModel::create(kStatusNoNetwork, "当前网络不可用,点击屏幕重试",
                             ui::Image::named("network_refresh")),
      TQLoadingModel::create(kStatusFailed, "加载失败，点击屏幕重试",
                             ui::Image::named("network_refresh")),
      TQLoadingModel::create(kStatusNoResult, "没有查到相关的结果", nullptr),
  };
}

void TQLoadingView::setStatus(uint64_t status) {
  status_ = status;
  changeToKZLoadViewStatus(status);
}

void TQLoadingView::changeToKZLoadViewStatus(uint64_t status) {
  setHidden(false);
  // The finished state has no row: the animation is stopped and the view, just revealed above, is
  // hidden again.
  if (status == kStatusFinished) {
    stopLoadAnimation();
    setHidden(true);
    return;
  }
  const bool known = status == kStatusLoading || status == kStatusFailed ||
                     status == kStatusNoNetwork || status == kStatusNoResult;
  // An unlisted status leaves the view visible with its previous picture, title and animation.
  if (!known || models_.empty()) return;
  if (auto model = modelForStatus(status)) {
    setImage(model->image());
    setTitle(model->title());
  }
  status == kStatusLoading ? startLoadAnimation() : stopLoadAnimation();
}

// Returns the shared row itself, so setTitleImage() can edit the table through it; null when no
// row matches.
std::shared_ptr<TQLoadingModel> TQLoadingView::modelForStatus(uint64_t status) const {
  for (const auto& model : models_) {
    if (model->status() == status) return model;
  }
  return nullptr;
}

// Overwrites both values, so passing no title or a null picture clears it. A status without a row
// is ignored.
void TQLoadingView::setTitleImage(std::optional<std::string> title,
                                  std::shared_ptr<ui::Image> image, uint64_t status) {
  if (auto model = modelForStatus(status)) {
    model->setTitle(std::move(title));
    model->setImage(std::move(image));
  }
}

void TQLoadingView::setTitleForLoadingStatus(std::optional<std::string> title, uint64_t status) {
  // The row's present picture is read and written back, so only the title changes.
  setTitleImage(std::move(title), getImageForLoadingStatus(status), status);
}

void TQLoadingView::setImageForLoadingStatus(std::shared_ptr<ui::Image> image, uint64_t status) {
  setTitleImage(getTitleForLoadingStatus(status), std::move(image), status);
}

std::shared_ptr<ui::Image> TQLoadingView::getImageForLoadingStatus(uint64_t status) const {
  auto model = modelForStatus(status);
  return model ? model->image() : nullptr;
}

// No value can mean either an unknown status or a row without a title.
std::optional<std::string> TQLoadingView::getTitleForLoadingStatus(uint64_t status) const {
  auto model = modelForStatus(status);
  return model ? model->title() : std::nullopt;
}
