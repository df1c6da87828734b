/*
 * Models, pages and thumbnails run in parallel: index i, which is also the tag of page i and of
 * preview i, stands for the same photo in each array. The current index, iSelect_, is written by a
 * settled swipe of the pager and by a tapped thumbnail, and each then brings the title, the
 * highlight and the other scroll view into line. Nothing touches a model until the user finishes;
 * then the edited pages are flattened and stored, the delegate is told, and the editor closes.
 * Going back tells the delegate and closes without storing anything.
 */
#include "app/photos/TQEditPhotosView.h"

#include <cmath>
#include <cstdio>

#include "app/core/util/OMG.h"
#include "app/photos/CarDrafts.h"
#include "app/photos/TQImageModel.h"
#include "app/photos/WideScreenMeasures.h"
#include "app/uikit/TQBottomBar.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/sticker_view.h"

QV_REGISTER_CLASS(TQEditPhotosView)

namespace {

constexpr double kStickerBarHeight = 64;
constexpr double kStickerBottomHeight = 49;
// Both ways out close the editor the same way.
constexpr int kStickerCloseOption = 1;

}  // namespace

std::shared_ptr<TQEditPhotosView> TQEditPhotosView::create(const ui::Rect& frame,
                                                           TQImageModels images,
                                                           std::size_t selectIndex) {
  auto editor = ui::makeView<TQEditPhotosView>(frame);
  editor->arrImgs_ = std::move(images);
  editor->initView();
  editor->loadPhotos();
  editor->iSelect_ = static_cast<long>(selectIndex);
  // An index with no preview, as with an empty list, is not looked up, since that would read past
  // the array.
  if (selectIndex < editor->previews_.size()) {
    editor->photoPreviewViewSelected(*editor->previews_[selectIndex]);
  }
  return editor;
}

void TQEditPhotosView::viewDidShow(bool animated) {
  TQView::viewDidShow(animated);
  // A sideways drag here turns a page or moves a sticker, so it must not also count as the gesture
  // that leaves the screen.
  setIsSupportGesturesToBack(false);
}

void TQEditPhotosView::viewWillHide(bool animated) {
  TQView::viewWillHide(animated);
  endEditing(true);
}

// ---- Building ----

void TQEditPhotosView::initView() {
  const double w = bounds().width(), h = bounds().height();
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  tbTop_ = TQTopBar::create({0, 0, w, kStickerBarHeight});
  tbTop_->setLetfTitle("返回");
  tbTop_->btnTitle()->setTitle("遮挡", ui::ControlState::Normal);
  tbTop_->setRightTitle("完成");
  tbTop_->btnLeft()->addTarget(this, &TQEditPhotosView::onClickBack,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQEditPhotosView::onClickDone,
                                ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  tbButtom_ = TQBottomBar::create({0, h - kStickerBottomHeight, w, kStickerBottomHeight});
  auto line = ui::View::create({0, 0, w, ui::Screen::main().hairline()});
  line->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  tbButtom_->addSubview(line);
  addSubview(tbButtom_);

  // The order matters: the tip hangs below the top bar, the pager below the tip, and the strip
  // stands on the bottom bar, so each reads the frame of a view that must already exist.
  createPicTipView();
  createPhotosBigScrollView();
  createPhotoScrollView();
  // On a 320 by 480 screen with the smaller measures the pager spans 108 to 348 and clears the
  // strip, which starts at 480 - 49 - 75 = 356. Centred, it would span 120 to 360 and run 4 points
  // under the strip, so short screens keep the position below the tip.
  if (ui::Screen::main().bounds().height() > 480) {
    svPhotosBig_->setCenter({w / 2, h / 2});
  }
}

void TQEditPhotosView::createPicTipView() {
  if (vTipPic_) return;
  const double w = bounds().width(), height = photos::byScreenWidth(34, 40.8);
  const double margin = photos::byScreenWidth(15, 18);
  vTipPic_ = ui::View::create({0, tbTop_->frame().maxY(), w, height});
  vTipPic_->setBackgroundColor(ui::Color::fromRGB(250, 250, 250));
  auto remind = ui::ImageView::create(ui::Image::named("remind"));
  remind->setCenter({margin + remind->bounds().width() / 2, height / 2});
  vTipPic_->addSubview(remind);
  const double x = remind->frame().maxX() + 10;
  auto tip = ui::Label::create({x, 0, w - margin - x, height});
  tip->setFont(ui::Font::systemFont(12));
  tip->setTextColor(ui::Color::fromRGB(113, 120, 134));
  tip->setText(kTipText);
  vTipPic_->addSubview(tip);
  addSubview(vTipPic_);
}

void TQEditPhotosView::createPhotosBigScrollView() {
  if (svPhotosBig_) return;
  const double w = bounds().width();
  const double y = vTipPic_->frame().maxY() + photos::byScreenWidth(10, 12);
  svPhotosBig_ = ui::ScrollView::create({0, y, w, w * 3 / 4});
  svPhotosBig_->setBackgroundColor(ui::Color::clear());
  // Paging rests on whole multiples of the pager's width, which is why each page is made exactly
  // that wide and why the offset can later be turned back into an index.
  svPhotosBig_->setPagingEnabled(true);
  svPhotosBig_->setDelegate(self());
  addSubview(svPhotosBig_);
}

void TQEditPhotosView::createPhotoScrollView() {
  if (svPhotos_) return;
  const double w = bounds().width(), height = photos::byScreenWidth(75, 90);
  svPhotos_ = ui::ScrollView::create({0, tbButtom_->frame().minY() - height, w, height});
  svPhotos_->setBackgroundColor(ui::Color::white());
  svPhotos_->setDelegate(self());
  addSubview(svPhotos_);
}

// Needs the pager and the strip in place, because page and thumbnail sizes come from their bounds.
void TQEditPhotosView::loadPhotos() {
  const bool wide = photos::isWideScreen();
  const double pagerWidth = svPhotosBig_->bounds().width();
  const double pagerHeight = svPhotosBig_->bounds().height();
  const double pageHeight = static_cast<float>(pagerWidth * 3 / 4);
  const double step = photos::byScreenWidth(75, 90), lead = photos::byScreenWidth(10, 12);
  const double stripHeight = svPhotos_->bounds().height();
  const ui::Size thumb = wide ? ui::Size{72, 54} : ui::Size{60, 45};
  for (std::size_t i = 0; i < arrImgs_.size(); ++i) {
    const double at = static_cast<double>(i);
    auto page = TQPhotoEditingView::create(
        {at * pagerWidth, (pagerHeight - pageHeight) / 2, pagerWidth, pageHeight});
    // The tag is the only link from a tapped preview back to its photo, so it must stay equal to
    // the position in the arrays.
    page->setTag(static_cast<int>(i));
    page->setDelegate(self());
    page->setMImage(arrImgs_[i]);
    svPhotosBig_->addSubview(page);
    pages_.push_back(page);

    auto preview = TQPhotoPreviewView::create({lead + at * step, 0, step, stripHeight});
    preview->setTag(static_cast<int>(i));
    preview->setDelegate(self());
    // Centres the thumbnail vertically: in a strip 75 high, a 45-high picture starts at 15.
    preview->setPhotoFrame({{0, (stripHeight - thumb.height) / 2}, thumb});
    svPhotos_->addSubview(preview);
    previews_.push_back(preview);
  }
  // A second list of the same pages, not copies of them: finishing walks and then empties it,
  // while pages_ keeps its entries for index lookups.
  arrSelected_ = pages_;
  if (!pages_.empty()) {
    // The first page gets its picture at once so that it is not blank while the others wait for
    // the queued block below.
    pages_[0]->setImage(arrImgs_[0]->previewImage());
    previews_[0]->selectView(true);
    iSelect_ = 0;
    changeTitleNumber();
  }
  // The pictures come in after the screen is up.
  std::weak_ptr<TQEditPhotosView> weak = self();
  // The block holds the editor weakly, so closing it first neither keeps it alive nor leaves a
  // dangling pointer.
  base::dispatchMain([weak] {
    auto self = weak.lock();
    if (!self) return;
    for (std::size_t i = 0; i < self->pages_.size(); ++i) {
      auto picture = self->arrImgs_[i]->previewImage();
      self->pages_[i]->setImage(picture);
      self->previews_[i]->ivPhoto()->setImage(picture);
    }
  });
  const double count = static_cast<double>(arrImgs_.size());
  // Both contents are as high as their views, so they scroll sideways only. Three photos at a
  // width of 320 give 960 for the pager and, with steps of 75 and a lead of 10, 235 for the strip.
  svPhotosBig_->setContentSize({pagerWidth * count, pagerHeight});
  svPhotos_->setContentSize({count * step + lead, stripHeight});
}

// ---- Pages ----

void TQEditPhotosView::changeTitleNumber() {
  char text[48];
  // The index counts from 0 and the title from 1, so index 2 of 5 photos reads "3/5".
  std::snprintf(text, sizeof text, "%ld/%ld", iSelect_ + 1, static_cast<long>(arrImgs_.size()));
  tbButtom_->btnTitle()->setTitle(text, ui::ControlState::Normal);
}

void TQEditPhotosView::setTopBarSelected() {
  changeTitleNumber();
  // A negative index becomes a huge unsigned value, so the single comparison below rejects both
  // ends of the range.
  const auto index = static_cast<std::size_t>(iSelect_);
  if (index < pages_.size()) tbTop_->btnRight()->setSelected(pages_[index]->selected());
}

void TQEditPhotosView::selectPreview(long index) {
  for (const auto& preview : previews_) preview->selectView(preview->tag() == index);
}

void TQEditPhotosView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // The strip reports to this same delegate, and its own scrolling must not change the current
  // photo.
  if (&scrollView != svPhotosBig_.get()) return;
  // At a width of 320, an offset of 640 gives index 2. The steps that follow read iSelect_, so it
  // is set first.
  iSelect_ =
      static_cast<long>(std::trunc(scrollView.contentOffset().x / svPhotosBig_->bounds().width()));
  selectPreview(iSelect_);
  if (static_cast<std::size_t>(iSelect_) < previews_.size()) {
    svPhotos_->scrollRectToVisible(previews_[static_cast<std::size_t>(iSelect_)]->frame(), true);
  }
  setTopBarSelected();
}

void TQEditPhotosView::photoPreviewViewSelected(TQPhotoPreviewView& preview) {
  iSelect_ = preview.tag();
  setTopBarSelected();
  selectPreview(iSelect_);
  const ui::Size pager = svPhotosBig_->bounds().size;
  // The rectangle is exactly one page, so the pager lands on a page boundary; index 2 at a width
  // of 320 starts at 640.
  svPhotosBig_->scrollRectToVisible(
      {pager.width * static_cast<double>(iSelect_), 0, pager.width, pager.height}, true);
  const ui::Size strip = svPhotos_->bounds().size;
  // Asking for a full strip's width from the thumbnail's left edge brings it to the front of the
  // strip instead of just into view.
  svPhotos_->scrollRectToVisible({preview.frame().minX(), 0, strip.width, strip.height}, true);
}

std::optional<unsigned long> TQEditPhotosView::photoEditingViewType(TQPhotoEditingView&) {
  return TQPhotoEditingView::kStickerMode;
}

// Dragging a sticker must not turn the page under it.
std::shared_ptr<ui::View> TQEditPhotosView::hitTest(const ui::Point& point,
                                                    const ui::Event* event) {
  auto hit = TQView::hitTest(point, event);
  bool onSticker = false;
  // The touch may land on a part inside the sticker, so the search climbs through the superviews.
  // The setting outlasts the touch; the next hit test outside a sticker, or one that hits nothing,
  // turns paging on again.
  for (auto view = hit; view && !onSticker; view = view->superview()) {
    onSticker = view->isKindOfClass("StickerView");
  }
  svPhotosBig_->setScrollEnabled(!onSticker);
  return hit;
}

// ---- Finishing ----

void TQEditPhotosView::onClickBack() {
  if (auto d = delegate_.lock()) d->editPhotosViewCancel(*this, arrImgs_);
  if (auto navigator = TQViewController::sharedNavigator()) {
    navigator->closeView(self(), kStickerCloseOption);
  }
}

void TQEditPhotosView::onClickDone() {
  if (!OMG::isValidClick()) return;
  TQImageModels edited;
  for (const auto& page : arrSelected_) {
    auto picture = page->captureScreenshot();
    // The tests run left to right, so an unedited page never reaches the disk. With stickers on
    // photos 2 and 4 and a failed write for 4, edited holds only photo 2, and photo 4 keeps its
    // old file.
    if (page->edited() && page->mImage() && saveImage(picture, *page->mImage())) {
      edited.push_back(page->mImage());
    }
    // Detached pages can no longer call back into the editor while it closes.
    page->setDelegate({});
  }
  arrSelected_.clear();
  if (auto d = delegate_.lock()) d->editPhotosViewDone(*this, arrImgs_, edited);
  if (auto navigator = TQViewController::sharedNavigator()) {
    navigator->closeView(self(), kStickerCloseOption);
  }
}

// The new file is written before the old one goes, so a failed write loses nothing (an old file a
// stored draft names stays until the draft is stored anew); the server's copy shows the photo
// without its sticker, so its address goes too.
std::optional<std::string> TQEditPhotosView::saveImage(const std::shared_ptr<ui::Image>& image,
                                                       TQImageModel& model) {
  auto name = image ? TQImageModel::saveImage(image) : std::nullopt;
  if (!name) return std::nullopt;
  // A copy taken before the model is changed, since the old name is needed afterwards to remove
  // the file.
  const auto old = model.localImagePath();
  model.setLocalImagePath(name);
  model.setHttpImagePath(std::nullopt);
  // Without the comparison, a store that answered the same name would have its fresh file deleted.
  // A model that had no local file has nothing to remove.
  if (old && old != name) deletePhotoUnlessDrafted(*old);
  return name;
}
