#pragma once
// The sales-lead lists: untreated ("未处理"), treated ("已处理") and ignored ("已忽略") leads,
// chosen on a bar of three buttons, each list paged from the server 20 at a time with
// pull-to-refresh, a loading footer and an empty-list text. Before every reload the lead-state
// changes still waiting on the device are sent again. A row offers the follow-up actions (a remark
// on the customer, ignoring an untreated lead, the car's detail); its "联系" calls the customer,
// and the end of that call marks the lead treated (TQSalesLeadView+Actions.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/leads/TQSalesLeadsCell.h"
#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_view.h"

class APIHelper;
struct TQSalesLeadsModel;
namespace base {
struct Error;
}
namespace ui {
class Button;
class Control;
class Label;
class PullRefreshControl;
struct KeyboardInfo;
}  // namespace ui

class TQSalesLeadView : public TQView,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public ui::ActionSheetDelegate,
                        public ui::TextViewDelegate,
                        public TQSalesLeadsCellDelegate {
  QV_CLASS(TQSalesLeadView, TQView)

 public:
  using Records = std::vector<std::shared_ptr<TQSalesLeadsModel>>;
  // List states, also the list request's "state".
  static constexpr std::uint64_t kTreated = 1;
  static constexpr std::uint64_t kUntreated = 2;
  static constexpr std::uint64_t kIgnored = 3;
  // States a change request sends.
  static constexpr long kChangeTreated = 1;
  static constexpr long kChangeIgnored = 2;
  static constexpr long kPageSize = 20;
  static constexpr double kBarHeight = 34;
  static constexpr int kFirstButtonTag = 1000;
  static constexpr int kRowSheetTag = 300;
  static constexpr int kCallOutcomeSheetTag = 301;
  static constexpr int kRecordAlertTag = 63542657;
  static constexpr double kAlertWidth = 260;
  static constexpr double kAlertHeight = 145;
  static constexpr double kAlertButtonHeight = 37;
  static constexpr std::size_t kRemarkLimit = 200;
  static constexpr const char* kPageName = "TQSalesLeadView";

  // One list: its records in display order (none until its first page came), the last page asked
  // for and the page count its first page reported.
  struct List {
    std::optional<Records> records;
    long long pageIndex = 1;
    long long pageCount = 0;
  };

  static std::shared_ptr<TQSalesLeadView> create(const ui::Rect& frame) {
    return ui::makeView<TQSalesLeadView>(frame);
  }
  ~TQSalesLeadView() override;
  void initWithFrame(const ui::Rect& frame) override;

  // Reloads the current list from its first page, after the waiting changes.
  void refreshData();
  std::uint64_t listState() const { return listState_; }
  const List& list(std::uint64_t state) const;

  const std::shared_ptr<ui::View>& segBar() const { return segBar_; }
  const std::shared_ptr<ui::View>& line() const { return line_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::PullRefreshControl>& pullRefresh() const { return pullRefresh_; }
  const std::shared_ptr<ui::View>& vFooter() const { return vFooter_; }
  const std::shared_ptr<ui::View>& vLoadMore() const { return vLoadMore_; }
  const std::shared_ptr<ui::Label>& labNoData() const { return labNoData_; }
  // The remark box while it shows.
  bool isShowRecordAlert() const { return isShowRecordAlert_; }
  std::shared_ptr<ui::View> vAlert() const { return vAlert_.lock(); }
  std::shared_ptr<ui::Label> labRemainNum() const { return labRemainNum_.lock(); }
  std::shared_ptr<ui::TextView> tvRecord() const { return tvRecord_.lock(); }
  // The last call-outcome sheet, while it lives.
  std::shared_ptr<ui::ActionSheet> unHandleSheet() const { return unHandleSheet_.lock(); }

  // ---- Table
  int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                         ui::IndexPath path) override;
  void tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath path) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;

  // ---- Follow-up actions
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void textViewDidChange(ui::TextView& textView) override;
  void onClickCallBtnWithMobile(const std::string& mobile,
                                const std::shared_ptr<TQSalesLeadsModel>& lead) override;

 private:
  void createSubViews();
  std::shared_ptr<ui::View> createSegBar(const std::vector<std::string>& titles,
                                         const ui::Rect& frame);
  void segBtnClick(ui::Control& button);
  void getAvailable();
  void getStateList();
  void didLoadList(std::uint64_t state, bool nextPage, const APIHelper& helper,
                   const std::optional<base::Error>& error);
  void reloadLeadListData();
  List& listOf(std::uint64_t state);
  const Records* currentRecords() const;

  // The lead and number the row sheet was opened for, and those of the call placed last: kept
  // while the sheet or the call lasts, whatever the lists reload meanwhile.
  struct Target {
    std::shared_ptr<TQSalesLeadsModel> lead;
    std::string mobile;
  };
  void switchRecordAlertView();
  void showRecordAlert(ui::View& backdrop);
  void onClickedButtonAtIndex(ui::Control& button);
  void keyboardWillShow(const ui::KeyboardInfo& keyboard);
  void keyboardWillHide(const ui::KeyboardInfo& keyboard);
  void openCarDetail();
  void apiSetSalesLeadsMarkWithTel(const std::string& mobile, const std::string& mark);
  void apiSetSalesLeadsState(long state, const std::string& mobile);
  void didChangeState(long state, const std::string& mobile);
  void callNotificationMethod(const base::Notification& notice);
  void showCallOutcomeSheet();
  void forgetCallOutcomeSheet();

  std::uint64_t listState_ = kUntreated;
  List items_, didHandle_, disabled_;
  std::shared_ptr<APIHelper> apiHelper_;
  std::shared_ptr<APIHelper> apiMark_;
  std::shared_ptr<APIHelper> apiIgnore_;
  std::shared_ptr<TQSalesLeadsCell> tmpCell_;
  Target sheetTarget_;
  Target callTarget_;
  long callToken_ = 0;
  bool isShowRecordAlert_ = false;

  std::shared_ptr<ui::View> segBar_;
  std::shared_ptr<ui::View> line_;
  std::shared_ptr<ui::Button> tempBtn_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vFooter_;
  std::shared_ptr<ui::View> vLoadMore_;
  std::shared_ptr<ui::Label> labNoData_;
  // The remark box lives in its backdrop, which the view holds while it shows.
  std::weak_ptr<ui::View> vAlert_;
  std::weak_ptr<ui::Label> labRemainNum_;
  std::weak_ptr<ui::TextView> tvRecord_;
  std::weak_ptr<ui::ActionSheet> unHandleSheet_;
  std::vector<base::ObserverToken> observers_;
};
