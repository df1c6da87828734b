#pragma once
// The checklist of a car's configuration options: one row per option with a tick the dealer
// toggles. It edits the full form's own option list in place (the very array, shared) and keeps
// the form's count label current, so going back needs nothing more.
//
//   auto config = TQConfigView::create(superview->bounds());
//   config->setConfigArr(configArr);   // shared with the form
//   config->setLabel(configLb);        // held weakly: the form owns it
//   navigator->openView(config, 1, 0);

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/json_fwd.h"
#include "platform/ui/table_view.h"

class TQTopBar;
namespace ui {
class Control;
class Label;
}  // namespace ui

class TQConfigView : public TQView, public ui::TableViewDataSource, public ui::TableViewDelegate {
  QV_CLASS(TQConfigView, TQView)

 public:
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kRowHeight = 44;

  static std::shared_ptr<TQConfigView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQConfigView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  void initView();

  // An array of option objects (`optionid`, `optionname`, `isexist`); no list counts as empty.
  const std::shared_ptr<base::Json>& configArr() const { return configArr_; }
  void setConfigArr(std::shared_ptr<base::Json> configArr);
  std::shared_ptr<ui::Label> label() const { return label_.lock(); }
  void setLabel(std::weak_ptr<ui::Label> label) { label_ = std::move(label); }

  const std::shared_ptr<TQTopBar>& topBar() const { return topBar_; }
  const std::shared_ptr<ui::TableView>& listView() const { return listView_; }

  std::shared_ptr<TQTopBar> createTopBarView(const ui::Rect& frame);
  void onClickTopBar(ui::Control& sender);

  // Present options (a non-zero `isexist`, text or number) and all options of a list.
  static std::pair<size_t, size_t> counts(const base::Json& options);
  // "present/all", as the form's count label shows it.
  static std::string countText(const base::Json& options);

  // ---- Table ----
  int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
      ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                         ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

 private:
  std::pair<size_t, size_t> counts() const;
  std::string countText() const;
  void showCountInTitle();

  std::shared_ptr<TQTopBar> topBar_;
  std::shared_ptr<ui::TableView> listView_;
  std::shared_ptr<base::Json> configArr_;
  std::weak_ptr<ui::Label> label_;
};
