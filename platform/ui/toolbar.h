#pragma once
// A toolbar and its items: titled or system buttons (完成, 取消 …), fixed and flexible spaces, and
// views of the application's, laid out left to right in a 44-point bar. A picker used as a text
// field's input view usually has one above it as the input accessory view.
//
// clang-format off
//   auto done = ui::BarButtonItem::create(ui::BarButtonSystemItem::Done, [this](auto&) { close(); });
//   toolbar->setItems({ui::BarButtonItem::flexibleSpace(), done});
// clang-format on

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/ui/view.h"
#include "platform/ui/visual_effect_view.h"

namespace ui {

class Button;

enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem { Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace };

class BarButtonItem : public base::Object {
  QV_CLASS(BarButtonItem, base::Object)

 public:
  using Action = std::function<void(BarButtonItem&)>;
  static std::shared_ptr<BarButtonItem> create(std::string title, BarButtonItemStyle style,
                                               Action action);
  // System items take their title ("完成", "取消", "编辑", "存储", "+"); Done is bold.
  static std::shared_ptr<BarButtonItem> create(BarButtonSystemItem item, Action action = {});
  static std::shared_ptr<BarButtonItem> createWithCustomView(std::shared_ptr<View> view);
  static std::shared_ptr<BarButtonItem> flexibleSpace();
  static std::shared_ptr<BarButtonItem> fixedSpace(double width);

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle style) { style_ = style; }
  // The width of a fixed space (or of the item when not zero).
  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  std::optional<Color> tintColor() const { return tint_; }
  void setTintColor(std::optional<Color> color) { tint_ = color; }
  const std::shared_ptr<View>& customView() const { return customView_; }
  bool isFlexibleSpace() const { return kind_ == Kind::Flexible; }
  bool isFixedSpace() const { return kind_ == Kind::Fixed; }
  // Runs the action (as a tap on the item does).
  void trigger();

 private:
  enum class Kind { Button, Flexible, Fixed, Custom };
  Kind kind_ = Kind::Button;
  std::string title_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  double width_ = 0;
  bool enabled_ = true;
  std::optional<Color> tint_;
  std::shared_ptr<View> customView_;
  Action action_;
};

class Toolbar : public View {
  QV_CLASS(Toolbar, View)

 public:
  static std::shared_ptr<Toolbar> create(const Rect& frame = {0, 0, 320, kHeight}) {
    return makeView<Toolbar>(frame);
  }
  static constexpr double kHeight = 44;
  void initWithFrame(const Rect& frame) override;

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  // The bar's colour; absent draws the default light grey.
  std::optional<Color> barTintColor() const { return barTint_; }
  virtual void setBarTintColor(std::optional<Color> color);
  // A translucent bar (the default) shows what lies below it blurred, as VisualEffectView does,
  // with its colour laid over at most kTranslucentTintAlpha opaque; an opaque bar is its colour.
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent);
  static constexpr double kTranslucentTintAlpha = 0.8;
  static Color defaultBarTintColor() { return Color::fromRGB(247, 247, 247); }
  // The view that shows an item (its button, or its custom view); nullptr for spaces.
  std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;
  bool drawsFromWhatLiesBelow() const override { return translucent_; }

 protected:
  void layoutSubviews() override;
  void drawRect(const Rect& rect) override;

 private:
  std::optional<Color> barTint_;
  bool translucent_ = true;
  std::vector<std::shared_ptr<BarButtonItem>> items_;
  std::vector<std::shared_ptr<View>> itemViews_;
  std::shared_ptr<View> topLine_;
  BlurredBackdrop backdrop_;
};

}  // namespace ui
