/*
 * Keeps a set of values for each control state and shows those of the current state through up to
 * three subviews: background, image and title. Setters and state changes lead to updateContent(),
 * which looks the values up, makes a subview once there is something to put in it, and asks for
 * layout. layoutSubviews() then places the subviews through the overridable rectangle methods.
 * Image and title are both measured against the same content rectangle, so the two methods that
 * place them agree on the width of the pair.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/ui/image.h"

namespace ui {
namespace {

// Given to the label only when it is made, so updateContent() does not overwrite a font the caller
// sets on it later.
constexpr double kTitleFontSize = 15;

}  // namespace

QV_REGISTER_CLASS(Button)

std::shared_ptr<Button> Button::create(ButtonType type, const Rect& frame) {
  return makeView<Button>(frame, type);
}

void Button::initWithFrame(const Rect& frame) {
  Control::initWithFrame(frame);
  // Set after the base class has set itself up, so that this value holds: a button need not paint
  // its whole frame.
  setOpaque(false);
}

// Matches the whole state set exactly: a value stored for highlighted alone is not found while the
// button is both highlighted and selected, and the lookup goes straight to normal. An entry whose
// member is absent counts as no entry, since it may exist for the sake of another member, such as
// an image. The normal value may be absent too, and then the result is empty.
template <typename T>
T Button::lookup(T StateValues::*member, ControlStates state) const {
  auto present = [](const T& value) { return static_cast<bool>(value); };
  auto it = states_.find(state);
  if (it != states_.end() && present(it->second.*member)) return it->second.*member;
  it = states_.find(ControlState::Normal);
  if (it != states_.end()) return it->second.*member;
  return T{};
}

// Passing no title leaves the state's entry in place but makes lookups fall back to normal. An
// empty string still counts as a title and hides the normal one.
void Button::setTitle(std::optional<std::string> title, ControlStates state) {
  states_[state].title = std::move(title);
  updateContent();
}

std::optional<std::string> Button::titleForState(ControlStates state) const {
  return lookup(&StateValues::title, state);
}

void Button::setTitleColor(std::optional<Color> color, ControlStates state) {
  states_[state].titleColor = color;
  updateContent();
}

std::optional<Color> Button::titleColorForState(ControlStates state) const {
  return lookup(&StateValues::titleColor, state);
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlStates state) {
  states_[state].attributedTitle = std::move(title);
  updateContent();
}

std::optional<AttributedString> Button::attributedTitleForState(ControlStates state) const {
  return lookup(&StateValues::attributedTitle, state);
}

void Button::setImage(std::shared_ptr<Image> image, ControlStates state) {
  states_[state].image = std::move(image);
  updateContent();
}

std::shared_ptr<Image> Button::imageForState(ControlStates state) const {
  return lookup(&StateValues::image, state);
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlStates state) {
  states_[state].backgroundImage = std::move(image);
  updateContent();
}

std::shared_ptr<Image> Button::backgroundImageForState(ControlStates state) const {
  return lookup(&StateValues::backgroundImage, state);
}

// An attributed title wins even when it comes from normal: with a plain title for highlighted and
// an attributed one for normal, a pressed button still gives the attributed text.
std::optional<std::string> Button::currentTitle() const {
  if (auto attributed = currentAttributedTitle()) return attributed->string();
  return titleForState(state());
}

// A colour set for normal also answers for states without their own, so the defaults below, with
// their fading and greying, apply just when neither the state nor normal has a colour.
Color Button::currentTitleColor() const {
  if (auto color = titleColorForState(state())) return *color;
  if (type_ == ButtonType::Custom) return Color::white();
  // A system button's title takes the tint, faded while pressed, grey when disabled.
  if (!isEnabled()) return Color::fromWhite(0.56);
  Color tint = tintColor();
  return isHighlighted() ? tint.withAlpha(0.2) : tint;
}

std::optional<AttributedString> Button::currentAttributedTitle() const {
  return attributedTitleForState(state());
}

std::shared_ptr<Image> Button::currentImage() const { return imageForState(state()); }

std::shared_ptr<Image> Button::currentBackgroundImage() const {
  return backgroundImageForState(state());
}

std::shared_ptr<Label> Button::titleLabel() {
  if (!titleLabel_) {
    // The member is set before updateContent() runs, because that calls back into titleLabel() and
    // would otherwise make labels without end.
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::systemFont(kTitleFontSize));
    titleLabel_->setDefaultLineBreakMode(LineBreakMode::TruncateMiddle);
    addSubview(titleLabel_);
    updateContent();
  }
  return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
  if (!imageView_) {
    imageView_ = ImageView::create();
    imageView_->setContentMode(ContentMode::Center);
    // Keeps the title in front of the image whichever of the two views is made first.
    if (titleLabel_) {
      insertSubviewBelow(imageView_, titleLabel_.get());
    } else {
      addSubview(imageView_);
    }
    updateContent();
  }
  return imageView_;
}

// A subview that exists is updated even when the state has no value for it, so that the previous
// state's title or image does not linger. Making the label or image view here runs a nested
// updateContent(), which finds the member already set and so goes no deeper.
void Button::updateContent() {
  if (titleLabel_ || currentTitle()) {
    auto label = titleLabel();
    label->setTextColor(currentTitleColor());
    if (auto attributed = currentAttributedTitle()) {
      label->setAttributedText(std::move(attributed));
    } else {
      label->setText(titleForState(state()));
    }
  }
  if (imageView_ || currentImage()) imageView()->setImage(currentImage());
  if (backgroundView_ || currentBackgroundImage()) {
    if (!backgroundView_) {
      backgroundView_ = ImageView::create();
      // Index 0 puts the background behind the image and title, which may already be there.
      insertSubview(backgroundView_, 0);
    }
    backgroundView_->setImage(currentBackgroundImage());
  }
  setNeedsLayout();
}

void Button::stateDidChange() { updateContent(); }

// Insets change the placement and not the content, so asking for layout is enough.
void Button::setContentEdgeInsets(const EdgeInsets& insets) {
  contentInsets_ = insets;
  setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
  titleInsets_ = insets;
  setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
  imageInsets_ = insets;
  setNeedsLayout();
}

// Zero without an image, so the placement sums can add it without a special case.
Size Button::imageSize() const {
  auto image = currentImage();
  return image ? image->size() : Size{};
}

// The title gets what the image and its own insets leave: in a content rectangle 100 wide, with an
// image of 20 and title insets of 5 on each side, it may take up to 70.
Size Button::titleSizeWithin(const Rect& contentRect) const {
  if (!titleLabel_ || !currentTitle()) return {};
  double width =
      contentRect.size.width - imageSize().width - titleInsets_.left - titleInsets_.right;
  double height = contentRect.size.height - titleInsets_.top - titleInsets_.bottom;
  Size size = titleLabel_->sizeThatFits({std::max(width, 0.0), 0});
  // The upper bounds are raised to 0 because std::clamp needs a low bound no greater than the high
  // one, which insets larger than the content rectangle would break.
  return {std::clamp(size.width, 0.0, std::max(width, 0.0)),
          std::clamp(size.height, 0.0, std::max(height, 0.0))};
}

Rect Button::backgroundRectForBounds(const Rect& bounds) const { return bounds; }

Rect Button::contentRectForBounds(const Rect& bounds) const { return bounds.inset(contentInsets_); }

// With a content rectangle 100 wide, no insets, an image of 20 and a title of 40, the group is 60:
// centred, the image starts at 20 and the title at 40; aligned right, they start at 40 and 60.
Rect Button::titleRectForContentRect(const Rect& contentRect) const {
  Size title = titleSizeWithin(contentRect);
  Size image = imageSize();
  Rect area = contentRect.inset(titleInsets_);
  double group = image.width + title.width;
  Rect r({0, 0}, title);
  switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Center:
      r.origin.x = area.origin.x + (area.size.width - group) / 2 + image.width;
      break;
    case ContentHorizontalAlignment::Left:
      r.origin.x = area.origin.x + image.width;
      break;
    case ContentHorizontalAlignment::Right:
      r.origin.x = area.origin.x + area.size.width - title.width;
      break;
    case ContentHorizontalAlignment::Fill:
      // The title is stretched over all the width after the image, while imageRectForContentRect()
      // leaves the image at its own size.
      r.origin.x = area.origin.x + image.width;
      r.size.width = area.size.width - image.width;
      break;
  }
  switch (contentVerticalAlignment()) {
    case ContentVerticalAlignment::Center:
      r.origin.y = area.origin.y + (area.size.height - title.height) / 2;
      break;
    case ContentVerticalAlignment::Top:
      r.origin.y = area.origin.y;
      break;
    case ContentVerticalAlignment::Bottom:
      r.origin.y = area.origin.y + area.size.height - title.height;
      break;
    case ContentVerticalAlignment::Fill:
      r.origin.y = area.origin.y;
      r.size.height = area.size.height;
      break;
  }
  return r;
}

// Uses the title's measured width to place the group, so a change of title can move the image. The
// size stays that of the image, even where it exceeds the area.
Rect Button::imageRectForContentRect(const Rect& contentRect) const {
  Size title = titleSizeWithin(contentRect);
  Size image = imageSize();
  Rect area = contentRect.inset(imageInsets_);
  double group = image.width + title.width;
  Rect r({0, 0}, image);
  switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Center:
      r.origin.x = area.origin.x + (area.size.width - group) / 2;
      break;
    case ContentHorizontalAlignment::Right:
      r.origin.x = area.origin.x + area.size.width - group;
      break;
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill:
      r.origin.x = area.origin.x;
      break;
  }
  switch (contentVerticalAlignment()) {
    case ContentVerticalAlignment::Center:
      r.origin.y = area.origin.y + (area.size.height - image.height) / 2;
      break;
    case ContentVerticalAlignment::Bottom:
      r.origin.y = area.origin.y + area.size.height - image.height;
      break;
    case ContentVerticalAlignment::Top:
    case ContentVerticalAlignment::Fill:
      r.origin.y = area.origin.y;
      break;
  }
  return r;
}

// Ignores the size offered. Title and image insets are not added, and a background image acts as a
// minimum: an image of 20, a title of 40 and content insets of 10 on each side give a width of 80,
// or 100 with a background 100 wide.
Size Button::sizeThatFits(const Size&) const {
  Size title = titleLabel_ && currentTitle() ? titleLabel_->sizeThatFits({0, 0}) : Size{};
  Size image = imageSize();
  Size size{image.width + title.width + contentInsets_.left + contentInsets_.right,
            std::max(image.height, title.height) + contentInsets_.top + contentInsets_.bottom};
  if (auto background = currentBackgroundImage()) {
    size.width = std::max(size.width, background->size().width);
    size.height = std::max(size.height, background->size().height);
  }
  return size;
}

void Button::layoutSubviews() {
  Control::layoutSubviews();
  // Goes through the virtual methods, so a subclass that overrides one moves its part without
  // replacing this method.
  Rect content = contentRectForBounds(bounds());
  if (backgroundView_) backgroundView_->setFrame(backgroundRectForBounds(bounds()));
  if (imageView_) imageView_->setFrame(imageRectForContentRect(content));
  if (titleLabel_) titleLabel_->setFrame(titleRectForContentRect(content));
}

}  // namespace ui
