/*
 * Builds a photo-choice sheet and moves it on and off a form. The form adds the backdrop, passes
 * it with the panel's view to slideUp, and later calls slideDown, which finds the backdrop again
 * by its tag. Nothing is remembered here between the calls: the view tree and the caller's
 * pointers carry the state.
 */
#include "app/saleforms/SaleCarPhotoSource.h"

#include <string>

#include "app/saleforms/SaleCarEditRows.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace sale_photo_source {

namespace {

constexpr double kSourceButtonHeight = 95;
const ui::Color kButtonTitle = ui::Color::fromRGB(11, 149, 255);
const ui::Color kPressed = ui::Color::fromRGB(199, 199, 199);

std::shared_ptr<ui::Button> panelButton(const ui::Rect& frame, const std::string& title) {
  auto button = ui::Button::create(ui::ButtonType::Custom, frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(kButtonTitle, ui::ControlState::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  // The fill is set for the highlighted state only, so the panel's white shows through until the
  // button is pressed.
  button->setBackgroundImage(ImageUtil::imageWithColor(kPressed, {1, 1}),
                             ui::ControlState::Highlighted);
  return button;
}

}  // namespace

Panel makePanel(double width) {
  namespace rows = sale_edit_rows;
  Panel panel;
  panel.view = ui::View::create({0, 0, width, kPanelHeight});
  panel.view->setBackgroundColor(ui::Color::white());
  const double line = rows::hairlineWidth();
  rows::addLine(*panel.view, {0, 0, width, line});
  const std::pair<std::shared_ptr<ui::Image>, const char*> sources[] = {
      {ui::Image::named("releasecar_photograph"), "拍照"},
      {ui::Image::named("releasecar_album"), "从相册选择"}};
  for (int tag = 0; tag < 2; ++tag) {
    auto button =
        panelButton({tag * width / 2, line, width / 2, kSourceButtonHeight}, sources[tag].second);
    button->setTag(tag);
    button->setImage(sources[tag].first, ui::ControlState::Normal);
    // The picture stands above its title.
    button->setImageEdgeInsets({-24, 0, 0, 0});
    button->setTitleEdgeInsets({48, -40, 0, 0});
    panel.view->addSubview(button);
    (tag == 0 ? panel.camera : panel.album) = button;
  }
  // Centres a 55 high divider beside the 95 high buttons, 20 below their top. It is added after
  // them because it lies on the right button's edge.
  rows::addLine(*panel.view, {width / 2, line + (kSourceButtonHeight - 55) / 2, line, 55});
  const double cancelTop = line + kSourceButtonHeight;
  // Takes what is left of the panel: with a hairline of 0.5, the top is 95.5 and the height 44.5.
  panel.cancel = panelButton({0, cancelTop, width, kPanelHeight - cancelTop}, "取消");
  panel.view->addSubview(panel.cancel);
  // Added after the cancel button, which starts at the same height, so that its pressed fill does
  // not cover the line.
  rows::addLine(*panel.view, {0, cancelTop, width, line});
  return panel;
}

std::shared_ptr<ui::Control> addBackdrop(ui::View& form, const ui::Rect& frame) {
  auto backdrop = ui::Control::create(frame);
  backdrop->setTag(kBackdropTag);
  backdrop->setBackgroundColor(ui::Color::clear());
  form.addSubview(backdrop);
  return backdrop;
}

void slideUp(ui::Control& backdrop, const std::shared_ptr<ui::View>& sheet, double height) {
  backdrop.addSubview(sheet);
  // Height and start position are set before the animation, so that only the move is animated: a
  // 140 high sheet in a 600 high backdrop goes from 600 to 460.
  ViewUtil::setHeight(*sheet, height);
  const double bottom = backdrop.bounds().height();
  ViewUtil::setMinY(*sheet, bottom);
  ui::View::animate(0.3, [&] {
    backdrop.setBackgroundColor(ui::Color::black().withAlpha(0.6));
    ViewUtil::setMinY(*sheet, bottom - height);
  });
}

void slideDown(ui::View& form, const std::shared_ptr<ui::View>& sheet) {
  auto backdrop = form.viewWithTag(kBackdropTag);
  if (!backdrop || !sheet) return;
  // The completion block holds both views by value, so they stay alive until the slide ends.
  // Removing them right here would take them away before the move is seen.
  ui::View::animate(
      0.2,
      [&] {
        ViewUtil::setMinY(*sheet, backdrop->bounds().height());
        backdrop->setBackgroundColor(ui::Color::clear());
      },
      [backdrop, sheet](bool) {
        sheet->removeFromSuperview();
        backdrop->removeFromSuperview();
      });
}

}  // namespace sale_photo_source
