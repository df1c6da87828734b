#pragma once
// The start-up advertisement screen on the launch host. It continues the launch image, asks for
// the advert of the day and shows its image for five seconds with a skip countdown, or closes as
// soon as it knows there is none; without an image within three seconds it closes anyway. A tap
// opens the advert's page on the launch host's stack. Either way it tells the launch host by
// notification that it is done, once: after the close nothing it started acts any more.

#include <memory>

#include "app/shell/TQPreLaunchView.h"
#include "app/uikit/TQView.h"
#include "platform/base/timer_token.h"

class KZHttpRequest;
struct TQPreLaunchModel;
namespace net {
class ImageLoad;
}

class TQPreLaunchViewController : public TQView, public TQPreLaunchViewDelegate {
  QV_CLASS(TQPreLaunchViewController, TQView)

 public:
  // From creation to the close when no advert image has come.
  static constexpr double kWaitTime = 3.0;
  // From an answer without an advert to the close.
  static constexpr double kNoAdvertDelay = 0.3;
  // How long the advert image shows.
  static constexpr double kShowTime = 5.0;
  static constexpr long kCountdownStart = 6;
  static constexpr double kCountdownInterval = 1.0;

  static std::shared_ptr<TQPreLaunchViewController> create(const ui::Rect& frame) {
    return ui::makeView<TQPreLaunchViewController>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  ~TQPreLaunchViewController() override;

  void viewWillShow(bool animated) override;

  // TQPreLaunchViewDelegate
  void preLaunchViewDidClickAdImage(TQPreLaunchView& view) override;
  void preLaunchViewDidClickSkip(TQPreLaunchView& view) override;

  const std::shared_ptr<TQPreLaunchView>& vPreLaunch() const { return vPreLaunch_; }
  const std::shared_ptr<TQPreLaunchModel>& mPreLaunch() const { return mPreLaunch_; }

 private:
  void getLaunchAd();
  void loadStaticImageWithPath(const std::string& path, const std::string& adid);
  void showAdImage(const std::shared_ptr<ui::Image>& image, const std::string& adid);
  void updateRightBtn();
  void closeSelf();
  void closeSelfWithDelay();

  std::shared_ptr<TQPreLaunchView> vPreLaunch_;
  std::shared_ptr<TQPreLaunchModel> mPreLaunch_;
  std::shared_ptr<KZHttpRequest> request_;
  std::shared_ptr<net::ImageLoad> imageLoad_;
  long timerCount_ = 0;
  base::TimerToken timerRightBtn_;
  bool openningDetail_ = false;
  bool closed_ = false;
};
