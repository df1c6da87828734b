#include "app/buying/BuyingViews.h"

#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace buying_views {

double hairline() { return 1 / ui::Screen::main().scale(); }

std::shared_ptr<ui::Label> sizedLabel(const std::string& text, double fontSize,
                                      const ui::Color& colour, ui::Point origin) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(colour);
  label->setBackgroundColor(ui::Color::clear());
  label->setText(text);
  label->sizeToFit();
  label->setFrame({origin, label->frame().size});
  return label;
}

}  // namespace buying_views
