/*
 * Shows a night-mode prompt when create is given kNightModeTag; with another tag the view stays
 * empty. buildNightPrompt hides the status bar and lays out a picture, a text and two buttons.
 * Both buttons reach the same handler, which records the prompt as shown and closes it, and
 * closeView brings the status bar back.
 */
#include "app/uikit/TQHelpPromptView.h"

#include "app/uikit/ViewUtil.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQHelpPromptView)

namespace {
constexpr double kButtonHeight = 45;
}

std::shared_ptr<TQHelpPromptView> TQHelpPromptView::create(const ui::Rect& frame, int32_t viewTag) {
  auto view = ui::makeView<TQHelpPromptView>(frame);
  view->viewTag_ = viewTag;
  if (viewTag == kNightModeTag) view->buildNightPrompt();
  return view;
}

void TQHelpPromptView::buildNightPrompt() {
  const double w = frame().width(), h = frame().height();
  const double pixel = ui::Screen::main().hairline();
  const ui::Color line = ui::Color::white().withAlpha(0.1);
  // The status bar is shared by the whole app, so the prompt has to go away through closeView;
  // merely removing the view would leave the bar hidden.
  ui::StatusBar::shared().setHidden(true);
  setBackgroundColor(ui::Color::fromWhite(0.1, 0.98));

  auto stars = ui::ImageView::create(ui::Image::named("night_stars"));
  ViewUtil::setOrigin(*stars,
                      {(w - ViewUtil::width(*stars)) / 2, (h - ViewUtil::height(*stars)) / 2});
  auto label = ui::Label::create();
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(ui::Color::white());
  label->setFont(ui::Font::systemFont(15));
  label->setNumberOfLines(2);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setText(std::string("光线暗啦~切换到夜间模式保护眼睛吧！\nBaby~"));
  // Sized before it is centred, because setting the centre derives the origin from the current
  // size.
  label->sizeToFit();
  label->setCenter({w / 2, h / 2});

  // The view owns the buttons and they keep their handlers, so a strong capture would form a
  // cycle.
  std::weak_ptr<TQHelpPromptView> weak = weakSelf();
  const char* titles[] = {"我就不", "好的呢"};
  for (int i = 0; i < 2; ++i) {
    // Each button takes half the width: at 375 the second starts at 187.5.
    auto button = ui::Button::create({i * w / 2, h - kButtonHeight, w / 2, kButtonHeight});
    button->setTitle(std::string(titles[i]), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(16));
    button->setTitleColor(ui::Color::fromRGB(141, 142, 144), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(), ui::ControlState::Highlighted);
    button->setTag(i);
    button->addTarget(
        this,
        [weak](ui::Control& sender, const ui::Event*) {
          if (auto view = weak.lock()) view->onClickBottomBtn(static_cast<ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(button);
    if (i == 1) {
      // The divider sits on the second button's left edge, between the two.
      button->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, 0, pixel, kButtonHeight}, line));
    }
  }
  addSubview(stars);
  addSubview(label);
  // One point above the buttons, whose top is at h - 45.
  addSubview(ViewUtil::initLineWithFrame<ui::View>({0, h - 46, w, pixel}, line));
}

void TQHelpPromptView::onClickBottomBtn(ui::Button&) {
  // Written on either answer, not when the prompt appears.
  base::UserDefaults::standardUserDefaults().setBool(true, kShownKey);
  closeView();
}

void TQHelpPromptView::closeView() {
  // Restored at once, while the view is still fading.
  ui::StatusBar::shared().setHidden(false);
  std::weak_ptr<TQHelpPromptView> weak = weakSelf();
  ui::View::animate(
      kFadeDuration,
      [weak] {
        if (auto prompt = weak.lock()) prompt->setAlpha(0);
      },
      [weak](bool) {
        if (auto prompt = weak.lock()) prompt->removeFromSuperview();
      });
}
