#include "app/distribution/TQSNSHelper.h"

#include "app/core/util/CoreHelpers.h"
#include "platform/device/services.h"
#include "platform/device/share.h"

QV_REGISTER_CLASS(TQSNSHelper)

void TQSNSHelper::setupSocialShare() {
  static auto* done = new core_helpers::PerSandbox<bool>();
  if (done->get()) return;
  done->get() = true;
  auto share = device::Services::share();
  share->setAppKey(kShareAppKey);
  share->setMessengerAppId(kMessengerAppId, kMessengerAppSecret, kReturnAddress);
  share->openMicroblogSSO(kReturnAddress);
}

namespace {

std::string textOf(const base::Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

TQSNSHelper::Content contentOf(const base::Json& object) {
  return {textOf(object, "title"), textOf(object, "content"), textOf(object, "url"),
          textOf(object, "imageurl")};
}

}  // namespace

std::shared_ptr<TQSNSHelper> TQSNSHelper::initWithJson(const base::Json& share) {
  auto helper = std::make_shared<TQSNSHelper>();
  if (!share.is_object()) return helper;
  for (const auto& [key, value] : share.items()) {
    if (!value.is_object()) continue;
    helper->fromPage_ = true;
    if (key == "default") {
      helper->defaultContent_ = contentOf(value);
    } else {
      helper->platformContents_[key] = contentOf(value);
    }
  }
  return helper;
}

void TQSNSHelper::openShareViewForAllPlatform() {
  auto& data = device::Services::share()->shareData();
  const auto& content = defaultContent_;
  data.link = content.url;
  data.imageKind = content.imageUrl.empty() ? device::kShareImageNone : device::kShareImageURL;
  data.imageURL = content.imageUrl;
  // A page's share data speaks for every platform; a caller sets the texts of single platforms.
  data.messengerChat = {content.url, titleWeChat_.empty() ? content.title : titleWeChat_,
                        fromPage_ ? content.content : contentWeChat_};
  data.messengerTimeline = {content.url, fromPage_ ? content.title : titleWeChatTimeline_};
  data.microblog = {content.url, contentSina_.empty() ? content.content : contentSina_};
  data.textMessage = {contentSms_.empty() ? content.content : contentSms_};
  shareViewOpen_ = true;
}
