#pragma once
// The screen on which the user types the code an outside site asks for: a picture code, or a code
// sent by text message to the salesperson's phone (shown masked). It hands back at most one code
// and closes.

#include <memory>
#include <string>

#include "app/distribution/TQSyncVerCodeView.h"
#include "app/uikit/TQView.h"

namespace ui {
class Label;
}
class TQSyncVerCodeController;
class TQTopBar;
struct TQSyncModel;

class TQSyncVerCodeControllerDelegate {
 public:
  virtual ~TQSyncVerCodeControllerDelegate() = default;
  virtual void syncVerCodeController(TQSyncVerCodeController& controller,
                                     const std::shared_ptr<TQSyncModel>& model,
                                     const std::string& verCode) = 0;
};

class TQSyncVerCodeController : public TQView, public TQSyncVerCodeViewDelegate {
  QV_CLASS(TQSyncVerCodeController, TQView)

 public:
  static std::shared_ptr<TQSyncVerCodeController> create(const ui::Rect& frame,
                                                         std::shared_ptr<TQSyncModel> model);
  void initWithFrame(const ui::Rect& frame) override;

  // "已向您138****5678的手机号发送了验证码": the 4th to 7th characters masked wherever they occur.
  static std::string maskedPhone(const std::string& phone);

  void setDelegate(const std::shared_ptr<TQSyncVerCodeControllerDelegate>& delegate) {
    delegate_ = delegate;
  }
  const std::shared_ptr<TQSyncVerCodeView>& vSyncCode() const { return vSyncCode_; }
  const std::shared_ptr<ui::Label>& labPhoneDesc() const { return labPhoneDesc_; }

  void syncVerCodeView(TQSyncVerCodeView& view, const std::string& code) override;
  void syncVerCodeViewDidChange(TQSyncVerCodeView& view) override;

 private:
  void createSubViews();
  void onClickBack();

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQSyncVerCodeView> vSyncCode_;
  std::shared_ptr<ui::Label> labPhoneDesc_;
  std::shared_ptr<TQSyncModel> msync_;
  std::weak_ptr<TQSyncVerCodeControllerDelegate> delegate_;
};
