// The comment section of the full form, with voice input and the comment history. For now the
// section's band and the voice button that the VIN row shares.

#include "app/saleforms/TQSaleCarView.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

std::shared_ptr<ui::View> TQSaleCarView::createTextView(const ui::View& above) {
  mCommentView_ = makeSection(above.frame().maxY() + kSectionGap, 120);
  return mCommentView_;
}

std::shared_ptr<ui::Button> TQSaleCarView::createVoiceInputBtnWithFrame(const ui::Rect& frame,
                                                                        int tag) {
  auto button = ui::Button::create(ui::ButtonType::Custom, frame);
  button->setImage(ui::Image::named("search_voice"), ui::ControlState::Normal);
  button->setTag(tag);
  button->addTarget(weakSelf(), &TQSaleCarView::onClickVoiceInput, ui::ControlEvent::TouchUpInside);
  return button;
}

void TQSaleCarView::onClickVoiceInput(ui::Control&) {}

void TQSaleCarView::onResults(const base::Json&, bool) {}

void TQSaleCarView::onError(const base::Error&) {}

void TQSaleCarView::onClickHistoryInput() {}

void TQSaleCarView::pickHistory(int) {}

void TQSaleCarView::textViewDidChange(ui::TextView&) {}

void TQSaleCarView::textViewDidEndEditing(ui::TextView&) {}
