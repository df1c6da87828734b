#pragma once
// The option panel of one filter: its sections and options over a blurred picture of the
// application. A tap applies to the filter at once with the market's selection rules; a
// single-choice filter closes after one tap, a multiple-choice one on "确定" or a tap outside the
// rows. The custom-range row opens the range picker above the panel, which closes as well once a
// range is confirmed. Every close tells the delegate once, before the panel slides out.
//
//   auto panel = TQFilterOptionView::create(navigator->vMain()->bounds(), filter);
//   panel->setDelegate(self);
//   navigator->openView(panel, 0, 0);  // the panel animates itself

#include <memory>
#include <vector>

#include "app/market/TQFilterOptionCustomView.h"
#include "app/market/TQSlidePanelView.h"
#include "platform/ui/table_view.h"

struct TQFilterItemModel;
class TQFilterOptionView;

class TQFilterOptionTableViewDelegate {
 public:
  virtual ~TQFilterOptionTableViewDelegate() = default;
  virtual void filterOptionViewDidFinishSelection(TQFilterOptionView& panel,
                                                  std::shared_ptr<TQFilterItemModel> item) = 0;
};

class TQFilterOptionView : public TQSlidePanelView,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public TQFilterOptionCustomViewDelegate {
  QV_CLASS(TQFilterOptionView, TQSlidePanelView)

 public:
  static constexpr double kTitledHeaderHeight = 27;

  // initWithFrame:filterModel:
  static std::shared_ptr<TQFilterOptionView> create(const ui::Rect& frame,
                                                    std::shared_ptr<TQFilterItemModel> filter);
  explicit TQFilterOptionView(std::shared_ptr<TQFilterItemModel> filter);
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQFilterOptionTableViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQFilterOptionTableViewDelegate> delegate);
  const std::shared_ptr<TQFilterItemModel>& mItem() const { return mItem_; }
  const std::shared_ptr<ui::TableView>& tvOption() const { return tvOption_; }

  // Tells the delegate and slides out; also "确定" and a tap outside the rows.
  void closeSelfToRefresh();
  // A confirmed custom range: chosen in the filter, then the panel closes.
  void filterOptionCustomView(TQFilterOptionCustomView& picker,
                              std::shared_ptr<TQFilterItemModel> option) override;

  // ---- Table ----
  std::optional<int> numberOfSectionsInTableView(ui::TableView&) override;
  int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table,
                                                            int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 protected:
  void tappedOutside() override { closeSelfToRefresh(); }

 private:
  const TQFilterItemModel* section(int index) const;
  std::shared_ptr<TQFilterItemModel> option(ui::IndexPath path) const;
  // Opens the range picker for the custom option, when the definition has its ranges.
  void openCustomRange(const std::shared_ptr<TQFilterItemModel>& option);

  std::shared_ptr<TQFilterItemModel> mItem_;
  std::vector<std::shared_ptr<TQFilterItemModel>> arrItems_;
  std::shared_ptr<ui::TableView> tvOption_;
  std::weak_ptr<TQFilterOptionTableViewDelegate> delegate_;
};
