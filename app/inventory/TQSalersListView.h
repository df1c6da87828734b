#pragma once
// The own car lists' one-criterion filter: a full-screen single-choice list of the dealer's
// salespeople, or of the two reasons a car went offline. Row 0 stands for no restriction. The
// picker reports the chosen name and value, and whether they differ from the filter's current
// choice, then closes itself downwards; the next choice makes a new picker.
//
//   auto picker = TQSalersListView::create(bounds, filter, false, base::Json());
//   picker->setDelegate(self());
//   navigator->openView(picker, 4, 0);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/value.h"
#include "platform/ui/delegate_check.h"

class APIHelper;
class TQSalersListView;
class TQTopBar;
struct TQFilterModel;
namespace base {
struct Error;
}
namespace ui {
class Control;
class TableView;
class TableViewCallbacks;
class TableViewCell;
}  // namespace ui

class TQSalersListViewDelegate {
 public:
  virtual ~TQSalersListViewDelegate() = default;
  // The name (none for row 0 and for closing), the value (null for none) and whether the choice
  // differs from the current one.
  virtual void salersListView(TQSalersListView& view, const std::optional<std::string>& name,
                              const base::Json& value, bool isChanged) = 0;
};

class TQSalersListView : public TQView {
  QV_CLASS(TQSalersListView, TQView)

 public:
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kRowHeight = 50;
  // The reasons a car went offline, by their value (the own lists' filter key "soldout").
  static inline const std::vector<std::string> kReasons = {"车源过期", "自主下架"};

  // `salespeople`: an array of salespeople as dictionaries with "salesid" and "salesname";
  // null or empty for the saved or fetched ones. Reason mode ignores it.
  static std::shared_ptr<TQSalersListView> create(const ui::Rect& frame,
                                                  const TQFilterModel& filter, bool isReason,
                                                  const base::Json& salespeople);
  ~TQSalersListView() override;

  // Makes `value` the current value and selects the row of the choice it matches, if any.
  void setSelectedCellWithValue(const base::Json& value);
  // Fetches the dealer's salespeople, who become the rows and the saved list.
  void getSalesPerson();
  // Tag 1, the left button: reports that nothing was chosen and closes.
  void onClickTopBar(ui::Control& sender);
  void viewWillClose(bool animated) override;

  std::shared_ptr<TQSalersListViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQSalersListViewDelegate>& delegate) {
    ui::checkDelegateHeld(delegate, "TQSalersListView::setDelegate");
    delegate_ = delegate;
  }
  bool isReason() const { return isReason_; }
  // Reason texts, or salespeople as dictionaries.
  const std::vector<base::Json>& salesValues() const { return salesValues_; }
  const base::Json& currentValue() const { return currentValue_; }
  const std::shared_ptr<TQFilterModel>& mFiler() const { return mFiler_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TableView>& tvSales() const { return tvSales_; }

 private:
  void build(const base::Json& salespeople);
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, int row);
  void didSelectRow(int row);
  // The value a choice stands for: a reason's 0 or 1, a salesperson's "salesid".
  base::Json valueOf(const base::Json& choice) const;
  std::optional<std::string> nameOf(const base::Json& choice) const;
  bool matches(const base::Json& choice, const base::Json& value) const;
  void report(const std::optional<std::string>& name, const base::Json& value, bool isChanged);
  void close();
  void didFetchSalesPeople(const std::optional<base::Error>& error);

  std::shared_ptr<TQFilterModel> mFiler_;
  bool isReason_ = false;
  std::vector<base::Json> salesValues_;
  base::Json currentValue_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TableView> tvSales_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<APIHelper> apiSalePerson_;
  std::weak_ptr<TQSalersListViewDelegate> delegate_;
};
