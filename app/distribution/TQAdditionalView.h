#pragma once
// The extra information a published car carries to the outside sites ("附加信息"): interior
// colour, exterior and interior condition, a one-line description typed or dictated, and the
// sync to site 6 with the picture code of its login. "完成" stores the description with the
// dealer-tool server and starts the sync driver; "跳过", once confirmed, opens the
// publish-succeeded page in the form's place. The sale-car forms open it by name when the dealer
// has named site accounts and hand it "infoId", "helperList" (the named accounts),
// "strSalesPhone" and the screen that ends the publish flow (the delegate "preView").

#include <memory>
#include <string>
#include <vector>

#include "app/core/network/TQBaseModel.h"
#include "app/uikit/TQTabPageView.h"
#include "platform/base/value.h"
#include "platform/device/speech.h"
#include "platform/ui/alert_view.h"

class CloseKeyboardButton;
namespace device {
class RecognizerView;
}
namespace ui {
class Button;
class Control;
class ImageView;
class ScrollView;
class Switch;
class TextField;
}  // namespace ui

class TQAdditionalView : public TQTabPageView,
                         public ui::AlertViewDelegate,
                         public device::SpeechRecognizerDelegate {
  QV_CLASS(TQAdditionalView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "附加信息";
  static constexpr const char* kSkipMessage = "跳过将无法同步到其它网站，是否继续";
  static constexpr const char* kSubmitFailed = "附加信息发布失败，请重试";
  static constexpr const char* kCodeMissing = "请填写验证码";
  static constexpr const char* kCodeLoading = "正在获取验证码..";
  static constexpr const char* kCodeRetry = "点击重新获取验证码";
  static constexpr double kRowHeight = 44;

  static std::shared_ptr<TQAdditionalView> create(const ui::Rect& frame = {});
  ~TQAdditionalView() override;
  void initWithFrame(const ui::Rect& frame) override;
  void viewdidLoad() override;

  const std::string& infoId() const { return infoId_; }
  const base::Json& helperList() const { return helperList_; }
  const std::string& strSalesPhone() const { return strSalesPhone_; }
  std::shared_ptr<TQView> preView() const { return preView_.lock(); }
  void setPreView(const std::shared_ptr<TQView>& preView) { preView_ = preView; }
  // The chosen option of each row under its key.
  const base::Json& params() const { return params_; }
  const std::shared_ptr<ui::TextField>& commentField() const { return commentField_; }
  const std::shared_ptr<ui::TextField>& codeField() const { return codeField_; }
  const std::shared_ptr<ui::View>& fillVertifyCodeView() const { return fillVertifyCodeView_; }
  const std::shared_ptr<device::RecognizerView>& recognizerView() const { return recognizer_; }

  // The dealer-tool address that stores the description of car `infoId` for `dealerId`: the
  // description in GB 18030, every byte but unreserved ASCII escaped.
  static std::string addonAddress(const std::string& comment, const std::string& infoId,
                                  const std::string& dealerId);

  // "完成".
  void onClickButton();
  // "跳过": asks before the sync is given up.
  void onClickHelpBtn();
  void onClickVoiceInput();
  void syncSwitchTap();
  void reGetCode();
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void onResults(const base::Json& results, bool isLast) override;
  void onError(const base::Error& error) override;

 protected:
  const char* title() const override { return kTitle; }
  void onClickBackBtn() override;

 private:
  void initSubviews();
  double addOptionRow(ui::View& panel, int row);
  void onClickOption(ui::Control& sender);
  void didSubmit(const base::Bytes* data);
  void startSync();

  std::string infoId_;
  base::Json helperList_ = base::Json::array();
  std::string strSalesPhone_;
  std::weak_ptr<TQView> preView_;
  base::Json params_ = base::Json::object();
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::vector<std::vector<std::shared_ptr<ui::Button>>> optionButtons_;
  std::shared_ptr<ui::TextField> commentField_;
  std::shared_ptr<ui::Switch> syncSwitch_;
  std::shared_ptr<ui::View> fillVertifyCodeView_;
  std::shared_ptr<ui::TextField> codeField_;
  std::shared_ptr<ui::ImageView> codeImage_;
  std::shared_ptr<ui::Button> codeButton_;
  std::shared_ptr<device::RecognizerView> recognizer_;
  std::unique_ptr<CloseKeyboardButton> btnCloseKeyboard_;
  TQBaseModel::Request submitRequest_;
};
