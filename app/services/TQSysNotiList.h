#pragma once
// The dealer's system notices, a page of 24 at a time as the list is scrolled to its end. Opening
// an unread notice shows its detail, which tells the server it was read; the row turns grey at
// once, whatever the server answers. Notices are kept only while the list lives.

#include <memory>
#include <vector>

#include "app/uikit/TQTabPageView.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"

class APIHelper;
namespace base {
struct Error;
}
namespace ui {
class TableView;
class TableViewCallbacks;
}  // namespace ui

class TQSysNotiList : public TQTabPageView {
  QV_CLASS(TQSysNotiList, TQTabPageView)

 public:
  static constexpr const char* kTitle = "系统通知";
  static constexpr int kPageSize = 24;

  // Builds the screen and asks for page 1 at once.
  static std::shared_ptr<TQSysNotiList> create(const ui::Rect& frame = ui::Screen::main().bounds());
  ~TQSysNotiList() override;
  void initWithFrame(const ui::Rect& frame) override;

  // Asks for page `pageIndex`, cancelling a request still running.
  void getdata();

  const std::vector<base::Json>& dataSource() const { return dataSource_; }
  int pageIndex() const { return pageIndex_; }
  bool canLoadMore() const { return canLoadMore_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::View>& vLoadMore() const { return vLoadMore_; }

 protected:
  const char* title() const override { return kTitle; }
  void onClickBackBtn() override;

 private:
  void didFinish(const std::optional<base::Error>& error);
  void willDisplayRow(int row);
  void didSelectRow(int row);

  std::vector<base::Json> dataSource_;
  int pageIndex_ = 1;
  bool canLoadMore_ = true;
  bool firstLoad_ = true;
  std::shared_ptr<APIHelper> apiHelper_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<ui::View> vFooter_;
  std::shared_ptr<ui::View> vLoadMore_;
};
