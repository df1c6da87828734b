/*
 * Runs a feedback conversation of text and voice messages. getData reads the topic and replies on
 * a background queue, measures the rows there and hands both to showConversation on the main
 * queue. A typed text or a recording becomes a record in messageRecord, joined with the chosen
 * age, gender and contact, and leaves through postRecord; a successful post starts a fetch, and a
 * finished fetch reads the conversation again. The input bar rests on keyboardY_, which follows
 * the keyboard. The feedback service reports to this view from initWithFrame until viewWillClose.
 */
#include "app/services/TQFeedbackView.h"

#include <algorithm>
#include <utility>

#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/services/FeedbackCell.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/text.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQFeedbackView)

namespace {

constexpr const char* kFeedbackCellIdentifier = "Cell";
constexpr const char* kSendImage = "bg_feedback_btn_send";
constexpr const char* kDialogImage = "anstat_fb_audio_dialog_content";
constexpr const char* kDialogCancelImage = "anstat_fb_audio_dialog_cancel";
constexpr const char* kContactTitle = "联系方式 ";
// Replaces the contact button's title when the dialog is confirmed with nothing but blanks.
constexpr const char* kBlankContactTitle = "  联系方式";
constexpr double kFeedbackTopBarHeight = 64;
constexpr double kFeedbackMargin = 5;
constexpr double kModeButtonSize = 35;
constexpr double kRecordRightInset = 15;
constexpr double kTableTopInset = 10;
constexpr double kBarMoveDuration = 0.25;
constexpr double kPanelUpDuration = 0.2;
// As long as kContactFade, so the wheel slides out while the contact dialog fades in.
constexpr double kPanelDownForContact = 0.3;
constexpr double kContactFade = 0.3;
constexpr double kTooShortShown = 0.5;
constexpr double kOverlaySide = 150;
constexpr double kOverlayImageSide = 64;
constexpr double kOverlayTextHeight = 30;
constexpr double kSelectButtonHeight = 42;
constexpr double kArrowSide = 7;
constexpr double kWheelTop = 10;
constexpr double kDialogWidth = 284;
constexpr double kDialogHeight = 132;
constexpr double kDialogButtonWidth = 125;
constexpr double kDialogButtonHeight = 37;
constexpr double kKeyboardGap = 2;
constexpr int kToastSeconds = 2;
const ui::Color kFeedbackBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kGrey199 = ui::Color::fromWhite(199.0 / 255);
const ui::Color kGrey209 = ui::Color::fromWhite(209.0 / 255);
const ui::Color kGrey236 = ui::Color::fromWhite(236.0 / 255);

// The conversation table's callbacks, with the start of a drag.
class FeedbackRows : public ui::TableViewCallbacks {
 public:
  // May stay empty; a drag then has no effect here.
  std::function<void()> willBeginDragging;
  void scrollViewWillBeginDragging(ui::ScrollView&) override {
    if (willBeginDragging) willBeginDragging();
  }
};

// One point is enough, since a button stretches its background image over its frame; this gives a
// flat colour for a button state.
std::shared_ptr<ui::Image> colourImage(const ui::Color& colour) {
  return ImageUtil::imageWithColor(colour, {1, 1});
}

// Voice messages hold their recording, as text or data; text messages hold none.
bool hasAudio(const base::Json& record) {
  const base::Json& audio = base::member(record, "audio");
  if (base::isAbsentOrNull(audio)) return false;
  if (audio.is_string()) return !audio.get_ref<const std::string&>().empty();
  if (audio.is_binary()) return !audio.get_binary().empty();
  // Of what is left, a number or a boolean counts as audio, while an array or object counts only
  // if it has members.
  return !audio.is_structured() || !audio.empty();
}

// The send picture sets the lowest height of the input and, with the margins, of the whole bar.
// Without the picture 35 points stand in, which makes the bar 45 high.
double sendImageHeight() {
  auto image = ImageUtil::imageAutoNamed(kSendImage);
  return image ? image->size().height : kModeButtonSize;
}

}  // namespace

std::shared_ptr<TQFeedbackView> TQFeedbackView::create(const ui::Rect& frame) {
  return TQTabPageView::create<TQFeedbackView>(frame, true);
}

// The delayed hiding of the overlay captures a bare this, so no such call may be left waiting when
// the view goes.
TQFeedbackView::~TQFeedbackView() { base::cancelPreviousPerformRequests(this); }

void TQFeedbackView::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  // With no keyboard up, the input bar's lower limit is the bottom of the view.
  keyboardY_ = frame.height();
  currentReplyId_.clear();

  auto& center = base::NotificationCenter::defaultCenter();
  keyboardShow_ = center.observe(this, ui::kKeyboardWillShowNotification, nullptr,
                                 [this](const base::Notification& notification) {
                                   // A notification without readable keyboard data is dropped, and
                                   // the bar stays where it is.
                                   if (auto info = ui::KeyboardInfo::from(notification))
                                     keyboardWillShow(*info);
                                 });
  keyboardHide_ = center.observe(this, ui::kKeyboardWillHideNotification, nullptr,
                                 [this](const base::Notification&) { keyboardWillHide(); });

  auto feedback = device::Services::feedback();
  // Set before the first get(), whose result arrives in getFinishedWithError.
  feedback->setDataDelegate(std::static_pointer_cast<TQFeedbackView>(self()));
  // A plain pointer to an object the feedback service hands out by reference; this view does not
  // own it.
  recorder_ = &feedback->recorder();

  ageArray_ = {"小于18岁", "18～24岁", "25～30岁", "31～35岁",
               "36～40岁", "41～50岁", "51～59岁", "大于60岁"};
  genderArray_ = {"女", "男"};
  // Both go out with a message even if the wheel was never opened. ageIndex_ counts from 1, so 1
  // is the first age group, while gander_ is a plain index, so 0 is "女".
  ageIndex_ = 1;
  gander_ = 0;

  const double width = frame.width();
  // The table takes its top from the select bar and its end from the input bar, so it must be
  // created after both.
  createSelectBar(width);
  createBottomBar(width);
  createTable(width);
  createPanel(width);
  createRecordingOverlay();
  // Later calls end up higher: the input bar lies over the top bar, which lies over the select
  // bar. The panel waits below the view's lower edge, so lying under them does not matter until
  // showPanel raises it.
  bringSubviewToFront(vSelect_.get());
  bringSubviewToFront(topBar().get());
  bringSubviewToFront(vBottom_.get());
  // Shows what can be read now; the fetch after the first frame leads to a second read when it
  // ends.
  getData();
  // The fetch's work is the package's, not the first frame's.
  ui::afterNextFrame([weak = weakSelf()] {
    if (weak.lock()) device::Services::feedback()->get();
  });
}

void TQFeedbackView::createSelectBar(double width) {
  vSelect_ = ui::View::create({0, kFeedbackTopBarHeight, width, kSelectBarHeight});
  vSelect_->setBackgroundColor(kGrey236);
  const double third = width / 3;
  // One device pixel in points, for instance 0.5 on a screen of scale 2.
  const double pixel = 1 / ui::Screen::main().scale();
  const struct {
    SelectTag tag;
    const char* title;
  } buttons[] = {{kTagGender, "选择性别 "}, {kTagAge, "选择年龄 "}, {kTagContact, kContactTitle}};
  for (const auto& item : buttons) {
    // The three tags must be consecutive and start with kTagGender, as the distance from it is the
    // column: at 330 points wide the buttons start at 0, 110 and 220.
    const int index = item.tag - kTagGender;
    auto button = ui::Button::create({third * index, 0, third, kSelectButtonHeight});
    button->setTag(item.tag);
    button->setTitle(item.title, ui::ControlState::Normal);
    button->setTitleColor(kFeedbackBlue, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(14));
    button->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    button->setBackgroundImage(colourImage(kGrey199), ui::ControlState::Highlighted);
    button->addTarget(this, &TQFeedbackView::onSelectBtn, ui::ControlEvent::TouchUpInside);
    auto arrow = ui::ImageView::create(ImageUtil::imageAutoNamed("user_arrow_below"));
    arrow->setFrame({third - kArrowSide, kSelectButtonHeight - kArrowSide, kArrowSide, kArrowSide});
    button->addSubview(arrow);
    vSelect_->addSubview(button);
    // Three buttons need two separators, so the last one draws none.
    if (index < 2) {
      auto separator = ui::View::create({third * (index + 1), 0, pixel, kSelectButtonHeight});
      separator->setBackgroundColor(kGrey209);
      vSelect_->addSubview(separator);
    }
  }
  auto bottomLine = ui::View::create({0, kSelectBarHeight - pixel, width, pixel});
  bottomLine->setBackgroundColor(kGrey209);
  vSelect_->addSubview(bottomLine);
  addSubview(vSelect_);
}

void TQFeedbackView::createBottomBar(double width) {
  const double height = bounds().height();
  const double sendHeight = sendImageHeight();
  auto sendImage = ImageUtil::imageAutoNamed(kSendImage);
  const double sendWidth = sendImage ? sendImage->size().width : 2 * kModeButtonSize;
  // Without the send picture the bar is 45 points high and the send button 70 by 35. At 320 points
  // wide the mode button then ends at 40, the input runs from 45 to 240 and the send button from
  // 245 to 315.
  const double barHeight = sendHeight + 2 * kFeedbackMargin;
  vBottom_ = ui::View::create({0, height - barHeight, width, barHeight});
  vBottom_->setBackgroundColor(kGrey199);
  vBottom_->layer()->setShadowColor(ui::Color::fromWhite(51.0 / 255));
  vBottom_->layer()->setShadowOffset({0, 0});
  vBottomLine_ = ui::View::create({0, 0, width, 1 / ui::Screen::main().scale()});
  vBottomLine_->setBackgroundColor(kGrey209);
  vBottom_->addSubview(vBottomLine_);

  const ui::Rect modeFrame{kFeedbackMargin, (barHeight - kModeButtonSize) / 2, kModeButtonSize,
                           kModeButtonSize};
  // Both mode buttons share one frame and only one of them is shown at a time; sendVoiceFeedback
  // and sendTextFeedback swap them.
  const auto modeButton = [&](std::shared_ptr<ui::Image> normal, std::shared_ptr<ui::Image> pressed,
                              void (TQFeedbackView::*action)()) {
    auto button = ui::Button::create(modeFrame);
    button->setImage(std::move(normal), ui::ControlState::Normal);
    button->setImage(std::move(pressed), ui::ControlState::Highlighted);
    button->addTarget(this, action, ui::ControlEvent::TouchUpInside);
    vBottom_->addSubview(button);
    return button;
  };
  btnVoice_ = modeButton(ImageUtil::imageAutoNamed("ToolViewInputVoice"),
                         ImageUtil::imageAutoNamed("ToolViewInputVoiceHL"),
                         &TQFeedbackView::sendVoiceFeedback);
  btnText_ = modeButton(ImageUtil::imageAutoNamed("ToolViewInputText"),
                        ImageUtil::imageAutoNamed("ToolViewInputTextHL"),
                        &TQFeedbackView::sendTextFeedback);
  btnText_->setHidden(true);

  btnSend_ = ui::Button::create(
      {width - kFeedbackMargin - sendWidth, kFeedbackMargin, sendWidth, sendHeight});
  btnSend_->setBackgroundImage(sendImage, ui::ControlState::Normal);
  btnSend_->setTitle("发送", ui::ControlState::Normal);
  btnSend_->setTitleColor(kFeedbackBlue, ui::ControlState::Normal);
  btnSend_->titleLabel()->setFont(ui::Font::systemFont(16));
  // Nothing is typed yet; growInput turns the button on and off with the text.
  btnSend_->setEnabled(false);
  btnSend_->addTarget(this, &TQFeedbackView::sendFeedback, ui::ControlEvent::TouchUpInside);
  vBottom_->addSubview(btnSend_);

  const double inputX = modeFrame.maxX() + kFeedbackMargin;
  tvInput_ = ui::TextView::create(
      {inputX, kFeedbackMargin, btnSend_->frame().minX() - kFeedbackMargin - inputX, sendHeight});
  tvInput_->setFont(ui::Font::systemFont(16));
  tvInput_->layer()->setCornerRadius(kFeedbackMargin);
  tvInput_->layer()->setBorderWidth(1);
  tvInput_->layer()->setBorderColor(kGrey199);
  tvInput_->setDelegate(std::static_pointer_cast<TQFeedbackView>(self()));
  vBottom_->addSubview(tvInput_);

  // Starts where the input starts and reaches over the send button; added last, it lies above
  // both. At 320 points wide it runs from 45 to 305.
  btnRecord_ =
      ui::Button::create({inputX, kFeedbackMargin, width - kRecordRightInset - inputX, sendHeight});
  btnRecord_->layer()->setCornerRadius(kFeedbackMargin);
  btnRecord_->layer()->setMasksToBounds(true);
  btnRecord_->setTitle("按住说话", ui::ControlState::Normal);
  btnRecord_->setTitle("松开发送", ui::ControlState::Highlighted);
  btnRecord_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
  btnRecord_->titleLabel()->setFont(ui::Font::systemFont(16));
  btnRecord_->setBackgroundImage(colourImage(ui::Color::white()), ui::ControlState::Normal);
  btnRecord_->setBackgroundImage(colourImage(ui::Color::lightGray()),
                                 ui::ControlState::Highlighted);
  // The four actions form one press: down starts recording, leaving the button arms cancelling,
  // coming back disarms it, and letting go ends it. The release outside has to be handled too, as
  // that is how an armed cancel is carried out.
  btnRecord_->addTarget(this, &TQFeedbackView::onRecordDownBtn, ui::ControlEvent::TouchDown);
  btnRecord_->addTarget(this, &TQFeedbackView::onCancelBtn, ui::ControlEvent::TouchDragExit);
  btnRecord_->addTarget(this, &TQFeedbackView::onReleaseBtn, ui::ControlEvent::TouchDragEnter);
  btnRecord_->addTarget(this, &TQFeedbackView::onRecordFinishBtn,
                        ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside);
  btnRecord_->setHidden(true);
  vBottom_->addSubview(btnRecord_);
  addSubview(vBottom_);
}

void TQFeedbackView::createTable(double width) {
  auto rows = std::make_shared<FeedbackRows>();
  rows->numberOfRowsInSection = [this](ui::TableView&, int) { return int(dataArray_.size()); };
  rows->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    auto cell =
        std::static_pointer_cast<FeedbackCell>(table.dequeueReusableCell(kFeedbackCellIdentifier));
    if (!cell) cell = FeedbackCell::create(kFeedbackCellIdentifier, table.bounds().width());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const base::Json& record = dataArray_.at(std::size_t(path.row));
    cell->labTime()->setText(base::stringValue(base::member(record, "datetime")));
    cell->textLabel()->setText(base::stringValue(base::member(record, "content")));
    // heightOfRecord measures with the same 16-point font; if only one of them changed, the rows
    // would no longer fit their text.
    cell->textLabel()->setFont(ui::Font::systemFont(16));
    if (hasAudio(record)) {
      cell->setReplyId(base::stringValue(base::member(record, "reply_id")));
      cell->audioImg()->setImage(ImageUtil::imageAutoNamed(FeedbackCell::kSpeakerImage));
      cell->audioLb()->setText(
          std::to_string(base::integerValue(base::member(record, "audio_length"))) + "''");
    } else {
      // A reused cell may still hold the reply id of a voice message, so a text row clears it.
      cell->setReplyId(std::nullopt);
    }
    // The greeting added in getData also has the type "dev_reply", so it stands on the same side
    // as the replies.
    cell->setIsLeft(base::stringValue(base::member(record, "type")) == "dev_reply");
    cell->setFeedbackView(std::static_pointer_cast<TQFeedbackView>(self()));
    cell->setNeedsLayout();
    return cell;
  };
  rows->heightForRow = [this](ui::TableView&, ui::IndexPath path) {
    // The heights were measured together with the records, so this is a plain lookup; rowHeights_
    // must hold one entry for each row of dataArray_.
    return rowHeights_.at(std::size_t(path.row));
  };
  rows->didSelectRow = [this](ui::TableView&, ui::IndexPath) {
    hidePanel(kPanelUpDuration);
    endEditing(true);
  };
  rows->willBeginDragging = [this] {
    endEditing(true);
    hidePanel(kPanelUpDuration);
    // With no tag set, a wheel still turning after the drag can no longer change a title or a
    // stored choice.
    selectorTag_ = 0;
  };
  rows_ = rows;
  const double top = vSelect_->frame().maxY();
  tvFeedback_ = ui::TableView::create({0, top, width, vBottom_->frame().minY() - top});
  tvFeedback_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tvFeedback_->setBackgroundColor(ui::Color::clear());
  tvFeedback_->setContentInset({kTableTopInset, 0, 0, 0});
  tvFeedback_->setDataSource(rows_);
  tvFeedback_->setDelegate(rows_);
  addSubview(tvFeedback_);
}

void TQFeedbackView::createPanel(double width) {
  // Starts just below the visible area; showPanel and hidePanel slide it by its own height.
  vPanel_ = ui::View::create({0, bounds().height(), width, kPanelHeight});
  vPanel_->setBackgroundColor(kGrey199);
  selector_ = UISelectorView::create({0, kWheelTop, width, kPanelHeight - kWheelTop});
  selector_->setBackgroundColor(kGrey236);
  selector_->setColorSelector(kFeedbackBlue);
  selector_->setColorStateNormal(ui::Color::fromRGB(141, 142, 144));
  selector_->setDelegate(std::static_pointer_cast<TQFeedbackView>(self()));
  vPanel_->addSubview(selector_);
  addSubview(vPanel_);
}

void TQFeedbackView::createRecordingOverlay() {
  vRecording_ = ui::View::create({0, 0, kOverlaySide, kOverlaySide});
  vRecording_->setCenter(bounds().center());
  vRecording_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
  vRecording_->layer()->setCornerRadius(kFeedbackMargin);
  ivRecording_ = ui::ImageView::create({0, 0, kOverlayImageSide, kOverlayImageSide});
  ivRecording_->setCenter({kOverlaySide / 2, kOverlaySide / 2 - 10});
  vRecording_->addSubview(ivRecording_);
  // More than display: onRecordFinishBtn reads this label's text to learn what a release means.
  lbRecording_ =
      ui::Label::create({0, kOverlaySide - kOverlayTextHeight, kOverlaySide, kOverlayTextHeight});
  lbRecording_->setFont(ui::Font::systemFont(14));
  lbRecording_->setTextColor(ui::Color::white());
  lbRecording_->setTextAlignment(ui::TextAlignment::Center);
  vRecording_->addSubview(lbRecording_);
  vRecording_->setHidden(true);
  addSubview(vRecording_);
}

// ---- The conversation ----

void TQFeedbackView::getData() {
  // Numbered in the order of asking, so that showConversation can tell an older read from a newer
  // one.
  const unsigned load = ++loadsAsked_;
  base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
      .async([weak = weakSelf(), feedback = device::Services::feedback(), load] {
        // Reading and measuring stay off the main queue, so a long conversation does not hold up
        // the screen. The block keeps the service alive but holds the view only weakly.
        const base::Json conversation = feedback->topicAndReplies();
        std::vector<base::Json> records;
        if (conversation.is_array()) records.assign(conversation.begin(), conversation.end());
        // A first record without a time is taken for a greeting already in place. Otherwise one is
        // put in front, so a conversation that is empty or not an array still shows one row.
        if (records.empty() ||
            !base::stringValue(base::member(records.front(), "datetime")).empty()) {
          const base::Json greeting = {
              {"type", "dev_reply"}, {"content", kGreeting}, {"datetime", ""}};
          records.insert(records.begin(), greeting);
        }
        std::vector<double> heights;
        heights.reserve(records.size());
        // Measured after the greeting is in, so heights and records match index by index.
        for (const auto& record : records) heights.push_back(heightOfRecord(record));
        base::dispatchMain([weak, load, records = std::move(records),
                            heights = std::move(heights)]() mutable {
          if (auto self = std::static_pointer_cast<TQFeedbackView>(weak.lock()))
            self->showConversation(load, std::move(records), std::move(heights));
        });
      });
}

void TQFeedbackView::showConversation(unsigned load, std::vector<base::Json> records,
                                      std::vector<double> heights) {
  // Reads may come back out of order; an older one never replaces what a later one showed.
  if (load <= loadsShown_) return;
  // Noted before the comparison below, so even a read that changes nothing shuts out the older
  // ones: once read 2 has arrived, read 1 is dropped.
  loadsShown_ = load;
  // A fetch that brought nothing new leaves the rows, and where the user scrolled, as they are.
  if (records == dataArray_) return;
  // Both vectors change before the reload, which takes the row count from one and the heights from
  // the other.
  dataArray_ = std::move(records);
  rowHeights_ = std::move(heights);
  tvFeedback_->reloadData();
  scrollToBottomAnimated(false);
}

void TQFeedbackView::scrollToBottomAnimated(bool animated) {
  // With one row there is nothing to scroll to, and an empty list would give row -1.
  if (dataArray_.size() <= 1) return;
  tvFeedback_->scrollToRowAtIndexPath(ui::IndexPath::forRow(int(dataArray_.size()) - 1, 0),
                                      ui::TableViewScrollPosition::Bottom, animated);
}

double TQFeedbackView::heightOfRecord(const base::Json& record) {
  const std::string content = base::stringValue(base::member(record, "content"));
  const double text = FeedbackCell::textSize(content, ui::Font::systemFont(16)).height;
  const bool timed = !base::stringValue(base::member(record, "datetime")).empty();
  // A text 20 points high makes a row of 63 points with a time and 50 without.
  return text + (timed ? 13 : 0) + 30;
}

void TQFeedbackView::getFinishedWithError(const std::optional<base::Error>& error) {
  // After a failed fetch the rows stay as they are and no message is shown.
  if (!error) getData();
}

// Without content the record stands for a voice message and has no "content" key at all.
base::Json TQFeedbackView::messageRecord(const std::optional<std::string>& content) const {
  base::Json record = base::Json::object();
  if (content) record["content"] = *content;
  record["type"] = "user_reply";
  // The time is Shanghai's, whatever zone the device is set to.
  record["datetime"] = OMG::FormattedStringOfNSDate(
      base::Date::now(), base::TimeZone::named("Asia/Shanghai"), "yyyy-MM-dd HH:mm:ss");
  // Both choices travel as text: the third age group goes out as "3" and "男" as "1".
  record["age_group"] = std::to_string(ageIndex_);
  record["gender"] = std::to_string(gander_);
  if (!contact_.empty()) record["contact"] = {{content ? "plain" : "email", contact_}};
  return record;
}

void TQFeedbackView::postRecord(const base::Json& record, std::optional<std::string> text) {
  // Queued before the post, so a result finds its entry even if it comes at once. A voice message
  // queues an entry without text, which keeps the queue in step with the results.
  postsInFlight_.push_back(std::move(text));
  device::Services::feedback()->post(record);
}

void TQFeedbackView::sendFeedback() {
  const std::string text = tvInput_->text();
  if (text.empty()) return;
  // Off until the post is answered or new text is typed, when growInput turns it on again; several
  // posts can therefore be under way together.
  btnSend_->setEnabled(false);
  postRecord(messageRecord(text), text);
  tvInput_->setText("");
}

void TQFeedbackView::postFinishedWithError(const std::optional<base::Error>& error) {
  std::optional<std::string> text;
  if (!postsInFlight_.empty()) {
    // The result does not say which post it belongs to, so the oldest waiting one is taken. This
    // relies on results coming in the order of posting.
    text = std::move(postsInFlight_.front());
    postsInFlight_.pop_front();
  }
  btnSend_->setEnabled(true);
  if (error) {
    AMToastView::toastView()->showMessage("发送失败", ui::Image::named(AMToastView::kErrorIconName),
                                          kToastSeconds);
    // The message's text comes back, unless something new was typed meanwhile.
    if (text && tvInput_->text().empty()) {
      tvInput_->setText(*text);
      // Fits the bar to the returned text and leaves the send button on for another try.
      growInput();
    } else {
      btnSend_->setEnabled(!tvInput_->text().empty());
    }
    return;
  }
  // The end of this fetch calls getData, so the conversation is read afresh after a message was
  // sent.
  device::Services::feedback()->get();
  // Text typed while the message travelled stays.
  if (tvInput_->text().empty()) {
    // Sending emptied the input without resizing it, so a tall input shrinks to its lowest height
    // here and the bar returns to the bottom of the view.
    ui::View::animate(kBarMoveDuration,
                      [this] { placeBottomBar(sendImageHeight(), bounds().height()); });
  }
  btnSend_->setEnabled(!tvInput_->text().empty());
  endEditing(true);
}

// ---- The input and the keyboard ----

std::optional<bool> TQFeedbackView::textViewShouldChangeTextInRange(
    ui::TextView& view, ui::Range, const std::string& replacement) {
  if (replacement == "\n") endEditing(true);
  // Lengths are in UTF-16 units, so a Chinese character in the basic plane counts as one and most
  // emoji as two or more.
  const std::size_t length = base::utf16Length(view.text());
  if (length + base::utf16Length(replacement) <= kMaxInputLength) return true;
  // Of a text that is too long, the part that fits is kept: with room for 5 units, a paste of 8
  // adds its first 5. The min keeps the unsigned subtraction from wrapping when the input is
  // already over the limit.
  view.setText(view.text() +
               base::utf16Prefix(replacement, kMaxInputLength - std::min(length, kMaxInputLength)));
  // Returning false stops the view's own change, so the bar's size and the send button are updated
  // here.
  growInput();
  return false;
}

void TQFeedbackView::textViewDidChange(ui::TextView&) { growInput(); }

// Serves drags inside the input, whose delegate is this view; the table reports its drags through
// FeedbackRows. Here the keyboard stays up.
void TQFeedbackView::scrollViewWillBeginDragging(ui::ScrollView&) {
  hidePanel(kPanelUpDuration);
  selectorTag_ = 0;
}

void TQFeedbackView::growInput() {
  btnSend_->setEnabled(!tvInput_->text().empty());
  // The layout has to be brought up to date first, or the content height could still be that of
  // the earlier text.
  tvInput_->layoutIfNeeded();
  const double content = tvInput_->contentSize().height;
  // The clamp needs the send picture's height to be no more than kMaxInputHeight. Longer text
  // scrolls inside the input instead of raising the bar further.
  placeBottomBar(std::clamp(content, sendImageHeight(), kMaxInputHeight), keyboardY_);
}

// The bottom passed in is the bar's lower edge, so a taller input grows upwards: 35 points of
// input on a bottom of 568 give a bar 45 high that starts at 523. The table is then cut to end
// where the bar begins.
void TQFeedbackView::placeBottomBar(double inputHeight, double bottom) {
  const double barHeight = inputHeight + 2 * kFeedbackMargin;
  const double width = bounds().width();
  vBottom_->setFrame({0, bottom - barHeight, width, barHeight});
  ui::Rect input = tvInput_->frame();
  input.size.height = inputHeight;
  tvInput_->setFrame(input);
  ui::Rect send = btnSend_->frame();
  // The send button keeps its size and stays centred as the bar grows, while the input keeps its
  // top margin and takes the new height.
  send.origin.y = (barHeight - send.height()) / 2;
  btnSend_->setFrame(send);
  const double top = vSelect_->frame().maxY();
  tvFeedback_->setFrame({0, top, width, vBottom_->frame().minY() - top});
}

void TQFeedbackView::keyboardWillShow(const ui::KeyboardInfo& info) {
  // A keyboard of 216 points in a view of 568 gives 352, the line on which the input bar or the
  // contact dialog is placed.
  keyboardY_ = bounds().height() - info.endFrame.height();
  // Remembered for keyboardWillHide: the contact field raises the keyboard too, and the bar must
  // not move for it.
  barOnKeyboard_ = tvInput_->isFirstResponder();
  if (barOnKeyboard_) {
    ui::View::animate(kBarMoveDuration,
                      [this] { placeBottomBar(tvInput_->frame().height(), keyboardY_); });
    scrollToBottomAnimated(true);
  } else if (vContact_ && tfContact_->isFirstResponder()) {
    auto dialog = tfContact_->superview();
    ui::View::animate(kBarMoveDuration, [this, dialog] {
      // The dialog's lower edge goes 2 points above the keyboard: with the line at 352 and a
      // height of 132, the centre is at 284.
      dialog->setCenter(
          {dialog->center().x, keyboardY_ - kKeyboardGap - dialog->frame().height() / 2});
    });
  }
}

void TQFeedbackView::keyboardWillHide() {
  // The input has resigned by now; the bar goes down if it rose with the keyboard.
  if (std::exchange(barOnKeyboard_, false)) {
    ui::View::animate(kBarMoveDuration,
                      [this] { placeBottomBar(tvInput_->frame().height(), bounds().height()); });
  }
  // From here on growInput places the bar at the bottom of the view again.
  keyboardY_ = bounds().height();
}

void TQFeedbackView::sendVoiceFeedback() {
  btnVoice_->setHidden(true);
  btnText_->setHidden(false);
  // The record button covers the input, which stays in place beneath it and keeps its text for the
  // way back. Ending the editing then lowers the keyboard, and the bar with it.
  btnRecord_->setHidden(false);
  endEditing(true);
}

void TQFeedbackView::sendTextFeedback() {
  btnText_->setHidden(true);
  btnRecord_->setHidden(true);
  btnVoice_->setHidden(false);
  btnSend_->setHidden(false);
  // Taking the focus raises the keyboard, and keyboardWillShow then lifts the bar.
  tvInput_->becomeFirstResponder();
}

// ---- Recording ----

void TQFeedbackView::showOverlay(bool cancelArmed) {
  ivRecording_->setImage(cancelArmed ? ImageUtil::imageAutoNamed(kDialogCancelImage)
                                     : ImageUtil::imageAutoNamed(kDialogImage));
  const char* text = cancelArmed ? kCancelArmedText : kRecordingText;
  // This text is also the state that onRecordFinishBtn acts on, so the two constants must differ
  // from each other and from kTooShortText.
  lbRecording_->setText(text);
  vRecording_->setHidden(false);
  bringSubviewToFront(vRecording_.get());
}

void TQFeedbackView::onRecordDownBtn() {
  // Without this, a press soon after one that was too short would lose its overlay to the hiding
  // still waiting from before.
  base::cancelPreviousPerformRequests(this);
  showOverlay(false);
  recorder_->startRecord();
  // Lets viewWillClose cancel a recording that is still under way.
  recording_ = true;
}

// Only the overlay changes; the recording goes on, so sliding back onto the button can still send
// it.
void TQFeedbackView::onCancelBtn() { showOverlay(true); }

void TQFeedbackView::onReleaseBtn() { showOverlay(false); }

void TQFeedbackView::onRecordFinishBtn() {
  const std::string state = lbRecording_->text().value_or("");
  recording_ = false;
  if (state == kCancelArmedText) {
    recorder_->cancelRecord();
    vRecording_->setHidden(true);
    return;
  }
  // With any other text, such as the notice for a short recording, there is no press to finish and
  // nothing is sent.
  if (state != kRecordingText) return;
  recorder_->stopRecord();
  // The length is asked after stopping. A recording below the minimum is not posted, and its
  // notice stays for half a second.
  if (recorder_->duration() < kMinRecording) {
    lbRecording_->setText(kTooShortText);
    base::performAfterDelay(self(), kTooShortShown, [this] { vRecording_->setHidden(true); });
    return;
  }
  postRecord(messageRecord(std::nullopt), std::nullopt);
  vRecording_->setHidden(true);
}

// ---- The select bar, the wheel and the contact dialog ----

std::shared_ptr<ui::Button> TQFeedbackView::selectButton(int tag) const {
  return std::static_pointer_cast<ui::Button>(vSelect_->viewWithTag(tag));
}

void TQFeedbackView::onSelectBtn(ui::Control& sender) {
  // The keyboard goes first, since it and the wheel use the same lower part of the screen.
  endEditing(true);
  const int tag = sender.tag();
  if (tag == kTagContact) {
    if (isShowSelector_) hidePanel(kPanelDownForContact);
    switchContactView();
    return;
  }
  // Set before the wheel gets its rows, so a selection reported while it is being filled goes to
  // the right button.
  selectorTag_ = tag;
  const bool gender = tag == kTagGender;
  selector_->setDataSource(
      std::make_shared<wheel::Columns>(wheel::Columns{gender ? genderArray_ : ageArray_}));
  // Rows count from 0 and ageIndex_ from 1: a stored 3 selects row 2, "25～30岁".
  selector_->selectRow(gender ? gander_ : ageIndex_ - 1, 0, false);
  // Does nothing if the panel is already up; the wheel has then just changed its list.
  showPanel();
}

void TQFeedbackView::selectorViewDidSelectRow(UISelectorView&, int row, int) {
  // Tag 0 means that no choice is open, and the report is dropped. Otherwise the choice is stored
  // at once, with no confirming step, and later messages carry it.
  auto button = selectorTag_ ? selectButton(selectorTag_) : nullptr;
  if (!button) return;
  if (selectorTag_ == kTagGender) {
    // A row outside the list is ignored before it can be used as an index.
    if (row < 0 || row >= int(genderArray_.size())) return;
    button->setTitle(genderArray_[std::size_t(row)], ui::ControlState::Normal);
    gander_ = row;
  } else {
    if (row < 0 || row >= int(ageArray_.size())) return;
    button->setTitle(ageArray_[std::size_t(row)], ui::ControlState::Normal);
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    ageIndex_ = row + 1;
  }
}

void TQFeedbackView::showPanel() {
  if (isShowSelector_) return;
  isShowSelector_ = true;
  // Over the bottom bar, which would otherwise hide the wheel's selection band.
  bringSubviewToFront(vPanel_.get());
  ui::View::animate(kPanelUpDuration, [this] {
    vPanel_->setFrame({0, bounds().height() - kPanelHeight, bounds().width(), kPanelHeight});
  });
}

void TQFeedbackView::hidePanel(double duration) {
  if (!isShowSelector_) return;
  // Changed at once rather than when the slide ends, so a second call during the slide starts no
  // other.
  isShowSelector_ = false;
  ui::View::animate(duration, [this] {
    vPanel_->setFrame({0, bounds().height(), bounds().width(), kPanelHeight});
  });
}

void TQFeedbackView::switchContactView() {
  if (isShowContactView_) {
    closeContactView();
  } else {
    buildContactView();
  }
}

void TQFeedbackView::buildContactView() {
  isShowContactView_ = true;
  auto layer = ui::View::create(bounds());
  layer->setBackgroundColor(ui::Color::black().withAlpha(0.6));
  // Only a tap outside the dialog closes it. tfContact_ is already cleared once closing has begun,
  // so a tap during the fade finds no dialog and does nothing.
  auto tap = ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer& tap) {
    auto self = std::static_pointer_cast<TQFeedbackView>(weak.lock());
    auto dialog = self && self->tfContact_ ? self->tfContact_->superview() : nullptr;
    if (dialog && !dialog->bounds().contains(tap.locationInView(dialog.get())))
      self->switchContactView();
  });
  layer->addGestureRecognizer(tap);

  auto dialog = ui::View::create({0, 0, kDialogWidth, kDialogHeight});
  dialog->setCenter(layer->bounds().center());
  dialog->setBackgroundColor(kGrey199);
  dialog->layer()->setCornerRadius(kFeedbackMargin);
  auto label = ui::Label::create({10, 5, 170, 27});
  label->setText("请留下您的联系方式");
  dialog->addSubview(label);
  tfContact_ = ui::TextField::create({10, label->frame().maxY() + 8, 264, 32});
  tfContact_->setPlaceholder("电话/QQ/电子邮箱");
  tfContact_->setFont(ui::Font::systemFont(16));
  tfContact_->setLeftView(ui::View::create({0, 0, kFeedbackMargin, 32}));
  tfContact_->setLeftViewMode(ui::TextFieldViewMode::Always);
  tfContact_->setBackgroundColor(ui::Color::white());
  tfContact_->layer()->setCornerRadius(kFeedbackMargin);
  tfContact_->layer()->setBorderWidth(1);
  tfContact_->layer()->setBorderColor(kGrey199);
  tfContact_->setDelegate(std::static_pointer_cast<TQFeedbackView>(self()));
  dialog->addSubview(tfContact_);
  auto normal = ImageUtil::imageAutoNamed("bg_popup_btn");
  auto pressed = ImageUtil::imageAutoNamed("bg_popup_btn_h");
  // This gives 86: the text field ends at 72, and 9 points stay free below the buttons. The
  // buttons run from 11 to 136 and from 147 to 272 across the 284 points.
  const double buttonY = kDialogHeight - 9 - kDialogButtonHeight;
  const struct {
    const char* title;
    double x;
    int index;
  } buttons[] = {{"取消", 11, 0}, {"确定", 147, 1}};
  for (const auto& item : buttons) {
    auto button = ui::Button::create({item.x, buttonY, kDialogButtonWidth, kDialogButtonHeight});
    button->setTitle(item.title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(18));
    // Caps of half the picture's size leave its middle to stretch, so the corners keep their
    // shape. Without a picture the button shows only its title.
    if (normal)
      button->setBackgroundImage(
          stretchableImage(normal, normal->size().width / 2, normal->size().height / 2),
          ui::ControlState::Normal);
    if (pressed)
      button->setBackgroundImage(
          stretchableImage(pressed, pressed->size().width / 2, pressed->size().height / 2),
          ui::ControlState::Highlighted);
    button->addTarget(
        this,
        [weak = weakSelf(), index = item.index](ui::Control&, const ui::Event*) {
          if (auto self = std::static_pointer_cast<TQFeedbackView>(weak.lock()))
            self->onClickedButtonAtIndex(index);
        },
        ui::ControlEvent::TouchUpInside);
    dialog->addSubview(button);
  }
  layer->addSubview(dialog);
  vContact_ = layer;
  // Made invisible before it is added, so the fade starts from nothing.
  layer->setAlpha(0);
  addSubview(layer);
  ui::View::animate(kContactFade, [layer] { layer->setAlpha(1); });
}

void TQFeedbackView::closeContactView() {
  isShowContactView_ = false;
  // The members are cleared first, while the local handle and the animation keep the layer alive
  // until it has faded; a new dialog can be opened meanwhile.
  auto layer = std::move(vContact_);
  tfContact_.reset();
  if (!layer) return;
  // Lowers the keyboard if the contact field had raised it. barOnKeyboard_ is false in that case,
  // so the input bar stays put.
  layer->endEditing(true);
  ui::View::animate(
      kContactFade, [layer] { layer->setAlpha(0); },
      [layer](bool) { layer->removeFromSuperview(); });
}

void TQFeedbackView::onClickedButtonAtIndex(int index) {
  if (index == 0) {
    closeContactView();
    return;
  }
  const std::string text = tfContact_ ? tfContact_->text() : std::string();
  const std::string trimmed = StringUtil::trim(text);
  auto button = selectButton(kTagContact);
  // Confirming nothing but blanks forgets an earlier contact and leaves the dialog open for
  // another try.
  if (trimmed.empty()) {
    contact_.clear();
    button->setTitle(kBlankContactTitle, ui::ControlState::Normal);
    AMToastView::toastView()->showMessage(
        "请输入联系方式", ui::Image::named(AMToastView::kErrorIconName), kToastSeconds);
    return;
  }
  contact_ = text;
  button->setTitle(trimmed, ui::ControlState::Normal);
  // The service's user info gets the contact right away, without waiting for the next message.
  device::Services::feedback()->updateUserInfo({{"contact", {{"plain", trimmed}}}});
  closeContactView();
}

std::optional<bool> TQFeedbackView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range, const std::string& replacement) {
  // Text over the limit is refused whole, unlike in the message input, which keeps the part that
  // fits. A deletion has an empty replacement, so it passes while the text is within the limit.
  return base::utf16Length(field.text()) + base::utf16Length(replacement) <= kMaxContactLength;
}

// ---- Closing ----

void TQFeedbackView::onClickBackBtn() {
  hidePanel(kPanelUpDuration);
  TQTabPageView::onClickBackBtn();
}

// Cuts the view off from its outside callers before the base class closes it. A recording still
// under way is cancelled, not posted.
void TQFeedbackView::viewWillClose(bool animated) {
  // Without these handles, keyboard notifications no longer reach the view.
  keyboardShow_.reset();
  keyboardHide_.reset();
  auto feedback = device::Services::feedback();
  // A post or fetch that ends later no longer reports to this view.
  feedback->setDataDelegate({});
  // The microphone and the speaker stop with the screen.
  if (recording_) recorder_->cancelRecord();
  recording_ = false;
  vRecording_->setHidden(true);
  if (recorder_->isPlaying()) recorder_->stopPlay();
  TQTabPageView::viewWillClose(animated);
}
