/*
 * Builds the scrolling form that adds details to a car already published, then hands over to the
 * sync driver. initWithFrame lays out the controls and viewdidLoad takes in the car and accounts
 * given by the opener. Finishing is a chain: onClickButton checks the form and sends the
 * description, didSubmit judges the raw answer, and startSync opens TQSyncViewController. Whether
 * fillVertifyCodeView_ is hidden is the state these steps share: it decides if a picture code is
 * required and what the driver is told. The network callbacks hold the page weakly and do nothing
 * once it is gone.
 */
#include "app/distribution/TQAdditionalView.h"

#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/distribution/AccountToasts.h"
#include "app/distribution/FormKeyboard.h"
#include "app/distribution/PictureCode.h"
#include "app/distribution/TQSyncViewController.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/publishing/TQReleaseSucceedView.h"
#include "app/records/ScreenArguments.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ScreenFrame.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/VoiceInput.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/text.h"
#include "platform/base/text_encoding.h"
#include "platform/device/recognizer_view.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/text_field.h"

QV_REGISTER_CLASS(TQAdditionalView)

namespace {

constexpr double kAdditionalBarHeight = 64;
const ui::Color kAdditionalBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kAdditionalLine = ui::Color::fromRGB(209, 209, 209);
const ui::Color kAdditionalText = ui::Color::fromRGB(51, 51, 51);

// One row of choices. The key names the row's entry in params_, and chosen has to match one of the
// options by text, or the row starts with no button selected while params_ still holds the value.
struct OptionRow {
  const char* key;
  const char* label;
  std::vector<const char*> options;
  const char* chosen;
};

// The position in this table is the row number used for button tags, for optionButtons_ and for
// the vertical place in the panel. initSubviews draws exactly three rows in a panel three rows
// high, so a new entry needs changes there too.
const OptionRow kOptionRows[] = {
    {"InnerColor", "内饰颜色", {"浅色", "深色"}, "浅色"},
    {"OutState", "外观成色", {"极好", "崭新", "一般", "较差"}, "一般"},
    {"InnerState", "内饰状况", {"完好", "有破损"}, "完好"},
};

// Option buttons are tagged by row and position, so that a tap finds its row.
constexpr int kOptionTagBase = 1000;
// Also the limit on options in a row: an eleventh would take the first tag of the next row. Row 1,
// position 2 gets 1000 + 1 * 10 + 2 = 1012, and onClickOption turns 12 back into row 12 / 10 = 1
// and position 12 % 10 = 2.
constexpr int kOptionsPerRow = 10;

std::shared_ptr<ui::View> line(double x, double y, double width) {
  auto view = ui::View::create({x, y, width, ui::Screen::main().hairline()});
  view->setBackgroundColor(kAdditionalLine);
  return view;
}

std::shared_ptr<ui::View> whiteRow(double y, double width, bool topLine) {
  auto row = ui::View::create({0, y, width, TQAdditionalView::kRowHeight});
  row->setBackgroundColor(ui::Color::white());
  if (topLine) row->addSubview(line(0, 0, width));
  return row;
}

}  // namespace

std::shared_ptr<TQAdditionalView> TQAdditionalView::create(const ui::Rect& frame) {
  return ui::makeView<TQAdditionalView>(frame);
}

// Stops a description still being sent; its handlers could do nothing without the page anyway, as
// they hold it weakly.
TQAdditionalView::~TQAdditionalView() {
  if (submitRequest_) submitRequest_->cancel();
}

void TQAdditionalView::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(uikit::frameOrScreen(frame));
  AnalyticsStatistics::event("addCarAdditionView");
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  topBar()->setLetfTitle("返回");
  topBar()->btnLeft()->addTarget(this, &TQAdditionalView::onClickBackBtn,
                                 ui::ControlEvent::TouchUpInside);
  topBar()->setRightTitle("跳过");
  topBar()->btnRight()->addTarget(this, &TQAdditionalView::onClickHelpBtn,
                                  ui::ControlEvent::TouchUpInside);
  initSubviews();
}

// Stacks the parts downwards, each placed from the bottom edge of the one before. With rows of 44
// the option panel spans 30 to 162, the description 177 to 221, the switch row 221 to 265 and the
// code row 265 to 309.
void TQAdditionalView::initSubviews() {
  const double width = bounds().width();
  const double height = bounds().height();
  // The 74 kept free at the bottom is the finish button's 44 with 15 below it and 15 above, so the
  // scrolled content never runs under the button.
  scrollView_ = ui::ScrollView::create(
      {0, kAdditionalBarHeight, width, height - kAdditionalBarHeight - 74});
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(scrollView_);

  auto done = ui::Button::create({15, height - 15 - 44, width - 30, 44});
  done->setBackgroundColor(kAdditionalBlue);
  done->layer()->setCornerRadius(5);
  done->titleLabel()->setFont(ui::Font::systemFont(20));
  done->setTitle("完成", ui::ControlState::Normal);
  done->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  done->addTarget(this, &TQAdditionalView::onClickButton, ui::ControlEvent::TouchUpInside);
  addSubview(done);

  auto caption = ui::Label::create({15, 0, width - 30, 30});
  caption->setFont(ui::Font::systemFont(13));
  caption->setTextColor(kAdditionalText);
  caption->setText("补充部分信息，发到其他网站");
  scrollView_->addSubview(caption);

  auto panel = ui::View::create({0, 30, width, kRowHeight * 3});
  panel->setBackgroundColor(ui::Color::white());
  scrollView_->addSubview(panel);
  // The rows go in ascending order because addOptionRow appends to optionButtons_, which is later
  // indexed by row. The separator lines are added after them so that the rows do not cover them.
  for (int row = 0; row < 3; ++row) addOptionRow(*panel, row);
  panel->addSubview(line(0, 0, width));
  panel->addSubview(line(15, kRowHeight, width - 15));
  panel->addSubview(line(15, kRowHeight * 2, width - 15));
  panel->addSubview(line(0, kRowHeight * 3 - ui::Screen::main().hairline(), width));

  auto comment = whiteRow(panel->frame().maxY() + 15, width, false);
  auto voice = ui::Image::named("search_voice");
  // The microphone button is the icon's width plus 20, or a square of the row height when the
  // image is missing. The text field gives up the same width, so the two meet without overlapping.
  const double voiceWidth = voice ? voice->size().width + 20 : kRowHeight;
  commentField_ = ui::TextField::create({15, 0, width - 15 - voiceWidth, kRowHeight});
  commentField_->setFont(ui::Font::systemFont(15));
  commentField_->setTextColor(kAdditionalText);
  commentField_->setPlaceholder("一句话描述（选填）");
  comment->addSubview(commentField_);
  auto microphone = ui::Button::create({width - voiceWidth, 0, voiceWidth, kRowHeight});
  microphone->setImage(voice, ui::ControlState::Normal);
  microphone->addTarget(this, &TQAdditionalView::onClickVoiceInput,
                        ui::ControlEvent::TouchUpInside);
  comment->addSubview(microphone);
  scrollView_->addSubview(comment);

  auto sync = whiteRow(comment->frame().maxY(), width, true);
  auto syncLabel = ui::Label::create({15, 0, width - 100, kRowHeight});
  syncLabel->setFont(ui::Font::systemFont(13));
  syncLabel->setTextColor(ui::Color::fromRGB(141, 142, 144));
  syncLabel->setText("是否同步到淘车网");
  sync->addSubview(syncLabel);
  syncSwitch_ = ui::Switch::create();
  syncSwitch_->setFrame({width - 15 - syncSwitch_->frame().width(),
                         (kRowHeight - syncSwitch_->frame().height()) / 2,
                         syncSwitch_->frame().width(), syncSwitch_->frame().height()});
  syncSwitch_->addTarget(this, &TQAdditionalView::syncSwitchTap, ui::ControlEvent::ValueChanged);
  sync->addSubview(syncSwitch_);
  scrollView_->addSubview(sync);

  fillVertifyCodeView_ = whiteRow(sync->frame().maxY(), width, true);
  // Clipping is what makes the row fold away: syncSwitchTap animates its height to 0, and without
  // clipping the field and picture would still be drawn outside the frame.
  fillVertifyCodeView_->setClipsToBounds(true);
  // Starts hidden to agree with a switch that is off, since onClickButton and startSync look at
  // this flag and not at the switch.
  fillVertifyCodeView_->setHidden(true);
  codeField_ = ui::TextField::create({15, 7, 120, 30});
  codeField_->setFont(ui::Font::systemFont(15));
  codeField_->setPlaceholder("请输入验证码");
  codeField_->layer()->setBorderWidth(1);
  codeField_->layer()->setBorderColor(ui::Color::fromRGB(253, 214, 174));
  fillVertifyCodeView_->addSubview(codeField_);
  codeImage_ = ui::ImageView::create({width - 15 - 100, 7, 100, 30});
  fillVertifyCodeView_->addSubview(codeImage_);
  // The button covers the picture exactly. It shows the loading or retry text, and with an empty
  // title it lets the picture be seen while a tap still fetches a new one.
  codeButton_ = ui::Button::create(codeImage_->frame());
  codeButton_->titleLabel()->setFont(ui::Font::systemFont(13));
  codeButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  codeButton_->setTitleColor(kAdditionalBlue, ui::ControlState::Normal);
  codeButton_->addTarget(this, &TQAdditionalView::reGetCode, ui::ControlEvent::TouchUpInside);
  fillVertifyCodeView_->addSubview(codeButton_);
  scrollView_->addSubview(fillVertifyCodeView_);
  // Counts the code row even while it is hidden, so the content height stays the same when the
  // switch is turned: 309 + 15 = 324.
  scrollView_->setContentSize({width, fillVertifyCodeView_->frame().maxY() + 15});

  // Scrolls the form along with the keyboard so that the field being edited can be followed. The
  // callback holds the page weakly because the page owns the button that owns the callback.
  btnCloseKeyboard_ = std::make_unique<CloseKeyboardButton>(
      *this, [weak = weakSelf()](double keyboardHeight, ui::View* responder) {
        if (auto self = weak.lock()) form_keyboard::follow(*self->scrollView_, keyboardHeight, responder);
      });
  recognizer_ = device::RecognizerView::create({bounds().midX(), bounds().midY()});
  recognizer_->setDelegate(weakSelf());
}

// Adds one row to the panel and records its default in params_, so a row the user leaves alone
// still has a value. Returns the row's bottom edge. The buttons sit in a horizontal strip of their
// own, which scrolls when they are wider than the space beside the label.
double TQAdditionalView::addOptionRow(ui::View& panel, int row) {
  const OptionRow& options = kOptionRows[row];
  const double top = kRowHeight * row;
  auto name = ui::Label::create({15, top, 0, kRowHeight});
  name->setFont(ui::Font::systemFont(15));
  name->setTextColor(kAdditionalText);
  name->setText(options.label);
  name->sizeToFit();
  // sizeToFit also shrinks the height, so the full row height is put back and only the measured
  // width is kept; the strip starts 15 after it.
  name->setFrame({15, top, name->frame().width(), kRowHeight});
  panel.addSubview(name);
  const double left = name->frame().maxX() + 15;
  auto strip = ui::ScrollView::create({left, top, panel.bounds().width() - left, kRowHeight});
  strip->setShowsHorizontalScrollIndicator(false);
  strip->setShowsVerticalScrollIndicator(false);
  std::vector<std::shared_ptr<ui::Button>> buttons;
  for (std::size_t i = 0; i < options.options.size(); ++i) {
    // A step of 83 is a button of 68 and a gap of 15. Four options therefore make a strip 332
    // wide.
    auto button = ui::Button::create({83.0 * static_cast<double>(i), 7, 68, 30});
    button->setTag(kOptionTagBase + row * kOptionsPerRow + static_cast<int>(i));
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->setTitle(options.options[i], ui::ControlState::Normal);
    button->setTitleColor(ui::Color::fromRGB(141, 142, 144), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::named("butten_corner"), ui::ControlState::Normal);
    // White on blue while pressed or chosen, and while a chosen one is pressed.
    for (auto state : {ui::ControlState::Highlighted, ui::ControlState::Selected,
                       ui::ControlState::Highlighted | ui::ControlState::Selected}) {
      button->setTitleColor(ui::Color::white(), state);
      button->setBackgroundImage(ui::Image::named("butten_corner_blue_h"), state);
    }
    button->addTarget(this, &TQAdditionalView::onClickOption, ui::ControlEvent::TouchUpInside);
    // Compared as text; comparing the two pointers would not reliably find equal literals.
    button->setSelected(std::string_view(options.options[i]) == options.chosen);
    strip->addSubview(button);
    buttons.push_back(std::move(button));
  }
  strip->setContentSize({83.0 * static_cast<double>(options.options.size()), kRowHeight});
  panel.addSubview(strip);
  optionButtons_.push_back(std::move(buttons));
  params_[options.key] = options.chosen;
  return top + kRowHeight;
}

// Keeps exactly one button selected in a row after a tap, and params_ in step with it.
void TQAdditionalView::onClickOption(ui::Control& sender) {
  const int index = sender.tag() - kOptionTagBase;
  const auto row = static_cast<std::size_t>(index / kOptionsPerRow);
  // The sign has to be checked separately: a tag of 995 gives index -5, and -5 / 10 rounds to row
  // 0, which would pass the range check. A tap on the option already chosen changes nothing, so a
  // row cannot be left without a choice.
  if (index < 0 || row >= optionButtons_.size() || sender.isSelected()) return;
  for (const auto& button : optionButtons_[row]) button->setSelected(button.get() == &sender);
  params_[kOptionRows[row].key] = kOptionRows[row].options[index % kOptionsPerRow];
}

void TQAdditionalView::viewdidLoad() {
  const base::Json& arguments = screen_arguments::of(*this);
  infoId_ = base::stringValue(base::member(arguments, "infoId"));
  const base::Json& accounts = base::member(arguments, "helperList");
  // Anything but an array is ignored, which leaves helperList_ the empty array it was created
  // with.
  if (accounts.is_array()) helperList_ = accounts;
  strSalesPhone_ = base::stringValue(base::member(arguments, "strSalesPhone"));
  // Replaced only when the opener passed a screen, so one set earlier through setPreView stays.
  if (auto pre = screen_arguments::delegate<TQView>(*this, "preView")) preView_ = pre;
  TQTabPageView::viewdidLoad();
}

// Closes the screen the flow started from instead of this page alone, provided that screen still
// exists and sits directly in the navigator's main view.
void TQAdditionalView::onClickBackBtn() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto pre = preView();
  // Without the screen that ends the flow, back still leaves the page.
  if (!pre || pre->superview() != navigator->vMain()) return TQTabPageView::onClickBackBtn();
  navigator->closeView(pre, 1);
}

void TQAdditionalView::syncSwitchTap() {
  auto frame = fillVertifyCodeView_->frame();
  // The row is shown before it grows, and a fresh picture is fetched each time the switch goes on.
  if (syncSwitch_->isOn()) {
    fillVertifyCodeView_->setHidden(false);
    ui::View::animate(0.2, [&] {
      fillVertifyCodeView_->setFrame({frame.minX(), frame.minY(), frame.width(), kRowHeight});
    });
    reGetCode();
    return;
  }
  ui::View::animate(
      0.2, 0, {},
      [&] { fillVertifyCodeView_->setFrame({frame.minX(), frame.minY(), frame.width(), 0}); },
      [weak = weakSelf()](bool) {
        // The switch may have been turned on again during the 0.2 seconds of folding. Hiding the
        // row then would drop the code from the submission although the switch is on.
        auto self = weak.lock();
        if (self && !self->syncSwitch_->isOn()) self->fillVertifyCodeView_->setHidden(true);
      });
}

// Fetches the login picture of site 6. The button stays disabled until the answer comes, so
// repeated taps cannot start several loads whose pictures arrive out of order.
void TQAdditionalView::reGetCode() {
  codeButton_->setTitle(kCodeLoading, ui::ControlState::Normal);
  codeButton_->setEnabled(false);
  picture_code::load(APIServers::address(APIServers::kSite6Login) + "/LoginCheckCode.ashx",
                     [weak = weakSelf()](auto image, bool) {
                       auto self = weak.lock();
                       if (!self) return;
                       self->codeButton_->setEnabled(true);
                       // On failure the title offers a retry and the picture already shown, if
                       // there is one, is left in place.
                       self->codeButton_->setTitle(image ? "" : kCodeRetry,
                                                   ui::ControlState::Normal);
                       if (image) self->codeImage_->setImage(image);
                     });
}

// Permission is asked on each tap, and its answer may come after the page has closed. The keyboard
// is put away only once permission is granted, just before listening starts.
void TQAdditionalView::onClickVoiceInput() {
  voice_input::requestPermission([weak = weakSelf()](bool granted) {
    auto self = weak.lock();
    if (!self) return;
    if (!granted) return voice_input::showRefusedAlert();
    self->endEditing(true);
    voice_input::start(*self->recognizer_);
  });
}

// Appends to what is already in the field, so dictation adds to typed words. The flag for the last
// result is not needed, as each batch is added as it arrives.
void TQAdditionalView::onResults(const base::Json& results, bool) {
  commentField_->setText(commentField_->text() + voice_input::recognisedText(results));
}

// A failed recognition leaves the description as it stands and shows nothing from here.
void TQAdditionalView::onError(const base::Error&) {}

void TQAdditionalView::onClickHelpBtn() {
  ui::AlertView::create(std::nullopt, kSkipMessage, self(), "取消", {"确定"})->show();
}

// Goes on for any button but cancel, so the confirming button is the one that gives up the sync.
// The next page gets the same preView and can end the flow at the same screen.
void TQAdditionalView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex == alert.cancelButtonIndex()) return;
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto done = TQReleaseSucceedView::create(bounds(), true, nullptr);
  done->setPreView(preView());
  navigator->openView(done, 1, 1);
}

std::string TQAdditionalView::addonAddress(const std::string& comment, const std::string& infoId,
                                           const std::string& dealerId) {
  // The bytes are escaped after the conversion, so the server sees GB 18030 and not UTF-8: "车"
  // becomes %B3%B5. Text that cannot be converted is sent as an empty description.
  const auto bytes = base::encodeText(comment, base::TextEncoding::gb18030);
  return APIServers::address(APIServers::kDealerTool) +
         "/Handler/CarManager/UpdQuoteExtHandler.ashx?BriefWords=" +
         base::percentEncode(bytes.value_or("")) + "&infoid=" + infoId + "&dealerid=" + dealerId;
}

// The first of the three finishing steps. The description is optional, but a visible code row must
// be filled in before anything is sent.
void TQAdditionalView::onClickButton() {
  endEditing(true);
  if (!fillVertifyCodeView_->isHidden() && codeField_->text().empty()) {
    AMToastView::toastView()->showMessage(kCodeMissing, ui::Image::named("tips_icon_warning"), 1);
    return;
  }
  account_toasts::showLoading("提交中…", true);
  auto user = UserInfoModel::loadModel();
  // A second tap replaces the request under way, so one answer at most goes on to open the driver.
  if (submitRequest_) submitRequest_->cancel();
  // Read raw: a body that is no JSON (an error page, nothing) must not pass for an answer.
  submitRequest_ = TQBaseModel::requestWithUrl(
      addonAddress(commentField_->text(), infoId_,
                   user ? base::stringValue(user->dealerid) : std::string()),
      base::Json::object(), KZHttpRequest::kMethodGet, KZHttpRequest::kSerializerRaw,
      [weak = weakSelf()](const auto&, const TQResponseModel&, const TQRequestResult& result) {
        if (auto self = weak.lock()) self->didSubmit(result.data());
      },
      [weak = weakSelf()](const auto&, const base::Error&) {
        if (weak.lock()) account_toasts::showError(kSubmitFailed);
      });
}

// Decides whether the description was stored. No data, an empty body and a body that does not
// parse all count as failure.
void TQAdditionalView::didSubmit(const base::Bytes* data) {
  const auto answer = data && !data->empty() ? base::parseJson(*data) : std::nullopt;
  if (!answer) return account_toasts::showError(kSubmitFailed);
  // Only a present, non-zero "result" is a refusal: {"result":1,"message":"x"} shows x, while
  // {"result":0} and an answer without the member go on to the sync. A refusal without a message
  // falls back to kSubmitFailed.
  const base::Json& result = base::member(*answer, "result");
  if (!base::isAbsentOrNull(result) && base::integerValue(result) != 0) {
    return account_toasts::showErrorOr(base::stringValue(base::member(*answer, "message")),
                                       kSubmitFailed);
  }
  base::Json attributes = base::Json::object();
  // Maps the form's keys to the names used in the statistics, so the choice under "OutState" is
  // reported as "look". A key missing from params_ is left out.
  for (const auto& [attribute, key] :
       {std::pair{"color", "InnerColor"}, {"inside", "InnerState"}, {"look", "OutState"}})
    if (params_.contains(key)) attributes[attribute] = params_[key];
  AnalyticsStatistics::eventAttributes("addCarDoneAddon", attributes);
  account_toasts::hide();
  // The driver opens in a later turn of the main queue, outside the request's own callback, and
  // not at all if the page has gone by then.
  base::dispatchMain([weak = weakSelf()] {
    if (auto self = weak.lock()) self->startSync();
  });
}

void TQAdditionalView::startSync() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // The driver receives the state of the code row and the typed code as they are now, after the
  // answer, not as they were when the button was tapped.
  auto driver = TQSyncViewController::create(bounds(), helperList_, infoId_,
                                             !fillVertifyCodeView_->isHidden(), codeField_->text(),
                                             strSalesPhone_);
  driver->setPreView(preView());
  navigator->openView(driver, 1, 0);
}
