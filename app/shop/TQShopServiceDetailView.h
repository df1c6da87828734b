#pragma once
// "特色服务": the three services a shop may offer, ticked from the signed-in record's `config`
// (names that are not among the three are dropped). "完成" sends the ticked names in list order
// and, once the server accepts them, stores them in the record and closes; "返回" stores nothing.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/network/APIHelper.h"
#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"

struct BaseModel;
class TQTopBar;
namespace ui {
class TableView;
class TableViewCallbacks;
class TableViewCell;
}  // namespace ui

class TQShopServiceDetailView : public TQView {
  QV_CLASS(TQShopServiceDetailView, TQView)

 public:
  static constexpr double kRowHeight = 44;
  static constexpr int kNameTag = 101;
  static constexpr int kIconTag = 102;

  static std::shared_ptr<TQShopServiceDetailView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQShopServiceDetailView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // Per service, in the fixed order, its name and whether it is ticked.
  const std::vector<std::pair<std::string, bool>>& listDataArr() const { return listDataArr_; }
  // The names being saved.
  const std::string& config() const { return config_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TableView>& listView() const { return listView_; }

  void onClickSureBtn();
  void onClickBackBtn();

 private:
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, int row);
  void didAnswer(const BaseModel& envelope);

  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TableView> listView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::vector<std::pair<std::string, bool>> listDataArr_;
  std::string config_;
  APIHelper::Ptr apiHelper_;
};
