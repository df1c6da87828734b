/*
 * Widens a button to hold its title and image side by side, then swaps the two with opposite edge
 * insets.
 */
#include "app/uikit/ButtonAlignment.h"

#include "app/core/util/StringUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

void ButtonAlignment::sizeToFitAlignment(ui::Button& button, int alignment, double space) {
  if (alignment != kImageRightOfTitle) return;
  double imageWidth = 0;
  if (auto image = button.currentImage()) {
    // The image's pixel width, halved on a retina screen as the phone's own images were @2x.
    imageWidth = image->size().width * image->scale();
    if (ui::Screen::main().scale() >= 2) imageWidth /= 2;
  }
  const double titleWidth =
      StringUtil::sizeWithFontEX(button.currentTitle().value_or(""), button.titleLabel()->font())
          .width;
  ui::Rect frame = button.frame();
  frame.size.width = imageWidth + titleWidth + space + 2;
  button.setFrame(frame);
  // Insets run top, left, bottom, right. With an image of 20, a title of 50 and a space of 5, the
  // width is 77, the title gets left −25 and right 20, and the image left 55 and right −50.
  button.setTitleEdgeInsets({0, -(imageWidth + space), 0, imageWidth});
  button.setImageEdgeInsets({0, titleWidth + space, 0, -titleWidth});
}
