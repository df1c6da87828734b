#pragma once
// A side panel listing the options of one row (the sort orders) for a single choice. It changes
// no selection: it tells its delegate the tapped row's index and option, or that the user tapped
// outside the options, and slides out.
//
//   auto panel = TQOptionSideView::create(navigator->vMain()->bounds(), definition->order);
//   panel->setDelegate(self);
//   navigator->openView(panel, 0, 0);  // the panel animates itself

#include <memory>
#include <vector>

#include "app/market/TQSlidePanelView.h"
#include "platform/ui/table_view.h"

struct TQFilterItemModel;
class TQOptionSideView;

// Both operations are optional: a delegate that answers neither still sees the panel close.
class TQOptionSideViewDelegate {
 public:
  virtual ~TQOptionSideViewDelegate() = default;
  virtual bool respondsToDidSelectItem() const { return false; }
  virtual void optionSideView(TQOptionSideView&, long long /*index*/,
                              std::shared_ptr<TQFilterItemModel> /*item*/) {}
  virtual bool respondsToCancelled() const { return false; }
  virtual void optionSideViewCancelled(TQOptionSideView&) {}
};

class TQOptionSideView : public TQSlidePanelView,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
  QV_CLASS(TQOptionSideView, TQSlidePanelView)

 public:
  // initWithFrame:optionItem:
  static std::shared_ptr<TQOptionSideView> create(const ui::Rect& frame,
                                                  std::shared_ptr<TQFilterItemModel> item);
  explicit TQOptionSideView(std::shared_ptr<TQFilterItemModel> item);
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQOptionSideViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQOptionSideViewDelegate> delegate);
  const std::shared_ptr<TQFilterItemModel>& mItem() const { return mItem_; }
  const std::vector<std::shared_ptr<TQFilterItemModel>>& arrOption() const { return arrOption_; }
  const std::shared_ptr<ui::TableView>& tvOption() const { return tvOption_; }

  // Tells the delegate of the cancel and closes.
  void cancelled();
  void closeSelf();

  int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 protected:
  void tappedOutside() override { cancelled(); }

 private:
  std::shared_ptr<TQFilterItemModel> mItem_;
  std::vector<std::shared_ptr<TQFilterItemModel>> arrOption_;
  std::shared_ptr<ui::TableView> tvOption_;
  std::weak_ptr<TQOptionSideViewDelegate> delegate_;
};
