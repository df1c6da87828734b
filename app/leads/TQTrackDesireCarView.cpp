/*
 * Builds one bar for a chosen car series and reports a press of its delete button. The factory
 * makes the view, whose initWithFrame() has to create the label and button first, then puts the
 * name in the member, the label and the button's disabled-state title. A press hands the view and
 * that title to the delegate. The copies have to agree, since DesiredSeries::remove() ignores a
 * report whose name differs from strCarSelierName().
 */
#include "app/leads/TQTrackDesireCarView.h"

#include "app/leads/LeadsLook.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQTrackDesireCarView)

std::shared_ptr<TQTrackDesireCarView> TQTrackDesireCarView::desireCarViewWithCarSelierName(
    const std::string& name) {
  auto chip = ui::makeView<TQTrackDesireCarView>(ui::Rect{0, 0, leadslook::screenWidth(), kHeight});
  chip->setBackgroundColor(ui::Color::white());
  chip->strCarSelierName_ = name;
  chip->nameLabel_->setText(name);
  chip->nameLabel_->sizeToFit();
  // The delete report reads the name back from here; the button is never disabled.
  chip->deleteBtn_->setTitle(name, ui::ControlState::Disabled);
  return chip;
}

// The label starts with no size because the name is not known yet; the factory sizes it once the
// text is set.
void TQTrackDesireCarView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  const double width = leadslook::screenWidth();
  addSubview(ViewUtil::initLineWithFrame<ui::View>({15, 0, width - 20, 1}, leadslook::line()));
  nameLabel_ = ui::Label::create({15, 15, 0, 0});
  nameLabel_->setTextColor(leadslook::ink());
  nameLabel_->setFont(ui::Font::systemFont(14));
  addSubview(nameLabel_);
  deleteBtn_ = ui::Button::create();
  deleteBtn_->setImage(ui::Image::named("carDelete"), ui::ControlState::Normal);
  deleteBtn_->setTitleColor(leadslook::ink(), ui::ControlState::Normal);
  deleteBtn_->titleLabel()->setFont(ui::Font::systemFont(13));
  deleteBtn_->sizeToFit();
  ViewUtil::setOrigin(*deleteBtn_, {width - 40, 10});
  deleteBtn_->addTarget(this, &TQTrackDesireCarView::deleteBtnDidClick,
                        ui::ControlEvent::TouchUpInside);
  addSubview(deleteBtn_);
}

// Removes nothing itself: the delegate decides, and once it is gone a press has no effect.
void TQTrackDesireCarView::deleteBtnDidClick() {
  if (auto delegate = delegate_.lock()) {
    delegate->trackDesireCarViewDidClickDeleteBtn(
        *this, deleteBtn_->titleForState(ui::ControlState::Disabled).value_or(""));
  }
}
