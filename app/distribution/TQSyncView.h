#pragma once
// One site's progress row in a sync run: icon, name, status text and icon (turning while the site
// is busy), and under a failed row its reason, with "再试一次" when the site asks for a code. The
// row grows with its reason; the driver stacks the rows by their frames.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class TQSyncView;
struct TQSyncModel;

class TQSyncViewDelegate {
 public:
  virtual ~TQSyncViewDelegate() = default;
  virtual void syncView(TQSyncView& view, const std::shared_ptr<TQSyncModel>& model) = 0;
};

class TQSyncView : public ui::View {
  QV_CLASS(TQSyncView, ui::View)

 public:
  static constexpr double kRowHeight = 45;
  static constexpr const char* kRetryTitle = "再试一次";

  static std::shared_ptr<TQSyncView> create(const ui::Rect& frame) {
    return ui::makeView<TQSyncView>(frame);
  }
  ~TQSyncView() override;
  void initWithFrame(const ui::Rect& frame) override;

  // Shows the model (kept, and shared with the driver) as it stands now.
  void makeSyncViewWithModel(const std::shared_ptr<TQSyncModel>& model);
  // Lays out the reason under the first line; none gives the plain 45-point row.
  void setFailReason(const std::optional<std::string>& reason);
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const;

  void setDelegate(const std::shared_ptr<TQSyncViewDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<TQSyncModel>& mSync() const { return mSync_; }
  const std::shared_ptr<ui::Button>& btnRetry() const { return btnRetry_; }
  const std::shared_ptr<ui::Label>& labFail() const { return labFail_; }
  const std::shared_ptr<ui::View>& vLine() const { return vLine_; }
  const std::shared_ptr<ui::View>& vLine2() const { return vLine2_; }

 private:
  void onClickRetry();

  std::shared_ptr<ui::ImageView> ivIcon_;
  std::shared_ptr<ui::ImageView> ivStat_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labStat_;
  std::shared_ptr<ui::Label> labFail_;
  std::shared_ptr<ui::Button> btnRetry_;
  std::weak_ptr<TQSyncViewDelegate> delegate_;
  std::shared_ptr<TQSyncModel> mSync_;
  std::shared_ptr<ui::View> vLine_;
  std::shared_ptr<ui::View> vLine2_;
};
