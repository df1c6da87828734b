#pragma once
// The application's own wheel selector: columns of text rows side by side, each a table the user
// scrolls; the row that comes to rest in the band across the middle is the column's selection and
// shows in the selected colour. Used as the input view of pick-a-value fields.
//
//   auto selector = UISelectorView::create({0, 0, 320, 216});
//   selector->setDelegate(self);
//   selector->setDataSource(std::make_shared<wheel::Columns>(wheel::Columns{{"是", "否"}}));

#include <memory>

#include "app/uikit/WheelColumns.h"
#include "platform/ui/view.h"

class UISelectorView;

class UISelectorViewDelegate {
 public:
  virtual ~UISelectorViewDelegate() = default;
  virtual void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) = 0;
};

class UISelectorView : public ui::View, public wheel::Wheel {
  QV_CLASS(UISelectorView, ui::View)

 public:
  static std::shared_ptr<UISelectorView> create(const ui::Rect& frame) {
    return ui::makeView<UISelectorView>(frame);
  }
  UISelectorView();

  void setDataSource(std::shared_ptr<wheel::Columns> columns) { setColumns(std::move(columns)); }
  void reloadAllComponents() { buildView(); }
  void reloadComponent(int component);
  // Scrolls the row into the band (or, before the column exists, records it) and tells the
  // delegate.
  void selectRow(int row, int component, bool animated);

  double marginWidth() const { return marginWidth_; }
  void setMarginWidth(double width) { marginWidth_ = width; }
  const ui::Color& colorSelector() const { return colorSelector_; }
  void setColorSelector(const ui::Color& color) { colorSelector_ = color; }
  std::shared_ptr<UISelectorViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<UISelectorViewDelegate> delegate);

  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;

 private:
  void buildView() override;
  std::optional<ui::IndexPath> indexPathForRectInScrollView(ui::TableView& table) override;
  std::shared_ptr<ui::Label> labelOfRow(ui::TableView& table, ui::IndexPath path) override;
  void reportRow(int row, int component) override;

  double marginWidth_ = 3;
  ui::Color colorSelector_ = ui::Color::fromWhite(51.0 / 255);
  std::weak_ptr<UISelectorViewDelegate> delegate_;
};
