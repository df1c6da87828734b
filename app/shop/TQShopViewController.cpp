#include "app/shop/TQShopViewController.h"

#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQShopViewController)

void TQShopViewController::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  btnEvaluation_ = ui::Button::create({0, topBar()->frame().maxY(), frame.size.width, 50});
  btnEvaluation_->setTitle(kEvaluationItem, ui::ControlState::Normal);
  btnEvaluation_->setTitleColor(ui::Color::fromRGB(51, 51, 51), ui::ControlState::Normal);
  btnEvaluation_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnEvaluation_->addTarget(this, &TQShopViewController::onClickEvaluation,
                            ui::ControlEvent::TouchUpInside);
  addSubview(btnEvaluation_);
}

void TQShopViewController::onClickEvaluation() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto form = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create("TQEvaluationView"));
  if (!form) return;
  form->setFrame(navigator->vMain()->bounds());
  navigator->openView(form, 1, 0);
}
