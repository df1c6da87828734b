#pragma once
// The assistant pages that follow a publish: a titled page, with a back button unless the page
// says otherwise. The publishing screens open them by name with "carid" and "salesphone" and the
// screen the flow started from (the delegate "preView"); back closes that screen with every
// screen above it, or, when it is gone, the page alone.

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQTabPageView.h"
#include "platform/base/notification_center.h"

class TQWebViewController;

class TQAssistantPage : public TQTabPageView {
  QV_CLASS(TQAssistantPage, TQTabPageView)

 public:
  void initWithFrame(const ui::Rect& frame) override;
  void viewdidLoad() override;

  const std::string& carid() const { return carid_; }
  const std::string& salesphone() const { return salesphone_; }
  std::shared_ptr<TQView> preView() const { return preView_.lock(); }
  void setPreView(const std::shared_ptr<TQView>& preView) { preView_ = preView; }
  void onClickBack();

 protected:
  virtual bool hasBackButton() const { return true; }

  template <class Page>
  static std::shared_ptr<Page> createPage(const ui::Rect& frame) {
    return ui::makeView<Page>(frame);
  }

 private:
  std::string carid_;
  std::string salesphone_;
  std::weak_ptr<TQView> preView_;
};

// The sync page of the mobile web site ("发车助手"), on which the dealer, signed in by the
// publish-tool cookie, deals with the accounts of the sync. The publish-succeeded page opens it;
// back, and a posted "BlindSuccess", close the screen the flow started from.
class TQSaleCarHelperView : public TQAssistantPage {
  QV_CLASS(TQSaleCarHelperView, TQAssistantPage)

 public:
  static constexpr const char* kBlindSuccessNotification = "BlindSuccess";

  static std::shared_ptr<TQSaleCarHelperView> create(const ui::Rect& frame = {}) {
    return createPage<TQSaleCarHelperView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // The page for the dealer with the cookie's name and value in its query; a cookie without
  // "=" sends the dealer alone, and a value holding "=" is cut there.
  static std::string syncPageAddress(const std::string& dealer,
                                     const std::optional<std::string>& cookie);
  const std::shared_ptr<TQWebViewController>& webView() const { return webView_; }

 protected:
  const char* title() const override { return "发车助手"; }

 private:
  std::shared_ptr<TQWebViewController> webView_;
  base::ObserverToken blindSuccess_;
};
