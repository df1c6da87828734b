#pragma once
// A table row: a content view for the row's own views, the standard text, detail and image in one
// of the phone's four styles, an accessory at the right (chevron, checkmark, detail button or a
// view of the application's), background and selected-background views, and a hairline separator
// at the bottom. Cells are made by the data source and reused by identifier; a reused cell hears
// prepareForReuse.
//
//   auto cell = table.dequeueReusableCell("cell");
//   if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "cell");
//   cell->textLabel()->setText("车源");

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace ui {

class Button;
class TableView;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType {
  None,
  DisclosureIndicator,
  DetailDisclosureButton,
  Checkmark,
  DetailButton,
};
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
  QV_CLASS(TableViewCell, View)

 public:
  static std::shared_ptr<TableViewCell> create(
      TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {}) {
    return makeView<TableViewCell>(kDefaultFrame, style, std::move(reuseIdentifier));
  }
  // The phone's initWithStyle:reuseIdentifier: makes a cell 320 × 44.
  static inline const Rect kDefaultFrame{0, 0, 320, 44};
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                         std::string reuseIdentifier = {});
  ~TableViewCell() override;
  void initWithFrame(const Rect& frame) override;

  TableViewCellStyle cellStyle() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Called when the table hands the cell out again; the default clears the highlight and the
  // delete confirmation (selection is the table's to set).
  virtual void prepareForReuse();

  // ---- Parts ----
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  // The main text; made on first use.
  std::shared_ptr<Label> textLabel();
  // The second text of the value and subtitle styles; nullptr in the default style.
  std::shared_ptr<Label> detailTextLabel();
  // The image at the left; made on first use, shown when it has an image.
  std::shared_ptr<ImageView> imageView();
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);
  // Shown while highlighted or selected, unless the selection style is None; a grey one is made
  // when none was set.
  std::shared_ptr<View> selectedBackgroundView();
  void setSelectedBackgroundView(std::shared_ptr<View> view);

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType type);
  // Takes the place of the accessory type when set.
  std::shared_ptr<View> accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> view);
  TableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
  void setEditingAccessoryType(TableViewCellAccessoryType type);

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style);
  // Left and right insets of the separator.
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(const EdgeInsets& insets);
  int indentationLevel() const { return indentationLevel_; }
  void setIndentationLevel(int level);
  double indentationWidth() const { return indentationWidth_; }
  void setIndentationWidth(double width);

  // ---- State ----
  bool isSelected() const { return selected_; }
  void setSelected(bool selected) { setSelected(selected, false); }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
  virtual void setHighlighted(bool highlighted, bool animated);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);
  bool showsReorderControl() const { return showsReorderControl_; }
  void setShowsReorderControl(bool shows);
  bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }

  // The table the cell shows in; nullptr outside one.
  std::shared_ptr<TableView> tableView() const;

  // ---- Used by the table ----
  // Shows the red delete button at the right, sliding the content aside; `onDelete` runs on its
  // tap.
  void showDeleteConfirmation(const std::string& title, std::function<void()> onDelete);
  void hideDeleteConfirmation();
  // The editing control at the left (for the editing style) and the reorder control at the right.
  void setEditingControls(TableViewCellEditingStyle style, bool reorder);
  TableViewCellEditingStyle editingControlStyle() const { return editingStyle_; }
  const std::shared_ptr<View>& reorderControl() const { return reorderControl_; }
  const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }
  void setSeparatorShown(bool shown, const Color& color);
  static constexpr double kEditingControlWidth = 38;

 protected:
  void layoutSubviews() override;
  // How far the content (and accessory) slide to the right of where they belong; swipeable
  // rows slide them to show their buttons.
  virtual double contentSlide() const { return 0; }
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 private:
  friend class TableView;
  void updateSelectionLook();
  void updateAccessory();
  void layoutStandardParts(const Rect& content);
  double accessoryAreaWidth() const;

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  std::shared_ptr<View> accessoryView_;
  // The view that shows the accessory type (or the custom accessory view).
  std::shared_ptr<View> shownAccessory_;
  std::shared_ptr<View> separator_;
  std::shared_ptr<View> editingControl_;
  std::shared_ptr<View> reorderControl_;
  std::shared_ptr<Button> deleteButton_;
  std::function<void()> onDelete_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  TableViewCellAccessoryType editingAccessoryType_ = TableViewCellAccessoryType::None;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
  TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  // Set by the application: the table's inset does not replace it.
  bool separatorInsetSet_ = false;
  int indentationLevel_ = 0;
  double indentationWidth_ = 10;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  bool showsReorderControl_ = false;
};

// The accessory types' drawings: the grey chevron, the tinted checkmark, the tinted detail button
// (a control: its tap goes to the table's delegate).
class TableViewCellAccessory : public View {
  QV_CLASS(TableViewCellAccessory, View)

 public:
  static std::shared_ptr<TableViewCellAccessory> create(TableViewCellAccessoryType type);
  explicit TableViewCellAccessory(
      TableViewCellAccessoryType type = TableViewCellAccessoryType::None)
      : type_(type) {}
  void initWithFrame(const Rect& frame) override;
  TableViewCellAccessoryType type() const { return type_; }

 protected:
  void drawRect(const Rect& rect) override;

 private:
  TableViewCellAccessoryType type_;
};

// The hairline at a cell's bottom.
class TableViewCellSeparatorView : public View {
  QV_CLASS(TableViewCellSeparatorView, View)

 public:
  static std::shared_ptr<TableViewCellSeparatorView> create() {
    return makeView<TableViewCellSeparatorView>(Rect{});
  }
};

// The round control at the left of an editing row: a red minus (delete) or a green plus (insert).
class TableViewCellEditControl : public View {
  QV_CLASS(TableViewCellEditControl, View)

 public:
  static std::shared_ptr<TableViewCellEditControl> create(TableViewCellEditingStyle style);
  explicit TableViewCellEditControl(
      TableViewCellEditingStyle style = TableViewCellEditingStyle::Delete)
      : style_(style) {}
  TableViewCellEditingStyle editingStyle() const { return style_; }

 protected:
  void drawRect(const Rect& rect) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  TableViewCellEditingStyle style_;
};

// The three grey lines at the right of a row that can move; dragging them moves the row.
class TableViewCellReorderControl : public View {
  QV_CLASS(TableViewCellReorderControl, View)

 public:
  static std::shared_ptr<TableViewCellReorderControl> create() {
    return makeView<TableViewCellReorderControl>(Rect{0, 0, 38, 44});
  }

 protected:
  void drawRect(const Rect& rect) override;
};

}  // namespace ui
