#pragma once
// Push settings: which pushes the server sends and in which hours of the day. Every change is
// saved on the server first; only a successful answer changes the push-status dictionary kept on
// the device (TQCacheManager). With no dictionary, or with the master switch off, only the master
// row shows; turning it on with no dictionary registers for push instead of saving.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "app/uikit/UISelectorView.h"
#include "platform/ui/index_path.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

class APIHelper;
class CloseKeyboardButton;
class TQTopBar;
namespace base {
struct Error;
}
namespace ui {
class Control;
class Switch;
class TableView;
class TableViewCallbacks;
class TableViewCell;
}  // namespace ui

class TQPushSettingView : public TQView,
                          public UISelectorViewDelegate,
                          public ui::TextFieldDelegate {
  QV_CLASS(TQPushSettingView, TQView)

 public:
  static constexpr const char* kTitle = "推送设置";
  static constexpr double kRowHeight = 50;
  // Shown and stored start and end of the window, "800" for 08:00.
  static constexpr const char* kDefaultBegin = "800";

  static std::shared_ptr<TQPushSettingView> create(
      const ui::Rect& frame = ui::Screen::main().bounds());
  ~TQPushSettingView() override;
  void initWithFrame(const ui::Rect& frame) override;

  // The push type of a row of section 1 ("2", "4" … "9"); "1" for the master row.
  static std::string pushType(ui::IndexPath path);
  // A stored hour text as the time row shows it: "800" → "8：00", "0" → "0：00".
  static std::string shownHour(const std::string& stored);

  // UISelectorViewDelegate
  void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) override;
  // ui::TextFieldDelegate
  void textFieldDidBeginEditing(ui::TextField& field) override;

  const std::vector<std::string>& timeArr() const { return timeArr_; }
  const std::string& beginTime() const { return beginTime_; }
  const std::string& endTime() const { return endTime_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<UISelectorView>& selector() const { return selector_; }
  const std::shared_ptr<ui::TextField>& timeField() const { return timeField_; }
  // The close button riding on the hour selector; its tap saves the window.
  const std::shared_ptr<ui::Button>& closeButton() const;

 private:
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path);
  double heightForRow(ui::IndexPath path) const;
  void onClickBack(ui::Control& sender);
  void onClickSave(ui::Control& sender);
  void onSwitch(ui::Control& sender);
  // Sends the request for the switch of `path` turned `on`, behind the cancellable overlay.
  void sendSwitch(ui::IndexPath path, bool on);
  void didFinishSwitch(ui::IndexPath path, bool on, bool registration,
                       const std::optional<base::Error>& error);
  void didFinishSave(const std::optional<base::Error>& error);
  // The switch of the row, when its cell is on screen.
  std::shared_ptr<ui::Switch> switchAt(ui::IndexPath path) const;
  void setSwitch(ui::IndexPath path, bool on);
  APIHelper& freshRequest();

  std::vector<std::string> timeArr_;
  std::string beginTime_;
  std::string endTime_;
  // The selector's rows of its two columns, as last reported.
  std::array<int, 2> selectorRows_{0, 0};
  std::shared_ptr<APIHelper> apiHelper_;
  std::shared_ptr<TQTopBar> topBar_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<UISelectorView> selector_;
  std::shared_ptr<ui::TextField> timeField_;
  std::unique_ptr<CloseKeyboardButton> closeKeyboard_;
};
