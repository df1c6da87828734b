#pragma once
// The explanation of a dealer programme, a page of the mobile site under the programme's title,
// with a button below it: type 0 deposit merchant (apply), 1 review-free merchant (apply, once
// the page marks two steps complete), 2 paid member (call the hotline), 3 shop health index (no
// button). Others open it by class name with "promiseType", or with create(frame, type).

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQTabPageView.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/error.h"
#include "platform/ui/screen.h"

class APIHelper;
namespace ui {
class Button;
}

class TQPromiseView : public TQTabPageView, public TQWebViewControllerDelegate {
  QV_CLASS(TQPromiseView, TQTabPageView)

 public:
  // The customer-service hotline the paid-member page offers to dial.
  static constexpr const char* kHotline = "4006-519-519";
  static constexpr double kButtonSpace = 74;
  static constexpr const char* kCompleteMarker = "<li class=\"complete\">";
  static constexpr const char* kApplySuccess = "申请成功，等待审核";

  // By name: the page is built as it is first shown, from "promiseType".
  static std::shared_ptr<TQPromiseView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQPromiseView>(frame, true);
  }
  static std::shared_ptr<TQPromiseView> create(const ui::Rect& frame, long long type);
  ~TQPromiseView() override;

  // The argument given by name; 3 when none was given.
  long long promiseType() const;
  // Types outside 0 to 3 show the health index.
  unsigned type() const { return type_; }
  const std::string& url() const { return url_; }
  const std::shared_ptr<TQWebViewController>& vWeb() const { return vWeb_; }
  const std::shared_ptr<ui::Button>& promiseBtn() const { return promiseBtn_; }

  void viewdidLoad() override;
  void onClickButton();
  void webViewControllerDidFinishLoad(TQWebViewController& page) override;

 protected:
  const char* title() const override { return "商家服务"; }

 private:
  void initWithPromiseType(long long type);
  void initView();
  std::shared_ptr<TQWebViewController> creatHomeWebView(const ui::Rect& frame);
  void placeButtonBelowPage();
  // The apply button shows once the page's HTML marks two steps complete.
  void followCompletedSteps(const std::string& html);
  void didApply(const std::optional<base::Error>& error);
  double fullPageHeight() const;

  unsigned type_ = 3;
  bool built_ = false;
  std::string url_;
  std::shared_ptr<TQWebViewController> vWeb_;
  std::shared_ptr<ui::Button> promiseBtn_;
  std::shared_ptr<APIHelper> apiHelper_;
};
