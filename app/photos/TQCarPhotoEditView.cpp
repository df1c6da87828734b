/*
 * Lets the user page through photos, zoom them and smear over parts of them. Each photo gets a
 * zoomable page inside one horizontal pager, with a draw view whose canvas collects the strokes.
 * Finishing with new strokes merges them into the photo, replaces its entry in photoArray_ and
 * saves the result to the album; the album's answer then ends drawing or closes the screen. With
 * mViewStyle_ set the editor opens already drawing and closes after the save; otherwise it opens
 * for browsing and drawing is switched on by a button. currentPage_ counts from 1, while tags and
 * array indices count from 0.
 */
#include "app/photos/TQCarPhotoEditView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/photos/EditScrollView.h"
#include "app/photos/SHLDrawScrollView.h"
#include "app/photos/SHLDrawView.h"
#include "app/photos/TQImageModelOld.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/photos.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQCarPhotoEditView)

namespace {

const ui::Color kStrokeColour = ui::Color::fromRGB(31, 31, 31);
// The canvas's colour until drawing starts.
const ui::Color kIdleCanvasColour{0.33, 0.37, 0.45, 1};
const ui::Color kSingleBarColour = ui::Color::fromRGB(35, 36, 36, 0.94);
constexpr double kSmearButtonWidth = 50;
constexpr double kSmearMaxZoom = 4;
constexpr double kBarSlideDuration = 0.4;
// The editor's close: the screen leaves the way the editor came.
constexpr int kSmearCloseOption = 4;
constexpr const char* kDiscardMessage = "已经涂抹，是否放弃并退出？";

// Browsing holds content touches back until it is plain the finger does not turn the page (the
// phone's default for every scroll view); drawing hands them to the canvas at once for good.
void holdContentTouches(ui::ScrollView& scroll, bool hold = true) {
  scroll.setDelaysContentTouches(hold);
  scroll.setCanCancelContentTouches(hold);
}

// The page counts from 1: page 2 of 5 photos gives "选择照片2/5".
std::string pageTitle(long page, std::size_t count) {
  char text[64];
  std::snprintf(text, sizeof text, "选择照片%ld/%lu", page, static_cast<unsigned long>(count));
  return text;
}

}  // namespace

std::shared_ptr<TQCarPhotoEditView> TQCarPhotoEditView::create(const ui::Rect& frame,
                                                               TQPhotoArray photos,
                                                               bool viewStyle) {
  // The photos and the style must be in place before initView, which builds the pages from the one
  // and chooses the bars by the other.
  auto editor = ui::makeView<TQCarPhotoEditView>(frame);
  editor->photoArray_ = std::move(photos);
  editor->mViewStyle_ = viewStyle;
  editor->initView();
  return editor;
}

void TQCarPhotoEditView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  // A swipe back would compete with turning pages and with strokes, and would bypass the question
  // asked in onClickBackBtn.
  setIsSupportGesturesToBack(false);
}

// ---- Building ----

void TQCarPhotoEditView::initView() {
  const double w = bounds().width(), h = bounds().height();
  setBackgroundColor(ui::Color::black());
  vScroll_ = EditScrollView::create(bounds());
  vScroll_->setBackgroundColor(ui::Color::clear());
  vScroll_->setPagingEnabled(true);
  vScroll_->setDelegate(self());
  vScroll_->setShowsHorizontalScrollIndicator(false);
  vScroll_->setShowsVerticalScrollIndicator(false);
  holdContentTouches(*vScroll_);
  addSubview(vScroll_);
  // The bars are added after the pager, so they lie above the photos.
  tbTop_ = creatTopBarView({0, 0, w, kTopBarHeight});
  addSubview(tbTop_);
  vBottom_ = createBottomBar({0, h - kBottomBarHeight, w, kBottomBarHeight});
  addSubview(vBottom_);

  std::weak_ptr<TQCarPhotoEditView> weak = self();
  auto onTap = [weak](ui::GestureRecognizer& r) {
    if (auto self = weak.lock()) self->onTapScrollView(r);
  };
  auto doubleTap = ui::TapGestureRecognizer::create(onTap);
  doubleTap->setNumberOfTapsRequired(2);
  auto singleTap = ui::TapGestureRecognizer::create(onTap);
  // Without this wait the first tap of a double tap would also slide the bars.
  singleTap->requireGestureRecognizerToFail(doubleTap);
  vScroll_->addGestureRecognizer(doubleTap);
  vScroll_->addGestureRecognizer(singleTap);
  // Kept so that onTapScrollView, which serves both recognizers, can tell which one fired.
  doubleTap_ = doubleTap;

  setUpScrollViewContent();
  // Drawing mode acts on the page shown, so it can start only once the pages have been built.
  if (mViewStyle_) onClickDrawBtn();
}

std::shared_ptr<TQTopBar> TQCarPhotoEditView::creatTopBarView(const ui::Rect& frame) {
  auto bar = TQTopBar::create(frame);
  const auto normal = ui::ControlState::Normal;
  bar->btnLeft()->addTarget(this, &TQCarPhotoEditView::onClickBackBtn,
                            ui::ControlEvent::TouchUpInside);
  // The browsing style has no right-hand button here; its done button sits in the bottom bar and
  // appears while drawing.
  if (!mViewStyle_) {
    bar->btnTitle()->setTitle(pageTitle(1, photoArray_.size()), normal);
    bar->setLetfTitle("关闭");
    bar->btnLeft()->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
    return bar;
  }
  bar->btnTitle()->setTitle("照片涂抹", normal);
  bar->setLetfTitle("取消");
  bar->setRightTitle("完成");
  bar->btnRight()->addTarget(this, &TQCarPhotoEditView::onClickDoneBtn,
                             ui::ControlEvent::TouchUpInside);
  for (const auto& button : {bar->btnTitle(), bar->btnLeft(), bar->btnRight()}) {
    button->setTitleColor(ui::Color::white(), normal);
  }
  bar->setBackgroundColor(kSingleBarColour);
  return bar;
}

std::shared_ptr<ui::Button> TQCarPhotoEditView::makeBarButton(
    const char* title, double x, void (TQCarPhotoEditView::*action)()) {
  auto button =
      ui::Button::create(ui::ButtonType::Custom, {x, 0, kSmearButtonWidth, kBottomBarHeight});
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  button->addTarget(this, action, ui::ControlEvent::TouchUpInside);
  return button;
}

std::shared_ptr<ui::View> TQCarPhotoEditView::createBottomBar(const ui::Rect& frame) {
  auto bar = ui::View::create(frame);
  bar->setBackgroundColor(kStrokeColour);
  const double w = frame.width();
  const double centre = (w - kSmearButtonWidth) / 2;
  // With this style set, btnDraw_ and btnDone_ are never created, which is why the button handlers
  // check mViewStyle_ before touching them.
  if (mViewStyle_) {
    btnReset_ = makeBarButton("重置", centre, &TQCarPhotoEditView::onClickResetBtn);
    bar->addSubview(btnReset_);
    return bar;
  }
  btnDraw_ = makeBarButton("涂抹", centre, &TQCarPhotoEditView::onClickDrawBtn);
  btnReset_ = makeBarButton("复原", 0, &TQCarPhotoEditView::onClickResetBtn);
  btnDone_ = makeBarButton("完成", w - kSmearButtonWidth, &TQCarPhotoEditView::onClickDoneBtn);
  // Reset appears with the first stroke and done when drawing starts; neither has anything to act
  // on while browsing.
  btnReset_->setHidden(true);
  btnDone_->setHidden(true);
  for (const auto& button : {btnDraw_, btnReset_, btnDone_}) bar->addSubview(button);
  return bar;
}

void TQCarPhotoEditView::setUpScrollViewContent() {
  const double w = vScroll_->bounds().width(), h = vScroll_->bounds().height();
  for (std::size_t i = 0; i < photoArray_.size(); ++i) {
    // Page, draw view and canvas all carry the photo's index as their tag. Zooming finds the draw
    // view through the page's tag, and merging finds the photo through the canvas's, so the tags
    // must match the order of photoArray_.
    const int tag = static_cast<int>(i);
    auto page = SHLDrawScrollView::create({static_cast<double>(i) * w, 0, w, h});
    page->setBackgroundColor(ui::Color::clear());
    page->setShowsHorizontalScrollIndicator(false);
    page->setShowsVerticalScrollIndicator(false);
    page->setDelegate(self());
    page->setMinimumZoomScale(1);
    page->setMaximumZoomScale(kSmearMaxZoom);
    page->setTag(tag);
    page->setScrollEnabled(false);  // only zooming moves a page
    holdContentTouches(*page);

    auto drawView = SHLDrawView::initWithImage(photoArray_[i]->originImage(), w);
    drawView->drawCanvas()->setSelectedColor(kIdleCanvasColour);
    drawView->setTag(tag);
    drawView->drawCanvas()->setTag(tag);
    drawView->drawCanvas()->setDelegate(self());
    ui::Rect frame = drawView->frame();
    // Centres the photo vertically: one 281 high on a page 667 high starts at y = 193. A photo
    // taller than the page gets a negative y.
    frame.origin.y = (h - frame.height()) * 0.5;
    drawView->setFrame(frame);
    page->addSubview(drawView);
    page->setContentSize(frame.size);
    arrCellViews_.push_back(page);
    vScroll_->addSubview(page);
  }
  // Set here because no scroll has been reported yet, and pageShown needs a valid page before the
  // first one.
  currentPage_ = 1;
  vScroll_->setContentSize({w * static_cast<double>(photoArray_.size()), h});
}

std::shared_ptr<SHLDrawView> TQCarPhotoEditView::drawViewAt(std::size_t index) const {
  if (index >= arrCellViews_.size()) return nullptr;
  for (const auto& view : arrCellViews_[index]->subviews()) {
    if (auto drawView = std::dynamic_pointer_cast<SHLDrawView>(view)) return drawView;
  }
  return nullptr;
}

// A currentPage_ of 0 would wrap to a huge index, so the one bounds check covers both ends; with
// no photos the result is nullptr.
std::shared_ptr<SHLDrawScrollView> TQCarPhotoEditView::pageShown() const {
  const auto index = static_cast<std::size_t>(currentPage_ - 1);
  return index < arrCellViews_.size() ? arrCellViews_[index] : nullptr;
}

// ---- Drawing mode ----

void TQCarPhotoEditView::setViewInDrawingMode(bool drawing) {
  auto page = pageShown();
  if (!page) return;
  auto drawView = drawViewAt(static_cast<std::size_t>(currentPage_ - 1));
  const auto& canvas = drawView->drawCanvas();
  holdContentTouches(*page, !drawing);
  holdContentTouches(*vScroll_, !drawing);
  page->setIsDrawing(drawing);
  // This flag also makes onTapScrollView ignore taps, so a dab on the canvas neither zooms nor
  // slides the bars.
  vScroll_->setIsDrawing(drawing);
  canvas->setUserInteractionEnabled(drawing);
  if (drawing) {
    canvas->setSelectedColor(kStrokeColour);
    canvas->setDrawMode(SHLDrawCanvas::kDraw);
    return;
  }
  canvas->setDrawMode(SHLDrawCanvas::kOff);
  // Both content sizes are set again on leaving: the page's from the draw view's present frame,
  // the pager's from the photo count, such as 3 * 375 = 1125 for three photos.
  page->setContentSize(drawView->frame().size);
  vScroll_->setContentSize(
      {bounds().width() * static_cast<double>(photoArray_.size()), vScroll_->bounds().height()});
}

// Called by a canvas when it has been drawn on. Remembering that canvas lets a later merge reach
// the right photo, and the flag tells onClickDoneBtn that there is something to merge.
void TQCarPhotoEditView::imageDrawedOnCanvas(SHLDrawCanvas& canvas) {
  if (btnReset_->isHidden()) btnReset_->setHidden(false);
  currentCanvas_ = std::static_pointer_cast<SHLDrawCanvas>(canvas.sharedFromThis());
  currentImageDrawed_ = true;
}

// ---- Buttons ----

void TQCarPhotoEditView::onClickDrawBtn() {
  if (!mViewStyle_) {
    btnDraw_->setHidden(true);
    btnDone_->setHidden(false);
  }
  setViewInDrawingMode(true);
}

// Drops the strokes not yet merged. Strokes already merged are part of the photo and stay. In the
// browsing style the button hides until imageDrawedOnCanvas shows it again.
void TQCarPhotoEditView::onClickResetBtn() {
  if (!mViewStyle_) btnReset_->setHidden(true);
  currentImageDrawed_ = false;
  if (auto canvas = currentCanvas()) canvas->removeImageDrawed();
}

void TQCarPhotoEditView::onClickDoneBtn() {
  if (!mViewStyle_) {
    btnDraw_->setHidden(false);
    btnReset_->setHidden(true);
    btnDone_->setHidden(true);
  }
  // With new strokes the method stops after starting the save: drawing mode and the screen are
  // left to albumAnswered, which runs when the album replies. Without them drawing ends at once.
  if (currentImageDrawed_) {
    mergeDrawToImage();
    currentImageDrawed_ = false;
    return;
  }
  if (auto page = pageShown()) page->setZoomScale(1, true);
  setViewInDrawingMode(false);
  // Nothing was merged in this pass, so closing goes the same way as the back button, including
  // its question if the canvas still holds strokes.
  if (mViewStyle_) onClickBackBtn();
}

void TQCarPhotoEditView::onClickBackBtn() {
  auto canvas = currentCanvas();
  // The alert only asks; leaving then happens in alertViewClickedButtonAtIndex, for any button but
  // cancel.
  if (mViewStyle_ && canvas && canvas->imageDrawed()) {
    ui::AlertView::create(std::nullopt, kDiscardMessage, self(), "取消", {"确定"})->show();
    return;
  }
  leave();
}

void TQCarPhotoEditView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex != alert.cancelButtonIndex()) leave();
}

// The delegate is told before the view closes. It receives photoArray_ in both cases, and
// photoArrayChanged_ decides whether that counts as finished editing or as cancelled.
void TQCarPhotoEditView::leave() {
  if (auto d = delegate_.lock()) {
    if (photoArrayChanged_) {
      d->TQCarPhotoEditViewDidFinishEditingPhotos(*this, photoArray_);
    } else {
      d->TQCarPhotoEditViewCancelledWithOrignalArray(*this, photoArray_);
    }
  }
  if (auto navigator = TQViewController::sharedNavigator()) {
    navigator->closeView(self(), kSmearCloseOption);
  }
}

// ---- Merging and saving ----

// The strokes go into the photo of the canvas that holds them, which need not be the page shown:
// the pager still turns while drawing.
void TQCarPhotoEditView::mergeDrawToImage() {
  auto canvas = currentCanvas();
  if (!canvas) return;
  const auto index = static_cast<std::size_t>(canvas->tag());
  auto drawView = drawViewAt(index);
  if (!drawView || !drawView->image() || index >= photoArray_.size()) return;
  auto merged = mergedImage(*drawView->image(), canvas->drawImage().get());
  // The draw view takes the merged photo, so a second round of strokes builds on the first.
  drawView->setImage(merged);
  // The strokes are now in the photo; left on the canvas, they would be painted in again by the
  // next merge.
  canvas->setDrawImage(nullptr);
  // The smear counts whatever the album makes of it: the photo list is what gets uploaded.
  photoArray_[index] = TQImageModelOld::initWithImage(merged, merged, merged);
  // Never cleared in these methods: one merge is enough for leave() to report a finished edit,
  // even if later strokes are discarded.
  photoArrayChanged_ = true;
  // The index travels with the save, so the answer resets the zoom of the merged page even if the
  // pager has moved on meanwhile.
  saveImageToDisk(merged, index);
}

// Paints the photo and then the strokes over the same full rectangle. A stroke image of another
// size is stretched to the photo's, so the result keeps the photo's size. Null strokes give a
// plain copy.
std::shared_ptr<ui::Image> TQCarPhotoEditView::mergedImage(const ui::Image& photo,
                                                           const ui::Image* strokes) {
  const ui::Size size = photo.size();
  ui::GraphicsContext context(size, false, 0);
  context.drawImage(photo, {{0, 0}, size});
  if (strokes) context.drawImage(*strokes, {{0, 0}, size});
  return context.takeImage();
}

void TQCarPhotoEditView::saveImageToDisk(const std::shared_ptr<ui::Image>& image,
                                         std::size_t page) {
  AMToastView::toastView()->showLoading("正在保存...", {});
  const auto png = image->pngData();
  std::weak_ptr<TQCarPhotoEditView> weak = self();
  device::Services::photoLibrary()->saveImage(
      png ? device::ImageData(png->begin(), png->end()) : device::ImageData(), kAlbumName,
      [weak, page](const std::optional<base::Error>& error) {
        if (auto self = weak.lock()) self->albumAnswered(error, page);
      });
}

void TQCarPhotoEditView::albumAnswered(const std::optional<base::Error>& error, std::size_t page) {
  auto toast = AMToastView::toastView();
  // The loading toast has to go before the result is shown on the same toast view.
  toast->hideImmediately();
  if (error) {
    // Refused album access gets its own text, since the user can change that; other errors share a
    // general one.
    const bool denied = error->code == device::kAssetsLibraryAccessUserDeniedError;
    toast->showMessage(denied ? "保存失败，未允许访问相册" : "图片保存失败",
                       ui::Image::named(AMToastView::kErrorIconName), 1);
  } else {
    toast->showMessage("图片已保存到本地", ui::Image::named(AMToastView::kSuccessIconName), 2);
    if (page < arrCellViews_.size()) arrCellViews_[page]->setZoomScale(1, true);
    setViewInDrawingMode(false);
  }
  // The browsing style stays open for more photos. The other style reports and closes whether or
  // not the album took the picture, as the merged photo is already in photoArray_.
  if (!mViewStyle_) return;
  if (auto d = delegate_.lock()) d->TQCarPhotoEditViewDidFinishEditingPhotos(*this, photoArray_);
  if (auto navigator = TQViewController::sharedNavigator()) {
    navigator->closeView(self(), kSmearCloseOption);
  }
}

// ---- Bars and zoom ----

void TQCarPhotoEditView::onTapScrollView(ui::GestureRecognizer& recognizer) {
  // Acts only once the tap is complete, and never while drawing.
  if (recognizer.state() != ui::GestureRecognizerState::Ended || vScroll_->isDrawing()) return;
  if (&recognizer != doubleTap_.get()) return slideBars();
  auto page = pageShown();
  auto drawView = drawViewAt(static_cast<std::size_t>(currentPage_ - 1));
  if (!page || !drawView) return;
  const ui::Point p = recognizer.locationInView(drawView.get());
  // Each double tap doubles the zoom up to the page's maximum: 1, 2, 4, then 4 again. The
  // rectangle is the screen size divided by the new zoom, centred on the tap; at zoom 2 a
  // 375-point width shows 187.5 points of the photo.
  const double z = std::min(page->zoomScale() * 2, page->maximumZoomScale());
  const double w = bounds().width() / z, h = bounds().height() / z;
  page->zoomToRect({p.x - w * 0.5, p.y - h * 0.5, w, h}, true);
}

void TQCarPhotoEditView::slideBars() {
  const bool hide = !barHidden_;
  ui::StatusBar::shared().setHidden(hide, ui::StatusBarAnimation::Slide);
  // With shift 1 the top bar moves up and the bottom bar down by their own heights; with -1 both
  // come back. The moves are relative, so barHidden_ must flip exactly once per slide or the bars
  // would drift.
  const double shift = hide ? 1 : -1;
  std::shared_ptr<ui::View> top = tbTop_, bottom = vBottom_;
  ui::View::animate(
      kBarSlideDuration, 0,
      hide ? ui::AnimationOption::CurveEaseOut : ui::AnimationOption::CurveEaseIn,
      [top, bottom, shift] {
        top->setCenter({top->center().x, top->center().y - shift * kTopBarHeight});
        bottom->setCenter({bottom->center().x, bottom->center().y + shift * kBottomBarHeight});
      });
  barHidden_ = hide;
}

// ---- Scrolling and zooming ----

void TQCarPhotoEditView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // The pages report to this same delegate, and their offsets say nothing about which photo is
  // shown.
  if (&scrollView != vScroll_.get()) return;
  const double width = bounds().width();
  if (width <= 0) return;
  // With a width of 375, offset 562 gives 562 / 375 + 1 = 2.49, so page 2; page 3 begins at 750.
  // Pulling left past the first photo gives a negative offset, which max keeps at page 1.
  currentPage_ =
      std::max(1L, static_cast<long>(std::trunc(scrollView.contentOffset().x) / width + 1));
  tbTop_->btnTitle()->setTitle(pageTitle(currentPage_, photoArray_.size()),
                               ui::ControlState::Normal);
}

std::shared_ptr<ui::View> TQCarPhotoEditView::viewForZoomingInScrollView(
    ui::ScrollView& scrollView) {
  // The pager itself never zooms; a page scales its draw view, found by the page's tag.
  if (&scrollView == vScroll_.get()) return nullptr;
  return drawViewAt(static_cast<std::size_t>(scrollView.tag()));
}

void TQCarPhotoEditView::scrollViewDidZoom(ui::ScrollView& scrollView) {
  if (&scrollView == vScroll_.get()) return;
  if (auto drawView = drawViewAt(static_cast<std::size_t>(scrollView.tag()))) {
    // Zooming changes the draw view's size, so its origin is worked out again at each step to keep
    // a small photo in the middle.
    drawView->setFrame(centeredFrameForScrollView(scrollView, *drawView));
  }
}

// A zoomed-out photo stays centred; a larger one starts at the corner.
ui::Rect TQCarPhotoEditView::centeredFrameForScrollView(const ui::ScrollView& scrollView,
                                                        const ui::View& view) const {
  ui::Rect frame = view.frame();
  const ui::Size area = scrollView.bounds().size;
  // Each axis is decided alone: a 375 by 281 photo on a 375 by 667 page gets x = 0 and y = 193. At
  // zoom 3 it is 1125 by 843, larger both ways, and starts at 0, 0.
  frame.origin.x = frame.width() < area.width ? (area.width - frame.width()) * 0.5 : 0;
  frame.origin.y = frame.height() < area.height ? (area.height - frame.height()) * 0.5 : 0;
  return frame;
}
