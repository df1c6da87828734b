#pragma once
// Signs the user out (the login chains join this class with the account screens).

#include <functional>
#include <memory>
#include <string>

#include "platform/base/object.h"

class APIHelper;

class UserLogInOutHelper : public base::Object {
  QV_CLASS(UserLogInOutHelper, base::Object)

 public:
  using LogoutBlock = std::function<void(bool success, const std::string& message)>;

  static std::shared_ptr<UserLogInOutHelper> create() {
    return std::make_shared<UserLogInOutHelper>();
  }
  ~UserLogInOutHelper() override;

  // Asks the server to end the session; on return code 0 the saved user is deleted and the block
  // hears YES, on any other answer NO, each with the answer's message. A cancelled request calls
  // nothing. The request holds the block, so it completes even when the helper is gone.
  void userLogoutShowToast(bool showToast, LogoutBlock block);

 private:
  std::shared_ptr<APIHelper> apiLogout_;
};
