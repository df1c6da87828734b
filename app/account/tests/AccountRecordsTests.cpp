// The account's records: the registration values, the personal-user values and the dealer's basic
// information, through the dictionary form, keyed archiving and their description texts.

#include <gtest/gtest.h>

#include "app/account/UserBasicInfoModel.h"
#include "app/core/api/AccountEndpoints.h"
#include "app/records/TQRegisterClientModel.h"
#include "app/records/TQRegisterDealerModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

// Builds the account records from dictionaries or field by field and compares what comes out of
// them: an archived copy, a description text or a set of request parameters. The archive test
// needs both directions to agree, since it compares the copy read back with the record that was
// written. The tests share no state, and the description and parameter tests compare whole
// strings, so a change in the order of keys fails them too.
TEST(AccountRecordsTest, ArchivingKeepsEveryValueAndItsKind) {
  const auto dealer =
      base::modelFromDictionary<TQRegisterDealerModel>({{"shopname", "诚信车行"},
                                                        {"companytype", 2},
                                                        {"pid", 110000},
                                                        {"cid", 110100},
                                                        {"contactname", "张三"},
                                                        {"phonenumber", "13900000000"},
                                                        {"validcode", "246810"},
                                                        {"cname", "北京"},
                                                        {"pname", "北京"}});
  const auto client = base::modelFromDictionary<TQRegisterClientModel>({{"nickname", "小王"},
                                                                        {"userpwd", "secret1"},
                                                                        {"mobile", "13900000000"},
                                                                        {"validecode", "1234"}});
  // The phone key is left out and cname is a number on purpose; the checks at the end of the test
  // depend on both.
  const auto basic = UserBasicInfoModel::initWithJson({{"cname", 12},
                                                       {"managetype", "1"},
                                                       {"memberId", 2002},
                                                       {"address", "北四环"},
                                                       {"dealerstate", 1},
                                                       {"username", "dealer01"},
                                                       {"isbailcar", 1},
                                                       {"bdpmstatue", 0},
                                                       {"dealerid", 55},
                                                       {"pname", "北京"}});

  const auto dealerBack = base::unarchive<TQRegisterDealerModel>(base::archivedData(dealer));
  const auto clientBack = base::unarchive<TQRegisterClientModel>(base::archivedData(client));
  const auto basicBack = base::unarchive<UserBasicInfoModel>(base::archivedData(basic));
  // The lines below dereference all three results, so a failed read has to end the test here.
  ASSERT_TRUE(dealerBack && clientBack && basicBack);
  EXPECT_TRUE(dealerBack->isEqualToModel(dealer));
  EXPECT_TRUE(clientBack->isEqualToModel(client));
  EXPECT_TRUE(basicBack->isEqualToModel(basic));
  // Looks at a field directly, so that the test does not rest on isEqualToModel alone.
  EXPECT_EQ(dealerBack->cname, "北京");
  // A number under a text key stays the number it came as; a missing key stays empty.
  EXPECT_EQ(basicBack->cname, 12);
  // Either form of "no value" passes, a key that is absent or one that holds null.
  EXPECT_TRUE(base::isAbsentOrNull(basicBack->phone));
  EXPECT_EQ(basicBack->managetype, "1");
}

TEST(AccountRecordsTest, DescriptionsListTheirKeysInOrderWithNullForNone) {
  // cname is set although the expected text has no line for it: the description leaves the name
  // out even when there is one. Unset keys still get their line, and the last line ends with a
  // newline as well.
  TQRegisterDealerModel dealer;
  dealer.shopname = "诚信车行";
  dealer.cid = 110100;
  dealer.cname = "北京";
  EXPECT_EQ(dealer.description(),
            "shopname : 诚信车行\ncompanytype : (null)\npid : (null)\ncid : 110100\n"
            "contactname : (null)\nphonenumber : (null)\nvalidcode : (null)\n");
  EXPECT_EQ(TQRegisterClientModel().description(),
            "nickname : (null)\nuserpwd : (null)\nmobile : (null)\nvalidecode : (null)\n");
  // One number and one text are set, to show that both are written bare: 55 and 010-1, without
  // quotes.
  const auto basic = UserBasicInfoModel::initWithJson({{"dealerid", 55}, {"phone", "010-1"}});
  EXPECT_EQ(basic.description(),
            "cname : (null)\nphone : 010-1\nmanagetype : (null)\nmemberId : (null)\n"
            "address : (null)\ndealerstate : (null)\nusername : (null)\nisbailcar : (null)\n"
            "bdpmstatue : (null)\ndealerid : 55\npname : (null)\n");
  // Null input gives a record equal to a fresh one rather than a failure.
  EXPECT_TRUE(UserBasicInfoModel::initWithJson(nullptr).isEqualToModel(UserBasicInfoModel()));
}

TEST(AccountRecordsTest, RegistrationParametersLeaveOutWhatIsNotSetAndTheNames) {
  TQRegisterDealerModel dealer;
  dealer.shopname = "诚信车行";
  // Of the five values set, shopname, pid and cid are sent, and cname and pname are not. An unset
  // value such as companytype is missing altogether instead of being sent as null.
  dealer.pid = 110000;
  dealer.cid = 110100;
  dealer.cname = "北京";
  dealer.pname = "北京";
  EXPECT_EQ(base::dumpJson(api::dealerRegistrationParams(dealer)),
            R"({"shopname":"诚信车行","pid":110000,"cid":110100})");
}

}  // namespace
