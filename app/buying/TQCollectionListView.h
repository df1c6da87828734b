#pragma once
// The purchase list ("收车单"): the signed-in user's filed market cars in three tabs by state
// (待联系, 已联系, 忽略的), grouped by the day they were filed or last contacted, or by series.
// An entry to contact opens a contact menu: call or text the seller, open the car, or take the
// entry out; after a call this screen placed, the menu records the contact or, once the call
// connected, turns into the call-outcome panel. A contacted entry opens its car.
//
//   auto list = TQCollectionListView::create(navigator->vMain()->bounds());
//   list->segBtnClick(*list->segBar()->viewWithTag(1001));
//   navigator->openView(list, 1, 0);
//
// Made by name ("TQCollectionListView") it builds itself when it is first shown.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/table_view.h"

class CloseKeyboardButton;
class TQTopBar;
struct TQCarInfoModel;
struct TQFavoritesModel;
namespace device {
enum class MessageComposeResult;
}
namespace ui {
class Button;
class Control;
}  // namespace ui

class TQCollectionListView : public TQView,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
  QV_CLASS(TQCollectionListView, TQView)

 public:
  static constexpr const char* kTitle = "收车单";
  static constexpr int kFirstTabTag = 1000;
  static constexpr double kTabBarHeight = 34;
  static constexpr double kHeaderHeight = 33;
  static constexpr double kSheetHeight = 225;
  static constexpr double kSheetSlide = 0.3;
  static constexpr const char* kCallFrom = "收车联系";
  static constexpr const char* kEventFrom = "收车单待联系";
  static constexpr const char* kGroupTitles[] = {"按时间分组", "按车系分组"};

  // A group of entries under its key: a day text or a series name.
  using Group = std::pair<std::string, std::vector<std::shared_ptr<TQFavoritesModel>>>;

  static std::shared_ptr<TQCollectionListView> create(const ui::Rect& frame) {
    return ui::makeView<TQCollectionListView>(frame);
  }
  static std::shared_ptr<TQCollectionListView> create() { return create({}); }
  ~TQCollectionListView() override;
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::View>& segBar() const { return segBar_; }
  unsigned collectionType() const { return collectionType_; }
  unsigned type() const { return type_; }
  const std::vector<std::string>& tipsArr() const { return tipsArr_; }
  const std::shared_ptr<ui::View>& sheetView() const { return sheetView_; }
  // The section header's text for a group key: a day's month and day, else the key whole.
  static std::string headerText(const std::string& key);
  // The entries of the current tab, grouped by the current grouping in newest-first order.
  std::vector<Group> getListData();

  void viewdidLoad() override;
  void onRefreshList();
  void segBtnClick(ui::Control& button);
  void onClickTopBar(ui::Control& button);
  void onClickItem(const std::shared_ptr<TQFavoritesModel>& entry);
  void onDetailBtn();
  void onTellBtn();
  void onMsgBtn();
  void onTellNotification(const base::Notification& notice);
  void onCallConnected();
  // `sender`: the button that files; none for the end of a call that did not connect.
  void onContactBtn(ui::Control* sender);
  void onTap();

  // ---- Table
  std::optional<int> numberOfSectionsInTableView(ui::TableView& table) override;
  int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                         ui::IndexPath path) override;
  std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& table,
                                                          int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table,
                                                            int section) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  void initView();
  std::shared_ptr<ui::View> getBgView(unsigned tab);
  void openDetail(const TQFavoritesModel& entry);
  void chooseGrouping(unsigned grouping);
  // Empties the sheet and brings it, with its backdrop, just below the screen.
  void openSheet();
  void showSheet(double top, double height);
  void messageFinished(device::MessageComposeResult result);
  // Records the contact: `state`, `day`, and the tags and quote when given, else the stored ones.
  void fileCurrent(long state, const std::string& day, std::optional<std::string> tips,
                   std::optional<std::string> quote);
  const std::vector<Group>& shownGroups() const;

  bool built_ = false;
  unsigned type_ = 0;
  unsigned collectionType_ = 0;
  std::vector<std::vector<Group>> itemsDic_{3};
  std::vector<std::shared_ptr<TQCarInfoModel>> collectionArr_;
  std::shared_ptr<TQFavoritesModel> currentModel_;
  std::vector<std::string> tipsArr_;
  // The call this screen armed last; only its outcome is recorded here.
  long callToken_ = 0;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::View> segBar_;
  std::weak_ptr<ui::Button> tempBtn_;
  std::shared_ptr<ui::TableView> tableView_;
  std::vector<std::shared_ptr<ui::View>> emptyViews_{3};
  std::shared_ptr<ui::View> sheetView_;
  std::shared_ptr<ui::View> backGroundView_;
  ui::Rect currentSheetFrame_;
  std::unique_ptr<CloseKeyboardButton> btnCloseKeyboard_;
  std::vector<base::ObserverToken> observers_;
};
