#pragma once
// A button: per-state title, title colour, attributed title, image and background image (a state
// without its own falls back to normal), with insets for content, title and image. Its title label
// and image views are subviews made when first needed.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace ui {

enum class ButtonType { Custom, System };

class Button : public Control {
  QV_CLASS(Button, Control)

 public:
  // The phone's buttonWithType: a system button takes the tint colour for its title.
  static std::shared_ptr<Button> create(ButtonType type, const Rect& frame = {});
  // A custom button, as made with initWithFrame.
  static std::shared_ptr<Button> create(const Rect& frame = {}) {
    return create(ButtonType::Custom, frame);
  }
  explicit Button(ButtonType type = ButtonType::Custom) : type_(type) {}
  void initWithFrame(const Rect& frame) override;

  ButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, ControlStates state);
  std::optional<std::string> titleForState(ControlStates state) const;
  void setTitleColor(std::optional<Color> color, ControlStates state);
  std::optional<Color> titleColorForState(ControlStates state) const;
  void setAttributedTitle(std::optional<AttributedString> title, ControlStates state);
  std::optional<AttributedString> attributedTitleForState(ControlStates state) const;
  void setImage(std::shared_ptr<Image> image, ControlStates state);
  std::shared_ptr<Image> imageForState(ControlStates state) const;
  void setBackgroundImage(std::shared_ptr<Image> image, ControlStates state);
  std::shared_ptr<Image> backgroundImageForState(ControlStates state) const;

  // The values for the current state.
  std::optional<std::string> currentTitle() const;
  Color currentTitleColor() const;
  std::optional<AttributedString> currentAttributedTitle() const;
  std::shared_ptr<Image> currentImage() const;
  std::shared_ptr<Image> currentBackgroundImage() const;

  // The label that shows the title (font, line-break mode and so on are set on it).
  std::shared_ptr<Label> titleLabel();
  std::shared_ptr<ImageView> imageView();

  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(const EdgeInsets& insets);
  EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(const EdgeInsets& insets);
  EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(const EdgeInsets& insets);
  // The renderer darkens the image of a highlighted button (disabled: lightens) when set.
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }
  bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
  void setAdjustsImageWhenDisabled(bool adjusts) { adjustsImageWhenDisabled_ = adjusts; }

  // Placement, overridable as on the phone. The image and title sit side by side (image first)
  // as one group aligned in the content rectangle; each is placed within the content rectangle
  // shrunk by its own insets, so an inset moves its part by half its amount when centred.
  virtual Rect backgroundRectForBounds(const Rect& bounds) const;
  virtual Rect contentRectForBounds(const Rect& bounds) const;
  virtual Rect titleRectForContentRect(const Rect& contentRect) const;
  virtual Rect imageRectForContentRect(const Rect& contentRect) const;

  // Image plus title plus the content insets.
  Size sizeThatFits(const Size& size) const override;
  std::optional<std::string> displayedText() const override { return currentTitle(); }

 protected:
  void layoutSubviews() override;
  void stateDidChange() override;

 private:
  struct StateValues {
    std::optional<std::string> title;
    std::optional<Color> titleColor;
    std::optional<AttributedString> attributedTitle;
    std::shared_ptr<Image> image;
    std::shared_ptr<Image> backgroundImage;
  };
  // The value of `member` for `state`, else for normal.
  template <typename T>
  T lookup(T StateValues::*member, ControlStates state) const;
  Size titleSizeWithin(const Rect& contentRect) const;
  Size imageSize() const;
  // Puts the current state's values into the subviews.
  void updateContent();

  ButtonType type_;
  std::map<ControlStates, StateValues> states_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<ImageView> backgroundView_;
  EdgeInsets contentInsets_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
  bool adjustsImageWhenHighlighted_ = true;
  bool adjustsImageWhenDisabled_ = true;
};

}  // namespace ui
