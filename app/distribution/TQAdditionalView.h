#pragma once
// The extra information a published car may carry to the outside sites, as it stands for now: a
// white page titled "附加信息" with a way back and the skip button. The sale-car forms open it by
// name when the dealer has named site accounts and hand it "infoId", "helperList" (the named
// accounts), "strSalesPhone" and the screen that ends the publish flow (the delegate "preView").
// Back closes `preView` and everything above it; skip, once confirmed, opens the
// publish-succeeded page in its place.

#include <memory>
#include <string>

#include "app/uikit/TQTabPageView.h"
#include "platform/base/value.h"
#include "platform/ui/alert_view.h"

class TQAdditionalView : public TQTabPageView, public ui::AlertViewDelegate {
  QV_CLASS(TQAdditionalView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "附加信息";
  static constexpr const char* kSkipMessage = "跳过将无法同步到其它网站，是否继续";

  static std::shared_ptr<TQAdditionalView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQAdditionalView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  void viewdidLoad() override;

  const std::string& infoId() const { return infoId_; }
  const base::Json& helperList() const { return helperList_; }
  const std::string& strSalesPhone() const { return strSalesPhone_; }
  std::shared_ptr<TQView> preView() const { return preView_.lock(); }
  void setPreView(const std::shared_ptr<TQView>& preView) { preView_ = preView; }

  // "跳过": asks before the sync is given up.
  void onClickHelpBtn();
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 protected:
  const char* title() const override { return kTitle; }
  void onClickBackBtn() override;

 private:
  std::string infoId_;
  base::Json helperList_ = base::Json::array();
  std::string strSalesPhone_;
  std::weak_ptr<TQView> preView_;
};
