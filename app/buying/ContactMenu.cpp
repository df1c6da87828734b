/*
 * Lays out the contact sheet from top to bottom and hands its taps to the owner's actions. The
 * seller's two lines are measured first, since the optional way to the car and the call button are
 * placed from them; the rest follows from the call button's frame. The actions are moved into the
 * buttons' blocks, so they live on with the controls after the build returns.
 */
#include "app/buying/ContactMenu.h"

#include <functional>
#include <initializer_list>
#include <memory>

#include "app/buying/BuyingViews.h"
#include "app/uikit/BUIControl.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace {

using namespace buying_views;

void onTouchUp(ui::Control& control, std::function<void(ui::Control&)> action) {
  BUIControl::handleControlEvent(control, ui::ControlEvent::TouchUpInside,
                                 [action = std::move(action)](ui::Control& c) {
                                   // An action left unset makes the tap do nothing, as calling an
                                   // empty std::function would throw.
                                   if (action) action(c);
                                 });
}

}  // namespace

double ContactMenu::build(ui::View& sheet, double width, const Content& content,
                          Actions actions) {
  const double w = width;
  auto seller = sizedLabel(content.seller, 15, kDark);
  seller->setCenter({w / 2, 17 + seller->frame().height() / 2});
  auto phone = sizedLabel(content.phone, 13, kGrey);
  phone->setCenter({w / 2, seller->frame().maxY() + 5 + phone->frame().height() / 2});
  sheet.addSubview(seller);
  sheet.addSubview(phone);
  if (actions.detail) {
    auto arrow = ui::ImageView::create(ui::Image::named("set_arrow_right"));
    arrow->setFrame({w - 33, 0, 18, 18});
    // Centred on the height of the two seller lines together, keeping the horizontal place its
    // frame gave it.
    arrow->setCenter({arrow->center().x, phone->frame().maxY() / 2});
    // An untitled button spans the full width over both lines and is added after them and the
    // arrow, so it lies on top and takes the taps.
    auto open = ui::Button::create({0, 0, w, phone->frame().maxY() + 10});
    onTouchUp(*open, [detail = std::move(actions.detail)](ui::Control&) { detail(); });
    sheet.addSubview(arrow);
    sheet.addSubview(open);
  }
  // Two equal buttons with margins of 15 and a gap of 10 take up the width: at 320 each is 140
  // wide, and the second starts at 165.
  auto call = filledButton({15, phone->frame().maxY() + 20, (w - 40) / 2, 44}, kCallTitle,
                           ui::Color::fromRGB(76, 217, 100));
  onTouchUp(*call, [callSeller = std::move(actions.call)](ui::Control&) {
    if (callSeller) callSeller();
  });
  auto message = filledButton({call->frame().maxX() + 10, call->frame().minY(), (w - 40) / 2, 44},
                              kMessageTitle, kOrange);
  // The tag comes from the caller, unlike the fixed one of the filing button, and reaches the
  // message action with the button.
  message->setTag(content.messageTag);
  onTouchUp(*message, std::move(actions.message));
  auto line = ViewUtil::initLineWithFrame<ui::View>(
      {15, call->frame().maxY() + 15, w - 30, hairline()}, ui::Color::fromRGB(174, 174, 174));
  auto heading = sizedLabel(content.heading, 13, kGrey, {15, call->frame().maxY() + 30});
  auto file = ui::Button::create({15, heading->frame().maxY() + 10, w - 30, 44});
  file->setBackgroundColor(ui::Color::white());
  file->layer()->setBorderWidth(hairline());
  file->layer()->setBorderColor(kBlue);
  file->layer()->setCornerRadius(5);
  file->setTitle(content.fileTitle, ui::ControlState::Normal);
  file->setTitleColor(kBlue, ui::ControlState::Normal);
  file->titleLabel()->setFont(ui::Font::systemFont(15));
  file->setTag(kFileTag);
  onTouchUp(*file, std::move(actions.file));
  // The element type is spelled out because the parts are pointers to different view classes,
  // which a plain braced list could not deduce.
  for (const std::shared_ptr<ui::View>& part :
       std::initializer_list<std::shared_ptr<ui::View>>{call, message, line, heading, file})
    sheet.addSubview(part);
  return file->frame().maxY();
}
