/*
 * Builds a footer view from a centred label and a spinner that is already turning, placed at a
 * fixed x or measured from the text.
 */
#include "app/uikit/LoadMoreFooter.h"

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"

namespace uikit {

namespace {
constexpr double kFooterSpinnerX = 60;
}

std::shared_ptr<ui::View> makeLoadMoreFooter(double width, const LoadMoreLook& look) {
  auto footer = ui::View::create({0, 0, width, kLoadMoreHeight});
  auto text = ui::Label::create({0, 0, width, kLoadMoreHeight});
  text->setText("正在加载更多…");
  text->setTextColor(look.textColor);
  text->setFont(ui::Font::systemFont(15));
  text->setTextAlignment(ui::TextAlignment::Center);
  footer->addSubview(text);
  auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
  double centreX = kFooterSpinnerX;
  if (look.spinnerGap) {
    const double textWidth = text->sizeThatFits({width, kLoadMoreHeight}).width;
    // The centred text starts at (width - textWidth) / 2: with width 320, text 100, gap 10 and a
    // spinner 20 wide, the spinner's centre falls at 90.
    centreX = (width - textWidth) / 2 - *look.spinnerGap - spinner->frame().width() / 2;
  }
  spinner->setCenter({centreX, kLoadMoreHeight / 2});
  spinner->startAnimating();
  footer->addSubview(spinner);
  return footer;
}

}  // namespace uikit
