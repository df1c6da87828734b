#pragma once
// Sizing a button to its title and image with the image to the right of the title.

namespace ui {
class Button;
}

class ButtonAlignment {
 public:
  // The image right of the title (the only alignment that acts; others change nothing).
  static constexpr int kImageRightOfTitle = 1;
  static constexpr double kDefaultSpace = 5;

  static void sizeToFitAlignment(ui::Button& button) {
    sizeToFitAlignment(button, kImageRightOfTitle, kDefaultSpace);
  }
  static void sizeToFitAlignment(ui::Button& button, int alignment) {
    sizeToFitAlignment(button, alignment, 0);
  }
  // Width = image + title + space + 2; the title moves left past the image and the image right
  // past the title.
  static void sizeToFitAlignment(ui::Button& button, int alignment, double space);
};
