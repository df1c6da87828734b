/*
 * Lays out statement lines on the left, a telephone button on the right and a thin divider between
 * them, and calls the number on a tap. create() stores the statements and the number before
 * initView() runs, because the lines are measured and placed once, from what is stored by then.
 * The divider's position comes from the frames of the text block and the button, so both are laid
 * out before it.
 */
#include "app/account/TQContactUsView.h"

#include <algorithm>

#include "app/core/util/OMG.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQContactUsView)

namespace {

constexpr double kLineGap = 5;
constexpr double kEdge = 20;
constexpr const char* kSource = "客服电话";

}  // namespace

std::shared_ptr<TQContactUsView> TQContactUsView::create(const ui::Rect& frame,
                                                         std::vector<std::string> statements,
                                                         std::string phoneNumber) {
  auto bar = ui::makeView<TQContactUsView>(frame);
  bar->arrStatement_ = std::move(statements);
  bar->phoneNumber_ = std::move(phoneNumber);
  bar->initView();
  return bar;
}

void TQContactUsView::initView() {
  const ui::Rect area = bounds();
  auto content = ui::View::create(area);
  content->setBackgroundColor(ui::Color::clear());

  auto image = ui::Image::named("merchant home_tel_btn_icon");
  // Without the image the button has no size, and the divider is then placed against the right
  // margin alone.
  const ui::Size imageSize = image ? image->size() : ui::Size{};
  auto phone = ui::Button::create({area.size.width - kEdge - imageSize.width,
                                   (area.size.height - imageSize.height) / 2, imageSize.width,
                                   imageSize.height});
  phone->setImage(image, ui::ControlState::Normal);
  phone->addTarget(self(), &TQContactUsView::onClickPhoneBtn, ui::ControlEvent::TouchUpInside);

  auto block = ui::View::create();
  block->setBackgroundColor(ui::Color::clear());
  double widest = 0;
  double lineHeight = 0;
  for (size_t index = 0; index < arrStatement_.size(); ++index) {
    auto label = ui::Label::create();
    label->setText(arrStatement_[index]);
    label->setFont(ui::Font::systemFont(11));
    label->setTextColor(index == 0 ? ui::Color::fromRGB(141, 142, 144)
                                   : ui::Color::fromRGB(51, 51, 51));
    label->setBackgroundColor(ui::Color::clear());
    label->sizeToFit();
    lineHeight = label->frame().size.height;
    label->setFrame({{0, double(index) * (lineHeight + kLineGap)}, label->frame().size});
    widest = std::max(widest, label->frame().size.width);
    block->addSubview(label);
  }
  const double count = double(arrStatement_.size());
  const double blockHeight = lineHeight * count + std::max(0.0, count - 1) * kLineGap;
  block->setFrame({kEdge, (area.size.height - blockHeight) / 2, widest, blockHeight});

  const double pixel = 1 / ui::Screen::main().scale();
  // Halfway between the end of the widest line and the button's left edge.
  auto line = ui::View::create({(block->frame().maxX() + phone->frame().minX()) / 2,
                                (area.size.height - 40) / 2, pixel, 40});
  line->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));

  content->addSubview(phone);
  content->addSubview(line);
  content->addSubview(block);
  addSubview(content);
}

void TQContactUsView::onClickPhoneBtn() {
  if (!OMG::isValidClick()) return;
  OMG::callPhone(phoneNumber_, kSource, kSource);
}
