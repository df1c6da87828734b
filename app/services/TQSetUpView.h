#pragma once
// The settings screen: the rows the signed-in user's type allows (push settings and the password
// for dealer accounts; the image cache, the version check and the about screen for all), and the
// logout. Clearing the image cache spares the local photos that stored drafts name, and the size
// it shows is what clearing removes. The sign-out it posts names it, so that no expired-login
// message follows.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class UserLogInOutHelper;
namespace ui {
class Control;
class Label;
class ScrollView;
}  // namespace ui

class TQSetUpView : public TQTabPageView {
  QV_CLASS(TQSetUpView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "设置";
  static constexpr double kRowHeight = 45;
  static constexpr int kFirstRowTag = 1000;
  static constexpr const char* kMeasuringText = "···";
  static constexpr const char* kNoCacheText = "无缓存";

  static std::shared_ptr<TQSetUpView> create(const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQSetUpView>(frame, true);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::ScrollView>& svbig() const { return svbig_; }
  const std::shared_ptr<ui::Label>& labCache() const { return labCache_; }
  const std::shared_ptr<ui::Label>& labVersion() const { return labVersion_; }

 protected:
  const char* title() const override { return kTitle; }
  void onClickBackBtn() override;

 private:
  void onClickRow(ui::Control& sender);
  void onClickLogout(ui::Control& sender);
  void measureCache();
  void clearCache();
  void showCacheText(const std::string& text);

  bool isDealer_ = false;
  // Measuring runs until its answer; a clearing started meanwhile makes that answer stale.
  bool measuring_ = false;
  int cacheGeneration_ = 0;
  std::shared_ptr<ui::ScrollView> svbig_;
  std::shared_ptr<ui::Label> labCache_;
  std::shared_ptr<ui::Label> labVersion_;
  std::shared_ptr<UserLogInOutHelper> apiLogout_;
};
