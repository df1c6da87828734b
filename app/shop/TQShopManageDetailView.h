#pragma once
// "店铺管理": the four shop forms in a fixed list, each row a title and a disclosure arrow. A tap
// opens a new instance of the row's form from the right over the menu, which stays below and
// reloads nothing when it shows again.

#include <memory>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"

class TQTopBar;
namespace ui {
class TableView;
class TableViewCallbacks;
class TableViewCell;
}  // namespace ui

class TQShopManageDetailView : public TQView {
  QV_CLASS(TQShopManageDetailView, TQView)

 public:
  static constexpr double kRowHeight = 44;
  static constexpr int kTitleTag = 101;

  static std::shared_ptr<TQShopManageDetailView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQShopManageDetailView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::vector<std::string>& listDataArr() const { return listDataArr_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TableView>& listView() const { return listView_; }

  void onClickBackBtn();

 private:
  void createListView();
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, int row);
  void didSelectRow(int row);

  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TableView> listView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::vector<std::string> listDataArr_;
};
