#pragma once
// The signed-in member's own contact data, read from the saved user record once, when the page is
// built: name, contact mobile, 400 number, default contact, QQ and messenger id, each in a
// disabled field. It sends nothing and changes nothing; the back button closes it.

#include <memory>

#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"

struct TQMemberModel;
class TQTopBar;
namespace ui {
class ScrollView;
}

class TQPersonalInfoView : public TQView {
  QV_CLASS(TQPersonalInfoView, TQView)

 public:
  static constexpr const char* kTitle = "个人信息";
  static constexpr int kValueTagBase = 1000;

  static std::shared_ptr<TQPersonalInfoView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQPersonalInfoView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // "外显手机号" for style "0", "400电话" for "10", any other style as it stands.
  static std::string defaultContactText(const std::string& contactstyle);

  const std::shared_ptr<TQMemberModel>& sales() const { return sales_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& mainView() const { return mainView_; }
  const std::shared_ptr<ui::View>& aView() const { return aView_; }

  void onClickBackBtn();
  void onClickCloseKeyboard();

 private:
  void initView();
  void createPersonalView();

  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> mainView_;
  std::shared_ptr<ui::View> aView_;
  std::shared_ptr<TQMemberModel> sales_;
};
