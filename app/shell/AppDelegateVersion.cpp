// The version check: the analytics package tells what is published, the comparison is ours, and
// an update log with the force marker leaves no way to put the update off.

#include "app/core/network/APIHelper.h"
#include "app/shell/AppDelegate.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/bundle.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/image.h"

namespace {

constexpr int kVersionToastSeconds = 2;

// The version up to its first " beta", whatever its letter case.
std::string withoutBeta(const std::string& version) {
  std::string lower = version;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return version.substr(0, lower.find(" beta"));
}

std::string textOf(const base::Json& reply, const char* key) {
  const auto& value = base::member(reply, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

// The manifest address as a query value: what would end or change the value is escaped, the
// rest of an ordinary address stays as it is.
std::string escapeQueryValue(const std::string& value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (unsigned char c : value) {
    if (c >= 0x80 || c <= 0x20 || c == '&' || c == '#' || c == '+' || c == 0x7F) {
      escaped += '%';
      escaped += kDigits[c >> 4];
      escaped += kDigits[c & 0xF];
    } else {
      escaped += char(c);
    }
  }
  return escaped;
}

void toast(const char* text, const char* icon) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(icon), kVersionToastSeconds);
}

// The offer's buttons: the one that is not "later" installs.
class UpdateOfferDelegate : public ui::AlertViewDelegate {
 public:
  explicit UpdateOfferDelegate(std::weak_ptr<AppDelegate> owner) : owner_(std::move(owner)) {}
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override {
    if (index == alert.cancelButtonIndex()) return;
    if (auto owner = owner_.lock()) owner->installNewVersion();
  }

 private:
  std::weak_ptr<AppDelegate> owner_;
};

}  // namespace

bool AppDelegate::isNewerVersion(const std::string& installed, const std::string& published) {
  return base::compareNumeric(withoutBeta(installed), withoutBeta(published)) < 0;
}

void AppDelegate::checkUpdateWithToast(bool showToast) {
  isShowToast_ = showToast;
  if (!APIHelper::isNetworkAvailable()) {
    if (showToast) toast(kNoNetworkText, AMToastView::kErrorIconName);
    return;
  }
  std::weak_ptr<AppDelegate> weak = weakSelf();
  device::Services::analytics()->checkUpdate([weak](const base::Json& reply) {
    if (auto delegate = weak.lock()) delegate->receiveNewVersion(reply);
  });
}

// The answer arrives on the main loop already, so the comparison runs right here.
void AppDelegate::receiveNewVersion(const base::Json& reply) {
  dicNewVersion_ = std::make_shared<const base::Json>(reply);
  checkNewVersion();
}

void AppDelegate::checkNewVersion() {
  const base::Json reply = dicNewVersion_ ? *dicNewVersion_ : base::Json::object();
  const std::string version = textOf(reply, "version");
  const std::string log = textOf(reply, "update_log");
  if (!isNewerVersion(base::Bundle::mainBundle().shortVersion(), version)) {
    if (isShowToast_) toast(kLatestVersionText, AMToastView::kSuccessIconName);
    return;
  }
  std::string message = kNewVersionText;
  std::optional<std::string> later = kUpdateLaterText;
  if (!log.empty()) {
    message = log;
    if (log.find(kForceUpdateMarker) != std::string::npos) {
      message = base::replaceAll(log, kForceUpdateMarker, "");
      later.reset();
    }
  }
  if (!updateOfferDelegate_) {
    updateOfferDelegate_ = std::make_shared<UpdateOfferDelegate>(weakSelf());
  }
  auto alert = ui::AlertView::create(std::string(kNewVersionTitle) + version, message,
                                     updateOfferDelegate_, later, {kUpdateNowText});
  alert->setMessageAlignment(ui::TextAlignment::Left);
  alert->show();
}

std::optional<std::string> AppDelegate::installUrl() const {
  if (!dicNewVersion_) return std::nullopt;
  const std::string path = textOf(*dicNewVersion_, "path");
  if (path.empty()) return std::nullopt;
  if (path.find(".plist") == std::string::npos) return path;
  return kManifestInstallPrefix + escapeQueryValue(path);
}

void AppDelegate::installNewVersion() {
  auto url = installUrl();
  if (!url) return;
  auto application = device::Services::application();
  if (!application->canOpenURL(*url)) return;
  application->openURL(*url);
  // The installation goes on from the home screen.
  if (url->rfind(kManifestInstallPrefix, 0) == 0) application->suspend();
}
