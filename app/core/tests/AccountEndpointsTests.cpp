// Account endpoints as they reach the server. The password cipher texts were made with md5sum and
// the openssl command line (triple DES, CBC, the compiled-in key and vector), not with this code.

#include <gtest/gtest.h>

#include "app/core/api/AccountEndpoints.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/APIHelperSupport.h"
#include "app/records/TQRegisterClientModel.h"
#include "app/records/TQRegisterDealerModel.h"

namespace apitest {
namespace {

// "new-pass2" as MD5 then triple DES.
constexpr const char* kNewPass2 = "G/ER5b+orY42Rl3xv4/XE5X2o2hu9ARRbuG6CILjrr8kodJAyLskaw==";

// Adds nothing to the base fixture; its own name only groups these tests.
class AccountEndpointsTest : public APIHelperTest {};

// One row per endpoint: the call, the server role, the path and the parameters expected to arrive.
// Building the table sends nothing, since each call sits in a lambda. A new endpoint needs only a
// new row.
TEST_F(AccountEndpointsTest, EveryEndpointReachesItsServerAsListed) {
  // The records are held by shared pointers because the lambdas capture them by value and run
  // later, in the loop. The copied pointers still refer to these objects. Numbers arrive as
  // decimal text, so companytype 2 is expected as "2".
  auto dealer = std::make_shared<TQRegisterDealerModel>();
  dealer->shopname = "诚信车行";
  dealer->companytype = 2;
  dealer->pid = 440000;
  dealer->cid = 440300;
  dealer->phonenumber = "13900000000";
  dealer->validcode = "4321";
  dealer->contactname = "李四";
  auto client = std::make_shared<TQRegisterClientModel>();
  client->nickname = "小王";
  client->userpwd = "plain-pw";
  client->mobile = "13700000000";
  client->validecode = "9876";
  // getUserInfo is handed no id, yet its row expects this one: the endpoint takes it from the
  // signed-in user. userLogout gets its userkey the same way.
  const std::string userId = std::to_string(kUserId);

  // Passwords are expected enciphered in the login, reset and change rows, where "secret1" turns
  // into kSecret1, and updatePasswordWithOld enciphers both of its arguments. registerClient is
  // expected to pass userpwd on as it was set. Some rows also pin values the caller never gives,
  // such as validcodetype 1 when a code is requested by user name. The two mobile code calls
  // differ in the letter case of their paths, and each row keeps its own spelling.
  const EndpointCase cases[] = {
      {"userLogin",
       [](APIHelper& h) { api::userLogin(h, "dealer01", "secret1"); },
       APIServers::kApi,
       "/wdx/v1/dealer/userlogin.ashx",
       7,
       {{"user", "dealer01"}, {"pass", kSecret1}}},
      {"clientLogin",
       [](APIHelper& h) { api::clientLogin(h, "u8", "secret1", "8842"); },
       APIServers::kApi,
       "/wdx/v1/ucenter/login.ashx",
       7,
       {{"name", "u8"}, {"pwd", kSecret1}, {"validecode", "8842"}}},
      {"getLoginVerifyCode",
       [](APIHelper& h) { api::getLoginVerifyCode(h); },
       APIServers::kApi,
       "/wdx/v1/ucenter/createLoginCode.ashx",
       2,
       {}},
      {"userLogout",
       [](APIHelper& h) { api::userLogout(h); },
       APIServers::kApi,
       "/wdx/v1/car/userexit.ashx",
       6,
       {{"userkey", kUserKey}},
       Params{}},
      {"getUserInfo",
       [](APIHelper& h) { api::getUserInfo(h); },
       APIServers::kApi,
       "/wdx/v1/car/getuserinfo_new.ashx",
       2,
       {{"userid", userId}},
       Params{}},
      {"registerDealer",
       [dealer](APIHelper& h) { api::registerDealer(h, *dealer); },
       APIServers::kApi,
       "/wdx/v1/user/dealerregister.ashx",
       5,
       {{"shopname", "诚信车行"},
        {"companytype", "2"},
        {"pid", "440000"},
        {"cid", "440300"},
        {"phonenumber", "13900000000"},
        {"validcode", "4321"},
        {"contactname", "李四"}}},
      {"registerClient",
       [client](APIHelper& h) { api::registerClient(h, *client); },
       APIServers::kApi,
       "/wdx/v1/ucenter/uregister.ashx",
       7,
       {{"nickname", "小王"},
        {"userpwd", "plain-pw"},
        {"mobile", "13700000000"},
        {"validecode", "9876"}}},
      {"registerClientSendVerifyCodeByUserName",
       [](APIHelper& h) { api::registerClientSendVerifyCodeByUserName(h, "小王", "13700000000"); },
       APIServers::kApi,
       "/wdx/v1/ucenter/SentCode.ashx",
       7,
       {{"mobile", "13700000000"}, {"nickname", "小王"}, {"validcodetype", "1"}}},
      {"checkDealerInfo",
       [](APIHelper& h) { api::checkDealerInfo(h, 1, "诚信车行"); },
       APIServers::kApi,
       "/wdx/v1/dealer/checkdealerinfo.ashx",
       2,
       {{"checktype", "1"}, {"checkvalue", "诚信车行"}}},
      {"getTheVerificationCode",
       [](APIHelper& h) { api::getTheVerificationCode(h, "13900000000", 6); },
       APIServers::kApi,
       "/public/getmobilecode.ashx",
       5,
       {{"mobile", "13900000000"}, {"type", "6"}}},
      {"getVerifyCode",
       [](APIHelper& h) { api::getVerifyCode(h, "13900000000", 5); },
       APIServers::kApi,
       "/public/GetMobileCode.ashx",
       5,
       {{"mobile", "13900000000"}, {"type", "5"}}},
      {"getConfirmCode",
       [](APIHelper& h) { api::getConfirmCode(h, "13900000000", "1234"); },
       APIServers::kApi,
       "/wdx/v1/dealer/FindPwd.ashx",
       2,
       {{"mobile", "13900000000"}, {"code", "1234"}}},
      {"getResetPwd",
       [](APIHelper& h) { api::getResetPwd(h, "secret1", "1234", "13900000000", 77); },
       APIServers::kApi,
       "/wdx/v1/dealer/ResetPwd.ashx",
       2,
       {{"password", kSecret1}, {"code", "1234"}, {"mobile", "13900000000"}, {"dealerid", "77"}}},
      {"updatePasswordWithOld",
       [](APIHelper& h) { api::updatePasswordWithOld(h, "secret1", "new-pass2"); },
       APIServers::kApi,
       "/wdx/v1/user/UpdateDealerPassword.ashx",
       5,
       {{"olderpwd", kSecret1}, {"newpwd", kNewPass2}}},
      {"getValidateCodeByMobile",
       [](APIHelper& h) { api::getValidateCodeByMobile(h, "139"); },
       APIServers::kApi,
       "/wdx/v1/mobilecar/sendcheckcode.ashx",
       7,
       {{"mobile", "139"}}},
      {"carRetrieveByMobile",
       [](APIHelper& h) { api::carRetrieveByMobile(h, "139", "5566"); },
       APIServers::kApi,
       "/wdx/v1/mobilecar/checkcode.ashx",
       7,
       {{"mobile", "139"}, {"mcode", "5566"}}},
      {"clientSyncCar",
       [](APIHelper& h) { api::clientSyncCar(h); },
       APIServers::kApi,
       "/wdx/v1/ucenter/syncartomemberid.ashx",
       8,
       {}},
      {"clientSyncSubscription",
       [](APIHelper& h) { api::clientSyncSubscription(h); },
       APIServers::kApi,
       "/wdx/v1/ucenter/PersonConcernSync.ashx",
       8,
       {}},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// The counterpart of the userLogout row above, for a user who is stored but has no key.
TEST_F(AccountEndpointsTest, LogoutWithoutAStoredKeySendsNoKey) {
  // Signing out first removes the fixture's user, whose key would otherwise be there to send. The
  // record saved next has an id and a type only.
  signOut();
  auto user = std::make_shared<UserInfoModel>();
  user->userid = 5;
  user->type = 1;
  // An assertion rather than an expectation: if the save failed there would be no stored user at
  // all, and the missing key would prove nothing about this case.
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  Outcome outcome;
  auto client = recordingClient(outcome);
  api::userLogout(*client);
  // The request has to be over before lastRequest is read, or there might be nothing to look at
  // yet.
  ASSERT_TRUE(finished(outcome));
  // nullopt means the parameter is not in the request at all, which differs from a userkey sent
  // with an empty value.
  EXPECT_EQ(valueOf(receivedParams(server.lastRequest()), "userkey"), std::nullopt);
}

// Zero counts as "no type given". The table above shows the other side, where type 1 is sent as
// "1".
TEST_F(AccountEndpointsTest, CheckTypeZeroIsLeftOut) {
  const Params sent =
      receivedParams(sendSignedIn([](APIHelper& h) { api::checkDealerInfo(h, 0, "13900000000"); }));
  EXPECT_EQ(valueOf(sent, "checktype"), std::nullopt);
  // Leaving out the type must not take the value with it, nor stop the request.
  EXPECT_EQ(valueOf(sent, "checkvalue"), "13900000000");
}

}  // namespace
}  // namespace apitest
