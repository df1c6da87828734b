// The account requests of UserInfoModel as they reach the server and as their answers come back.
// The password cipher text was made with md5sum and the openssl command line, not with this code.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/network/DictionaryTQHTTP.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/APIHelperSupport.h"
#include "app/records/TQRegisterDealerModel.h"

namespace apitest {
namespace {

using Json = base::Json;
using qvtest::Reply;

// Collects what the blocks of one request deliver. Either block sets done, so a wait ends on
// success and on failure alike; envelope and result, or else error, show which block ran.
struct Answer {
  bool done = false;
  std::optional<TQResponseModel> envelope;
  std::optional<TQRequestResult> result;
  std::optional<base::Error> error;
};

class UserInfoModelRequestsTest : public APIHelperTest {
 protected:
  // The block holds a reference, so the Answer has to outlive the request; sent() waits for done
  // before it returns. The flag is set last, after the values are stored.
  UserInfoModel::Success succeed(Answer& answer) {
    return [&answer](const auto&, const TQResponseModel& envelope, const TQRequestResult& result) {
      answer.envelope = envelope;
      answer.result = result;
      answer.done = true;
    };
  }
  UserInfoModel::Failure fail(Answer& answer) {
    return [&answer](const auto&, const base::Error& error) {
      answer.error = error;
      answer.done = true;
    };
  }
  // Sends through `call` and answers the request that reached the server.
  qvtest::ReceivedRequest sent(
      const std::function<void(UserInfoModel::Success, UserInfoModel::Failure)>& call,
      Answer& answer) {
    // Clears earlier requests, so that the last one read below can only come from this call.
    server.clearRequests();
    call(succeed(answer), fail(answer));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a request.
    EXPECT_TRUE(qvtest::runUntil([&] { return answer.done; }));
    return server.lastRequest();
  }
};

TEST_F(UserInfoModelRequestsTest, EveryOperationSendsItsSignedRequest) {
  // The automatic login takes its account from here. The password is the one the plain login case
  // uses, so both expect the same cipher text.
  ASSERT_TRUE(TQLoginModel::saveLoginInfoWithAccount("saved01", "secret1"));
  signIn();
  // Only four fields are filled, and the expected parameters are exactly these four: fields left
  // unset are not sent, and the numbers go out as text.
  TQRegisterDealerModel dealer;
  dealer.shopname = "诚信车行";
  dealer.companytype = 2;
  dealer.cid = 110100;
  dealer.phonenumber = "13900000000";

  struct Case {
    std::string name;
    std::function<void(UserInfoModel::Success, UserInfoModel::Failure)> call;
    std::string method;
    std::string path;
    Params own;  // the operation's own parameters, in order
  };
  // Parameters are compared as ordered lists, so their order counts as well as their values. The
  // leading space in " dealer01" is deliberate: the name reaches the server untrimmed.
  const Case cases[] = {
      {"login",
       [](auto s, auto f) { UserInfoModel::loginWithUserName(" dealer01", "secret1", s, f); },
       "POST",
       "/wdx/v1/dealer/userlogin.ashx",
       {{"user", " dealer01"}, {"pass", kSecret1}}},
      {"autoLogin",
       [](auto s, auto f) { UserInfoModel::autoLoginSuccess(s, f); },
       "POST",
       "/wdx/v1/dealer/userlogin.ashx",
       {{"user", "saved01"}, {"pass", kSecret1}}},
      {"logout",
       [](auto s, auto f) { UserInfoModel::logoutSuccess(s, f); },
       "POST",
       "/wdx/v1/car/userexit.ashx",
       {{"userkey", kUserKey}}},
      {"dealerInfo",
       [](auto s, auto f) { UserInfoModel::getUserinfoSuccess(s, f); },
       "GET",
       "/wdx/v14/dealer/getdealerinfo.ashx",
       {}},
      {"memberInfo",
       [](auto s, auto f) { UserInfoModel::getMemberinfoSuccess(s, f); },
       "GET",
       "/n/qvn/v1/saleman/GetMemberInfo.ashx",
       {{"memberid", std::to_string(kUserId)}}},
      {"checkDealerInfo",
       [](auto s, auto f) { UserInfoModel::checkDealerInfo(1, "诚信车行", s, f); },
       "GET",
       "/wdx/v1/dealer/checkdealerinfo.ashx",
       {{"checktype", "1"}, {"checkvalue", "诚信车行"}}},
      {"registerDealer",
       [&dealer](auto s, auto f) { UserInfoModel::registerDealer(dealer, s, f); },
       "POST",
       "/wdx/v1/user/dealerregister.ashx",
       {{"shopname", "诚信车行"},
        {"companytype", "2"},
        {"cid", "110100"},
        {"phonenumber", "13900000000"}}},
      {"updateDealerInfo",
       [](auto s, auto f) {
         UserInfoModel::updateDealerInfo({{"linkman", "张三"}, {"qq", "10001"}}, s, f);
       },
       "POST",
       "/wdx/v1/user/UpdateDealerInfo.ashx",
       {{"linkman", "张三"}, {"qq", "10001"}}},
  };
  // Names found on every request here, whatever the operation. What remains after removing them is
  // compared with the operation's own list.
  const std::set<std::string> common{"_appid",  "appversion", "channelid",
                                     "userkey", "udid",       "_sign"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer;
    auto request = sent(c.call, answer);
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.path, c.path);
    EXPECT_EQ(request.header("Host"), hostHeaderOf(APIServers::kApi));
    const Params params = receivedParams(request);
    Params own;
    Json unsigned_ = Json::object();
    for (const auto& [key, value] : params) {
      // Logout expects userkey as its own parameter. Without this exception the name would be
      // filtered out as a common one and the list would come out empty.
      if (!common.contains(key) || (key == "userkey" && c.name == "logout"))
        own.emplace_back(key, value);
      // The signature covers every parameter but itself, so it is left out of the set that is
      // signed again below.
      if (key != "_sign") unsigned_[key] = value;
    }
    EXPECT_EQ(own, c.own);
    EXPECT_EQ(valueOf(params, "userkey"), kUserKey);
    // Only its presence is checked, not its value.
    EXPECT_TRUE(valueOf(params, "udid"));
    // Signs the values as the server received them, so a parameter added or altered after signing
    // would make the two differ.
    EXPECT_EQ(valueOf(params, "_sign"), DictionaryTQHTTP::tqtoSorted(unsigned_));
  }
}

TEST_F(UserInfoModelRequestsTest, WithNobodySavedTheSavedValuesAreLeftOut) {
  Answer login;
  auto request = sent([](auto s, auto f) { UserInfoModel::autoLoginSuccess(s, f); }, login);
  // Missing values are left out altogether; they are not sent as empty parameters.
  EXPECT_FALSE(request.formValue("user"));
  EXPECT_FALSE(request.formValue("pass"));
  EXPECT_FALSE(request.formValue("userkey"));
  Answer member;
  request = sent([](auto s, auto f) { UserInfoModel::getMemberinfoSuccess(s, f); }, member);
  EXPECT_FALSE(request.queryValue("memberid"));
  Answer update;
  request =
      sent([](auto s, auto f) { UserInfoModel::updateDealerInfo(Json::object(), s, f); }, update);
  // Values are blanked so that only the names are compared. The empty update adds none of its own,
  // and with nobody signed in userkey is missing, which leaves five.
  Params keys;
  for (const auto& [key, value] : receivedParams(request)) keys.emplace_back(key, "");
  // Both sides are sorted, so the order of sending does not matter here.
  EXPECT_EQ(
      sorted(keys),
      sorted({{"_appid", ""}, {"appversion", ""}, {"channelid", ""}, {"udid", ""}, {"_sign", ""}}));
}

TEST_F(UserInfoModelRequestsTest, AnswersArriveMappedWhateverTheirCode) {
  struct Case {
    std::string body;
    std::int64_t returncode;
    bool record;
  };
  // The success block runs for all four, whatever the code. A missing or null result gives no
  // record, and an answer without returncode is reported as -1.
  const Case cases[] = {
      {R"({"returncode":0,"message":"ok","result":{"userkey":"UK-2","roleids":"5"}})", 0, true},
      {R"({"returncode":0,"message":"no result"})", 0, false},
      {R"({"returncode":2049005,"message":"登录失效","result":null})", 2049005, false},
      {R"({"message":"odd"})", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Set anew on each pass, so that the same login request gets the body of the current case.
    server.on("POST", "/wdx/v1/dealer/userlogin.ashx", Reply::json(c.body));
    Answer answer;
    sent([](auto s, auto f) { UserInfoModel::loginWithUserName("dealer01", "secret1", s, f); },
         answer);
    // Stops before the values are used, as they are filled only when the success block ran.
    ASSERT_TRUE(answer.envelope);
    EXPECT_EQ(answer.envelope->returncode, c.returncode);
    auto user = answer.result->object<UserInfoModel>();
    EXPECT_EQ(bool(user), c.record);
    if (user) {
      EXPECT_EQ(user->userkey, "UK-2");
    } else {
      // Without a record the whole answer stands in its place.
      EXPECT_EQ(*answer.result->value(), Json::parse(c.body));
    }
  }
  qvtest::drainMainLoop();  // the logout notice of 2049005 goes out after the block
}

TEST_F(UserInfoModelRequestsTest, AFailedExchangeReachesTheFailureBlock) {
  // The exchange itself fails here with HTTP status 500, unlike the answers above, which arrive
  // whole and carry their own code.
  server.on("GET", "/wdx/v14/dealer/getdealerinfo.ashx", Reply::withStatus(500));
  Answer answer;
  sent([](auto s, auto f) { UserInfoModel::getUserinfoSuccess(s, f); }, answer);
  ASSERT_TRUE(answer.error);
  // Errors of the exchange carry negative codes; only the sign is fixed here, not the number.
  EXPECT_LT(answer.error->code, 0);
  // Shows that the success block did not run as well.
  EXPECT_FALSE(answer.envelope);
}

}  // namespace
}  // namespace apitest
