/*
 * Builds bar button items and turns a list of them into a row of views. setItems() makes a system
 * button for a titled item, takes the view of a custom one and stores an empty slot for a space,
 * so items_ and itemViews_ share their indices; layout and lookup rely on that pairing. A tap goes
 * from the button through a weak reference to trigger(), which runs the action. An opaque bar gets
 * its colour from the view's background, a translucent one from drawRect().
 */
#include "platform/ui/toolbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/screen.h"
#include "platform/ui/visual_effect_view.h"

namespace ui {
namespace {

constexpr double kEdgeMargin = 12;
constexpr double kItemGap = 10;

std::string systemTitle(BarButtonSystemItem item) {
  switch (item) {
    case BarButtonSystemItem::Done:
      return "完成";
    case BarButtonSystemItem::Cancel:
      return "取消";
    case BarButtonSystemItem::Edit:
      return "编辑";
    case BarButtonSystemItem::Save:
      return "存储";
    case BarButtonSystemItem::Add:
      return "+";
    default:
      return {};
  }
}

}  // namespace

QV_REGISTER_CLASS(BarButtonItem)
QV_REGISTER_CLASS(Toolbar)

std::shared_ptr<BarButtonItem> BarButtonItem::create(std::string title, BarButtonItemStyle style,
                                                     Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->title_ = std::move(title);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::create(BarButtonSystemItem system, Action action) {
  // Spaces drop the action, since no button is made that could run it. A fixed space made this way
  // starts at width 0 and needs setWidth() to grow.
  if (system == BarButtonSystemItem::FlexibleSpace) return flexibleSpace();
  if (system == BarButtonSystemItem::FixedSpace) return fixedSpace(0);
  return create(
      systemTitle(system),
      system == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Plain,
      std::move(action));
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithCustomView(std::shared_ptr<View> view) {
  auto item = std::make_shared<BarButtonItem>();
  item->kind_ = Kind::Custom;
  item->customView_ = std::move(view);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
  auto item = std::make_shared<BarButtonItem>();
  item->kind_ = Kind::Flexible;
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
  auto item = std::make_shared<BarButtonItem>();
  item->kind_ = Kind::Fixed;
  item->width_ = width;
  return item;
}

void BarButtonItem::trigger() {
  if (!enabled_ || !action_) return;
  // The action may replace the toolbar's items and so drop the last other reference to this one;
  // keep holds the item until the call returns.
  auto keep = shared_from_this();
  auto action = action_;
  action(*this);
}

void Toolbar::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setOpaque(false);
  topLine_ = View::create();
  topLine_->setBackgroundColor(Color::fromRGB(178, 178, 178));
  addSubview(topLine_);
}

void Toolbar::setBarTintColor(std::optional<Color> color) {
  barTint_ = color;
  // While translucent the background stays unset, because drawRect() paints the tint itself over
  // the blur.
  if (!translucent_) setBackgroundColor(barTint_.value_or(defaultBarTintColor()));
  setNeedsDisplay();
}

void Toolbar::setTranslucent(bool translucent) {
  translucent_ = translucent;
  setBackgroundColor(translucent_ ? std::nullopt
                                  : std::optional<Color>(barTint_.value_or(defaultBarTintColor())));
  setNeedsDisplay();
}

void Toolbar::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context || !translucent_) return;
  backdrop_.draw(*context, bounds(), VisualEffectView::kBlurRadius);
  const Color tint = barTint_.value_or(defaultBarTintColor());
  // The tint's own alpha wins when it is lower than the cap: 1 is drawn at 0.8, while 0.5 stays
  // 0.5.
  context->setFillColor(tint.withAlpha(std::min(tint.a, kTranslucentTintAlpha)));
  context->fillRect(bounds());
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  // Old views leave before new ones arrive, so a custom view present in both lists is taken out
  // and added again rather than lost.
  for (auto& view : itemViews_) {
    if (view) view->removeFromSuperview();
  }
  itemViews_.clear();
  items_ = std::move(items);
  for (auto& item : items_) {
    std::shared_ptr<View> view;
    if (item->customView()) {
      view = item->customView();
    } else if (!item->isFlexibleSpace() && !item->isFixedSpace()) {
      auto button = Button::create(ButtonType::System);
      button->setTitle(item->title(), ControlState::Normal);
      button->titleLabel()->setFont(item->style() == BarButtonItemStyle::Done
                                        ? Font::boldSystemFont(17)
                                        : Font::systemFont(17));
      if (item->tintColor()) button->setTintColor(item->tintColor());
      button->setEnabled(item->isEnabled());
      // The button keeps only a weak reference, so a tap after the item has gone does nothing.
      // trigger() checks the item's own enabled state again.
      std::weak_ptr<BarButtonItem> weak = item;
      button->addTarget(
          this,
          [weak](Control&, const Event*) {
            if (auto target = weak.lock()) target->trigger();
          },
          ControlEvent::TouchUpInside);
      view = button;
    }
    if (view) addSubview(view);
    // Pushed even when null: a space must fill its slot, or later items would be paired with the
    // wrong views.
    itemViews_.push_back(view);
  }
  setNeedsLayout();
}

std::shared_ptr<View> Toolbar::viewForItem(const BarButtonItem& item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == &item) return itemViews_[i];
  }
  return nullptr;
}

void Toolbar::layoutSubviews() {
  Rect b = bounds();
  topLine_->setFrame({0, 0, b.width(), Screen::main().hairline()});
  // Items take their own widths; the flexible spaces share what is left.
  std::vector<double> widths(items_.size(), 0);
  // With a flexible space and a 40-point button in a 320-point bar, used is 24 + 40 = 64 and share
  // is 256. The button then starts at 12 + 256 = 268 and ends at 308, one margin short of the
  // right edge.
  double used = 2 * kEdgeMargin;
  int flexible = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item->isFlexibleSpace()) {
      ++flexible;
      continue;
    }
    if (item->isFixedSpace()) {
      widths[i] = item->width();
    } else if (item->width() > 0) {
      widths[i] = item->width();
    } else if (auto& view = itemViews_[i]) {
      widths[i] =
          item->customView() ? view->frame().width() : std::ceil(view->sizeThatFits({}).width);
    }
    used += widths[i];
    if (i + 1 < items_.size()) used += kItemGap;
  }
  // When the items are wider than the bar, the flexible spaces shrink to 0 and the row runs on
  // past the right edge.
  double share = flexible > 0 ? std::max(0.0, b.width() - used) / flexible : 0;
  double x = kEdgeMargin;
  for (size_t i = 0; i < items_.size(); ++i) {
    double width = items_[i]->isFlexibleSpace() ? share : widths[i];
    if (auto& view = itemViews_[i]) {
      // Buttons fill the bar's height; a custom view keeps its own and is centred, so 30 points in
      // a 44-point bar gives y = 7.
      double height = items_[i]->customView() ? view->frame().height() : b.height();
      view->setFrame({x, (b.height() - height) / 2, width, height});
    }
    x += width + (items_[i]->isFlexibleSpace() ? 0 : kItemGap);
  }
}

}  // namespace ui
