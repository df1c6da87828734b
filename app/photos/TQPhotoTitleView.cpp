/*
 * Lays out and moves a caption tag whose bubble may change size and side around an anchor point.
 * location_ holds that anchor, and adjustViewSize works out the line count, the dot's side and the
 * frames from it, so it has to run after a change of caption or place, with the tag already on its
 * photo. The dot's side isn't stored: isLeft reads it back from the subviews' frames. A drag moves
 * the view first and then takes the anchor from it; the long press menu leads to editTitle and
 * deleteTitle, which tell the delegate.
 */
#include "app/photos/TQPhotoTitleView.h"

#include <string>

#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/text_layout.h"

QV_REGISTER_CLASS(TQPhotoTitleView)

namespace {

constexpr double kTagDragDuration = 0.4;
// The view's width beyond the bubble (the dot and its gap), and the bubble's beyond the caption.
constexpr double kDotRoom = 15;
constexpr double kBubblePadding = 22;

// The caption is dark on the light styles (2, 4, 6) and white on the others.
ui::Color captionColour(long type) {
  return type % 2 == 0 ? ui::Color::fromRGB(51, 51, 51) : ui::Color::white();
}

// "lable_l%ld" for a dot on the left of the bubble, "lable_r%ld" for one on the right.
std::string styleImageName(long type, bool dotLeft) {
  // The spelling is part of the picture's name and has to stay: style 3 gives "lable_l3" or
  // "lable_r3".
  return (dotLeft ? "lable_l" : "lable_r") + std::to_string(type);
}

// The style's bubble, stretched round its pointer towards the dot.
std::shared_ptr<ui::Image> bubbleImage(long type, bool dotLeft) {
  auto image = TQPhotoTitleView::styleImage(type, dotLeft);
  if (!image) return nullptr;
  // The 35 and 25 insets trade places with the dot's side, since the picture for the other side is
  // mirrored.
  return image->resizable(dotLeft ? ui::EdgeInsets{18, 35, 11, 25}
                                  : ui::EdgeInsets{18, 25, 11, 35});
}

}  // namespace

std::shared_ptr<TQPhotoTitleView> TQPhotoTitleView::create(const ui::Rect& frame,
                                                           const std::string& text, long type) {
  auto tag = ui::makeView<TQPhotoTitleView>(frame);
  tag->iType_ = type;
  tag->lText_->setText(text);
  tag->lText_->setTextColor(captionColour(type));
  auto image = styleImage(type, true);
  // A first picture only: adjustViewSize replaces it with one stretched for the dot's side.
  tag->bubble_->setImage(image ? image->resizable({1, 15, 1, 10}) : nullptr);
  return tag;
}

std::shared_ptr<ui::Image> TQPhotoTitleView::styleImage(long type, bool dotLeft) {
  return ui::Image::named(styleImageName(type, dotLeft));
}

void TQPhotoTitleView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  // Matches the first layout, in which the dot is on the left and the anchor is the view's left
  // edge.
  location_ = frame.origin;
  dot_ = ui::ImageView::create({0, 10, kDotSide, kDotSide});
  dot_->setBackgroundColor(ui::Color::white());
  dot_->layer()->setCornerRadius(kDotSide / 2);
  dot_->setUserInteractionEnabled(true);
  addSubview(dot_);
  bubble_ = ui::ImageView::create({kDotRoom, 0, 100, kOneLineHeight});
  bubble_->setUserInteractionEnabled(true);
  addSubview(bubble_);
  lText_ = ui::Label::create({kDotRoom, 0, 0, kOneLineHeight});
  lText_->setFont(ui::Font::systemFont(12));
  lText_->setBackgroundColor(ui::Color::clear());
  lText_->setNumberOfLines(1);
  bubble_->addSubview(lText_);

  std::weak_ptr<TQPhotoTitleView> weak =
      std::static_pointer_cast<TQPhotoTitleView>(sharedFromThis());
  addGestureRecognizer(ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
    if (auto self = weak.lock()) self->mypanGesture(r);
  }));
  addGestureRecognizer(ui::LongPressGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
    if (auto self = weak.lock()) self->myLongGesture(r);
  }));
}

std::string TQPhotoTitleView::text() const { return lText_->text().value_or(""); }

void TQPhotoTitleView::setText(const std::string& text) { lText_->setText(text); }

bool TQPhotoTitleView::isLeft() const { return dot_->frame().minX() < bubble_->frame().minX(); }

void TQPhotoTitleView::adjustViewSize() {
  lText_->setTextColor(captionColour(iType_));
  auto photo = superview();
  // Without a superview the tag's own width stands in for the photo's, so a new tag would be laid
  // out as if on a photo 30 wide.
  const double photoWidth = photo ? photo->bounds().width() : bounds().width();
  const std::string caption = text();
  const float w =
      caption.empty() ? 0.0f : static_cast<float>(ui::sizeOfText(caption, lText_->font()).width);
  // The one-line view is w + 37 wide (22 of padding, 15 for the dot), so this asks for 10 more
  // than that. For a caption 100 wide, need is 147 and the view 137.
  const float need = w + 12 + 10 + 10 + 15;
  // Room on neither side of the point: the caption wraps into two lines.
  const bool twoLines = location_.x + need > photoWidth && need > location_.x;
  // On a photo 320 wide with the anchor at 100, a caption of 280 needs 327 and fits on neither
  // side, so the label starts at 280 / 2 + 5 = 145.
  double labelWidth = twoLines ? w * 0.5f + 5 : w;
  // Half the caption and a margin makes two lines of it unless a line breaks early enough for a
  // third to begin (an odd count of characters wider than the margin): widen until two hold it.
  const auto linesAt = [&](double width) {
    return ui::TextLayout({.text = ui::AttributedString(caption), .font = lText_->font(),
                           .width = width}).lineCount();
  };
  while (twoLines && linesAt(labelWidth) > 2) labelWidth += 1;
  const double bubbleHeight = twoLines ? kTwoLineHeight : kOneLineHeight;
  const double bubbleWidth = labelWidth + kBubblePadding;
  lText_->setNumberOfLines(twoLines ? 2 : 1);

  ui::Rect frame = this->frame();
  // Has to be read before the subviews get their new frames below, which are its only source.
  bool dotLeft = isLeft();
  if (dotLeft) {
    // The view flips to the left of its anchor. With the anchor at 200, a view 137 wide would end
    // at 337 on a photo 320 wide, so it moves to x = 63 and its right edge stays at 200.
    if (location_.x + bubbleWidth + kDotRoom > photoWidth) {
      frame.size.width = bubbleWidth + kDotRoom;
      frame.origin.x -= frame.size.width;
      dotLeft = false;
    }
  } else if (frame.minX() < 0) {
    // With the dot on the right the anchor is the right edge, so the flipped view starts there: x
    // = -20 and width 137 give x = 117.
    frame.origin.x = frame.maxX();
    dotLeft = true;
  }
  // A changed line count changes the width too. The anchor is the right edge here, so the left
  // edge is worked out again from location_.
  if (!dotLeft && frame.height() != bubbleHeight) {
    frame.size.width = bubbleWidth + kDotRoom;
    frame.origin.x = location_.x - frame.size.width;
  }
  frame.size.width = bubbleWidth + kDotRoom;
  frame.size.height = bubbleHeight;
  setFrame(frame);

  bubble_->setImage(bubbleImage(iType_, dotLeft));
  if (dotLeft) {
    dot_->setFrame({0, 10, kDotSide, kDotSide});
    bubble_->setFrame({kDotRoom, 0, bubbleWidth, bubbleHeight});
    lText_->setFrame({kDotRoom, 0, labelWidth, bubbleHeight});
  } else {
    bubble_->setFrame({0, 0, bubbleWidth, bubbleHeight});
    // The mirror of the left layout: a gap of 5 and a dot of 10 fill the 15 beyond the bubble.
    dot_->setFrame({bubbleWidth + 5, 10, kDotSide, kDotSide});
    lText_->setFrame({8, 0, labelWidth, bubbleHeight});
  }
}

void TQPhotoTitleView::updateLocation() {
  // The anchor is the top corner on the dot's side.
  location_ = isLeft() ? frame().origin : ui::Point{frame().maxX(), frame().minY()};
}

void TQPhotoTitleView::keepInsidePhoto() {
  auto photo = superview();
  if (!photo) return;
  const ui::Size area = photo->bounds().size;
  ui::Rect frame = this->frame();
  // The outer max wins when the tag is wider than the photo: the upper bound is then negative and
  // the tag starts at 0. Otherwise a tag 137 wide on a photo 320 wide stays between 0 and 183.
  frame.origin.x = std::max(0.0, std::min(frame.minX(), area.width - frame.width()));
  frame.origin.y = std::max(0.0, std::min(frame.minY(), area.height - frame.height()));
  setFrame(frame);
}

void TQPhotoTitleView::mypanGesture(ui::GestureRecognizer& recognizer) {
  auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
  auto photo = superview();
  if (!photo || pan.state() != ui::GestureRecognizerState::Changed) return;
  const ui::Point t = pan.translationInView(photo.get());
  setCenter({center().x + t.x, center().y + t.y});
  std::weak_ptr<TQPhotoTitleView> weak =
      std::static_pointer_cast<TQPhotoTitleView>(sharedFromThis());
  ui::View::animate(kTagDragDuration, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // The order matters: the layout works from the new anchor, and the clamp needs the size that
    // the layout gives.
    self->updateLocation();
    self->adjustViewSize();
    self->keepInsidePhoto();
  });
  // The translation adds up until it is reset. Without this, moves of 10 and then 5 would be
  // applied as 10 and then 15.
  pan.setTranslation({0, 0}, photo.get());
}

void TQPhotoTitleView::myLongGesture(ui::GestureRecognizer& recognizer) {
  auto photo = superview();
  // A long press goes through several states; taking only its start shows the menu once.
  if (!photo || recognizer.state() != ui::GestureRecognizerState::Began) return;
  becomeFirstResponder();
  std::weak_ptr<TQPhotoTitleView> weak =
      std::static_pointer_cast<TQPhotoTitleView>(sharedFromThis());
  ui::MenuController::shared().showMenu({{"编辑",
                                          [weak] {
                                            if (auto self = weak.lock()) self->editTitle();
                                          }},
                                         {"删除",
                                          [weak] {
                                            if (auto self = weak.lock()) self->deleteTitle();
                                          }}},
                                        frame(), *photo);
}

void TQPhotoTitleView::editTitle() {
  // A menu left visible would make the page's next tap for a title only close it.
  ui::MenuController::shared().hideMenu();
  if (auto d = delegate_.lock()) d->photoTitleVieweEdit(*this);
}

void TQPhotoTitleView::deleteTitle() {
  ui::MenuController::shared().hideMenu();
  // Leaving the superview may drop the last owner, and *this is still passed to the delegate
  // afterwards.
  auto keep = sharedFromThis();
  removeFromSuperview();
  if (auto d = delegate_.lock()) d->photoTitleVieweDelete(*this);
}
