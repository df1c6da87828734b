#pragma once
// The wheel picker: components side by side, each a wheel of rows that a finger spins (it comes to
// rest with a row on the centre line) or taps (the tapped row turns to the centre). The delegate
// hears did-select only when a person's spin or tap settles on a row, never for selectRow. Rows
// show the delegate's titles, attributed titles or views; only the rows in sight have views.
//
// Operations are named after the phone's selectors (pickerView:titleForRow:forComponent: is
// pickerViewTitleForRow). Optional questions answer std::nullopt when not implemented; a delegate
// that answers views is asked for views instead of titles.
//
//   auto wheel = ui::PickerView::create({0, 0, 375, 216});
//   wheel->setDataSource(self);
//   wheel->setDelegate(self);
//   textField->setInputView(wheel);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/attributed_string.h"
#include "platform/ui/scroll_view.h"

namespace ui {

class Label;
class PickerView;
class PickerColumn;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual int numberOfComponentsInPickerView(PickerView&) = 0;
  virtual int pickerViewNumberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::optional<std::string> pickerViewTitleForRow(PickerView&, int /*row*/,
                                                           int /*component*/) {
    return std::nullopt;
  }
  // Wins over the plain title when answered.
  virtual std::optional<AttributedString> pickerViewAttributedTitleForRow(PickerView&, int, int) {
    return std::nullopt;
  }
  // When answered, rows show the view (which may be `reusing`, a row view that scrolled away).
  virtual std::optional<std::shared_ptr<View>> pickerViewViewForRow(
      PickerView&, int /*row*/, int /*component*/, const std::shared_ptr<View>& /*reusing*/) {
    return std::nullopt;
  }
  // Absent: the components share the width.
  virtual std::optional<double> pickerViewWidthForComponent(PickerView&, int) {
    return std::nullopt;
  }
  // Absent: kDefaultRowHeight.
  virtual std::optional<double> pickerViewRowHeightForComponent(PickerView&, int) {
    return std::nullopt;
  }
  virtual void pickerViewDidSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

class PickerView : public View {
  QV_CLASS(PickerView, View)

 public:
  static std::shared_ptr<PickerView> create(const Rect& frame = kDefaultFrame) {
    return makeView<PickerView>(frame);
  }
  static inline const Rect kDefaultFrame{0, 0, 320, 216};
  static constexpr double kDefaultRowHeight = 32;
  void initWithFrame(const Rect& frame) override;

  // Both held weakly.
  std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::shared_ptr<PickerViewDataSource> dataSource);
  std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<PickerViewDelegate> delegate);

  int numberOfComponents();
  int numberOfRowsInComponent(int component);
  // Asks the data source and delegate again; selections stay where the rows still exist.
  void reloadAllComponents();
  void reloadComponent(int component);
  // Turns the wheel to the row (the delegate hears nothing).
  void selectRow(int row, int component, bool animated);
  // -1 for a component without rows.
  int selectedRowInComponent(int component);
  // The view that shows the row while it is in sight.
  std::shared_ptr<View> viewForRow(int row, int component);
  // The wheels (for the view driver: drag or tap them).
  std::vector<std::shared_ptr<PickerColumn>> columns();

 protected:
  void layoutSubviews() override;
  void drawRect(const Rect& rect) override;

 private:
  friend class PickerColumn;
  void ensureComponents();
  void columnSettled(int component, int row);

  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  std::vector<std::shared_ptr<PickerColumn>> columns_;
  bool componentsValid_ = false;
};

// One wheel of a picker: a scroll view whose rows rest on the centre line.
class PickerColumn : public ScrollView {
  QV_CLASS(PickerColumn, ScrollView)

 public:
  static std::shared_ptr<PickerColumn> create(PickerView& picker, int component);
  void initWithFrame(const Rect& frame) override;

  int component() const { return component_; }
  int rowCount() const { return rows_; }
  double rowHeight() const { return rowHeight_; }
  int selectedRow() const;
  // The row on the centre line now (while turning too).
  int centredRow() const;
  // Fills the wheel again from the picker's data source and delegate.
  void reload();
  void turnTo(int row, bool animated, bool byUser);
  std::shared_ptr<View> viewForRow(int row);
  // The content offset at which the row rests on the centre line.
  Point offsetForRow(int row) const;

 protected:
  void layoutSubviews() override;
  Point restingOffsetForDrag(const Point& velocity) const override;
  void scrollingDidSettle() override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  void tile();
  std::shared_ptr<View> makeRowView(int row, const std::shared_ptr<View>& reusing);

  std::weak_ptr<PickerView> picker_;
  base::ObserverToken dragWatch_;
  std::vector<std::pair<int, std::shared_ptr<View>>> rowViews_;
  std::vector<std::shared_ptr<View>> spareViews_;
  int component_ = 0;
  int rows_ = 0;
  int selected_ = -1;
  double rowHeight_ = PickerView::kDefaultRowHeight;
  // The motion now under way was started by a person (a drag or a tap).
  bool movedByUser_ = false;
};

}  // namespace ui
