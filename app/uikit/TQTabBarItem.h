#pragma once
// One cell of TQTabBar: a picture with a caption (style 0), a caption that grows with its text and
// can carry a number badge or a red dot (style 1, the filter bars), or a picture alone (style 2,
// the main tabs). The bar tags it with its index, selects it, hides the dividing line of the last
// item and installs the two change callbacks to lay itself out again when an item changes width.
//
//   auto item = TQTabBarItem::create({0, 0, 80, 44}, "价格");
//   item->setBadgeValue("3");   // 80 wide while caption, badge and padding fit, wider after

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/view.h"

namespace ui {
class Image;
class ImageView;
class Label;
}  // namespace ui

class TQTabBarItem : public ui::View {
  QV_CLASS(TQTabBarItem, ui::View)

 public:
  static constexpr int kDividingLineTag = 10201;
  static constexpr double kBadgeHeight = 15;

  using ChangeCallback = std::function<void(TQTabBarItem& item)>;

  // The style follows from what is given: title and selected picture 0, only a selected picture
  // 2, only a title 1, neither 0 without picture or caption.
  static std::shared_ptr<TQTabBarItem> create(const ui::Rect& frame,
                                              std::optional<std::string> title,
                                              std::shared_ptr<ui::Image> selectedImage,
                                              std::shared_ptr<ui::Image> unselectedImage);
  // A text item.
  static std::shared_ptr<TQTabBarItem> create(const ui::Rect& frame, std::string title);

  int64_t style() const { return style_; }
  bool isSelected() const { return selected_; }
  // The caption takes the selected or unselected colour, the picture view the matching picture.
  void setSelected(bool selected);

  const std::optional<std::string>& title() const { return title_; }
  // A title lays the item out and tells blockTitleDidChange; the red dot follows the text.
  void setTitle(std::optional<std::string> title);
  const std::optional<ui::Font>& titleFont() const { return titleFont_; }
  void setTitleFont(const ui::Font& font);
  const std::optional<ui::Color>& selectedTitleColor() const { return selectedTitleColor_; }
  // Paints the caption at once, whatever the selection.
  void setSelectedTitleColor(const ui::Color& color);
  const std::optional<ui::Color>& unselectedTitleColor() const { return unselectedTitleColor_; }
  void setUnselectedTitleColor(const ui::Color& color);

  const std::optional<std::string>& badgeValue() const { return badgeValue_; }
  // Shown when the value reads as a number above 0, as "99+" above 99; lays the item out and
  // tells blockBadgeValueDidChange.
  void setBadgeValue(std::optional<std::string> value);
  bool badgeValueShow() const { return badgeValueShow_; }
  // Shows or hides the badge without any layout.
  void setBadgeValueShow(bool show);
  ui::Color badgeColor() const { return badgeColor_; }
  void setBadgeColor(const ui::Color& color);
  ui::Color badgeBackgroundColor() const { return badgeBackgroundColor_; }
  void setBadgeBackgroundColor(const ui::Color& color);
  ui::Color badgeBorderColor() const { return badgeBorderColor_; }
  void setBadgeBorderColor(const ui::Color& color);
  // The last width given; the badge starts with a one-pixel outline all the same.
  double badgeBorderWidth() const { return badgeBorderWidth_; }
  void setBadgeBorderWidth(double width);

  const std::shared_ptr<ui::Image>& backgroundImage() const { return backgroundImage_; }
  // A picture behind the content, aspect-filled over the item; none removes it.
  void setBackgroundImage(std::shared_ptr<ui::Image> image);
  // The last value given; the line shows from creation until told otherwise.
  bool showDividingLine() const { return showDividingLine_; }
  void setShowDividingLine(bool show);
  // Text items only.
  void showRedPoint(bool show);

  double hPadding() const { return hPadding_; }
  void setHPadding(double padding);
  // 0 makes a text item always take the width its caption needs.
  double minWidth() const { return minWidth_; }
  void setMinWidth(double width);
  int64_t filterType() const { return filterType_; }
  void setFilterType(int64_t type) { filterType_ = type; }

  const ChangeCallback& blockTitleDidChange() const { return blockTitleDidChange_; }
  void setBlockTitleDidChange(ChangeCallback block) { blockTitleDidChange_ = std::move(block); }
  const ChangeCallback& blockBadgeValueDidChange() const { return blockBadgeValueDidChange_; }
  void setBlockBadgeValueDidChange(ChangeCallback block) {
    blockBadgeValueDidChange_ = std::move(block);
  }

  // Sizes a text item to caption, badge and padding; places the badge of a picture item.
  void adjustItemWithTitle(const std::optional<std::string>& title,
                           const std::optional<std::string>& badge);

  // The text read as a decimal number, as the badge reads it: 0 when it does not start with one.
  static double numericValue(const std::optional<std::string>& text);

 private:
  void build(const ui::Rect& frame, const std::optional<std::string>& title);
  void runBlock(const ChangeCallback& block);
  // After a change of padding or minimum width: lays out and tells both callbacks as they apply.
  void relayoutForSizing();

  std::optional<std::string> title_;
  std::optional<ui::Font> titleFont_;
  std::optional<ui::Color> selectedTitleColor_;
  std::optional<ui::Color> unselectedTitleColor_;
  int64_t style_ = 0;
  std::optional<std::string> badgeValue_;
  bool badgeValueShow_ = false;
  ui::Color badgeColor_ = ui::Color::white();
  ui::Color badgeBackgroundColor_ = ui::Color::fromRGB(255, 74, 74);
  ui::Color badgeBorderColor_ = ui::Color::fromRGB(255, 74, 74);
  double badgeBorderWidth_ = 0;
  std::shared_ptr<ui::Image> backgroundImage_;
  bool showDividingLine_ = false;
  double hPadding_ = 10;
  double minWidth_ = 0;
  int64_t filterType_ = 0;
  ChangeCallback blockTitleDidChange_;
  ChangeCallback blockBadgeValueDidChange_;

  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> badgeLabel_;
  std::shared_ptr<ui::ImageView> redPoint_;
  std::shared_ptr<ui::ImageView> backgroundImageView_;
  std::shared_ptr<ui::View> dividingLine_;
  std::shared_ptr<ui::Image> selectedImage_;
  std::shared_ptr<ui::Image> unselectedImage_;
  bool selected_ = false;
};
