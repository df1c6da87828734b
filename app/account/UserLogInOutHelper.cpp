#include "app/account/UserLogInOutHelper.h"

#include "app/core/api/AccountEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"

QV_REGISTER_CLASS(UserLogInOutHelper)

namespace {

// The code of a request cancelled by its caller.
constexpr long kCancelledCode = -101;

}  // namespace

UserLogInOutHelper::~UserLogInOutHelper() {
  if (apiLogout_) apiLogout_->cancel(false);
}

void UserLogInOutHelper::userLogoutShowToast(bool /*showToast*/, LogoutBlock block) {
  if (!apiLogout_) apiLogout_ = APIHelper::create();
  apiLogout_->cancel(false);
  apiLogout_->setFinishBlock([block = std::move(block)](const APIHelper::Ptr& helper,
                                                        const std::optional<base::Error>& error) {
    if (error) {
      if (error->code != kCancelledCode && block) block(false, error->domain);
      return;
    }
    const auto envelope = BaseModel::initWithData(helper->data());
    const std::string message = envelope.message.value_or("");
    if (envelope.returncode == 0) UserInfoModel::deleteModel();
    if (block) block(envelope.returncode == 0, message);
  });
  api::userLogout(*apiLogout_);
}
