/*
 * Builds the parameters for login, logout, registration, verification code and password requests,
 * and sends each through a fixed endpoint. Every sending function follows one path: fill a JSON
 * object, then pass it with the caller's helper to its endpoint's send. None returns a result to
 * its caller. Logout and user info take the identity from the saved UserInfoModel, so they depend
 * on what is stored when they run.
 */
#include "app/core/api/AccountEndpoints.h"

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/StringUtil.h"
#include "app/records/TQRegisterClientModel.h"
#include "app/records/TQRegisterDealerModel.h"

namespace api {
namespace {

// URL paths can be case-sensitive, so keep mixed spellings such as SentCode and ResetPwd exactly
// as they are.
constexpr Endpoint kUserLogin{kApi, "/wdx/v1", "/dealer/userlogin.ashx", 7};
constexpr Endpoint kClientLogin{kApi, "/wdx/v1", "/ucenter/login.ashx", 7};
constexpr Endpoint kUserLogout{kApi, "/wdx/v1", "/car/userexit.ashx", 6};
constexpr Endpoint kUserInfo{kApi, "/wdx/v1", "/car/getuserinfo_new.ashx", 2};
constexpr Endpoint kRegisterDealer{kApi, "/wdx/v1", "/user/dealerregister.ashx", 5};
constexpr Endpoint kRegisterClient{kApi, "/wdx/v1", "/ucenter/uregister.ashx", 7};
constexpr Endpoint kSendRegistrationCode{kApi, "/wdx/v1", "/ucenter/SentCode.ashx", 7};
constexpr Endpoint kCheckDealerInfo{kApi, "/wdx/v1", "/dealer/checkdealerinfo.ashx", 2};
constexpr Endpoint kResetPassword{kApi, "/wdx/v1", "/dealer/ResetPwd.ashx", 2};
constexpr Endpoint kUpdatePassword{kApi, "/wdx/v1", "/user/UpdateDealerPassword.ashx", 5};

}  // namespace

// An absent or null password adds no key at all. Otherwise the value is read as a string, hashed
// with MD5, and the digest is then encrypted with 3DES; swapping the two steps would produce a
// different value.
void putPassword(base::Json& params, std::string_view key, const base::Json& password) {
  if (base::isAbsentOrNull(password)) return;
  params[std::string(key)] = StringUtil::encrypt3DES(StringUtil::md5(base::stringValue(password)));
}

// Kept apart from sending and outside the unnamed namespace, so the parameters can be built
// without a helper.
base::Json dealerRegistrationParams(const TQRegisterDealerModel& dealer) {
  base::Json params = base::Json::object();
  put(params, "shopname", parameter(dealer.shopname));
  put(params, "companytype", dealer.companytype);
  put(params, "pid", dealer.pid);
  put(params, "cid", dealer.cid);
  put(params, "phonenumber", parameter(dealer.phonenumber));
  put(params, "validcode", parameter(dealer.validcode));
  put(params, "contactname", parameter(dealer.contactname));
  return params;
}

void userLogin(APIHelper& helper, const base::Json& user, const base::Json& pass) {
  base::Json params = base::Json::object();
  put(params, "user", user);
  putPassword(params, "pass", pass);
  kUserLogin.send(helper, params);
}

// The keys differ from those of userLogin: "name" and "pwd" here, "user" and "pass" there. They
// are not interchangeable.
void clientLogin(APIHelper& helper, const base::Json& name, const base::Json& pass,
                 const base::Json& code) {
  base::Json params = base::Json::object();
  put(params, "name", name);
  putPassword(params, "pwd", pass);
  put(params, "validecode", code);
  kClientLogin.send(helper, params);
}

// Call this while the saved user can still be loaded, since userkey comes from there. With no
// saved user the request still goes out, without that key.
void userLogout(APIHelper& helper) {
  base::Json params = base::Json::object();
  if (auto user = UserInfoModel::loadModel()) put(params, "userkey", parameter(user->userkey));
  kUserLogout.send(helper, params);
}

// Identifies the user by userid, where logout uses userkey; with no saved user the request is sent
// without it.
void getUserInfo(APIHelper& helper) {
  base::Json params = base::Json::object();
  if (auto user = UserInfoModel::loadModel()) put(params, "userid", user->userid);
  kUserInfo.send(helper, params);
}

void registerDealer(APIHelper& helper, const TQRegisterDealerModel& dealer) {
  base::Json params = dealerRegistrationParams(dealer);
  kRegisterDealer.send(helper, params);
}

void registerClient(APIHelper& helper, const TQRegisterClientModel& client) {
  base::Json params = base::Json::object();
  put(params, "nickname", parameter(client.nickname));
  put(params, "userpwd", parameter(client.userpwd));
  put(params, "mobile", parameter(client.mobile));
  put(params, "validecode", parameter(client.validecode));
  kRegisterClient.send(helper, params);
}

// The username travels under the key "nickname", and validcodetype is fixed at 1 for this call.
void registerClientSendVerifyCodeByUserName(APIHelper& helper, const base::Json& username,
                                            const base::Json& mobile) {
  base::Json params = base::Json::object();
  put(params, "mobile", mobile);
  put(params, "nickname", username);
  params["validcodetype"] = 1;
  kSendRegistrationCode.send(helper, params);
}

void checkDealerInfo(APIHelper& helper, long checktype, const base::Json& checkvalue) {
  base::Json params = base::Json::object();
  // Zero means no type was given, so the key is left out: 0 sends no checktype, while 2 sends
  // checktype 2.
  if (checktype != 0) params["checktype"] = checktype;
  put(params, "checkvalue", checkvalue);
  kCheckDealerInfo.send(helper, params);
}

// Sends the new password together with the code, mobile and dealer ID; no old password is
// involved.
void getResetPwd(APIHelper& helper, const base::Json& password, const base::Json& code,
                 const base::Json& mobile, const base::Json& dealerid) {
  base::Json params = base::Json::object();
  putPassword(params, "password", password);
  put(params, "code", code);
  put(params, "mobile", mobile);
  put(params, "dealerid", dealerid);
  kResetPassword.send(helper, params);
}

// Both passwords go through putPassword, so they are encoded alike. A null one loses its key, but
// the request is still sent.
void updatePasswordWithOld(APIHelper& helper, const base::Json& oldPassword,
                           const base::Json& newPassword) {
  base::Json params = base::Json::object();
  putPassword(params, "olderpwd", oldPassword);
  putPassword(params, "newpwd", newPassword);
  kUpdatePassword.send(helper, params);
}

}  // namespace api
