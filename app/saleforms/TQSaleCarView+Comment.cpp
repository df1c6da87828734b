// The comment section of the full form: the counted comment of at most 1000 characters, voice
// input into the comment or (from the VIN row's button) into the VIN, and the comments of earlier
// publishes offered in the form's selector.

#include <algorithm>

#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/CommentHistory.h"
#include "app/saleforms/SaleCarChecks.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/SaleCarInputRules.h"
#include "app/saleforms/TQSaleCarView.h"
#include "app/uikit/VoiceInput.h"
#include "platform/base/text.h"
#include "platform/device/recognizer_view.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/placeholder_text_view.h"
#include "platform/ui/screen.h"

namespace {

// Keeps three things in step: the text view, the record's usercomment and the counter label. Text
// arrives by typing, by voice or from the history, and each way stores it in mCarInfoEdit_ and
// then refreshes the count. A voice tap notes its target in voiceInputView_, which onResults reads
// and which the last result or an error clears. A history tap puts the shared vSelector_ in place
// of the keyboard; its pick comes back through selectorViewDidSelectRow to pickHistory, and the
// end of editing removes it again.
constexpr double kCommentTitleHeight = 45;
constexpr double kCommentHeight = 60;

// Only what a VIN may hold, in capitals as the VIN is stored.
std::string vinCharacters(const std::string& heard) {
  std::string vin;
  for (char c : heard) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Blanks, punctuation and bytes outside ASCII fall away, so "l 3-x" becomes "L3X".
    if (letter || base::isAsciiDigit(c)) vin += c;
  }
  return sale_car_input::upperAscii(vin);
}

}  // namespace

std::shared_ptr<ui::View> TQSaleCarView::createTextView(const ui::View& above) {
  const double screenWidth = ui::Screen::main().bounds().width();
  mCommentView_ = makeSection(above.frame().maxY() + kSectionGap,
                              kCommentTitleHeight + kCommentHeight + kSectionGap);
  auto& section = *mCommentView_;
  const double width = bounds().width();

  commentLb_ = ui::Label::create({15, 0, width - 30, kCommentTitleHeight});
  commentLb_->setFont(ui::Font::systemFont(15));
  commentLb_->setTextColor(sale_edit_rows::kTitleColour);
  section.addSubview(commentLb_);
  // Needs commentLb_ to exist already; a text view not yet made counts as 0.
  showCommentCount();

  textView_ =
      ui::PlaceholderTextView::create({15, kCommentTitleHeight, screenWidth - 30, kCommentHeight});
  textView_->setPlaceholder("提高真实交易机会");
  // Both text view callbacks below return at once for any other tag, so without it nothing typed
  // would reach the record.
  textView_->setTag(kTagComment);
  textView_->setDelegate(std::static_pointer_cast<TQSaleCarView>(self()));
  textView_->setFont(ui::Font::systemFont(14));
  textView_->setTextColor(sale_edit_rows::kValueColour);
  section.addSubview(textView_);

  auto voice = createVoiceInputBtnWithFrame({width - 39, 0, 24, 35}, kTagComment);
  section.addSubview(voice);
  // Set off from the voice button's left edge: at a width of 375 voice starts at 336 and history
  // at 292, which leaves a gap of 20 between them.
  historyBtn_ = ui::Button::create(ui::ButtonType::Custom, {voice->frame().minX() - 44, 0, 24, 35});
  historyBtn_->setImage(ui::Image::named("icon_history"), ui::ControlState::Normal);
  historyBtn_->addTarget(weakSelf(), &TQSaleCarView::onClickHistoryInput,
                         ui::ControlEvent::TouchUpInside);
  // Looked at once: a history that appears later shows the button the next time a form is made.
  historyBtn_->setHidden(comment_history::load().empty());
  section.addSubview(historyBtn_);
  return mCommentView_;
}

std::shared_ptr<ui::Button> TQSaleCarView::createVoiceInputBtnWithFrame(const ui::Rect& frame,
                                                                        int tag) {
  auto button = ui::Button::create(ui::ButtonType::Custom, frame);
  button->setImage(ui::Image::named("search_voice"), ui::ControlState::Normal);
  // The tag is how onClickVoiceInput later knows which field the speech is meant for.
  button->setTag(tag);
  button->addTarget(weakSelf(), &TQSaleCarView::onClickVoiceInput, ui::ControlEvent::TouchUpInside);
  return button;
}

void TQSaleCarView::showCommentCount() {
  // Counted in UTF-16 units, the same measure utf16Prefix cuts by, so the count and the limit
  // agree. A character outside the basic plane, such as most emoji, counts as two.
  const std::size_t length = textView_ ? base::utf16Length(textView_->text()) : 0;
  commentLb_->setText("商家附言（" + std::to_string(length) + "/" + std::to_string(kCommentLimit) +
                      "）");
}

// ---- Voice ----

void TQSaleCarView::onClickVoiceInput(ui::Control& sender) {
  const int tag = sender.tag();
  // The answer on the permission may come after the form is gone, so the callback holds the form
  // weakly and carries its own copy of the tag.
  std::weak_ptr<TQSaleCarView> weak = self();
  voice_input::requestPermission([weak, tag](bool granted) {
    auto form = weak.lock();
    if (!form) return;
    if (!granted) {
      voice_input::showRefusedAlert();
      return;
    }
    if (tag == kTagComment) form->voiceInputView_ = form->textView_;
    if (tag == kTagVin) form->voiceInputView_ = form->vinTextField_;
    form->endEditing(true);
    voice_input::start(*form->speechRecognizerView_);
  });
}

void TQSaleCarView::onResults(const base::Json& results, bool isLast) {
  auto target = voiceInputView_.lock();
  // Results without a live target are dropped: none was chosen, it was cleared, or its view no
  // longer exists.
  if (!target) return;
  const std::string heard = voice_input::recognisedText(results);
  auto& car = *mCarInfoEdit_;
  if (target == textView_) {
    // Each result is added to what the field already holds, then cut: 990 units plus 20 heard
    // leave 1000. The record takes the text back from the view, so both hold the cut version.
    textView_->setText(base::utf16Prefix(textView_->text() + heard, kCommentLimit));
    car.set(&TQCarInfoEditModel::usercomment, std::optional(textView_->text()));
    showCommentCount();
    // Scrolls to the newest words. Text shorter than the view would give a negative offset, which
    // the max turns into 0.
    const double end = textView_->contentSize().height - textView_->bounds().height();
    textView_->setContentOffset({0, std::max(0.0, end)}, true);
  } else if (target == vinTextField_) {
    // Speech hears blanks and words too; the VIN keeps what typing would have let in.
    const std::string vin =
        base::utf16Prefix(vinCharacters(vinTextField_->text() + heard), sale_car_input::kVinLength);
    vinTextField_->setText(vin);
    vinNumLb_->setText(std::to_string(base::utf16Length(vin)) + "/17");
    // With no usable character left the record holds no VIN rather than an empty one.
    car.set(&TQCarInfoEditModel::vincode, vin.empty() ? std::nullopt : std::optional(vin));
    setTitleGrey("VIN码");
  }
  if (isLast) voiceInputView_.reset();
}

// What was heard before the error stays in the field and in the record.
void TQSaleCarView::onError(const base::Error&) { voiceInputView_.reset(); }

// ---- History ----

void TQSaleCarView::onClickHistoryInput() {
  textView_->setInputView(vSelector_);
  // The selector is shared with the picker fields; this tag is what sends its pick to pickHistory.
  vSelector_->setTag(kTagHistory);
  vSelector_->setDataSource(
      std::make_shared<wheel::Columns>(wheel::Columns{comment_history::load()}));
  // A text view that already has the focus keeps its present keyboard until told to reload;
  // otherwise taking the focus brings up the selector.
  if (textView_->isFirstResponder()) {
    textView_->reloadInputViews();
  } else {
    textView_->becomeFirstResponder();
  }
}

void TQSaleCarView::pickHistory(int row) {
  const auto history = comment_history::load();
  // The history is loaded afresh here, so the row is checked against the list as it is now and not
  // as the selector showed it.
  if (row < 0 || std::size_t(row) >= history.size()) return;
  std::string text = textView_->text() + history[std::size_t(row)];
  // The cut waits while an input method still holds marked text, that is, characters being
  // composed.
  if (!textView_->markedTextRange()) text = base::utf16Prefix(text, kCommentLimit);
  textView_->setText(text);
  mCarInfoEdit_->set(&TQCarInfoEditModel::usercomment, std::optional(text));
  showCommentCount();
}

// ---- Typing ----

void TQSaleCarView::textViewDidChange(ui::TextView& view) {
  if (view.tag() != kTagComment) return;
  // limitComment runs before the count is shown, because the count is read from the view.
  mCarInfoEdit_->set(&TQCarInfoEditModel::usercomment,
                     std::optional(sale_car_check::limitComment(view)));
  showCommentCount();
}

void TQSaleCarView::textViewDidEndEditing(ui::TextView& view) {
  if (view.tag() != kTagComment) return;
  // Gives the normal keyboard back; otherwise the next tap into the comment would open the history
  // selector again.
  view.setInputView(nullptr);
  mCarInfoEdit_->set(&TQCarInfoEditModel::usercomment, sale_car_check::trimComment(view));
  resetModelProress();
}
