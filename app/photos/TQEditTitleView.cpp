/*
 * Lets the user type a short caption and choose one of several numbered label styles, then hands
 * itself to the delegate, which can read both while the editor is still open. The text lives only
 * in the text view; the style lives in type_ and is mirrored onto the radio buttons. Two text
 * callbacks share the length limit: one judges a change before it happens, the other trims what
 * got past it. Keyboard notices shorten or restore the style list for as long as the editor
 * exists.
 */
#include "app/photos/TQEditTitleView.h"

#include <cstdio>

#include "app/photos/TQPhotoTitleView.h"
#include "app/photos/WideScreenMeasures.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/placeholder_text_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQEditTitleView)

namespace {

constexpr double kTitleBarHeight = 64;
constexpr double kStyleRowHeight = 50;
constexpr double kRadioSide = 24;
constexpr int kTitleCloseOption = 1;
const ui::Color kTitleLine = ui::Color::fromRGB(209, 209, 209);

}  // namespace

std::shared_ptr<TQEditTitleView> TQEditTitleView::create(const ui::Rect& frame) {
  auto editor = ui::makeView<TQEditTitleView>(frame);
  // Built after construction because initView hands out self(), which needs an owning pointer to
  // exist already.
  editor->initView();
  return editor;
}

TQEditTitleView::~TQEditTitleView() {
  base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TQEditTitleView::initView() {
  const double w = bounds().width();
  const double margin = photos::byScreenWidth(15, 18);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  tbTop_ = TQTopBar::create({0, 0, w, kTitleBarHeight});
  tbTop_->setLetfTitle("取消");
  tbTop_->btnTitle()->setTitle("编辑标签", ui::ControlState::Normal);
  tbTop_->setRightTitle("完成");
  tbTop_->btnLeft()->addTarget(this, &TQEditTitleView::onClickBack,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQEditTitleView::onClickFinish,
                                ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  tvText_ =
      ui::PlaceholderTextView::create({0, kTitleBarHeight, w, photos::byScreenWidth(95, 114)});
  tvText_->setBackgroundColor(ui::Color::white());
  tvText_->setFont(ui::Font::systemFont(15));
  tvText_->setTextColor(ui::Color::fromRGB(51, 51, 51));
  // The 45-point inset keeps the text clear of the pencil, which ends at 30 or 36 points depending
  // on the measures used.
  tvText_->setTextContainerInset({8, 45, 8, 10});
  tvText_->setPlaceholder("请输入标签内容");
  tvText_->setPlaceholderColor(ui::Color::fromRGB(240, 240, 240));
  tvText_->setDelegate(self());
  addSubview(tvText_);
  // Added after the text view so that it lies on top of it; 74 is 10 points below the top bar.
  auto pencil = ui::ImageView::create({margin, 74, photos::byScreenWidth(15, 18), 15});
  pencil->setImage(ui::Image::named("label_edit"));
  addSubview(pencil);

  const ui::Rect text = tvText_->frame();
  const double counterHeight = photos::byScreenWidth(20, 24);
  // As wide as the screen but shifted left by the margin, so right-aligned text of any length ends
  // one margin from the edge. At a width of 320 and a margin of 15 it runs from -15 to 305.
  counter_ = ui::Label::create(
      {text.maxX() - margin - w, text.maxY() - margin - counterHeight, w, counterHeight});
  counter_->setBackgroundColor(ui::Color::clear());
  counter_->setFont(ui::Font::systemFont(15));
  counter_->setTextColor(ui::Color::fromRGB(236, 236, 236));
  counter_->setTextAlignment(ui::TextAlignment::Right);
  counter_->setText("0/20");
  addSubview(counter_);

  auto header = ui::Label::create(
      {0, text.maxY() + photos::byScreenWidth(10, 12), w, photos::byScreenWidth(45, 54)});
  header->setBackgroundColor(ui::Color::white());
  header->setFont(ui::Font::systemFont(12));
  header->setTextColor(ui::Color::fromRGB(199, 199, 199));
  header->setTextAlignment(ui::TextAlignment::Left);
  header->setText("    标签样式");
  addSubview(header);
  const double pixel = ui::Screen::main().hairline();
  auto line = ui::View::create({margin, header->frame().maxY() - pixel, w - 2 * margin, pixel});
  line->setBackgroundColor(kTitleLine);
  addSubview(line);
  buildStyleList(header->frame().maxY(), margin);

  auto& center = base::NotificationCenter::defaultCenter();
  // The notification centre keeps these handlers, so they hold the editor weakly; a strong pointer
  // would keep it alive and its destructor, which removes them, would never run.
  std::weak_ptr<TQEditTitleView> weak = self();
  auto moved = [weak](const base::Notification& notice) {
    auto self = weak.lock();
    auto info = ui::KeyboardInfo::from(notice);
    if (self && info) self->keyboardMoved(info->endFrame.height());
  };
  // Showing and resizing share one handler because each carries the keyboard's final height.
  // Hiding passes 0 instead of the reported height, which gives the list its full length back.
  center.addObserver(self(), ui::kKeyboardWillShowNotification, nullptr, moved);
  center.addObserver(self(), ui::kKeyboardWillChangeFrameNotification, nullptr, moved);
  center.addObserver(self(), ui::kKeyboardWillHideNotification, nullptr,
                     [weak](const base::Notification&) {
                       if (auto self = weak.lock()) self->keyboardMoved(0);
                     });
}

void TQEditTitleView::buildStyleList(double top, double margin) {
  const double w = bounds().width();
  styleList_ = ui::ScrollView::create({0, top, w, bounds().height() - top});
  styleList_->setBackgroundColor(ui::Color::white());
  styleList_->setContentSize({w, kStyleRowHeight * kStyles});
  addSubview(styleList_);
  const double pixel = ui::Screen::main().hairline();
  const double radioX = w - margin - kRadioSide;
  // Styles count from 1 and the number doubles as the radio's tag, while rows are placed from 0.
  // Style 3 has its row top at 100, its sample from 110 to 140 and its radio at 100 + 25 - 12 =
  // 113.
  for (int n = 1; n <= kStyles; ++n) {
    const double rowTop = kStyleRowHeight * (n - 1);
    // Taking off two margins leaves one before the sample and one between it and the radio.
    auto sample = ui::ImageView::create({margin, rowTop + 10, radioX - margin - margin, 30});
    auto image = TQPhotoTitleView::styleImage(n, true);
    // The fixed 35 and 25 points at the ends keep their shape while the middle stretches. A style
    // without a picture still gets its row and radio.
    sample->setImage(image ? image->resizable({0, 35, 0, 25}) : nullptr);
    styleList_->addSubview(sample);
    auto line = ui::View::create({margin, kStyleRowHeight * n - pixel, w - 2 * margin, pixel});
    line->setBackgroundColor(kTitleLine);
    styleList_->addSubview(line);
    auto radio = ui::Button::create(ui::ButtonType::Custom,
                                    {radioX, rowTop + 25 - kRadioSide / 2, kRadioSide, kRadioSide});
    radio->setImage(ui::Image::named("screening_mchoice_unselected"), ui::ControlState::Normal);
    radio->setImage(ui::Image::named("screening_mchoice_selected"), ui::ControlState::Selected);
    radio->setTag(n);
    radio->setSelected(n == type_);
    radio->addTarget(this, &TQEditTitleView::onSelectType, ui::ControlEvent::TouchUpInside);
    styleList_->addSubview(radio);
    styleButtons_.push_back(radio);
  }
}

void TQEditTitleView::viewDidShow(bool animated) {
  TQView::viewDidShow(animated);
  refreshCounter();
}

void TQEditTitleView::viewWillHide(bool animated) {
  TQView::viewWillHide(animated);
  endEditing(true);
}

std::string TQEditTitleView::text() const { return tvText_->text(); }

void TQEditTitleView::setType(long type) {
  type_ = type;
  // Sets every button in one pass, so choosing a style clears the previous one. A number that
  // matches no tag is still stored but leaves all radios off.
  for (const auto& button : styleButtons_) button->setSelected(button->tag() == type);
}

void TQEditTitleView::onSelectType(ui::Control& sender) { setType(sender.tag()); }

void TQEditTitleView::keyboardMoved(double keyboardHeight) {
  ui::Rect frame = styleList_->frame();
  // Worked out from the full bounds each time, not from the current height, so repeated notices do
  // not shrink the list further. With bounds 568 high, the list at 214 and a keyboard of 216, it
  // gets 138, and 354 once the keyboard hides.
  frame.size.height = bounds().height() - frame.minY() - keyboardHeight;
  styleList_->setFrame(frame);
}

void TQEditTitleView::refreshCounter() {
  char count[32];
  std::snprintf(count, sizeof count, "%lu/20",
                static_cast<unsigned long>(base::utf16Length(tvText_->text())));
  counter_->setText(count);
}

// Lengths are counted in UTF-16 units, as the caption's limit is; a cut never splits a character.
std::optional<bool> TQEditTitleView::textViewShouldChangeTextInRange(
    ui::TextView& view, ui::Range, const std::string& replacement) {
  if (replacement == "\n") endEditing(true);
  const std::size_t length = base::utf16Length(view.text());
  // The lengths are unsigned, so subtracting from a text already over the limit would wrap to a
  // huge room; it is held at 0 instead.
  const std::size_t room = length < kMaxLength ? kMaxLength - length : 0;
  if (room >= 1) {
    // With a limit of 20 and 18 units in place, a 5-unit paste has room for 2. Answering false
    // afterwards stops the view from inserting the whole paste as well.
    if (base::utf16Length(replacement) <= room) return true;
    view.setText(view.text() + base::utf16Prefix(replacement, room));
    refreshCounter();
    return false;
  }
  // A deletion arrives as an empty replacement and must pass even when the text is full, or the
  // user could not shorten it.
  if (replacement.empty()) return true;
  refreshCounter();
  return false;
}

void TQEditTitleView::textViewDidChange(ui::TextView& view) {
  // Marked text is still being composed, as with pinyin input, and cutting it would break the
  // composition. It may run over the limit until it is committed, and the cut follows then.
  if (!view.markedTextRange() && base::utf16Length(view.text()) > kMaxLength) {
    view.setText(base::utf16Prefix(view.text(), kMaxLength));
  }
  // While composing text is too long the counter keeps its last value instead of showing more than
  // the limit.
  if (base::utf16Length(view.text()) <= kMaxLength) refreshCounter();
}

void TQEditTitleView::onClickFinish() {
  // An empty text closes the editor just as cancelling does, without telling the delegate.
  // Otherwise the delegate is called before closing, while text and style can still be read.
  if (auto d = delegate_.lock(); d && !text().empty()) d->editTitleViewDone(*this);
  if (auto navigator = TQViewController::sharedNavigator()) {
    navigator->closeView(self(), kTitleCloseOption);
  }
}

void TQEditTitleView::onClickBack() {
  if (auto navigator = TQViewController::sharedNavigator()) {
    navigator->closeView(self(), kTitleCloseOption);
  }
}
