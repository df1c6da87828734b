#pragma once
// The base of the account forms that ask for a text-message code: password recovery and dealer
// registration. It builds the form style (a top bar, a scroll view with one white panel of titled
// rows, the floating keyboard-closing button), keeps the focused row above the keyboard, sends the
// verification-code request and runs the 60-second countdown of the "获取" button on the last row.
//
//   class TQFindPasswordCodeView : public TQAccountFormView { ... };
//   initForm({"登录手机号：", "验证码："});         // in initWithFrame, then build
//   creatInputView(bar->frame().maxY());         // the rows, tagged kRowTag + index

#include <memory>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"
#include "platform/ui/text_field.h"

class TQTopBar;
namespace base {
class Timer;
}
namespace ui {
class Button;
class Label;
class ScrollView;
struct KeyboardInfo;
}  // namespace ui

class TQAccountFormView : public TQView, public ui::TextFieldDelegate {
  QV_CLASS(TQAccountFormView, TQView)

 public:
  static constexpr int kRowTag = 200000;
  static constexpr int kCountdownSeconds = 60;
  static constexpr double kRowHeight = 50;
  static constexpr double kRowX = 20;
  // Shared by the forms that ask for a mobile number and a verification code.
  static constexpr const char* kWrongMobile = "输入错误，请正确填写手机号";
  static constexpr size_t kMobileLimit = 11;
  static constexpr size_t kCodeLimit = 6;
  static inline const ui::Color kTitleColor = ui::Color::fromRGB(51, 51, 51);
  static inline const ui::Color kMissingColor = ui::Color::fromRGB(255, 74, 74);
  static inline const ui::Color kBlue = ui::Color::fromRGB(11, 149, 255);
  static inline const ui::Color kLineColor = ui::Color::fromRGB(209, 209, 209);

  ~TQAccountFormView() override;

  const std::vector<std::string>& titles() const { return titles_; }
  std::shared_ptr<ui::TextField> row(size_t index) const;
  std::shared_ptr<ui::Label> rowTitle(size_t index) const;
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<ui::Button>& btnCloseKeyboard() const { return btnCloseKeyboard_; }
  const std::shared_ptr<ui::Button>& codeButton() const { return codeButton_; }
  double keyboardHeight() const { return keyboardHeight_; }
  long long num() const { return num_; }
  bool isCounting() const { return timer_ != nullptr; }

  // ---- The verification code ----
  // Sends `mobile` (as given) and `type` behind the blocking overlay; a success starts the
  // countdown.
  void getTheVerificationCode(const std::string& mobile, int type);
  // Start, tick and stop of the countdown on the code button.
  void onTimer();
  void getIdentifys();
  void recoveryVerificationCode();

  // ---- The keyboard ----
  void keyboardWillShow(const ui::KeyboardInfo& keyboard);
  void keyboardWillHide(const ui::KeyboardInfo& keyboard);
  // Raises the scroll view's offset until `responder` clears the keyboard.
  void adjustFirstResponder(ui::View& responder);
  void onClickCloseKeyboard();

 protected:
  // Stores the row titles and subscribes to the keyboard's notifications.
  void initForm(std::vector<std::string> titles);
  std::shared_ptr<TQTopBar> creatTopBarView(const std::string& title, const std::string& left,
                                            const std::string& right);
  // The scroll view from `top` (height: screen less `top` less 70), and in it at y 15 the white
  // panel with one row per title and the code button on the last row. Returns the panel.
  std::shared_ptr<ui::View> creatInputView(double top);
  void creatCloseKeyboardButton();
  // The row's keyboard; the default keyboard unless overridden.
  virtual void configureRow(size_t index, ui::TextField& field) const;
  virtual void onClickGetIdentify() = 0;

  // The row's index for a row field, else -1.
  int rowIndex(const ui::TextField& field) const;
  // Refuses an insertion that ends with a space or that would make the text longer than
  // `limit` (the replaced range is not deducted, so a full field cannot be overtyped).
  static bool acceptsMobileEdit(const ui::TextField& field, const std::string& replacement,
                                size_t limit);
  // Cuts the field's text to `limit` characters unless a composition is pending; false while one
  // is pending (the text is then left alone).
  static bool cutCommittedText(ui::TextField& field, size_t limit);
  // Marks the rows whose trimmed text is empty in red; answers how many there are.
  size_t markEmptyRows();
  // Brings a field into view in 0.2 s when a keyboard already shows.
  void adjustWhenKeyboardShows(ui::TextField& field);

  static void showError(const std::string& message);

 private:
  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<ui::TextField>> rows_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<ui::Button> btnCloseKeyboard_;
  std::shared_ptr<ui::Button> codeButton_;
  std::shared_ptr<base::Timer> timer_;
  long long num_ = 0;
  double keyboardHeight_ = 0;
  std::vector<base::ObserverToken> observations_;
};
