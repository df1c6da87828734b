/*
 * Builds one tab out of a caption, a picture or both, with a badge and a dividing line, and works
 * out how wide it must be. build fixes the style once from what it is given. Later changes of
 * title, font, badge or padding go through adjustItemWithTitle, which resizes title-only items and
 * in the others just places the badge. The change callbacks run after that, so an owner that lays
 * out its items reads the new width. Selection here changes the look only and calls nobody.
 */
#include "app/uikit/TQTabBarItem.h"

#include <cstdlib>

#include "app/core/util/StringUtil.h"
#include "platform/base/text.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQTabBarItem)

namespace {

constexpr double kIconSide = 24;
constexpr double kBadgeGap = 10;
// Used for values above 9; a single digit gets a badge as wide as it is high, which the corner
// radius turns into a circle.
constexpr double kWideBadgeWidth = 22.5;
// Pictures at least as tall as the item are shown this high.
constexpr double kTallPictureHeight = 40;
const char* const kRedPointImageName = "home_point";

}  // namespace

std::shared_ptr<TQTabBarItem> TQTabBarItem::create(const ui::Rect& frame,
                                                   std::optional<std::string> title,
                                                   std::shared_ptr<ui::Image> selectedImage,
                                                   std::shared_ptr<ui::Image> unselectedImage) {
  auto item = std::make_shared<TQTabBarItem>();
  // The pictures go in first: build chooses the style from selectedImage_ and starts by showing
  // unselectedImage_.
  item->selectedImage_ = std::move(selectedImage);
  item->unselectedImage_ = std::move(unselectedImage);
  item->initWithFrame(frame);
  item->build(frame, title);
  return item;
}

std::shared_ptr<TQTabBarItem> TQTabBarItem::create(const ui::Rect& frame, std::string title) {
  return create(frame, std::move(title), nullptr, nullptr);
}

double TQTabBarItem::numericValue(const std::optional<std::string>& text) {
  if (!text) return 0;
  // Reads a leading number: "12" gives 12, "5 new" gives 5, and text that starts with no number
  // gives 0.
  return std::strtod(text->c_str(), nullptr);
}

void TQTabBarItem::build(const ui::Rect& frame, const std::optional<std::string>& title) {
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(true);
  minWidth_ = frame.width();
  const double h = frame.height();
  contentView_ = ui::View::create({0, 0, minWidth_, h});
  contentView_->setBackgroundColor(ui::Color::clear());

  // Style 0 is picture and title, 2 picture only, 1 title only. selectedImage_ alone decides
  // whether there is a picture.
  if (title && selectedImage_) {
    style_ = 0;
    // In an item 75 wide the picture starts at 25.5. It ends 30 down, which puts the title between
    // 33 and 43.
    imageView_ = ui::ImageView::create({(minWidth_ - kIconSide) / 2, 6, kIconSide, kIconSide});
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setUserInteractionEnabled(true);
    contentView_->addSubview(imageView_);
    // Sets just the picture; the label does not exist yet and gets its colour further down.
    setSelected(false);
    titleLabel_ = ui::Label::create(
        {5, imageView_->frame().maxY() + 3, contentView_->frame().width() - 10, 10});
    titleLabel_->setFont(ui::Font::boldSystemFont(10));
  } else if (selectedImage_) {
    style_ = 2;
    const ui::Size picture = selectedImage_->size();
    // In an item 49 high, a picture 120 by 60 is shown 80 by 40, while one 30 high keeps its size.
    // A picture of height 0 gets width 0 instead of a division by zero.
    const double shownHeight = picture.height >= h ? kTallPictureHeight : picture.height;
    const double shownWidth = picture.height > 0 ? shownHeight * picture.width / picture.height : 0;
    imageView_ = ui::ImageView::create(
        {(minWidth_ - shownWidth) / 2, (h - shownHeight) / 2, shownWidth, shownHeight});
    imageView_->setUserInteractionEnabled(true);
    contentView_->addSubview(imageView_);
    setSelected(false);
  } else if (title) {
    style_ = 1;
    titleLabel_ = ui::Label::create({5, 0, minWidth_ - 10, h});
    titleLabel_->setFont(ui::Font::boldSystemFont(14));
    // No other style has a dot, so showRedPoint does nothing there. The x given here is replaced
    // by setTitle at the end of build.
    redPoint_ = ui::ImageView::create(ui::Image::named(kRedPointImageName));
    redPoint_->setFrame({minWidth_ - 25, titleLabel_->frame().minY() + 8,
                         redPoint_->frame().width(), redPoint_->frame().height()});
    redPoint_->setHidden(true);
  }
  if (titleLabel_) {
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    if (unselectedTitleColor_) titleLabel_->setTextColor(*unselectedTitleColor_);
    contentView_->addSubview(titleLabel_);
  }
  if (redPoint_) contentView_->addSubview(redPoint_);

  badgeLabel_ = ui::Label::create({minWidth_ - 20, 5, kBadgeHeight, kBadgeHeight});
  badgeLabel_->setTextColor(badgeColor_);
  badgeLabel_->setBackgroundColor(badgeBackgroundColor_);
  badgeLabel_->layer()->setBorderColor(badgeBorderColor_);
  badgeLabel_->layer()->setBorderWidth(ui::Screen::main().hairline());
  badgeLabel_->layer()->setCornerRadius(kBadgeHeight / 2);
  badgeLabel_->setClipsToBounds(true);
  badgeLabel_->setHidden(true);
  badgeLabel_->setTextAlignment(ui::TextAlignment::Center);
  badgeLabel_->setFont(ui::Font::systemFont(10));
  contentView_->addSubview(badgeLabel_);
  addSubview(contentView_);

  const double lineLength = titleLabel_ ? titleLabel_->font().pointSize() + 6 : h;
  dividingLine_ = ui::View::create({minWidth_ - 1, (h - lineLength) / 2, 1, lineLength});
  dividingLine_->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  dividingLine_->setTag(kDividingLineTag);
  addSubview(dividingLine_);

  // Comes last because it measures with the label's font and moves the badge, the line and the
  // dot, which must all exist by now.
  setTitle(title);
}

void TQTabBarItem::runBlock(const ChangeCallback& block) {
  if (block) block(*this);
}

void TQTabBarItem::setSelected(bool selected) {
  selected_ = selected;
  const auto& colour = selected ? selectedTitleColor_ : unselectedTitleColor_;
  if (titleLabel_ && colour) titleLabel_->setTextColor(*colour);
  if (imageView_) imageView_->setImage(selected ? selectedImage_ : unselectedImage_);
}

void TQTabBarItem::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  // Without a title the label is emptied, but the widths stay as they are and the callback does
  // not run.
  if (title_) {
    adjustItemWithTitle(title_, badgeValue_);
    runBlock(blockTitleDidChange_);
  }
  if (titleLabel_) titleLabel_->setText(title_);
  if (redPoint_) {
    ui::Rect dot = redPoint_->frame();
    // Half of a centred caption lies right of the middle, so 7.5 per character puts the dot near
    // its end: a minimum width of 75 and two characters give 37.5 + 15 = 52.5.
    dot.origin.x = minWidth_ / 2 + 7.5 * double(base::utf16Length(title_.value_or("")));
    redPoint_->setFrame(dot);
  }
}

void TQTabBarItem::setTitleFont(const ui::Font& font) {
  titleFont_ = font;
  // The label needs the font before the next step, which measures the title with it.
  if (titleLabel_) titleLabel_->setFont(font);
  adjustItemWithTitle(title_, badgeValue_);
  runBlock(blockTitleDidChange_);
}

void TQTabBarItem::setSelectedTitleColor(const ui::Color& color) {
  selectedTitleColor_ = color;
  if (titleLabel_) titleLabel_->setTextColor(color);
}

void TQTabBarItem::setUnselectedTitleColor(const ui::Color& color) {
  unselectedTitleColor_ = color;
  if (titleLabel_) titleLabel_->setTextColor(color);
}

void TQTabBarItem::setBadgeValue(std::optional<std::string> value) {
  badgeValue_ = std::move(value);
  const double number = numericValue(badgeValue_);
  std::optional<std::string> text = badgeValue_;
  // "5" is shown as it is and "120" as "99+"; "0", text without a number and no value hide the
  // badge. badgeValue_ keeps the full value, and the layout is worked out from that.
  const bool shown = badgeValue_ && number > 0;
  if (shown && number > 99) text = "99+";
  badgeLabel_->setHidden(!shown);
  adjustItemWithTitle(title_, badgeValue_);
  runBlock(blockBadgeValueDidChange_);
  badgeLabel_->setText(text);
}

void TQTabBarItem::setBadgeValueShow(bool show) {
  badgeValueShow_ = show;
  // Lasts until the next setBadgeValue, which decides again from the number.
  badgeLabel_->setHidden(!show);
}

// The badge setters write straight to a label that build makes, so they need an item that came
// from create.
void TQTabBarItem::setBadgeColor(const ui::Color& color) {
  badgeColor_ = color;
  badgeLabel_->setTextColor(color);
}

void TQTabBarItem::setBadgeBackgroundColor(const ui::Color& color) {
  badgeBackgroundColor_ = color;
  badgeLabel_->setBackgroundColor(color);
}

void TQTabBarItem::setBadgeBorderColor(const ui::Color& color) {
  badgeBorderColor_ = color;
  badgeLabel_->layer()->setBorderColor(color);
}

void TQTabBarItem::setBadgeBorderWidth(double width) {
  badgeBorderWidth_ = width;
  badgeLabel_->layer()->setBorderWidth(width);
}

void TQTabBarItem::setBackgroundImage(std::shared_ptr<ui::Image> image) {
  // One picture behind the content at a time.
  if (backgroundImageView_) backgroundImageView_->removeFromSuperview();
  backgroundImageView_ = nullptr;
  backgroundImage_ = std::move(image);
  if (!backgroundImage_) return;
  backgroundImageView_ = ui::ImageView::create({{0, 0}, frame().size});
  backgroundImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  backgroundImageView_->setImage(backgroundImage_);
  // Goes below the content view, so the caption, the picture and the badge stay in front of it.
  insertSubviewBelow(backgroundImageView_, contentView_.get());
}

void TQTabBarItem::setShowDividingLine(bool show) {
  showDividingLine_ = show;
  dividingLine_->setHidden(!show);
}

void TQTabBarItem::showRedPoint(bool show) {
  if (redPoint_) redPoint_->setHidden(!show);
}

void TQTabBarItem::setHPadding(double padding) {
  hPadding_ = padding;
  relayoutForSizing();
}

void TQTabBarItem::setMinWidth(double width) {
  // 0 means no minimum: a title-only item is then sized to its content.
  minWidth_ = width;
  relayoutForSizing();
}

void TQTabBarItem::relayoutForSizing() {
  // With neither a title nor a badge there is nothing to fit. With both, both callbacks run, and
  // an owner that lays out on each does so twice.
  if (!title_ && !badgeValue_) return;
  adjustItemWithTitle(title_, badgeValue_);
  if (title_) runBlock(blockTitleDidChange_);
  if (badgeValue_) runBlock(blockBadgeValueDidChange_);
}

void TQTabBarItem::adjustItemWithTitle(const std::optional<std::string>& title,
                                       const std::optional<std::string>& badge) {
  // A hidden badge (0 or below) still takes its room while there is a value.
  const double badgeWidth = badge ? (numericValue(badge) > 9 ? kWideBadgeWidth : kBadgeHeight) : 0;
  const double gap = badge ? kBadgeGap : 0;
  // Items with a picture keep their width; the badge just moves to the picture's right edge.
  if (style_ != 1) {
    const double pictureRight = imageView_ ? imageView_->frame().maxX() : 0;
    badgeLabel_->setFrame({pictureRight, hPadding_ / 2, badgeWidth, kBadgeHeight});
    return;
  }
  const double captionWidth = title ? StringUtil::sizeWithFontEX(*title, titleLabel_->font()).width
                                    : titleLabel_->frame().width();
  const double fitWidth = title ? captionWidth : 0;
  ui::Rect item = frame();
  // With minimum width 75, padding 5, a caption 42 wide and badge "12", 75 - 22.5 - 10 - 10 leaves
  // 32.5, too little, so the item becomes 10 + 22.5 + 42 + 10 = 84.5 wide. Without the badge 65 is
  // left and it stays at 75.
  const bool fits = minWidth_ != 0 && fitWidth <= minWidth_ - badgeWidth - 2 * hPadding_ - gap;
  item.size.width = fits ? minWidth_ : gap + badgeWidth + captionWidth + 2 * hPadding_;
  setFrame(item);
  const double w = item.width(), h = item.height();

  ui::Rect caption = titleLabel_->frame();
  caption.size.width = captionWidth;
  // Centred without a badge, otherwise packed against it from the right. In the 84.5 wide item the
  // caption runs from 5 to 47 and the badge starts at 57, after the gap of 10.
  caption.origin.x =
      badgeWidth == 0 ? (w - captionWidth) / 2 : w - captionWidth - gap - hPadding_ - badgeWidth;
  titleLabel_->setFrame(caption);
  ui::Rect line = dividingLine_->frame();
  // The line follows the right edge, which has moved if the width changed.
  line.origin.x = w - line.width();
  dividingLine_->setFrame(line);
  badgeLabel_->setFrame(
      {w - badgeWidth - hPadding_, (h - kBadgeHeight) / 2, badgeWidth, kBadgeHeight});
}
