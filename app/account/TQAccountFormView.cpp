/*
 * Builds a panel of titled text rows with a countdown button on the last one, keeps the focused
 * row above the keyboard and requests the text-message code. A subclass calls initForm() first,
 * whose titles decide the number of rows, and then creatInputView() and
 * creatCloseKeyboardButton(). The keyboard handlers dereference the scroll view and the closing
 * button, so both have to exist before a keyboard shows. A successful code request starts a
 * one-second timer, and the timer pointer doubles as the sign that a countdown is running.
 */
#include "app/account/TQAccountFormView.h"

#include "app/core/api/AccountEndpoints.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/StringUtil.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr double kAccountBarHeight = 64;
// The focused row is kept this far below the top of the visible area.
constexpr double kResponderMargin = 88;

std::shared_ptr<ui::View> formHairline(const ui::Rect& frame) {
  return ViewUtil::initLineWithFrame<ui::View>(frame, TQAccountFormView::kLineColor);
}

}  // namespace

TQAccountFormView::~TQAccountFormView() {
  // The timer's callback holds the view weakly, so the view can be destroyed in the middle of a
  // countdown; the repeating timer is ended here because no later tick could end it.
  if (timer_) timer_->invalidate();
}

void TQAccountFormView::showError(const std::string& message) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(AMToastView::kErrorIconName), 2);
}

void TQAccountFormView::initForm(std::vector<std::string> titles) {
  titles_ = std::move(titles);
  observations_ = ViewUtil::observeKeyboard(*this);
}

std::shared_ptr<TQTopBar> TQAccountFormView::creatTopBarView(const std::string& title,
                                                             const std::string& left,
                                                             const std::string& right) {
  auto bar = TQTopBar::create({0, 0, bounds().size.width, kAccountBarHeight});
  bar->setBackgroundColor(ui::Color::fromRGB(250, 250, 250, 0.94));
  bar->btnTitle()->setTitle(title, ui::ControlState::Normal);
  bar->setLetfTitle(left);
  bar->setRightTitle(right);
  // The tags let a subclass give both buttons one handler and tell them apart by the sender.
  bar->btnLeft()->setTag(1);
  bar->btnRight()->setTag(2);
  bar->btnLeft()->setTitleColor(kBlue, ui::ControlState::Normal);
  bar->btnRight()->setTitleColor(kBlue, ui::ControlState::Normal);
  return bar;
}

std::shared_ptr<ui::View> TQAccountFormView::creatInputView(double top) {
  const double width = bounds().size.width;
  // In a view 568 high with top 64, the scroll view is 434 high and ends 70 above the bottom edge.
  svMain_ = ui::ScrollView::create({0, top, width, bounds().size.height - top - 70});
  addSubview(svMain_);

  const size_t count = titles_.size();
  auto panel = ui::View::create({0, 15, width, kRowHeight * double(count)});
  panel->setBackgroundColor(ui::Color::white());
  svMain_->addSubview(panel);
  const double fieldWidth = width - kRowX;
  for (size_t index = 0; index < count; ++index) {
    const double y = kRowHeight * double(index);
    auto field = ui::TextField::create({kRowX, y, fieldWidth, kRowHeight});
    field->setTag(kRowTag + int(index));
    field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    // The title is the field's left view, and rowTitle() fetches it from there with a static cast
    // to Label, so a different kind of view must not be put in its place.
    auto title = ui::Label::create({0, 14, 100, 18});
    title->setText(titles_[index]);
    title->setFont(ui::Font::systemFont(16));
    title->setTextColor(kTitleColor);
    field->setLeftView(title);
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    // The field is not in rows_ yet, so an override has to work on the field it is handed;
    // row(index) would still give nullptr.
    configureRow(index, *field);
    field->setDelegate(self());
    panel->addSubview(field);
    // Rows are appended and not cleared, so the form is meant to be built once; the position in
    // rows_ has to match the index of the title.
    rows_.push_back(field);
  }
  // Full-width lines above the first row and under the first and the last; the rows between
  // are divided from the titles' edge on.
  const double pixel = ui::Screen::main().hairline();
  panel->addSubview(formHairline({0, 0, width, pixel}));
  for (size_t index = 0; index < count; ++index) {
    const double bottom = kRowHeight * double(index + 1);
    // With two rows both lower lines are full width; with three, the line under the middle row
    // starts at kRowX.
    const bool full = index == 0 || index + 1 == count;
    panel->addSubview(formHairline(full ? ui::Rect{0, bottom - pixel, width, pixel}
                                        : ui::Rect{kRowX, bottom - pixel, fieldWidth, pixel}));
  }

  // In a view 320 wide the button spans x 245 to 305, and with two rows its top is at 60, which is
  // 10 below the top of the last row. At least one title is needed, or the button would lie above
  // the panel.
  codeButton_ = ui::Button::create({fieldWidth - 55, kRowHeight * double(count - 1) + 10, 60, 29});
  codeButton_->setTitle("获取", ui::ControlState::Normal);
  // The disabled state has a title of its own because the countdown writes the remaining seconds
  // there, while the normal title stays as it is.
  codeButton_->setTitle("获取", ui::ControlState::Disabled);
  codeButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  codeButton_->titleLabel()->setFont(ui::Font::systemFont(15));
  codeButton_->setBackgroundImage(core_helpers::imageWithColor(kBlue, {60, 29}),
                                  ui::ControlState::Normal);
  codeButton_->layer()->setCornerRadius(5);
  // The background image is a plain rectangle, so the rounded corners show only with clipping on.
  codeButton_->setClipsToBounds(true);
  codeButton_->addTarget(self(), &TQAccountFormView::onClickGetIdentify,
                         ui::ControlEvent::TouchUpInside);
  panel->addSubview(codeButton_);
  // The last row's field reaches the panel's right edge and lies under the button, so the button
  // has to be in front to receive the touches.
  panel->bringSubviewToFront(codeButton_.get());
  return panel;
}

void TQAccountFormView::creatCloseKeyboardButton() {
  auto image = ui::Image::named("keboard_off_btn");
  const ui::Size size = image ? image->size() : ui::Size{};
  // Starts just below the view's bottom edge and fully transparent; keyboardWillShow() raises it.
  // Without the image it still gets a size of 10 by 10.
  btnCloseKeyboard_ = ui::Button::create(
      {bounds().size.width - size.width, bounds().size.height, size.width + 10, size.height + 10});
  btnCloseKeyboard_->setImage(image, ui::ControlState::Normal);
  btnCloseKeyboard_->setAlpha(0);
  btnCloseKeyboard_->addTarget(self(), &TQAccountFormView::onClickCloseKeyboard,
                               ui::ControlEvent::TouchUpInside);
  addSubview(btnCloseKeyboard_);
}

void TQAccountFormView::configureRow(size_t, ui::TextField&) const {}

std::shared_ptr<ui::TextField> TQAccountFormView::row(size_t index) const {
  // Also nullptr for every index before creatInputView() has run, so callers that dereference the
  // result rely on a built form.
  return index < rows_.size() ? rows_[index] : nullptr;
}

std::shared_ptr<ui::Label> TQAccountFormView::rowTitle(size_t index) const {
  auto field = row(index);
  return field ? std::static_pointer_cast<ui::Label>(field->leftView()) : nullptr;
}

int TQAccountFormView::rowIndex(const ui::TextField& field) const {
  for (size_t index = 0; index < rows_.size(); ++index)
    if (rows_[index].get() == &field) return int(index);
  return -1;
}

bool TQAccountFormView::acceptsMobileEdit(const ui::TextField& field,
                                          const std::string& replacement, size_t limit) {
  // Deletions pass whatever the length, so a text that is already too long can still be shortened.
  if (replacement.empty()) return true;
  if (replacement.back() == ' ') return false;
  // Lengths are counted in UTF-16 units. With a limit of 11 and 9 units in the field, an insertion
  // of 2 passes and one of 3 is refused as a whole, not cut.
  return base::utf16Length(field.text()) + base::utf16Length(replacement) <= limit;
}

bool TQAccountFormView::cutCommittedText(ui::TextField& field, size_t limit) {
  // Marked text belongs to an input method that is still composing; replacing the field's text now
  // would disturb the composition.
  if (field.markedTextRange()) return false;
  if (base::utf16Length(field.text()) > limit)
    field.setText(base::utf16Prefix(field.text(), limit));
  return true;
}

size_t TQAccountFormView::markEmptyRows() {
  size_t empty = 0;
  for (size_t index = 0; index < rows_.size(); ++index) {
    if (!StringUtil::trim(rows_[index]->text()).empty()) continue;
    // Nothing here takes the red away again once the row is filled; that is left to the subclass's
    // edit handler.
    rowTitle(index)->setTextColor(kMissingColor);
    ++empty;
  }
  return empty;
}

// ---- The verification code

void TQAccountFormView::getTheVerificationCode(const std::string& mobile, int type) {
  AMToastView::toastView(true)->showLoading("正在获取验证码...", [] {});
  const base::Json params = {{"mobile", mobile}, {"type", type}};
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), "/public", "/getmobilecode.ashx"),
      TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), KZHttpRequest::kMethodPost,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        // A refusal with a text shows that text and stops here; other answers take the loading
        // overlay away. This happens before the weak pointer is locked, so the overlay does not
        // stay when the form has gone in the meantime.
        if (envelope.returncode != 0 && envelope.message && !envelope.message->empty())
          return showError(*envelope.message);
        AMToastView::toastView()->hide();
        if (auto self = weak.lock(); self && envelope.returncode == 0) self->onTimer();
      },
      [](const auto&, const base::Error& error) { showError(error.domain); });
}

void TQAccountFormView::onTimer() {
  num_ = kCountdownSeconds;
  codeButton_->setEnabled(false);
  // An earlier timer left running would also lower num_, and the countdown would go at twice the
  // speed.
  if (timer_) timer_->invalidate();
  timer_ = base::Timer::schedule(1, true, [weak = weakSelf()](base::Timer&) {
    if (auto self = weak.lock()) self->getIdentifys();
  });
  // Runs the first tick without waiting a second, so the button goes straight from its normal
  // title to 59.
  timer_->fire();
}

void TQAccountFormView::getIdentifys() {
  --num_;
  codeButton_->setTitle(std::to_string(num_) + "秒", ui::ControlState::Disabled);
  // The last tick writes 0 as the title, and the reset that follows replaces it at once.
  if (num_ <= 0) recoveryVerificationCode();
}

void TQAccountFormView::recoveryVerificationCode() {
  // Also called when no countdown is running, for example on leaving the screen, hence the check.
  // Clearing the pointer is what makes isCounting() false.
  if (timer_) {
    timer_->invalidate();
    timer_.reset();
  }
  codeButton_->setEnabled(true);
  codeButton_->setTitle("获取", ui::ControlState::Disabled);
}

// ---- The keyboard

void TQAccountFormView::keyboardWillShow(const ui::KeyboardInfo& keyboard) {
  const double height = keyboard.endFrame.size.height;
  // Repeated notifications with an unchanged height are dropped. A new height is stored before the
  // responder is looked up, so adjustWhenKeyboardShows() knows it even when no field here has the
  // focus yet.
  if (height == keyboardHeight_) return;
  keyboardHeight_ = height;
  auto responder = ViewUtil::subviewWithFirstResponder(*this);
  if (!responder) return;
  // The block captures locals by reference, so it has to run before this method returns.
  ui::View::animate(keyboard.animationDuration, [&] {
    ViewUtil::raiseAboveKeyboard(*btnCloseKeyboard_, bounds().size.height, height);
    adjustFirstResponder(*responder);
  });
}

void TQAccountFormView::adjustFirstResponder(ui::View& responder) {
  ViewUtil::setBottomInset(*svMain_, keyboardHeight_);
  const ui::Rect frame = responder.convertRectToView(responder.bounds(), svMain_.get());
  const ui::Point offset = svMain_->contentOffset();
  // Converts the row's place in the content to its place in the visible area and adds the margin.
  // Take a scroll view 434 high, a keyboard of 253 and the second row at content y 65 with offset
  // 0: y is 153, the row's end counts as 203, only 181 is visible, so the offset becomes 22. With
  // a keyboard of 216, 218 is visible and nothing moves.
  const double y = frame.origin.y - offset.y + kResponderMargin;
  const double visible = svMain_->frame().size.height - keyboardHeight_;
  if (y + frame.size.height > visible)
    svMain_->setContentOffset({offset.x, offset.y + y + frame.size.height - visible});
}

void TQAccountFormView::adjustWhenKeyboardShows(ui::TextField& field) {
  // Moving the focus between rows leaves the keyboard's height unchanged, so keyboardWillShow()
  // would not bring the new row into view; this does.
  if (keyboardHeight_ <= 0) return;
  ui::View::animate(0.2, [&] { adjustFirstResponder(field); });
}

void TQAccountFormView::keyboardWillHide(const ui::KeyboardInfo& keyboard) {
  if (keyboardHeight_ == 0) return;
  keyboardHeight_ = 0;
  ui::View::animate(keyboard.animationDuration, [&] {
    ui::Rect frame = btnCloseKeyboard_->frame();
    // The button slides down to the bottom edge while it fades, and the inset is taken back in the
    // same animation.
    frame.origin.y = bounds().size.height - frame.size.height;
    btnCloseKeyboard_->setFrame(frame);
    btnCloseKeyboard_->setAlpha(0);
    ViewUtil::setBottomInset(*svMain_, 0);
  });
}

void TQAccountFormView::onClickCloseKeyboard() { endEditing(true); }
