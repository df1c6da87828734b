#pragma once
// A strip of white menu rows in the grouped-settings style. Each row is a button with an icon, a
// title and a right arrow; a row of style 20000 also shows a right-aligned value label, a row of
// style 20001 a badge, both reached by the row's tag (the accessory carries tag + 200, so no row
// tag may equal another's + 200). Row taps go to the delegate, one per debounce interval.
//
//   auto bar = InfoBarView::create({0, 15, width, 45});
//   bar->setDelegate(self());
//   bar->creatBarButtonWithFrame(bar->bounds(), "车辆名称", "", InfoBarView::kValueStyle, 200);
//   bar->getInfoBarCountLabelWithInfoBarButtonTag(200)->setText(name);
//
// The bar can also build one of the shop's two preset menus by itself (initWithUserStyle).

#include <memory>
#include <string>

#include "platform/ui/view.h"

class InfoBarView;
namespace ui {
class BadgeView;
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
  static constexpr unsigned kValueStyle = 20000;
  static constexpr unsigned kBadgeStyle = 20001;
  static constexpr int kAccessoryTagOffset = 200;
  static constexpr int kChatPointRowTag = 10009;
  static constexpr double kRowHeight = 45;
  // initWithUserStyle's business menu; any other style builds the basic one.
  static constexpr unsigned kUserStyleBusiness = 1;

  static std::shared_ptr<InfoBarView> create(const ui::Rect& frame) {
    return ui::makeView<InfoBarView>(frame);
  }
  // A clear bar holding the preset menu of `style`, sized to it.
  static std::shared_ptr<InfoBarView> initWithUserStyle(unsigned style);
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<InfoBarViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<InfoBarViewDelegate> delegate);
  // Reserved for a badge of the bar's own; the bar never sets it.
  const std::shared_ptr<ui::BadgeView>& vAtttentionBadge() const { return vAtttentionBadge_; }
  void setVAtttentionBadge(std::shared_ptr<ui::BadgeView> badge) {
    vAtttentionBadge_ = std::move(badge);
  }
  // The red dot of the latest row tagged 10009, hidden until its owner shows it.
  const std::shared_ptr<ui::View>& vChatPoint() const { return vChatPoint_; }
  void setVChatPoint(std::shared_ptr<ui::View> point) { vChatPoint_ = std::move(point); }

  std::shared_ptr<ui::Button> creatBarButtonWithFrame(const ui::Rect& frame,
                                                      const std::string& tittle,
                                                      const std::string& imageName,
                                                      unsigned buttonStyle, int tag);
  // The accessory of the row tagged `tag`: the value label of a style-20000 row, the badge of a
  // style-20001 row; none for other rows. The label lookup answers only labels.
  std::shared_ptr<ui::Label> getInfoBarCountLabelWithInfoBarButtonTag(int tag);
  std::shared_ptr<ui::View> getInfoBarCountBubbleWithInfoBarButtonTag(int tag);

  void onClickInfoBarBtn(ui::Control& sender);

 private:
  void creatUserStyleViewWithUserStyle(unsigned style);
  void creatUserStyleNoneViewWithSize(const ui::Size& size);
  void creatUserStyleBusinessViewWithSize();
  void addLine(ui::View& to, double y, bool inset);

  std::shared_ptr<ui::BadgeView> vAtttentionBadge_;
  std::weak_ptr<InfoBarViewDelegate> delegate_;
  std::shared_ptr<ui::View> vChatPoint_;
};
