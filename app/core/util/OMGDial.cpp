// OMG's dialling: a confirmation first or a call at once, the dial event with the signed-in
// user's attributes, and the tel: address.

#include <cctype>
#include <vector>

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/CoreSlots.h"
#include "app/core/util/OMG.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/application.h"
#include "platform/device/services.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/image.h"

namespace {

struct Call {
  std::optional<std::string> number;
  std::optional<std::string> from;
  std::optional<std::string> type;

  bool isLeadContact() const { return from == OMG::kLeadContactFrom; }
};

// The lead-contact event of the statistics: whether the user went ahead with the call.
void reportLeadContactCalled(bool called) {
  device::Services::analytics()->eventAttributes(
      "c_app_qvn_nav_buycar", base::Json{{"是否拨打电话", called ? "确定" : "取消"}});
}

const char* dealerKind(long long kindid) {
  switch (kindid) {
    case 2:
      return "4S店";
    case 3:
      return "经销商";
    case 4:
      return "个人经纪";
    case 5:
      return "中介公司";
    default:
      return nullptr;
  }
}

base::Json dialAttributes(const Call& call) {
  base::Json attributes = base::Json::object();
  if (call.from && !call.isLeadContact()) attributes["from"] = *call.from;
  if (call.type) attributes["type"] = *call.type;
  // Nobody signed in: the user's attributes are left out.
  if (auto user = UserInfoModel::loadModel()) {
    if (user->cname) attributes["city"] = *user->cname;
    if (user->username) {
      attributes["shop"] = *user->username;
      attributes["name"] = *user->username;
    }
    if (const char* kind = dealerKind(base::integerValue(user->kindid))) attributes["cate"] = kind;
  }
  attributes["time"] = *OMG::stringFromDateWithFormat("HH", base::Date::now());
  attributes["step"] = "点击按钮";
  return attributes;
}

void dial(const Call& call) {
  if (call.isLeadContact()) reportLeadContactCalled(true);
  device::Services::analytics()->eventAttributes("dialAction", dialAttributes(call));
  device::Services::application()->openURL(OMG::telAddress(*call.number));
}

// False, with the toast, on a device without a phone; false for no number.
bool canDial(const Call& call) {
  if (!device::Services::profile().canMakePhoneCalls()) {
    CoreSlots::show("您的设备不支持拨打电话", "tips_icon_error", 2);
    return false;
  }
  return call.number && !call.number->empty();
}

// The answer to "是否拨打电话". The alert holds its delegate weakly, so the confirmations that wait
// for an answer are kept here.
class DialConfirmation : public ui::AlertViewDelegate {
 public:
  explicit DialConfirmation(Call call) : call_(std::move(call)) {}

  static void ask(Call call) {
    auto confirmation = std::make_shared<DialConfirmation>(std::move(call));
    waiting().push_back(confirmation);
    ui::AlertView::create(std::nullopt, "是否拨打电话", confirmation, "取消", {"确定"})->show();
  }

  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override {
    auto self = release();
    if (buttonIndex != alert.cancelButtonIndex()) {
      dial(call_);
    } else if (call_.isLeadContact()) {
      reportLeadContactCalled(false);
    }
  }
  // An alert closed without an answer (by the application) leaves nothing waiting either.
  void alertViewDidDismissWithButtonIndex(ui::AlertView&, int) override { release(); }

 private:
  static std::vector<std::shared_ptr<DialConfirmation>>& waiting() {
    static core_helpers::PerSandbox<std::vector<std::shared_ptr<DialConfirmation>>> all;
    return all.get();
  }
  // Stops waiting; the caller holds the answer while it acts on it.
  std::shared_ptr<DialConfirmation> release() {
    auto& all = waiting();
    for (auto it = all.begin(); it != all.end(); ++it) {
      if (it->get() == this) {
        auto self = *it;
        all.erase(it);
        return self;
      }
    }
    return nullptr;
  }

  Call call_;
};

}  // namespace

bool OMG::callPhone(const std::optional<std::string>& number,
                    const std::optional<std::string>& from,
                    const std::optional<std::string>& type) {
  Call call{number, from, type};
  if (!canDial(call)) return false;
  DialConfirmation::ask(std::move(call));
  return true;
}

bool OMG::callPhoneImmediatelyWithNum(const std::optional<std::string>& number,
                                      const std::optional<std::string>& from,
                                      const std::optional<std::string>& type) {
  Call call{number, from, type};
  if (!canDial(call)) return false;
  dial(call);
  return true;
}

std::string OMG::telAddress(const std::string& number) {
  bool beforeSeven = device::Services::profile().systemVersionNumber() < 7;
  std::string address = beforeSeven ? "telprompt://" : "tel://";
  for (unsigned char byte : number) {
    if (std::isdigit(byte) || byte == '+' || byte == '*' || byte == '#') {
      address += char(byte);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      address += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return address;
}
