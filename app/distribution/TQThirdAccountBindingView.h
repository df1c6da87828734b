/*
 * Declares two views over the same kind of model, one for entering an account and one for showing
 * it, both made through a factory that runs the setup steps in the needed order. The form hands
 * input out through its delegate interface and gets a picture back through the pair
 * startReloadVerCode and finishReloadVerCode. It holds the delegate weakly, so an owner of the
 * form can be its delegate without an ownership cycle.
 */
#pragma once
// The binding form: account and password rows, a picture-code row shown once the site asks for a
// code, and "绑定账号". The form only reads its fields; its delegate does the binding.

#include <memory>
#include <optional>
#include <string>

#include "app/distribution/TQSaleCarAssistantModel.h"
#include "platform/ui/view.h"

class TQThirdAccountBindingView;
namespace ui {
// Forward declarations are enough here, since the members below hold these types through
// shared_ptr.
class ActivityIndicatorView;
class Button;
class Image;
class ImageView;
class TextField;
}  // namespace ui

class TQThirdAccountBindingViewDelegate {
 public:
  virtual ~TQThirdAccountBindingViewDelegate() = default;
  // The code only while the picture-code row shows.
  virtual void thirdAccountBindingView(TQThirdAccountBindingView& view, const std::string& name,
                                       const std::string& password,
                                       const std::optional<std::string>& vercode) = 0;
  // Sent when the change button is tapped. The form loads nothing itself; the receiver fetches the
  // picture and drives the start and finish calls.
  virtual void thirdAccountBindingViewDidChangeVerCode(TQThirdAccountBindingView& view) = 0;
};

class TQThirdAccountBindingView : public ui::View {
  QV_CLASS(TQThirdAccountBindingView, ui::View)

 public:
  // The tags must differ from one another, as viewWithTag looks them up among the children of
  // vContent_. None may be 0, which addRow takes as "no underline".
  static constexpr int kAccountFieldTag = 330004;
  static constexpr int kPasswordFieldTag = 330005;
  static constexpr int kCodeFieldTag = 330006;
  static constexpr int kCodeLabelTag = 330104;
  static constexpr int kCodeSeparatorTag = 330204;
  static constexpr int kCodeAreaTag = 330304;
  static constexpr int kAccountLineTag = 430004;
  static constexpr int kPasswordLineTag = 430005;
  // Also the height of the change and bind buttons, so a new value alters them together with the
  // rows.
  static constexpr double kRowHeight = 45;
  static constexpr double kBlockTop = 10;

  static std::shared_ptr<TQThirdAccountBindingView> initWithAssistantModel(
      const ui::Rect& frame, std::shared_ptr<TQSaleCarAssistantModel> mBinding);

  // The caller must keep the delegate alive; once it is gone, taps on the form do nothing.
  void setDelegate(const std::shared_ptr<TQThirdAccountBindingViewDelegate>& delegate) {
    delegate_ = delegate;
  }
  bool showVerCode() const { return showVerCode_; }
  // Needs the subviews, so it may be called on a form made by initWithAssistantModel, not on a
  // bare object.
  void showVerCodeItem(bool show);
  void startReloadVerCode();
  void finishReloadVerCode(std::shared_ptr<ui::Image> image);

  const std::shared_ptr<ui::View>& vContent() const { return vContent_; }
  const std::shared_ptr<ui::View>& vLineBottom() const { return vLineBottom_; }
  const std::shared_ptr<ui::Button>& btnBinding() const { return btnBinding_; }
  const std::shared_ptr<ui::Button>& btnChange() const { return btnChange_; }
  const std::shared_ptr<ui::ImageView>& ivCode() const { return ivCode_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& vActive() const { return vActive_; }

 private:
  void createSubViews();
  // Rows count from 0, and row 2 is treated as the code row.
  std::shared_ptr<ui::TextField> addRow(int row, const char* title, int fieldTag, int lineTag);
  void layoutBlock();
  void onClickBinding();
  void onClickChange();
  std::string fieldText(int tag);

  std::shared_ptr<TQSaleCarAssistantModel> mBinding_;
  std::weak_ptr<TQThirdAccountBindingViewDelegate> delegate_;
  std::shared_ptr<ui::View> vContent_;
  std::shared_ptr<ui::View> vLineBottom_;
  std::shared_ptr<ui::Button> btnBinding_;
  std::shared_ptr<ui::Button> btnChange_;
  std::shared_ptr<ui::ImageView> ivCode_;
  std::shared_ptr<ui::ActivityIndicatorView> vActive_;
  // Decides both the row count in layoutBlock and whether onClickBinding sends a code. Change it
  // through showVerCodeItem, or the views and the flag disagree.
  bool showVerCode_ = false;
};

// The bound account, with the hint to unbind before binding a changed password.
class TQThirdAccountUnBindView : public ui::View {
  QV_CLASS(TQThirdAccountUnBindView, ui::View)

 public:
  static std::shared_ptr<TQThirdAccountUnBindView> initWithAssistantModel(
      const ui::Rect& frame, std::shared_ptr<TQSaleCarAssistantModel> mBinding);

 private:
  void createSubViews();

  std::shared_ptr<TQSaleCarAssistantModel> mBinding_;
};
