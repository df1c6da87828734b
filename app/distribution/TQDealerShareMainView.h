#pragma once
// The dealer's share marketing screen ("分享营销"): the QR code of the shop's share page for a
// customer's phone to scan, the store share (a share record on the server, the share panel, the
// channel reported after a success), and the way to the car share and the share history.

#include <memory>
#include <string>
#include <vector>

#include "app/distribution/ShareScreenParts.h"
#include "app/distribution/TQSNSHelperDelegate.h"
#include "app/uikit/TQView.h"
#include "platform/base/value.h"

class TQSNSHelper;
class TQTopBar;
namespace ui {
class Control;
class ImageView;
class ScrollView;
}  // namespace ui

class TQDealerShareMainView : public TQView, public TQSNSHelperDelegate {
  QV_CLASS(TQDealerShareMainView, TQView)

 public:
  static constexpr double kHeaderHeight = 263;
  static constexpr double kRowHeight = 46;
  static constexpr double kQRSide = 155;

  static std::shared_ptr<TQDealerShareMainView> create(const ui::Rect& frame) {
    return ui::makeView<TQDealerShareMainView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  void createSubviews();
  // The rows titled `titles` from `origin`, tagged by their index; the list's view.
  std::shared_ptr<ui::View> createButtonList(const ui::Point& origin,
                                             const std::vector<std::string>& titles);
  void generateQRCode();
  void onClickBackBtn();
  void onClickBtnItem(ui::Control& row);
  void shareDealerStore();
  void getDealerStoreShareURL();
  // The shop's data; `forShare` when a store share waits for its logo.
  void getDealerStoreInfoForShare(bool forShare);
  void openShareView();
  void updateDealerShareStoreInfo();
  void TQSNSHelperShareSuccessWithChannelType(TQSNSHelper& helper, unsigned channelType) override;

  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& vScroll() const { return vScroll_; }
  const std::shared_ptr<ui::ImageView>& ivQRcode() const { return ivQRcode_; }
  const std::shared_ptr<TQSNSHelper>& snsHelper() const { return snsHelper_; }
  const base::Json& dealerID() const { return dealerID_; }
  const std::string& title() const { return title_; }
  const std::string& content() const { return content_; }
  const std::string& shareImageURL() const { return shareImageURL_; }
  const share_parts::DealerShareRecord& record() const { return record_; }
  unsigned channelType() const { return channelType_; }

 private:
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> vScroll_;
  std::shared_ptr<ui::ImageView> ivQRcode_;
  std::string title_;
  std::string content_;
  std::string shareImageURL_;
  base::Json dealerID_;
  unsigned channelType_ = 0;
  share_parts::DealerShareRecord record_;
  std::shared_ptr<TQSNSHelper> snsHelper_;
};
