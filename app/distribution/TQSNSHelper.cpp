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
