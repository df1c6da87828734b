#pragma once
// Password recovery, first step: the account's mobile number and a text-message code. The server
// checks the pair and answers with the dealer id; the reset step then opens above this screen.
//
//   navigator->openView(TQFindPasswordCodeView::create(navigator->vMain()->bounds()), 1, 0);

#include <memory>
#include <optional>
#include <string>

#include "app/account/TQAccountFormView.h"

class TQFindPasswordCodeView : public TQAccountFormView {
  QV_CLASS(TQFindPasswordCodeView, TQAccountFormView)

 public:
  static constexpr int kCodeType = 6;

  static std::shared_ptr<TQFindPasswordCodeView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQFindPasswordCodeView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  long long codeCount() const { return codeCount_; }

  // Tag 1 back, tag 2 next.
  void onClickTopBar(ui::Control& sender);
  void onClickGetIdentify() override;
  bool checkRegisterData();
  void onNextBtnClick();

  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                             const std::string& text) override;
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;

 protected:
  void configureRow(size_t index, ui::TextField& field) const override;

 private:
  void initView();
  void textFieldTextDidChange();
  std::string trimmedMobile() const;
  void didAnswerCheck(long long returncode, const std::optional<std::string>& message,
                      const base::Json& result);

  long long codeCount_ = 0;
  base::ObserverToken codeChange_;
};
