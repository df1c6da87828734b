/*
 * Builds, lays out and draws a table row: a content view with labels and an image, plus the
 * accessory, separator, delete button and editing controls around it. Parts are mostly created on
 * first use or when the table asks for them, and setters that change the arrangement mark the cell
 * for layout, so layoutSubviews() is the one place that computes their frames. Selection, editing
 * and deletion are not decided here. Touches and taps go to the enclosing table, found by walking
 * up the superviews, and the table answers by calling the cell's state setters.
 */
#include "platform/ui/table_view_cell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"

namespace ui {
namespace {

constexpr double kMargin = 15;
constexpr double kAccessoryGap = 10;
constexpr double kValue2TitleWidth = 67;
const Color kSelectedBackground = Color::fromRGB(217, 217, 217);
const Color kDetailGrey = Color::fromRGB(142, 142, 147);
const Color kChevronGrey = Color::fromRGB(199, 199, 204);
const Color kDeleteRed = Color::fromRGB(255, 59, 48);
const Color kInsertGreen = Color::fromRGB(76, 217, 100);

// Used both to create a drawn accessory and to lay it out, so the box and the drawing in
// drawRect() stay in step. A size changed here needs the matching coordinates changed there.
Size accessorySize(TableViewCellAccessoryType type) {
  switch (type) {
    case TableViewCellAccessoryType::DisclosureIndicator:
      return {8, 13};
    case TableViewCellAccessoryType::Checkmark:
      return {14, 11};
    case TableViewCellAccessoryType::DetailButton:
      return {22, 22};
    case TableViewCellAccessoryType::DetailDisclosureButton:
      // The circle, a gap of 15 and the chevron: 45 wide in total. drawRect() splits the box the
      // same way, from its left and right edges.
      return {22 + 15 + 8, 22};
    case TableViewCellAccessoryType::None:
      return {};
  }
  return {};
}

bool isDetailButton(TableViewCellAccessoryType type) {
  return type == TableViewCellAccessoryType::DetailButton ||
         type == TableViewCellAccessoryType::DetailDisclosureButton;
}

// The inset of 1.5 leaves room for half of the 2-wide line and its square caps. In an 8 by 13 box
// the stroke runs from (1.5, 1.5) to (6.5, 6.5) and back to (1.5, 11.5).
void drawChevron(GraphicsContext& context, const Rect& box) {
  context.setStrokeColor(kChevronGrey);
  context.setLineWidth(2);
  context.setLineCap(LineCap::Square);
  context.beginPath();
  context.moveTo({box.minX() + 1.5, box.minY() + 1.5});
  context.lineTo({box.maxX() - 1.5, box.midY()});
  context.lineTo({box.minX() + 1.5, box.maxY() - 1.5});
  context.strokePath();
}

void drawDetailButton(GraphicsContext& context, const Rect& box, const Color& tint) {
  context.setStrokeColor(tint);
  context.setFillColor(tint);
  context.setLineWidth(1);
  context.beginPath();
  // Half the line width, so the outline falls inside the box and isn't cut at its edge.
  context.addEllipse(box.insetBy(0.5, 0.5));
  context.strokePath();
  // The "i": a dot above a stem.
  context.fillEllipse({box.midX() - 1, box.minY() + 5, 2, 2});
  context.fillRect({box.midX() - 1, box.minY() + 9, 2, 8});
}

}  // namespace

QV_REGISTER_CLASS(TableViewCell)
QV_REGISTER_CLASS(TableViewCellAccessory)
QV_REGISTER_CLASS(TableViewCellSeparatorView)
QV_REGISTER_CLASS(TableViewCellEditControl)
QV_REGISTER_CLASS(TableViewCellReorderControl)

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

TableViewCell::~TableViewCell() = default;

void TableViewCell::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(Color::white());
  // While the delete button shows, the content is shifted left past the row's edge; clipping keeps
  // it from drawing outside the row.
  setClipsToBounds(true);
  contentView_ = View::create(bounds());
  contentView_->setBackgroundColor(std::nullopt);
  contentView_->setOpaque(false);
  addSubview(contentView_);
  separator_ = TableViewCellSeparatorView::create();
  separator_->setHidden(true);
  separator_->setUserInteractionEnabled(false);
  addSubview(separator_);
  // Called for its side effect. layoutStandardParts() uses the detail label without a null check
  // in the styles other than Default, so it has to exist before the first layout. The call must
  // follow the creation of contentView_, to which the label is added.
  if (style_ != TableViewCellStyle::Default) detailTextLabel();
}

// Clears just the highlight and the delete button. Texts, image, accessory and the selected flag
// keep their values from the previous row, so whoever fills the cell again has to set them.
void TableViewCell::prepareForReuse() {
  setHighlighted(false, false);
  hideDeleteConfirmation();
}

// ---- Parts ----

std::shared_ptr<Label> TableViewCell::textLabel() {
  // Created on first request, so a cell that never asks for a title has no label; code that uses
  // the member directly has to check it for null. The same holds for the image view.
  if (!textLabel_) {
    textLabel_ = Label::create();
    textLabel_->setBackgroundColor(std::nullopt);
    textLabel_->setHighlightedTextColor(Color::black());
    switch (style_) {
      case TableViewCellStyle::Value1:
        textLabel_->setFont(Font::systemFont(17));
        break;
      case TableViewCellStyle::Value2:
        textLabel_->setFont(Font::boldSystemFont(12));
        textLabel_->setTextColor(Color::fromRGB(0, 122, 255));
        textLabel_->setTextAlignment(TextAlignment::Right);
        break;
      default:
        textLabel_->setFont(Font::systemFont(18));
        break;
    }
    contentView_->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  // The Default style has no second label, so callers must expect nullptr here.
  if (style_ == TableViewCellStyle::Default) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = Label::create();
    detailTextLabel_->setBackgroundColor(std::nullopt);
    switch (style_) {
      case TableViewCellStyle::Value1:
        detailTextLabel_->setFont(Font::systemFont(17));
        detailTextLabel_->setTextColor(kDetailGrey);
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
        break;
      case TableViewCellStyle::Value2:
        detailTextLabel_->setFont(Font::systemFont(15));
        break;
      default:
        detailTextLabel_->setFont(Font::systemFont(12));
        break;
    }
    contentView_->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = ImageView::create();
    // Index 0 puts the image behind labels that may already be in the content view.
    contentView_->insertSubview(imageView_, 0);
    setNeedsLayout();
  }
  return imageView_;
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  // Index 0 keeps this view beneath the content and also beneath a selection background that is
  // already showing. A null view just removes the old one.
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

std::shared_ptr<View> TableViewCell::selectedBackgroundView() {
  // Creates the default grey view without attaching it; updateSelectionLook() adds it to the cell
  // when the row has a selection to show.
  if (!selectedBackgroundView_) {
    selectedBackgroundView_ = View::create(bounds());
    selectedBackgroundView_->setBackgroundColor(kSelectedBackground);
  }
  return selectedBackgroundView_;
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  // Puts the new view in place at once if the row is selected or highlighted. After a null view,
  // the getter makes the default grey one again when it is next needed.
  updateSelectionLook();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
  accessoryType_ = type;
  updateAccessory();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  accessoryView_ = std::move(view);
  updateAccessory();
}

void TableViewCell::setEditingAccessoryType(TableViewCellAccessoryType type) {
  editingAccessoryType_ = type;
  updateAccessory();
}

void TableViewCell::updateAccessory() {
  // While editing, the editing type alone counts and a custom accessory view is left out.
  // Otherwise a custom view wins over the accessory type.
  TableViewCellAccessoryType type = editing_ ? editingAccessoryType_ : accessoryType_;
  std::shared_ptr<View> wanted = editing_ ? nullptr : accessoryView_;
  if (!wanted && type != TableViewCellAccessoryType::None) {
    auto current = std::dynamic_pointer_cast<TableViewCellAccessory>(shownAccessory_);
    // Keeps the drawn accessory when its type already matches, so repeated calls with the same
    // type don't replace the view or its tap recognizer.
    wanted = current && current->type() == type ? current : TableViewCellAccessory::create(type);
  }
  if (shownAccessory_ != wanted) {
    if (shownAccessory_) shownAccessory_->removeFromSuperview();
    shownAccessory_ = wanted;
    if (shownAccessory_) addSubview(shownAccessory_);
  }
  setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
  selectionStyle_ = style;
  updateSelectionLook();
}

void TableViewCell::setSeparatorInset(const EdgeInsets& insets) {
  separatorInset_ = insets;
  // Records that an inset was given explicitly, which the values alone can't show when they equal
  // the initial ones.
  separatorInsetSet_ = true;
  setNeedsLayout();
}

void TableViewCell::setIndentationLevel(int level) {
  indentationLevel_ = level;
  setNeedsLayout();
}

void TableViewCell::setIndentationWidth(double width) {
  indentationWidth_ = width;
  setNeedsLayout();
}

// ---- State ----

void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  updateSelectionLook();
}

// Derives the look from both flags and the selection style, so a row stays marked when its
// highlight ends but it is still selected. The setters store their value first and then call this.
void TableViewCell::updateSelectionLook() {
  bool shows = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  if (shows) {
    auto view = selectedBackgroundView();
    // Attached just once, above the custom background if there is one and otherwise at the very
    // bottom, so it lies behind the content in both cases.
    if (view->superview().get() != this) {
      if (backgroundView_) {
        insertSubviewAbove(view, backgroundView_.get());
      } else {
        insertSubview(view, 0);
      }
      view->setFrame(bounds());
    }
  } else if (selectedBackgroundView_) {
    // Detached but kept in the member, ready for the next selection.
    selectedBackgroundView_->removeFromSuperview();
  }
  if (textLabel_) textLabel_->setHighlighted(shows);
  if (detailTextLabel_) detailTextLabel_->setHighlighted(shows);
}

void TableViewCell::setEditing(bool editing, bool) {
  if (editing_ == editing) return;
  editing_ = editing;
  // Leaving editing removes the controls here, but entering it doesn't add them: that takes a
  // separate call to setEditingControls(). editing_ is already updated because updateAccessory()
  // reads it.
  if (!editing) setEditingControls(TableViewCellEditingStyle::None, false);
  updateAccessory();
}

void TableViewCell::setShowsReorderControl(bool shows) {
  // Stores the wish only; the control itself is created and removed in setEditingControls().
  showsReorderControl_ = shows;
  setNeedsLayout();
}

std::shared_ptr<TableView> TableViewCell::tableView() const {
  // The table needn't be the direct parent, so the search climbs until a TableView turns up. A
  // cell outside a table gets nullptr, and callers then do nothing.
  for (auto view = superview(); view; view = view->superview()) {
    if (auto table = std::dynamic_pointer_cast<TableView>(view)) return table;
  }
  return nullptr;
}

// ---- Table-driven parts ----

void TableViewCell::showDeleteConfirmation(const std::string& title,
                                           std::function<void()> onDelete) {
  // Replaced even if the button is already up, so a second call changes the action and title of
  // the existing button. The button's handler reads this member when tapped and not when it is
  // created.
  onDelete_ = std::move(onDelete);
  if (!deleteButton_) {
    deleteButton_ = Button::create();
    deleteButton_->setBackgroundColor(kDeleteRed);
    deleteButton_->setTitleColor(Color::white(), ControlState::Normal);
    deleteButton_->titleLabel()->setFont(Font::systemFont(18));
    deleteButton_->addTarget(
        this,
        [weak = weakSelf()](Control&, const Event*) {
          auto self = weak.lock();
          if (self && self->onDelete_) {
            // Runs a copy, because the action may lead to hideDeleteConfirmation(), which clears
            // onDelete_; without the copy that would destroy the function while it is running. The
            // locked self keeps the cell alive for the same time.
            auto action = self->onDelete_;
            action();
          }
        },
        ControlEvent::TouchUpInside);
    addSubview(deleteButton_);
  }
  deleteButton_->setTitle(title, ControlState::Normal);
  setNeedsLayout();
  // Gives the button its frame and shifts the content before returning, not at some later layout
  // pass.
  layoutIfNeeded();
}

void TableViewCell::hideDeleteConfirmation() {
  if (!deleteButton_) return;
  deleteButton_->removeFromSuperview();
  // Layout tests this pointer to decide whether to shift the content, so it must be reset for the
  // row to slide back. Clearing onDelete_ releases whatever the action captured.
  deleteButton_.reset();
  onDelete_ = nullptr;
  setNeedsLayout();
}

void TableViewCell::setEditingControls(TableViewCellEditingStyle style, bool reorder) {
  // The second test is true when the control's presence doesn't match the style: one is wanted but
  // missing, or present but not wanted. With Delete stored and asked for but no control yet, both
  // sides are true and it is built; once it exists, the sides differ and it is kept.
  if (style != editingStyle_ || !editingControl_ == (style != TableViewCellEditingStyle::None)) {
    if (editingControl_) editingControl_->removeFromSuperview();
    editingControl_.reset();
    if (style != TableViewCellEditingStyle::None) {
      editingControl_ = TableViewCellEditControl::create(style);
      addSubview(editingControl_);
    }
    editingStyle_ = style;
  }
  // Acts just on a change, so a repeated request leaves the existing control and its pan
  // recognizer alone.
  if (reorder != (reorderControl_ != nullptr)) {
    if (reorderControl_) {
      reorderControl_->removeFromSuperview();
      reorderControl_.reset();
    } else {
      reorderControl_ = TableViewCellReorderControl::create();
      reorderControl_->addGestureRecognizer(
          PanGestureRecognizer::create([weak = weakSelf()](GestureRecognizer& g) {
            auto self = weak.lock();
            if (!self) return;
            // The table is looked up for each pan event instead of being captured, so the
            // recognizer holds no reference to it and a cell taken out of its table ignores the
            // pan.
            if (auto table = self->tableView()) table->reorderMoved(*self, g);
          }));
      addSubview(reorderControl_);
    }
  }
  setNeedsLayout();
}

void TableViewCell::setSeparatorShown(bool shown, const Color& color) {
  separator_->setHidden(!shown);
  separator_->setBackgroundColor(color);
  setNeedsLayout();
}

// ---- Layout ----

double TableViewCell::accessoryAreaWidth() const {
  // Space taken from the content: margin, accessory and gap, so 15 + 8 + 10 = 33 for a disclosure
  // indicator. It reads the accessory's current frame, which layoutSubviews() must therefore set
  // first.
  if (!shownAccessory_) return 0;
  return kMargin + shownAccessory_->frame().width() + kAccessoryGap;
}

void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  // A hidden separator gets zero height, and the content view takes the full row height.
  double hairline = separator_->isHidden() ? 0 : Screen::main().hairline();
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this) {
    selectedBackgroundView_->setFrame(b);
  }
  double left = editingControl_ ? kEditingControlWidth : 0;
  double right = reorderControl_ ? kEditingControlWidth : 0;
  // How far the content, accessory and left editing control move to the left; contentSlide()
  // counts the other way, hence the sign. The delete button adds its own width below.
  double slide = -contentSlide();
  if (deleteButton_) {
    Size fit = deleteButton_->titleLabel()->sizeThatFits({0, 0});
    // A title 60.4 wide gives 61 + 30 = 91, while one 48 wide gives 78 and is raised to the
    // minimum of 82.
    double width = std::max(82.0, std::ceil(fit.width) + 30);
    deleteButton_->setFrame({b.maxX() - width, 0, width, b.height() - hairline});
    slide += width;
  }
  if (shownAccessory_) {
    auto drawn = std::dynamic_pointer_cast<TableViewCellAccessory>(shownAccessory_);
    // Drawn accessories take their size from the type. A custom view keeps the size of its own
    // frame, so it has to be sized before it is handed over.
    Size size = drawn ? accessorySize(drawn->type()) : shownAccessory_->frame().size;
    shownAccessory_->setFrame({b.maxX() - right - kMargin - size.width - slide,
                               std::round((b.height() - size.height) / 2), size.width,
                               size.height});
  }
  double accessory = accessoryAreaWidth();
  // The width doesn't depend on the slide, so showing the delete button moves the content without
  // reflowing it. In a row 320 wide with a disclosure indicator and no controls it is 320 - 33 =
  // 287, which ends 10 before the chevron at 297.
  contentView_->setFrame({left - slide, 0, std::max(0.0, b.width() - left - right - accessory),
                          b.height() - hairline});
  if (editingControl_) {
    editingControl_->setFrame({-slide, 0, kEditingControlWidth, b.height()});
  }
  if (reorderControl_) {
    reorderControl_->setFrame(
        {b.maxX() - kEditingControlWidth, 0, kEditingControlWidth, b.height()});
  }
  separator_->setFrame({separatorInset_.left, b.height() - hairline,
                        std::max(0.0, b.width() - separatorInset_.left - separatorInset_.right),
                        hairline});
  // Subviews may have been added since the last layout, so the stacking is restored here:
  // separator above the content, delete button above the separator.
  bringSubviewToFront(separator_.get());
  if (deleteButton_) bringSubviewToFront(deleteButton_.get());
  // Comes last because it works from the content bounds that were set above.
  layoutStandardParts(contentView_->bounds());
}

void TableViewCell::layoutStandardParts(const Rect& content) {
  double x = kMargin + indentationLevel_ * indentationWidth_;
  // An image view without an image gets an empty frame and takes no space. With an image 29 wide
  // and no indentation, the text starts at 15 + 29 + 15 = 59.
  if (imageView_ && imageView_->image()) {
    Size size = imageView_->sizeThatFits({});
    imageView_->setFrame(
        {x, std::round((content.height() - size.height) / 2), size.width, size.height});
    x += size.width + kMargin;
  } else if (imageView_) {
    imageView_->setFrame({});
  }
  double right = content.width() - kMargin;
  auto fitted = [](const std::shared_ptr<Label>& label) {
    // A missing or empty label counts as zero size, so it reserves no room. Rounding up keeps a
    // fractional text size from being cut short.
    if (!label || label->text().value_or("").empty()) return Size{};
    Size size = label->sizeThatFits({0, 0});
    return Size{std::ceil(size.width), std::ceil(size.height)};
  };
  switch (style_) {
    case TableViewCellStyle::Default:
      if (textLabel_) textLabel_->setFrame({x, 0, std::max(0.0, right - x), content.height()});
      break;
    case TableViewCellStyle::Value1: {
      Size detail = fitted(detailTextLabel_);
      double detailX = right - detail.width;
      detailTextLabel_->setFrame({detailX, std::round((content.height() - detail.height) / 2),
                                  detail.width, detail.height});
      if (textLabel_) {
        // The detail gets its full width first and the title takes what is left. With content 287
        // wide, right is 272; a detail of 50 starts at 222 and the title ends at 216. Without a
        // detail the title runs to 272.
        double end = detail.width > 0 ? detailX - 6 : right;
        textLabel_->setFrame({x, 0, std::max(0.0, end - x), content.height()});
      }
      break;
    }
    case TableViewCellStyle::Value2:
      // Fixed columns that ignore x, so neither indentation nor an image moves them: the title
      // spans 15 to 82 and the detail starts at 88.
      if (textLabel_) textLabel_->setFrame({kMargin, 0, kValue2TitleWidth, content.height()});
      detailTextLabel_->setFrame({kMargin + kValue2TitleWidth + 6, 0,
                                  std::max(0.0, right - kMargin - kValue2TitleWidth - 6),
                                  content.height()});
      break;
    case TableViewCellStyle::Subtitle: {
      Size text = fitted(textLabel_);
      Size detail = fitted(detailTextLabel_);
      // Centres both lines as one block. Heights of 22 and 15 in 44 leave 7, so the title starts
      // at 3.5 rounded to 4 and the detail at 26. An empty detail has no height, which centres the
      // title alone at 11.
      double top = std::round((content.height() - text.height - detail.height) / 2);
      if (textLabel_) textLabel_->setFrame({x, top, std::max(0.0, right - x), text.height});
      detailTextLabel_->setFrame({x, top + text.height, std::max(0.0, right - x), detail.height});
      break;
    }
  }
}

// ---- Touches: selection is the table's ----

void TableViewCell::touchesBegan(const TouchSet&, const Event&) {
  if (auto table = tableView()) table->cellTouchBegan(*this);
}

void TableViewCell::touchesEnded(const TouchSet& touches, const Event&) {
  auto table = tableView();
  // Without a touch there is no position to test, so the table isn't told.
  if (!table || touches.empty()) return;
  // Tells the table whether the finger was lifted within the row. The location is taken in the
  // cell's own coordinates to match bounds().
  bool inside = bounds().contains(touches.front()->locationInView(this));
  table->cellTouchEnded(*this, inside);
}

void TableViewCell::touchesCancelled(const TouchSet&, const Event&) {
  if (auto table = tableView()) table->cellTouchCancelled(*this);
}

// ---- Accessory drawings ----

std::shared_ptr<TableViewCellAccessory> TableViewCellAccessory::create(
    TableViewCellAccessoryType type) {
  Size size = accessorySize(type);
  return makeView<TableViewCellAccessory>(Rect({0, 0}, size), type);
}

void TableViewCellAccessory::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setOpaque(false);
  // Only the detail button types react to taps themselves; a chevron or checkmark takes no
  // touches. type_ is read here, so it must be set before this runs.
  setUserInteractionEnabled(isDetailButton(type_));
  if (!isDetailButton(type_)) return;
  addGestureRecognizer(TapGestureRecognizer::create([weak = weakSelf()](GestureRecognizer&) {
    auto self = weak.lock();
    if (!self) return;
    // Relies on the accessory being a direct child of the cell, which is how updateAccessory()
    // adds it.
    auto cell = std::dynamic_pointer_cast<TableViewCell>(self->superview());
    if (!cell) return;
    if (auto table = cell->tableView()) table->accessoryTapped(*cell);
  }));
}

void TableViewCellAccessory::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  Rect b = bounds();
  switch (type_) {
    case TableViewCellAccessoryType::DisclosureIndicator:
      drawChevron(*context, b);
      break;
    case TableViewCellAccessoryType::Checkmark:
      context->setStrokeColor(tintColor());
      context->setLineWidth(2);
      context->beginPath();
      // In the 14 by 11 box the tick runs from (1, 5.5) down to (5, 10) and up to (13, 1).
      context->moveTo({b.minX() + 1, b.midY()});
      context->lineTo({b.minX() + 5, b.maxY() - 1});
      context->lineTo({b.maxX() - 1, b.minY() + 1});
      context->strokePath();
      break;
    case TableViewCellAccessoryType::DetailButton:
      drawDetailButton(*context, b, tintColor());
      break;
    case TableViewCellAccessoryType::DetailDisclosureButton:
      drawDetailButton(*context, {b.minX(), b.minY(), 22, 22}, tintColor());
      // Flush with the right edge and centred in height: in the 45 by 22 box it starts at (37,
      // 4.5).
      drawChevron(*context, {b.maxX() - 8, b.midY() - 6.5, 8, 13});
      break;
    case TableViewCellAccessoryType::None:
      break;
  }
}

// ---- Editing controls ----

std::shared_ptr<TableViewCellEditControl> TableViewCellEditControl::create(
    TableViewCellEditingStyle style) {
  // A starting size; the cell's layout replaces it with the editing column's width and the row's
  // height, and the drawing centres itself in whatever it gets.
  auto control = makeView<TableViewCellEditControl>(Rect{0, 0, 38, 44}, style);
  control->setOpaque(false);
  return control;
}

void TableViewCellEditControl::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  Rect b = bounds();
  Rect circle{b.midX() - 11, b.midY() - 11, 22, 22};
  context->setFillColor(style_ == TableViewCellEditingStyle::Insert ? kInsertGreen : kDeleteRed);
  context->fillEllipse(circle);
  context->setFillColor(Color::white());
  context->fillRect({circle.minX() + 5, circle.midY() - 1, 12, 2});
  // The bar above is 12 long with 5 free at both ends of the 22-wide circle. A second one across
  // it turns the minus into a plus for Insert.
  if (style_ == TableViewCellEditingStyle::Insert) {
    context->fillRect({circle.midX() - 1, circle.minY() + 5, 2, 12});
  }
}

void TableViewCellEditControl::touchesEnded(const TouchSet&, const Event&) {
  auto cell = std::dynamic_pointer_cast<TableViewCell>(superview());
  if (!cell) return;
  // Reported as a tap on the control and not through cellTouchEnded(), so the table can tell it
  // from a tap on the row.
  if (auto table = cell->tableView()) table->editControlTapped(*cell);
}

void TableViewCellReorderControl::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  Rect b = bounds();
  context->setFillColor(Color::fromRGB(199, 199, 204));
  // Three bars, 4 apart and centred: at a height of 44 their tops are at 17.5, 21.5 and 25.5.
  for (int i = -1; i <= 1; ++i) {
    context->fillRect({b.midX() - 9, b.midY() + i * 4 - 0.5, 18, 1});
  }
}

}  // namespace ui
