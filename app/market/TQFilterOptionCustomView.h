#pragma once
// The custom range picker of a filter's "自定义" option: four columns (lower ends, "~", upper
// ends, the unit) from the definition's ranges under the option's key. The upper end never stays
// before the lower one. "确定" writes the range ("lower-upper" values) into the option, marks it
// and tells the delegate; "返回" or a tap outside the picker's panel leaves everything as it was.
//
//   auto picker = TQFilterOptionCustomView::create(navigator->vMain()->bounds(), option);
//   picker->setDelegate(self);
//   navigator->openView(picker, 0, 0);

#include <memory>
#include <string>
#include <vector>

#include "app/market/TQSlidePanelView.h"
#include "app/uikit/TQPickerView.h"
#include "platform/ui/picker_view.h"

struct TQFilterItemModel;
struct TQFilterRangeModel;
class TQFilterOptionCustomView;

class TQFilterOptionCustomViewDelegate {
 public:
  virtual ~TQFilterOptionCustomViewDelegate() = default;
  virtual void filterOptionCustomView(TQFilterOptionCustomView& picker,
                                      std::shared_ptr<TQFilterItemModel> option) = 0;
};

class TQFilterOptionCustomView : public TQSlidePanelView,
                                 public TQPickerViewDelegate,
                                 public ui::PickerViewDataSource,
                                 public ui::PickerViewDelegate {
  QV_CLASS(TQFilterOptionCustomView, TQSlidePanelView)

 public:
  using Columns = std::vector<std::vector<std::string>>;
  static constexpr double kRowHeight = 44;
  static constexpr double kPickerHeight = 216;

  // initWithFrame:itemModel:
  static std::shared_ptr<TQFilterOptionCustomView> create(
      const ui::Rect& frame, std::shared_ptr<TQFilterItemModel> option);
  explicit TQFilterOptionCustomView(std::shared_ptr<TQFilterItemModel> option);
  void initWithFrame(const ui::Rect& frame) override;

  // The definition's range for a custom option's key, when both its range columns have rows.
  static std::shared_ptr<TQFilterRangeModel> rangeOfKey(const std::string& key);

  std::shared_ptr<TQFilterOptionCustomViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQFilterOptionCustomViewDelegate> delegate);
  const std::shared_ptr<TQFilterItemModel>& mItem() const { return mItem_; }
  const Columns& arrPicker() const { return arrPicker_; }
  const Columns& arrPickerValue() const { return arrPickerValue_; }
  const std::string& strSelected() const { return strSelected_; }
  const std::shared_ptr<TQPickerView>& vSelector() const { return vSelector_; }
  const std::shared_ptr<ui::PickerView>& vSelectorSystem() const { return vSelectorSystem_; }

  void onClickSureBtn();
  void onClickBackBtn();
  // The upper column's row for a lower row: the same row, or the last when the column is shorter.
  int getAdjustRowWithComponentIndex(int lowerRow) const;

  // ---- Pickers ----
  void pickerViewDidSelectedRow(TQPickerView& picker, int row, int component) override;
  int numberOfComponentsInPickerView(ui::PickerView&) override;
  int pickerViewNumberOfRowsInComponent(ui::PickerView&, int component) override;
  std::optional<std::shared_ptr<ui::View>> pickerViewViewForRow(
      ui::PickerView& picker, int row, int component,
      const std::shared_ptr<ui::View>& reusing) override;
  std::optional<double> pickerViewRowHeightForComponent(ui::PickerView&, int) override;
  void pickerViewDidSelectRow(ui::PickerView& picker, int row, int component) override;

 protected:
  void tappedOutside() override { onClickBackBtn(); }
  // Only taps outside the panel: turning a column or pressing a button is no tap to close.
  bool tapReceives(const ui::View& view) const override;

 private:
  void buildPicker();
  // The selection steps shared by both pickers, for the rows they report.
  void selectedRange(int component);
  int selectedRow(int component) const;
  void moveUpperRow(int row);
  void closeSelf();

  std::shared_ptr<TQFilterItemModel> mItem_;
  Columns arrPicker_;
  Columns arrPickerValue_;
  std::string strSelected_;
  std::shared_ptr<TQPickerView> vSelector_;
  std::shared_ptr<ui::PickerView> vSelectorSystem_;
  std::weak_ptr<TQFilterOptionCustomViewDelegate> delegate_;
};
