#pragma once
// A bar of tappable rows, each a title on the left; a row of style 20000 also shows a value,
// right-aligned, in a label reached by the row's tag. Row taps go to the delegate.
//
//   auto bar = InfoBarView::create({0, 15, width, 45});
//   bar->setDelegate(self());
//   bar->creatBarButtonWithFrame(bar->bounds(), "车辆名称", "", InfoBarView::kValueStyle, 200);
//   bar->getInfoBarCountLabelWithInfoBarButtonTag(200)->setText(name);

#include <map>
#include <memory>
#include <string>

#include "platform/ui/view.h"

class InfoBarView;
namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

class InfoBarViewDelegate {
 public:
  virtual ~InfoBarViewDelegate() = default;
  virtual void infoBarViewOnClickInfoBarBtn(InfoBarView& bar, ui::Button& button) = 0;
};

class InfoBarView : public ui::View {
  QV_CLASS(InfoBarView, ui::View)

 public:
  static constexpr int kValueStyle = 20000;

  static std::shared_ptr<InfoBarView> create(const ui::Rect& frame) {
    return ui::makeView<InfoBarView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  void setDelegate(std::weak_ptr<InfoBarViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ui::Button> creatBarButtonWithFrame(const ui::Rect& frame,
                                                      const std::string& title,
                                                      const std::string& imageName, int style,
                                                      int tag);
  // The value label of the style-20000 row with this tag; none for other rows.
  std::shared_ptr<ui::Label> getInfoBarCountLabelWithInfoBarButtonTag(int tag) const;

 private:
  void onClickRow(ui::Control& sender);

  std::weak_ptr<InfoBarViewDelegate> delegate_;
  std::map<int, std::shared_ptr<ui::Label>> valueLabels_;
};
