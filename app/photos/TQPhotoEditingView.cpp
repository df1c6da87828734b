/*
 * Turns taps on a photo page into a sticker or title tags and flattens the result into one
 * picture. A tap takes its mode from the delegate, then places the sticker or opens the tag
 * editor, whose done callback adds a tag or changes an existing one. vSticker_ and titleCount_
 * record what the page carries: the callbacks of the sticker and the tags keep them in step with
 * the subviews, and captureScreenshot relies on them to tell whether there is anything to flatten.
 */
#include "app/photos/TQPhotoEditingView.h"

#include <utility>

#include "app/photos/TQImageModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/placeholder_text_view.h"
#include "platform/ui/renderer.h"

QV_REGISTER_CLASS(TQPhotoEditingView)

void TQPhotoEditingView::initWithFrame(const ui::Rect& frame) {
  ui::ImageView::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(true);
  setClipsToBounds(true);
  setContentMode(ui::ContentMode::ScaleAspectFill);
  // The closure goes to the page's own recognizer, so a strong pointer in it would let the page
  // keep itself alive. sharedFromThis needs a shared owner, so this can't move into a constructor.
  std::weak_ptr<TQPhotoEditingView> weak =
      std::static_pointer_cast<TQPhotoEditingView>(sharedFromThis());
  addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
    auto self = weak.lock();
    if (self && r.state() == ui::GestureRecognizerState::Ended) {
      self->onTapPhoto(r.locationInView(self.get()));
    }
  }));
}

void TQPhotoEditingView::onTapPhoto(const ui::Point& point) {
  if (auto d = delegate_.lock()) {
    const auto type = d->photoEditingViewType(*this);
    // No answer, or a value other than the two modes, leaves the mode of the last tap in force;
    // before the first answer that is the sticker mode.
    if (type && (*type == kStickerMode || *type == kTitleMode)) typeEdit_ = *type;
  }
  if (typeEdit_ == kStickerMode) {
    createStickerViewIn(point);
  } else {
    createEditTitleViewIn(point);
  }
}

std::shared_ptr<ui::StickerView> TQPhotoEditingView::createStickerViewIn(const ui::Point& point) {
  if (!vSticker_) {
    vSticker_ =
        ui::StickerView::create({50, 50, kStickerSide, kStickerSide}, ui::Image::named("sticker"));
    vSticker_->setHandleImages(ui::Image::named("sticker_close"), ui::Image::named("sticker_zoom"));
    vSticker_->setPreventsPositionOutsideSuperview(true);
    vSticker_->setDelegate(std::static_pointer_cast<ui::StickerViewDelegate>(
        std::static_pointer_cast<TQPhotoEditingView>(sharedFromThis())));
    vSticker_->showEditingHandles();
    vSticker_->setCenter(point);
    addSubview(vSticker_);
  } else if (vSticker_->frame().contains(point)) {
    // The frame and the point are both in page coordinates, so they compare without conversion.
    vSticker_->setCenter(point);
  } else {
    AMToastView::toastView()->showMessage(kOneStickerMessage, nullptr, 2);
  }
  return vSticker_;
}

void TQPhotoEditingView::stickerViewDidClose(ui::StickerView& sticker) {
  // Letting go of the sticker is what allows the next tap to place a new one.
  if (vSticker_.get() == &sticker) vSticker_.reset();
}

std::shared_ptr<ui::Image> TQPhotoEditingView::captureScreenshot() {
  // The snapshot draws the page as it stands, so the handles and the menu have to go first.
  if (vSticker_) vSticker_->hideEditingHandles();
  ui::MenuController::shared().hideMenu();
  edited_ = vSticker_ != nullptr || titleCount_ > 0;
  if (!edited_) return nullptr;
  // Brings pending layout up to date, so that the snapshot doesn't catch old positions.
  layoutIfNeeded();
  auto picture = ui::snapshotView(*this);
  // Has to follow the snapshot, which draws this image. Another capture needs the image set again
  // first.
  setImage(nullptr);
  return picture;
}

// ---- Title tags ----

void TQPhotoEditingView::createEditTitleViewIn(const ui::Point& point) {
  auto& menu = ui::MenuController::shared();
  if (menu.isMenuVisible()) return menu.hideMenu();
  // The limit is checked here, before the editor opens; addTitleViewInLocation adds its tag
  // without checking. With 2 tags the editor still opens, with 3 it doesn't.
  if (titleCount_ >= kMaxTitles) {
    AMToastView::toastView()->showMessage(kTitleLimitMessage, nullptr, 2);
    return;
  }
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto editor = TQEditTitleView::create(navigator->vMain()->bounds());
  editor->setLocation(point);
  // 0 marks a new tag and 1 an edit; editTitleViewDone chooses its path by this value.
  editor->setTypeEdit(0);
  openTitleEditor(editor);
}

void TQPhotoEditingView::openTitleEditor(const std::shared_ptr<TQEditTitleView>& editor) {
  editor->setDelegate(std::static_pointer_cast<TQEditTitleViewDelegate>(
      std::static_pointer_cast<TQPhotoEditingView>(sharedFromThis())));
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(editor, 1, 0);
}

std::shared_ptr<TQPhotoTitleView> TQPhotoEditingView::addTitleViewInLocation(
    const ui::Point& point, const std::string& text, long type) {
  // The origin is the tag's anchor point. The 30 by 35 size only lasts until adjustViewSize.
  auto tag = TQPhotoTitleView::create({point.x, point.y, 30, 35}, text, type);
  tag->setDelegate(std::static_pointer_cast<PhotoTitleViewDelegate>(
      std::static_pointer_cast<TQPhotoEditingView>(sharedFromThis())));
  addSubview(tag);
  // Comes after addSubview, because the layout takes the photo's width from the superview.
  tag->adjustViewSize();
  ++titleCount_;
  return tag;
}

void TQPhotoEditingView::editTitleViewDone(TQEditTitleView& editor) {
  if (editor.typeEdit() == 0) {
    addTitleViewInLocation(editor.location(), editor.text(), editor.type());
    return;
  }
  // An edited tag changes its caption only: it keeps its style.
  if (auto tag = std::exchange(editingTitle_, nullptr)) {
    // The exchange has already cleared editingTitle_, so a second done call changes nothing. The
    // text goes in first because adjustViewSize measures it.
    tag->setText(editor.text());
    tag->adjustViewSize();
  }
}

void TQPhotoEditingView::photoTitleVieweEdit(TQPhotoTitleView& tag) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // Keeps the tag alive and known until editTitleViewDone, which gets only the editor.
  editingTitle_ = std::static_pointer_cast<TQPhotoTitleView>(tag.sharedFromThis());
  auto editor = TQEditTitleView::create(navigator->vMain()->bounds());
  editor->setTypeEdit(1);
  editor->tvText()->setText(tag.text());
  editor->setType(tag.iType());
  openTitleEditor(editor);
}

// The tag has already removed itself from the page, so only the count is left to correct; going
// from 3 to 2 makes room for another tag.
void TQPhotoEditingView::photoTitleVieweDelete(TQPhotoTitleView&) { --titleCount_; }
