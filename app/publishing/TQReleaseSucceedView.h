#pragma once
// The page after a car was sent for publication: it waits for review. Given the car, it also
// invites the dealer to the publishing assistant. Back returns below the screen the opener
// names as `preView`; the page cannot be swiped away.
//
//   auto done = TQReleaseSucceedView::create(navigator->vMain()->bounds(), isBusiness, car);
//   done->setPreView(form);
//   navigator->openView(done, 1, 0);
//
// Openers of later subsystems make it by name and hand "isBusiness", the object "mCarInfoEdit"
// and the delegate "preView" (app/records/ScreenArguments.h).

#include <memory>

#include "app/uikit/TQView.h"

struct TQCarInfoEditModel;
class TQTopBar;

namespace ui {
class Button;
class Label;
}  // namespace ui

class TQReleaseSucceedView : public TQView {
  QV_CLASS(TQReleaseSucceedView, TQView)

 public:
  static std::shared_ptr<TQReleaseSucceedView> create(
      const ui::Rect& frame = {}, bool isBusiness = false,
      std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit = nullptr);
  static constexpr double kBlockHeight = 220;
  void initWithFrame(const ui::Rect& frame) override;

  bool isBusiness() const { return isBusiness_; }
  void setIsBusiness(bool isBusiness) { isBusiness_ = isBusiness; }
  const std::shared_ptr<TQCarInfoEditModel>& mCarInfoEdit() const { return mCarInfoEdit_; }
  // With a car the invitation shows; without one it goes.
  void setMCarInfoEdit(std::shared_ptr<TQCarInfoEditModel> car);
  std::shared_ptr<TQView> preView() const { return preView_.lock(); }
  void setPreView(const std::shared_ptr<TQView>& preView) { preView_ = preView; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::View>& content() const { return content_; }

  void viewdidLoad() override;
  void viewWillShow(bool animated) override;
  void onClickClose();
  void onClickButton();

 protected:
  void layoutSubviews() override;

 private:
  void initView();

  bool isBusiness_ = false;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit_;
  std::weak_ptr<TQView> preView_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::View> content_;
  std::shared_ptr<ui::View> block_;
  std::shared_ptr<ui::Button> btnOpen_;
  std::shared_ptr<ui::Label> labInvite_;
};
