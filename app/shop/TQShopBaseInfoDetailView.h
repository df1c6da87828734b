#pragma once
// "基本信息": the shop's company name and region (read only), its contact person, mobile and
// landline numbers, address with its map position, car market and business hours. "完成" checks
// the entries, posts them, writes the accepted texts into the signed-in record, saves it and
// closes. The record's `phone` shows in the mobile row and its `mobile` in the landline row, and
// each row is sent under the other's name: the server's names are crossed and stay so.
//
// The market and the hours are picked on one wheel selector, the input view of both fields. The
// market list of the dealer's city is asked at creation, under the blocking overlay.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "app/uikit/UISelectorView.h"
#include "platform/base/notification_center.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"

class TQTopBar;
struct TQResponseModel;
struct UserInfoModel;
namespace ui {
class Button;
class KeyboardAvoidingScrollView;
}  // namespace ui

class TQShopBaseInfoDetailView : public TQView,
                                 public ui::TextFieldDelegate,
                                 public ui::TextViewDelegate,
                                 public UISelectorViewDelegate {
  QV_CLASS(TQShopBaseInfoDetailView, TQView)

 public:
  static constexpr int kHoursSelectorTag = 100;
  static constexpr int kMarketSelectorTag = 101;
  static constexpr double kSelectorHeight = 216;

  static std::shared_ptr<TQShopBaseInfoDetailView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQShopBaseInfoDetailView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // The starting rows of the hours wheel for an hours text: start hour, start minute, end hour,
  // end minute. A text that is not two halves around "-" starts at 00:00-23:00; a missing part
  // reads as 0, hours are held to 0-23 and minutes to 0-59.
  static std::vector<int> hoursOf(const std::string& text);

  void onClickSureBtn();
  void onClickBackBtn();
  void showMapView();
  void getMarketList();
  // From the map screen once the dealer has placed the pin.
  void setLatitude(std::optional<std::string> latitude) { latitude_ = std::move(latitude); }
  void setLongtitude(std::optional<std::string> longtitude) {
    longtitude_ = std::move(longtitude);
  }

  const std::optional<std::string>& markerId() const { return markerId_; }
  const std::optional<std::string>& latitude() const { return latitude_; }
  const std::optional<std::string>& longtitude() const { return longtitude_; }
  const std::vector<std::string>& marketArr() const { return marketArr_; }
  const std::vector<std::string>& marketNameArr() const { return marketNameArr_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TextField>& userTextField() const { return userTextField_; }
  const std::shared_ptr<ui::TextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<ui::TextField>& callTextField() const { return callTextField_; }
  const std::shared_ptr<ui::TextView>& addressTextView() const { return addressTextView_; }
  const std::shared_ptr<ui::TextField>& marketTextField() const { return marketTextField_; }
  const std::shared_ptr<ui::TextField>& timeTextField() const { return timeTextField_; }
  const std::shared_ptr<UISelectorView>& selector() const { return selector_; }
  const std::shared_ptr<ui::Button>& addressButton() const { return addressButton_; }
  const std::shared_ptr<ui::KeyboardAvoidingScrollView>& scrollView() const {
    return scrollView_;
  }

  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  // ui::TextViewDelegate
  void textViewDidEndEditing(ui::TextView& view) override;
  // Typing scrolls to the caret; a text shorter than the box goes back to its middle.
  void textViewDidChange(ui::TextView& view) override;
  // UISelectorViewDelegate
  void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) override;

 private:
  void initView();
  void createList();
  std::shared_ptr<ui::TextField> addField(ui::View& panel, double x, double y, double height);
  void beginHours();
  void beginMarket();
  void centreAddress();
  void didLoadMarkets(const TQResponseModel& envelope);
  void didSave(const TQResponseModel& envelope);
  base::Json saveParams() const;

  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::KeyboardAvoidingScrollView> scrollView_;
  std::shared_ptr<ui::TextField> userTextField_;
  std::shared_ptr<ui::TextField> phoneTextField_;
  std::shared_ptr<ui::TextField> callTextField_;
  std::shared_ptr<ui::TextView> addressTextView_;
  std::shared_ptr<ui::TextField> marketTextField_;
  std::shared_ptr<ui::TextField> timeTextField_;
  std::shared_ptr<ui::Button> addressButton_;
  std::shared_ptr<UISelectorView> selector_;
  std::shared_ptr<wheel::Columns> hoursColumns_;
  std::shared_ptr<UserInfoModel> user_;
  std::optional<std::string> markerId_;
  std::optional<std::string> latitude_;
  std::optional<std::string> longtitude_;
  std::vector<std::string> marketArr_;
  std::vector<std::string> marketNameArr_;
  std::vector<std::string> timeArr_;
  std::vector<std::string> minuteArr_;
  base::ObserverToken addressSizeObservation_;
};
