#pragma once
// Password recovery, second step: the new password twice. The verification step hands over the
// mobile number, the code and the dealer id; a successful reset closes both steps and leaves the
// login screen on top. Nobody is signed in and nothing is stored.
//
//   auto reset = TQFindPasswordResetView::create(bounds);
//   reset->setMobile(mobile); reset->setCode(code); reset->setDealerid(dealerId);
//   navigator->openView(reset, 1, 0);

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"
#include "platform/ui/text_field.h"

class TQTopBar;
namespace base {
struct Error;
}
namespace ui {
class ScrollView;
}

class TQFindPasswordResetView : public TQView, public ui::TextFieldDelegate {
  QV_CLASS(TQFindPasswordResetView, TQView)

 public:
  static constexpr int kPasswordTag = 30000;
  static constexpr int kConfirmTag = 30001;

  static std::shared_ptr<TQFindPasswordResetView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQFindPasswordResetView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::optional<std::string>& mobile() const { return mobile_; }
  void setMobile(std::optional<std::string> mobile) { mobile_ = std::move(mobile); }
  const std::optional<std::string>& code() const { return code_; }
  void setCode(std::optional<std::string> code) { code_ = std::move(code); }
  const std::optional<std::string>& dealerid() const { return dealerid_; }
  void setDealerid(std::optional<std::string> dealerid) { dealerid_ = std::move(dealerid); }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TextField>& tfPassword() const { return tfPassword_; }
  const std::shared_ptr<ui::TextField>& tfPasswordConfir() const { return tfPasswordConfir_; }

  void onClickBackBtn();
  void onClickSureButton();
  void dismissKeyboard();

  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

 private:
  void initView();
  void didAnswer(long long returncode, const std::optional<std::string>& message);

  std::optional<std::string> mobile_;
  std::optional<std::string> code_;
  std::optional<std::string> dealerid_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> vScroll_;
  std::shared_ptr<ui::View> vField_;
  std::shared_ptr<ui::TextField> tfPassword_;
  std::shared_ptr<ui::TextField> tfPasswordConfir_;
};
