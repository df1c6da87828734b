#pragma once
// A bottom bar (the photo editor's, 49 points high): a left button, a centred title and a right
// button, with a hairline along its bottom edge. The owning screen adds the targets.

#include <memory>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/view.h"

class TQBottomBar : public ui::View {
  QV_CLASS(TQBottomBar, ui::View)

 public:
  static constexpr int kLineTag = 98989;

  static std::shared_ptr<TQBottomBar> create(const ui::Rect& frame) {
    return ui::makeView<TQBottomBar>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // The bar's hairline, made but not added.
  std::shared_ptr<ui::View> createLine() const;
  // "返回" shows the back arrow alone, without text; any other text becomes the title.
  void setLetfTitle(const std::string& title);
  // The named image, the title font and the normal title colour of the left (right) button.
  void setLeftFont(const ui::Font& font, const ui::Color& color, const std::string& imageName);
  void setRightFont(const ui::Font& font, const ui::Color& color, const std::string& imageName);
  void setTitleLineBreakMode(ui::LineBreakMode mode);

  const std::shared_ptr<ui::Button>& btnLeft() const { return btnLeft_; }
  const std::shared_ptr<ui::Button>& btnRight() const { return btnRight_; }
  const std::shared_ptr<ui::Button>& btnTitle() const { return btnTitle_; }

 private:
  std::shared_ptr<ui::Button> btnLeft_;
  std::shared_ptr<ui::Button> btnRight_;
  std::shared_ptr<ui::Button> btnTitle_;
};
