#pragma once
// A picker wheel of plain tables: one table per column, a band across the middle marking the
// chosen row of each, and snapping so that a column comes to rest with a row in the band. Columns
// at even positions are value columns the user scrolls; odd ones are fixed labels ("~", a unit).
//
//   auto picker = TQPickerView::create({0, 0, 320, 216});
//   picker->setPickerDelegate(self);
//   picker->setDataSource(std::make_shared<wheel::Columns>(wheel::Columns{from, {"~"}, to,
//   {"万"}})); picker->selectTQPickerRow(3, 0, false);

#include <memory>

#include "app/uikit/TQView.h"
#include "app/uikit/WheelColumns.h"

class TQPickerView;

class TQPickerViewDelegate {
 public:
  virtual ~TQPickerViewDelegate() = default;
  virtual void pickerViewDidSelectedRow(TQPickerView& picker, int row, int component) = 0;
};

class TQPickerView : public TQView, public wheel::Wheel {
  QV_CLASS(TQPickerView, TQView)

 public:
  static constexpr int kLabelTag = 20900;

  static std::shared_ptr<TQPickerView> create(const ui::Rect& frame) {
    return ui::makeView<TQPickerView>(frame);
  }
  TQPickerView();
  void initWithFrame(const ui::Rect& frame) override;

  void setDataSource(std::shared_ptr<wheel::Columns> columns) { setColumns(std::move(columns)); }
  void reloadAllComponents() { buildView(); }
  void reloadComponent(int component);
  // Scrolls the row into the band and stores it; the delegate is not told.
  void selectTQPickerRow(int row, int component, bool animated);
  // The stored row of the column; 0 for a column that does not exist.
  int selectedTQPickerRowInComponent(int component) const;

  std::shared_ptr<TQPickerViewDelegate> pickerDelegate() const { return pickerDelegate_.lock(); }
  void setPickerDelegate(std::shared_ptr<TQPickerViewDelegate> delegate);

  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;

 private:
  void buildView() override;
  // The row over the band's top edge; in a value column, restyles the rows met on the way.
  std::optional<ui::IndexPath> indexPathForRectInScrollView(ui::TableView& table) override;
  std::shared_ptr<ui::Label> labelOfRow(ui::TableView& table, ui::IndexPath path) override;
  void reportRow(int row, int component) override;
  bool columnScrolls(int component) const override { return component % 2 == 0; }

  std::weak_ptr<TQPickerViewDelegate> pickerDelegate_;
};
