// The account's server operations of UserInfoModel.

#include "app/core/api/AccountEndpoints.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"

namespace {

using Request = UserInfoModel::Request;

// The shared last step of the requests below. Parameters must be complete when they get here,
// because signing works on the object as passed and its result is what is sent.
Request send(const char* path, const char* file, long method, const base::Json& params,
             UserInfoModel::Success success, UserInfoModel::Failure failure) {
  return TQBaseModel::requestWithUrl<UserInfoModel>(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), path, file),
      TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), method, std::move(success),
      std::move(failure));
}

// Builds the body for both the typed and the remembered login, so the two cannot drift apart. A
// plain string passed in becomes a present optional, even when it is empty.
base::Json loginParams(const std::optional<std::string>& user,
                       const std::optional<std::string>& password) {
  base::Json params = base::Json::object();
  api::put(params, "user", api::parameter(user));
  // Pass the password as the user typed it: unlike the name it is not sent as given, so it has its
  // own put function.
  api::putPassword(params, "pass", api::parameter(password));
  return params;
}

}  // namespace

Request UserInfoModel::loginWithUserName(const std::string& user, const std::string& password,
                                         Success success, Failure failure) {
  return send("/wdx/v1", "/dealer/userlogin.ashx", KZHttpRequest::kMethodPost,
              loginParams(user, password), std::move(success), std::move(failure));
}

Request UserInfoModel::autoLoginSuccess(Success success, Failure failure) {
  // With no remembered login the request still goes out, with an empty object, and the caller gets
  // its answer through the same blocks.
  auto login = TQLoginModel::loadLoginInfo();
  const base::Json params =
      login ? loginParams(login->account, login->password) : base::Json::object();
  return send("/wdx/v1", "/dealer/userlogin.ashx", KZHttpRequest::kMethodPost, params,
              std::move(success), std::move(failure));
}

Request UserInfoModel::logoutSuccess(Success success, Failure failure) {
  base::Json params = base::Json::object();
  // The key is read from the saved record at call time, so log out before deleteModel();
  // afterwards the request would go out without "userkey".
  if (auto user = loadModel()) api::put(params, "userkey", api::parameter(user->userkey));
  return send("/wdx/v1", "/car/userexit.ashx", KZHttpRequest::kMethodPost, params,
              std::move(success), std::move(failure));
}

Request UserInfoModel::getUserinfoSuccess(Success success, Failure failure) {
  // No parameter names the dealer; the user key added by signing tells the server whose
  // information is wanted.
  return send("/wdx/v14", "/dealer/getdealerinfo.ashx", KZHttpRequest::kMethodGet,
              base::Json::object(), std::move(success), std::move(failure));
}

Request UserInfoModel::getMemberinfoSuccess(Success success, Failure failure) {
  base::Json params = base::Json::object();
  // The id is passed on as the server once sent it, number or text. With nobody saved, "memberid"
  // is left out and the request is still sent.
  if (auto user = loadModel()) api::put(params, "memberid", user->userid);
  return send("/n/qvn/v1", "/saleman/GetMemberInfo.ashx", KZHttpRequest::kMethodGet, params,
              std::move(success), std::move(failure));
}

Request UserInfoModel::checkDealerInfo(long long checkType, const std::string& value,
                                       Success success, Failure failure) {
  // Each inner pair starts with a string, so the list becomes an object: type 2 and value "abc"
  // give {"checktype":2,"checkvalue":"abc"}.
  const base::Json params = {{"checktype", checkType}, {"checkvalue", value}};
  return send("/wdx/v1", "/dealer/checkdealerinfo.ashx", KZHttpRequest::kMethodGet, params,
              std::move(success), std::move(failure));
}

Request UserInfoModel::registerDealer(const TQRegisterDealerModel& dealer, Success success,
                                      Failure failure) {
  return send("/wdx/v1", "/user/dealerregister.ashx", KZHttpRequest::kMethodPost,
              api::dealerRegistrationParams(dealer), std::move(success), std::move(failure));
}

Request UserInfoModel::updateDealerInfo(const base::Json& dealerInfo, Success success,
                                        Failure failure) {
  // Anything but an object, null included, is replaced by an empty object, so signing has an
  // object to work on.
  const base::Json params = dealerInfo.is_object() ? dealerInfo : base::Json::object();
  return send("/wdx/v1", "/user/UpdateDealerInfo.ashx", KZHttpRequest::kMethodPost, params,
              std::move(success), std::move(failure));
}
