/*
 * Shows a share panel over the key window, hands the tapped platform to the device's share service
 * and relays the outcome to a delegate. What is shared comes from plain fields or from
 * per-platform models read from JSON, with a default model behind them. Opening the panel fixes a
 * list of platform names, each button's tag is an index into it, and a tap looks the name up
 * again. The request carries the helper as its callbacks: one settles the payload and remembers
 * the channel, another reports that channel with the result.
 */
#include "app/distribution/TQSNSHelper.h"

#include "app/core/network/APIServers.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/OMG.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQBlurView.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/window.h"

QV_REGISTER_CLASS(TQSNSHelper)

namespace {

// The panel's platforms in panel order, with the package's type number, the share channel and
// the key of a page's share data.
struct PlatformRow {
  const char* name;
  int type;
  unsigned channel;
  const char* dictionaryKey;
  const char* icon;
};
// The types here must agree with the constants below, which select the branch in
// didSelectSocialPlatform: a row with a type of its own would get a channel but no payload there.
constexpr PlatformRow kPlatformRows[] = {
    {"wxsession", 15, 4, "weichatfriend", "share_wechat.png"},
    {"wxtimeline", 16, 5, "weichattimeline", "share_friends.png"},
    {"sina", 11, 1, "weibo", "share_weibo.png"},
    {"sms", 19, 8, "sms", "share_message.png"},
};
constexpr int kPanelMessengerChatType = 15;
constexpr int kPanelMessengerTimelineType = 16;
constexpr int kPanelMicroblogType = 11;
constexpr int kPanelTextMessageType = 19;
constexpr int kPanelMessengerMessageType = 4;
constexpr double kPanelLabelGap = 8;
constexpr double kPanelLabelHeight = 15;
constexpr int kPanelToastSeconds = 2;

// buildPanel uses the result without a test, so each name put into arrNames_ must have a row in
// the table.
const PlatformRow* rowNamed(const std::string& name) {
  for (const auto& row : kPlatformRows) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

const PlatformRow* rowOfType(int type) {
  for (const auto& row : kPlatformRows) {
    if (type == row.type) return &row;
  }
  return nullptr;
}

// An empty string means "not given" and leaves the more general value: "A" overlaid with "" stays
// "A", overlaid with "B" becomes "B".
void takeIfSet(std::string& into, const std::string& value) {
  if (!value.empty()) into = value;
}

// The model's non-empty fields replace those asked for (nullptr: not asked).
void takeFrom(const TQSharePlatformModel* model, std::string* title, std::string* content,
              std::string* url, std::string* image) {
  if (!model) return;
  if (title) takeIfSet(*title, model->title);
  if (content) takeIfSet(*content, model->content);
  if (url) takeIfSet(*url, model->shareURL);
  if (image) takeIfSet(*image, model->imageURL);
}

std::string mainSiteRoot() { return APIServers::address(APIServers::kMainSite) + "/"; }

}  // namespace

void TQSNSHelper::setupSocialShare() {
  // The holder is allocated once and never deleted, so it is not destroyed at exit while something
  // may still use it.
  static auto* done = new core_helpers::PerSandbox<bool>();
  if (done->get()) return;
  done->get() = true;
  auto share = device::Services::share();
  share->setAppKey(kShareAppKey);
  share->setMessengerAppId(kMessengerAppId, kMessengerAppSecret, mainSiteRoot());
  share->openMicroblogSSO(APIServers::address(APIServers::kShareRedirect) +
                          kMicroblogRedirectPath);
  // didFinishShare shows its own messages, so the service's toast would double them.
  share->setCompletionToastHidden(true);
}

// Each object in the JSON becomes a model under its key; other entries are skipped. The "default"
// entry also fills the plain fields, and without it they stay empty while the other models remain
// usable. Input that is no object gives an empty helper, not null.
std::shared_ptr<TQSNSHelper> TQSNSHelper::initWithJson(const base::Json& share) {
  auto helper = std::make_shared<TQSNSHelper>();
  if (!share.is_object()) return helper;
  for (const auto& [key, value] : share.items()) {
    if (key.empty() || !value.is_object()) continue;
    helper->dicMain_[key] = TQSharePlatformModel::initWithJson(value);
  }
  auto found = helper->dicMain_.find("default");
  if (found == helper->dicMain_.end()) return helper;
  helper->defautModel_ = found->second;
  helper->title_ = helper->defautModel_->title;
  helper->content_ = helper->defautModel_->content;
  helper->shareURL_ = helper->defautModel_->shareURL;
  helper->imageURL_ = helper->defautModel_->imageURL;
  return helper;
}

void TQSNSHelper::setDelegate(const std::shared_ptr<TQSNSHelperDelegate>& delegate) {
  ui::checkDelegateHeld(delegate, "TQSNSHelper::setDelegate");
  delegate_ = delegate;
}

// hideContactView lets go of the backdrop before its animation ends, so a panel still sliding out
// already counts as closed.
bool TQSNSHelper::isShareViewOpen() const { return blurView_ && blurView_->superview(); }

void TQSNSHelper::openShareViewForAllPlatform() {
  auto share = device::Services::share();
  // The chat texts are fixed at this moment, so later changes to the fields wait for the next
  // opening. The title falls back to the general one; the chat text has no such fallback.
  wxsessionTitle_ = titleWeChat_.empty() ? title_ : titleWeChat_;
  wxsessionShareText_ = contentWeChat_;
  auto& data = share->shareData();
  data.messengerMessageType = kPanelMessengerMessageType;
  data.imageKind = imageURL_.empty() ? device::kShareImageNone : device::kShareImageURL;
  data.imageURL = imageURL_;
  data.link = shareURL_;
  // Registers the messenger again with this share's link in place of the main site address given
  // in setupSocialShare.
  share->setMessengerAppId(kMessengerAppId, kMessengerAppSecret, shareURL_);
  arrNames_.clear();
  // The messenger's two entries appear only when it is installed, which moves the others: "sina"
  // has index 2 with it and 0 without. A tag therefore has meaning only together with arrNames_.
  if (share->isMessengerInstalled()) {
    arrNames_.emplace_back("wxsession");
    arrNames_.emplace_back("wxtimeline");
  }
  arrNames_.emplace_back("sina");
  arrNames_.emplace_back("sms");
  buildPanel();
}

void TQSNSHelper::buildPanel() {
  auto window = ui::Window::keyWindow();
  // Without a key window nothing is shown and the caller is not told.
  if (!window) return;
  // A backdrop left by an earlier opening goes; each opening builds its own.
  if (blurView_) blurView_->removeFromSuperview();
  const ui::Rect bounds = window->bounds();
  blurView_ = TQBlurView::create(bounds, window->rootView());
  blurView_->refreshBlurImage();
  blurView_->setUserInteractionEnabled(true);
  blurView_->setAlpha(0);
  window->addSubview(blurView_);
  // The helper owns the backdrop, which owns this recognizer, so a strong capture would close a
  // cycle and keep them all alive.
  blurView_->addGestureRecognizer(
      ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<TQSNSHelper>(weak.lock())) self->handleTap();
      }));

  const double height = bounds.height();
  // The width is always split in four, so two platforms fill the left half and are not spread out.
  const double quarter = bounds.width() / 4;
  // The panel starts just below the bottom edge and the backdrop fully transparent; the animation
  // at the end brings both in.
  vMainView_ = ui::View::create({0, height, bounds.width(), kPanelHeight});
  vMainView_->setBackgroundColor(ui::Color::white());
  blurView_->addSubview(vMainView_);
  auto share = device::Services::share();
  for (std::size_t i = 0; i < arrNames_.size(); ++i) {
    const PlatformRow* row = rowNamed(arrNames_[i]);
    auto button = ui::Button::create(ui::ButtonType::Custom,
                                     {double(i) * quarter, (kPanelHeight - kButtonHeight) / 2,
                                      quarter, kButtonHeight});
    button->setTag(int(i));
    button->addTarget(this, &TQSNSHelper::onShareButton, ui::ControlEvent::TouchUpInside);
    auto icon = ui::ImageView::create(ui::Image::named(row->icon));
    icon->setFrame({(quarter - kIconSide) / 2, 0, kIconSide, kIconSide});
    // The icon and the label take no touches, so a tap on either reaches the button beneath.
    icon->setUserInteractionEnabled(false);
    button->addSubview(icon);
    auto label = ui::Label::create({0, kIconSide + kPanelLabelGap, quarter, kPanelLabelHeight});
    const auto platform = share->platform(row->name);
    // A platform the service does not know keeps its button and icon but has an empty caption.
    label->setText(platform ? platform->displayName : std::string());
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(ui::Color::fromRGB(144, 154, 171));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    button->addSubview(label);
    vMainView_->addSubview(button);
  }
  // The animation works on its own copies, because hideContactView may clear the members at any
  // time.
  auto blur = blurView_;
  auto panel = vMainView_;
  ui::View::animate(kSlide, [blur, panel, height] {
    blur->setAlpha(1);
    panel->setFrame({0, height - kPanelHeight, panel->frame().width(), kPanelHeight});
  });
}

void TQSNSHelper::hideContactView(bool animated) {
  // Emptying the members first makes a second call return early and lets a new panel be built
  // while the old one slides out, held by the closures below.
  auto blur = std::exchange(blurView_, nullptr);
  auto panel = std::exchange(vMainView_, nullptr);
  if (!blur) return;
  const double height = blur->bounds().height();
  auto close = [blur, panel, height] {
    blur->setAlpha(0);
    if (panel) panel->setFrame({0, height, panel->frame().width(), kPanelHeight});
  };
  if (!animated) {
    close();
    blur->removeFromSuperview();
    return;
  }
  // The backdrop is removed only after the slide, as removing it sooner would take the panel away
  // with it.
  ui::View::animate(kSlide, close, [blur](bool) { blur->removeFromSuperview(); });
}

void TQSNSHelper::onShareButton(ui::Control& button) { shareButtonClick(button.tag()); }

void TQSNSHelper::handleTap() { hideContactView(true); }

// A click refused by isValidClick leaves the panel open. An accepted one closes it without
// animation, so it is gone before the service is asked to share, and an index outside the list
// then ends there.
void TQSNSHelper::shareButtonClick(int tag) {
  if (!OMG::isValidClick()) return;
  hideContactView(false);
  if (tag < 0 || tag >= int(arrNames_.size())) return;
  device::ShareRequest request;
  request.shareText = content_;
  // A local picture goes along only when there is no image address: the owner's icon if one was
  // set, else the default image.
  if (imageURL_.empty())
    request.shareImage = imageShareIcon_ ? imageShareIcon_ : ui::Image::named(kDefaultImageName);
  request.callbacks = std::static_pointer_cast<TQSNSHelper>(self());
  device::Services::share()->share(arrNames_[std::size_t(tag)], request);
}

// Returns nullptr when the helper has no models, which leaves the plain fields in force. A key
// without a model uses the default one. The update is applied to the stored model itself, not to a
// copy.
std::shared_ptr<TQSharePlatformModel> TQSNSHelper::dictionaryModel(const std::string& key) {
  if (dicMain_.empty()) return nullptr;
  auto found = dicMain_.find(key);
  auto model = found != dicMain_.end() ? found->second : defautModel_;
  if (model && defautModel_) model->updateNullModel(*defautModel_);
  return model;
}

void TQSNSHelper::didSelectSocialPlatform(const std::string& platformName,
                                          device::ShareData& data) {
  auto platform = device::Services::share()->platform(platformName);
  const PlatformRow* row = platform ? rowOfType(platform->type) : nullptr;
  // These copies start from the general fields and are overlaid per platform, so the helper's own
  // fields stay as they are for the next share.
  std::string title = title_, content = content_, url = shareURL_, image = imageURL_;
  if (row) {
    // Remembered here because didFinishShare receives only a response code and still has to name
    // the channel.
    channelType_ = row->channel;
    const bool dictionary = !dicMain_.empty();
    auto model = dictionaryModel(row->dictionaryKey);
    switch (row->type) {
      case kPanelMicroblogType:
        // The most specific text wins: with content_ "A", contentSina_ "B" and a model content
        // "C", "C" is sent; if the model's content is empty, "B" is.
        takeIfSet(content, contentSina_);
        takeFrom(model.get(), nullptr, &content, &url, &image);
        data.microblog = {url, content};
        break;
      case kPanelMessengerChatType:
        if (dictionary) {
          takeFrom(model.get(), &title, &content, &url, &image);
        } else {
          // Without models the chat takes the texts fixed at opening even when they are empty,
          // while the link remains the general one.
          content = wxsessionShareText_;
          title = wxsessionTitle_;
        }
        data.messengerChat = {url, title, content};
        break;
      case kPanelMessengerTimelineType:
        if (dictionary) {
          // A timeline post has room for a link and a title only, so no content is asked of the
          // model.
          takeFrom(model.get(), &title, nullptr, &url, &image);
        } else {
          title = titleWeChatTimeline_;
        }
        // Placed after both branches so that the flag overrides the model's title as well as the
        // timeline title.
        if (useTitleForWechatTimeLine_) title = wxsessionTitle_;
        data.messengerTimeline = {url, title};
        break;
      case kPanelTextMessageType:
        takeIfSet(content, contentSms_);
        // Only the content is taken from the model, since a link has no place in the message.
        takeFrom(model.get(), nullptr, &content, nullptr, nullptr);
        data.textMessage = {content};
        break;
    }
  }
  if (platform && platform->type == kPanelTextMessageType) {
    // A text message carries neither a picture nor a link.
    data.shareImage.reset();
    data.link.clear();
  } else if (!image.empty()) {
    data.imageKind = device::kShareImageURL;
    // The address may come from the platform's model, so it can replace the one stored when the
    // panel opened.
    data.imageURL = image;
  } else {
    data.imageKind = device::kShareImageNone;
    data.imageURL.clear();
    data.shareImage = ui::Image::named(kDefaultImageName);
  }
}

void TQSNSHelper::didFinishShare(int responseCode) {
  struct Outcome {
    int code;
    const char* text;
  };
  static constexpr Outcome kFailures[] = {
      {device::kShareResponseNetworkFailed, "网络连接失败，请稍后重试"},
      {device::kShareResponseRepeated, "分享内容重复"},
      {device::kShareResponseCancelled, nullptr},
  };
  auto delegate = this->delegate();
  if (responseCode == device::kShareResponseSuccess) {
    AMToastView::toastView()->showMessage(
        "分享成功", ui::Image::named(AMToastView::kSuccessIconName), kPanelToastSeconds);
    if (delegate) delegate->TQSNSHelperShareSuccessWithChannelType(*this, channelType_);
    return;
  }
  // Codes missing from the table keep this general text. A cancel finds its row, sets the text to
  // nullptr and so shows no toast, yet the delegate still hears of a failure with the channel.
  const char* text = "分享失败";
  for (const auto& failure : kFailures) {
    if (failure.code == responseCode) text = failure.text;
  }
  if (text)
    AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName),
                                          kPanelToastSeconds);
  if (delegate) delegate->TQSNSHelperShareFailedWithChannelType(*this, channelType_);
}

// Closing the share screen has its own delegate call, with no message and no channel.
void TQSNSHelper::didCloseShareScreen() {
  if (auto delegate = this->delegate()) delegate->TQSNSHelperShareCancelled();
}
