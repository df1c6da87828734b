// The shared end of a submit: the draft box's two rules, the statistics' attributes, the accounts
// that lead to the extra-information form and the look-up's address.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQPublishOutcome.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// A record with only its id set, which is what the draft tests tell drafts apart by.
std::shared_ptr<TQCarInfoEditModel> car(double id) {
  auto model = TQCarInfoEditModel::create();
  model->carid = id;
  return model;
}

// Keeps the order of the box, since the tests check positions as well as membership.
std::vector<double> draftIds() {
  std::vector<double> ids;
  for (const auto& draft : TQCacheManager::currentCarInfoEditDrafts()) {
    ids.push_back(base::doubleValue(draft->carid));
  }
  return ids;
}

TEST(TQPublishOutcome, TheDraftBoxDropsASentCarAndKeepsAKeptOneFirstAndOnce) {
  const auto a = car(-1), b = car(-2), c = car(-3);
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{a, b, c}));
  // A fresh record with the same id is passed instead of b, so the match has to be by carid and
  // not by object.
  publish_outcome::removeDraft(*car(-2));
  EXPECT_EQ(draftIds(), (std::vector<double>{-1, -3}));
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{a, b, c}));
  // The box holds -1, -2, -3. Keeping another -2 replaces the old entry and puts the new one
  // first, giving -2, -1, -3.
  publish_outcome::keepDraft(car(-2));
  EXPECT_EQ(draftIds(), (std::vector<double>{-2, -1, -3}));
  publish_outcome::removeDraft(*car(-9));  // not in the box: left alone
  EXPECT_EQ(draftIds().size(), 3u);
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{b}));
  publish_outcome::removeDraft(*b);
  EXPECT_TRUE(draftIds().empty());
}

TEST(TQPublishOutcome, ACarsAttributesNameItsBandsAndLeaveOutAnUnknownUse) {
  struct Case {
    double price;
    double wholesale;
    const char* firstregtime;
    int purposeid;
    const char* band;
    const char* lowprice;
    const char* date;
    Json use;
  };
  const Json purposes = Json::array({"非营运", "营运"});
  // A band includes its lower end: 15 falls in 15-30, not 8-15. The low price is the price less
  // the wholesale price, so 10 and 7.5 give 2.50. The date is the month after the dash, or the
  // whole text when there is no dash. The use counts from 1, so 1 and 2 find a name while 0 and 3
  // find none.
  const Case cases[] = {
      {15, 0, "2014-3", 1, "15-30", "15.00万", "3", "非营运"},
      {100, 0, "2014", 2, "100+", "100.00万", "2014", "营运"},
      {10, 7.5, "2014-12", 3, "8-15", "2.50万", "12", Json()},
      {2.99, 0, "", 0, "1-3", "2.99万", "", Json()},
  };
  for (const auto& c : cases) {
    auto model = car(-5);
    model->bookprice = c.price;
    model->pifaprice = c.wholesale;
    model->firstregtime = c.firstregtime;
    model->purposeid = c.purposeid;
    model->colorid = 1;
    // The colour name is found under key 3, the last argument, although the car's own colorid is
    // 1.
    const Json attributes =
        publish_outcome::carAttributes(*model, purposes, Json{{"3", "红色"}}, Json(3));
    EXPECT_EQ(attributes["price"], c.band) << c.price;
    EXPECT_EQ(attributes["lowprice"], c.lowprice) << c.price;
    EXPECT_EQ(attributes["date"], c.date) << c.firstregtime;
    EXPECT_EQ(attributes.contains("use"), !c.use.is_null()) << c.purposeid;
    if (!c.use.is_null()) {
      EXPECT_EQ(attributes["use"], c.use);
    }
    EXPECT_EQ(attributes["color"], "红色");
    // No VIN was set on the car, so the attribute carries a text that says so.
    EXPECT_EQ(attributes["vin"], "未填写VIN码");
  }
}

TEST(TQPublishOutcome, ADealersAttributesTellAnAdministrator) {
  UserInfoModel user;
  // Role 1 makes an administrator wherever it stands in the list. The later "10" does not, so
  // roles are compared as whole entries and not by searching for the character 1.
  user.roleids = "3,1";
  user.kindid = 5;
  user.username = "粤A车行";
  user.MemberName = "李明";
  user.apa = 1;
  auto model = car(-5);
  model->imgurls = "a.jpg,b.jpg";
  const Json attributes = publish_outcome::dealerAttributes(*model, user);
  EXPECT_EQ(attributes["type"], "管理员账号");
  EXPECT_EQ(attributes["cate"], "中介公司");
  EXPECT_EQ(attributes["name"], "粤A车行-李明");
  EXPECT_EQ(attributes["vip"], "付费版");
  EXPECT_EQ(attributes["protect"], "非保证金商家");
  // The count comes from the comma-separated picture addresses: two names, sent as text.
  EXPECT_EQ(attributes["count"], "2");
  user.roleids = "10";
  user.kindid = 7;
  const Json staff = publish_outcome::dealerAttributes(*model, user);
  EXPECT_EQ(staff["type"], "员工账号");
  // Kind 7 has no category name, so the key is left out instead of being sent empty.
  EXPECT_FALSE(staff.contains("cate"));
}

TEST(TQPublishOutcome, OnlyNamedAccountsLeadToTheExtraInformationForm) {
  const Json answer = Json::parse(R"([{"name": "粤A车行_qv", "carSiteId": 3},
      {"name": null, "carSiteId": 5}, {"carSiteId": 6}, {"name": "车行B", "carSiteId": 8}])");
  const Json named = publish_outcome::namedAccounts(answer);
  ASSERT_EQ(named.size(), 2u);
  // The null name and the missing name are both dropped, so the fourth account moves up to index
  // 1.
  EXPECT_EQ(named[1]["carSiteId"], 8);
  EXPECT_TRUE(publish_outcome::namedAccounts(Json::parse(R"([{"name": null}])")).empty());
  // An object in place of the array yields no accounts, even though the array sits inside it.
  EXPECT_TRUE(publish_outcome::namedAccounts(Json{{"result", answer}}).empty());
  APIServers::setAddress(APIServers::kDealerTool, "http://tool.test");
  // The id is percent-encoded; a bare & would end the dealerId parameter early.
  EXPECT_EQ(publish_outcome::accountsUrl(Json("12 &x")),
            "http://tool.test/handler/client/WinAppGetData.ashx?dataType=dealerSiteAccount"
            "&dealerId=12%20%26x");
  // The address is a program-wide setting, so it is put back for the tests that follow.
  APIServers::reset();
}

}  // namespace
