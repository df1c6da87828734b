#pragma once
// The manual entry of a model missing from the catalogue: a free model name, the gearbox (manual
// or automatic) and the displacement on a wheel. "确定" writes them into a new sale-car model,
// tells the delegate and goes on to the album with that model, this screen staying below.
//
//   auto entry = TQAutonomyAddView::create(navigator->vMain()->bounds());
//   entry->setPreView(opener);
//   entry->setDelegate(opener);
//   navigator->openView(entry, 4, 0);

#include <memory>

#include "app/uikit/TQView.h"
#include "app/uikit/UISelectorView.h"
#include "platform/base/value.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/text_field.h"

class TQAutonomyViewDelegate;
class TQTopBar;
struct TQCarInfoEditModel;
namespace ui {
class Button;
class Label;
}  // namespace ui

class TQAutonomyAddView : public TQView,
                          public ui::TextFieldDelegate,
                          public UISelectorViewDelegate,
                          public ui::GestureRecognizerDelegate {
  QV_CLASS(TQAutonomyAddView, TQView)

 public:
  static constexpr int kNameTag = 100000;
  static constexpr int kGearboxTag = 100001;
  static constexpr int kDisplacementTag = 100002;
  static constexpr int kTitleOffset = 100000;
  static constexpr int kManualTag = 65274570;
  static constexpr int kAutomaticTag = 65274571;
  static constexpr int kHintTag = 500;
  static inline const ui::Color kTitleColor = ui::Color::fromRGB(141, 142, 144);
  static inline const ui::Color kMissingColor = ui::Color::fromRGB(255, 74, 74);

  static std::shared_ptr<TQAutonomyAddView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQAutonomyAddView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  void viewdidLoad() override;

  std::shared_ptr<TQAutonomyViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TQAutonomyViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  std::shared_ptr<TQView> preView() const { return preView_.lock(); }
  void setPreView(const std::shared_ptr<TQView>& preView) { preView_ = preView; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TextField>& tfName() const { return tfName_; }
  const std::shared_ptr<ui::TextField>& tfDisplacement() const { return tfDisplacement_; }
  const std::shared_ptr<UISelectorView>& vSelector() const { return vSelector_; }
  const base::Json& dicCarModel() const { return dicCarModel_; }
  const std::shared_ptr<TQCarInfoEditModel>& mCarInfoEdit() const { return mCarInfoEdit_; }
  // The row's title by the row's input tag (100000 to 100002).
  std::shared_ptr<ui::Label> title(int inputTag) const;
  std::shared_ptr<ui::Button> gearboxButton(int tag) const;

  void closeKeyboard();
  void onClickTopBar(ui::Control& button);
  void onClickTransmissionBtn(ui::Control& button);

  std::optional<bool> textFieldShouldChangeCharactersInRange(
      ui::TextField& field, ui::Range range, const std::string& replacement) override;
  void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) override;
  std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                          const ui::Touch& touch) override;

 private:
  void initView();
  std::shared_ptr<ui::View> creatTransmissionView(const ui::Rect& frame);
  void confirm();

  std::weak_ptr<TQAutonomyViewDelegate> delegate_;
  std::weak_ptr<TQView> preView_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TextField> tfName_;
  std::shared_ptr<ui::TextField> tfDisplacement_;
  std::shared_ptr<UISelectorView> vSelector_;
  std::shared_ptr<ui::View> vRows_;
  base::Json dicCarModel_ = base::Json::object();
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit_;
  // The wheel's rows as last reported, per column.
  int wheelRows_[3] = {0, 0, 0};
};
