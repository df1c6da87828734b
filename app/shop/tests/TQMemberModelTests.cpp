// Staff members: read from the server's objects, archived, and the member requests as they reach
// the server.

#include <gtest/gtest.h>

#include "app/core/api/ShopEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/shop/TQMemberModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/notification_center.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace {

using Json = base::Json;

// Follows staff members from the server's objects to the requests about them. Models are filled
// from JSON and sent through an archive, and the member list is read out of response envelopes of
// several shapes. The request test then runs a table of calls against a local server, with two
// calling styles wrapped into one kind of send function that raises a flag when the call ends. It
// needs the stored user, device id and server address that the fixture sets up first.
TEST(TQMemberModel, ConvertsNumbersAndTextsToTheFieldsKindsAndLeavesMissingOnesEmpty) {
  TQMemberModel member;
  member.mapJson({{"memberid", "3021"},
                  {"isactivation", "1"},
                  {"contactstyle", 10},
                  {"mmobile", 13900000000LL},
                  {"name", "李四"},
                  {"roleids", {5, 10}}});
  // Conversion goes both ways: the text "3021" becomes a number here, while the numeric contact
  // style 10 and mobile number below become texts.
  EXPECT_EQ(member.memberid, 3021);
  EXPECT_EQ(member.isactivation, 1);
  EXPECT_EQ(member.contactstyle, "10");
  EXPECT_EQ(member.mmobile, "13900000000");
  EXPECT_EQ(member.roleids, (std::vector<long long>{5, 10}));
  EXPECT_FALSE(member.qq);

  TQMemberModel bare;
  bare.mapJson({{"name", "王五"}});
  EXPECT_TRUE(bare.roleids.empty());
  EXPECT_FALSE(bare.isactivation);

  auto archived = std::make_shared<TQMemberModel>(member);
  const auto back = base::unarchive<std::shared_ptr<TQMemberModel>>(base::archivedData(archived));
  // Two things can be missing, the result of unarchiving and the pointer inside it, so both are
  // checked before the double dereference.
  ASSERT_TRUE(back && *back);
  EXPECT_TRUE((*back)->isEqualToModel(member));
}

TEST(TQMemberListModel, ReadsTheMembersOfAnArrayResultOnly) {
  // Only an array gives members, and in it the stray text is skipped without ending the read, so 甲
  // and 乙 both come out. A lone object, a text and an absent result give an empty list.
  struct Case {
    Json result;
    std::vector<std::string> names;
  } cases[] = {
      {Json::array({{{"name", "甲"}, {"memberid", 1}}, "stray", {{"name", "乙"}}}), {"甲", "乙"}},
      {Json::array(), {}},
      {{{"name", "甲"}}, {}},
      {"甲", {}},
      {base::absent(), {}},
  };
  for (const auto& c : cases) {
    TQResponseModel envelope;
    envelope.result = c.result;
    std::vector<std::string> names;
    for (const auto& member : TQMemberListModel::membersOf(envelope))
      names.push_back(member->name.value_or("?"));
    EXPECT_EQ(names, c.names) << c.result;
  }
}

class MemberRequestsTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    APIServers::reset();
    // Has to follow the reset, which would otherwise undo the address of the test server.
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-shop";
    user->userid = 880001;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    // A stored device: the per-request client sends at once, without registering first.
    TQCacheManager::sharedCacheManagerForApp()->setDeviceid(42);
    // The token is kept as a member, so the observation lasts as long as the fixture whose counter
    // the block writes to.
    token_ = base::NotificationCenter::defaultCenter().observe(
        this, "NotificationLogout", nullptr, [this](const base::Notification&) { ++logouts; });
  }
  void TearDown() override {
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }

  qvtest::TestServer server;
  int logouts = 0;

 private:
  base::ObserverToken token_;
};

TEST_F(MemberRequestsTest, SendSignedRequestsWithTheirOwnKeysAndSignOutOnAnExpiredSession) {
  // For calls that take a success and a failure block. Either one raises the flag, so the wait
  // ends whatever the outcome.
  const auto classRoad = [](auto call) {
    return [call](bool& done) {
      call([&done](auto&, auto&, auto&) { done = true; }, [&done](auto&, auto&) { done = true; });
    };
  };
  // For calls made on a client object, which reports its end through a single finish block.
  const auto clientRoad = [](auto call) {
    return [call](bool& done) {
      auto helper = APIHelper::create();
      helper->setFinishBlock([&done](auto&, auto&) { done = true; });
      call(*helper);
    };
  };
  struct Case {
    const char* name;
    std::function<void(bool& done)> send;
    const char* method;
    const char* file;
    qvtest::NameValueList own;
  } cases[] = {
      {"list", classRoad([](auto s, auto f) { TQMemberListModel::getMemberListSuccess(s, f); }),
       "GET", "GetMemberList.ashx", {}},
      {"add", classRoad([](auto s, auto f) {
         // The flag goes in as the number 1 and is expected in the form as the text "1".
         TQMemberModel::addMember({{"name", "李四"}, {"mobile", "13900000000"}, {"isac", 1}}, s,
                                  f);
       }),
       "POST", "AddMember.ashx", {{"name", "李四"}, {"mobile", "13900000000"}, {"isac", "1"}}},
      {"delete", classRoad([](auto s, auto f) { TQMemberModel::deleteMemeber(3021, s, f); }),
       "POST", "DeleteMemberInfo.ashx", {{"memberid", "3021"}}},
      {"update", clientRoad([](APIHelper& helper) {
         // This request spells its key with a capital M, unlike the delete request, and the lookup
         // below tells the two apart.
         Json params = {{"Memberid", 3021}, {"name", "李四"}};
         api::updateMember(helper, params);
       }),
       "POST", "UpdateMember.ashx", {{"Memberid", "3021"}, {"name", "李四"}}},
      {"activate", clientRoad([](APIHelper& helper) { api::getActiveUserPwd(helper, 0, 3021); }),
       "POST", "ActiveUserPwd.ashx", {{"isac", "0"}, {"memberid", "3021"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("/n/qvn/v1/saleman/") + c.file;
    // Each call gets the same returncode, 2049005, so besides its parameters every row also checks
    // that the session is signed out.
    server.on(c.method, path, qvtest::Reply::json(R"({"returncode":2049005,"message":"过期"})"));
    bool done = false;
    const int before = logouts;
    c.send(done);
    ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.path, path);
    // A GET carries its parameters in the query, a POST in the form body.
    const auto& params = request.method == "GET" ? request.queryItems : request.form;
    for (const auto& [key, value] : c.own) {
      const auto sent = std::ranges::find_if(params, [&](auto& p) { return p.first == key; });
      // Stops before the dereference when a key is missing. Keys that were sent but are not listed
      // in the row don't fail the test.
      ASSERT_NE(sent, params.end()) << key;
      EXPECT_EQ(sent->second, value) << key;
    }
    for (const char* common : {"userkey", "_sign"}) {
      EXPECT_TRUE(std::ranges::any_of(params, [&](auto& p) { return p.first == common; }))
          << common;
    }
    // The logout may be posted after the call has ended, so it is waited for. The count is
    // compared with the one taken before this call.
    EXPECT_TRUE(qvtest::runUntil([&] { return logouts == before + 1; }));
  }
}

}  // namespace
