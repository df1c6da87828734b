/*
 * Creates the bars' buttons and sets their left titles, adding the arrow when the title is the
 * back title.
 */
#include "app/uikit/UIKitStyle.h"

#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace uikit {

std::shared_ptr<ui::Button> makeBarButton(const ui::Rect& frame,
                                          ui::ContentHorizontalAlignment alignment,
                                          const ui::Font& font) {
  auto button = ui::Button::create(frame);
  button->setExclusiveTouch(true);
  button->setContentHorizontalAlignment(alignment);
  button->titleLabel()->setFont(font);
  return button;
}

void setLeftTitle(ui::Button& button, const std::string& title, const ui::EdgeInsets& titleInsets,
                  const ui::EdgeInsets& imageInsets) {
  // Only the back title touches the image and the insets; any other title leaves both as they
  // were, so a button keeps what it was given before.
  if (title == kBackTitle) {
    button.setImage(ui::Image::named(kBackImageName), ui::ControlState::Normal);
    button.setTitleEdgeInsets(titleInsets);
    button.setImageEdgeInsets(imageInsets);
  }
  button.setTitle(title, ui::ControlState::Normal);
}

}  // namespace uikit
