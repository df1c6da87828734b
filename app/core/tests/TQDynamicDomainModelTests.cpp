// The page-address model: built-in addresses, server dictionaries, archives and the page builders.

#include <gtest/gtest.h>

#include "app/core/util/TQDynamicDomainModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

// Hosts are bound by position: the first serves the m addresses, the second the mapp ones and the
// third the hao one. They are set through a static call, so this has to happen before a test
// builds its model.
class TQDynamicDomainModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TQDynamicDomainModel::setDefaultHosts(
        {"http://m.example.com", "http://mapp.example.com", "http://hao.example.com"});
  }
  // The hosts outlive the fixture object, so an empty value replaces the example ones before other
  // tests run.
  void TearDown() override { TQDynamicDomainModel::setDefaultHosts({}); }
};

TEST_F(TQDynamicDomainModelTest, BuiltInAddressesOnTheConfiguredHosts) {
  auto model = TQDynamicDomainModel::create();
  // The configured host has no final slash; the model adds it, here and in front of each path
  // below.
  EXPECT_EQ(model->mtavoro, "http://m.example.com/");
  EXPECT_EQ(model->mapptavoro, "http://mapp.example.com/");
  EXPECT_EQ(model->haoCarDetailPageUrl, "http://hao.example.com/");
  EXPECT_EQ(model->carDetailPageUrl, "http://mapp.example.com/Pages/Phone/v483/CarDetail.aspx");
  EXPECT_EQ(model->authCarDetailPageUrl, "http://m.example.com/authentication/");
  EXPECT_EQ(model->orderPageUrl, "http://m.example.com/user/authentication/orderlist.aspx");
  EXPECT_EQ(model->dealerPageUrl, "http://mapp.example.com/pages/phone/v483/dealershop.aspx");
  EXPECT_EQ(model->carDetailPageUrlFor486,
            "http://mapp.example.com/Pages/Phone/v486/CarDetail.aspx");
  EXPECT_EQ(model->carDetailPadPageUrl, "http://mapp.example.com/Pages/pad/v486/CarDetail.aspx");
}

TEST_F(TQDynamicDomainModelTest, ServerValuesReplaceTheBuiltInOnesUnlessNullOrEmpty) {
  // One entry for each case: null and the empty string leave the built-in address, a text replaces
  // it, and a key the model does not know is dropped.
  auto model =
      TQDynamicDomainModel::modelObjectWithDictionary({{"orderPageUrl", nullptr},
                                                       {"mtavoro", "https://m2.example.com/"},
                                                       {"dealerPageUrl", ""},
                                                       {"unknown", "x"}});
  EXPECT_EQ(model->orderPageUrl, "http://m.example.com/user/authentication/orderlist.aspx");
  EXPECT_EQ(model->mtavoro, "https://m2.example.com/");
  EXPECT_EQ(model->dealerPageUrl, "http://mapp.example.com/pages/phone/v483/dealershop.aspx");
  // Nine is the number of address fields. The null and empty entries are still present with their
  // built-in values, and "unknown" has not become a tenth.
  EXPECT_EQ(model->dictionaryRepresentation().size(), 9u);
  EXPECT_EQ(base::member(model->dictionaryRepresentation(), "mtavoro"), "https://m2.example.com/");

  // A null value counts as absent, just like a missing key, while other values such as the number
  // 1 come back unchanged.
  EXPECT_TRUE(base::isAbsent(TQDynamicDomainModel::objectOrNilForKey("a", {{"a", nullptr}})));
  EXPECT_EQ(TQDynamicDomainModel::objectOrNilForKey("a", {{"a", 1}}), 1);
}

TEST_F(TQDynamicDomainModelTest, AnythingButADictionaryGivesNoAddressesAtAll) {
  // An array is no dictionary, so the built-in addresses are not filled in either, unlike with
  // create() or a dictionary that lacks keys.
  auto model = TQDynamicDomainModel::modelObjectWithDictionary(base::Json::array({"x"}));
  EXPECT_EQ(model->mtavoro, std::nullopt);
  EXPECT_EQ(model->carDetailPadPageUrl, std::nullopt);
  // Absent fields are left out of the dictionary, not written as nulls.
  EXPECT_EQ(model->dictionaryRepresentation(), base::Json::object());
  // A copy keeps the fields absent.
  auto copy = std::static_pointer_cast<TQDynamicDomainModel>(model->copy());
  EXPECT_EQ(copy->orderPageUrl, std::nullopt);
}

TEST_F(TQDynamicDomainModelTest, ArchivesRoundTripAndMissingOrEmptyKeysTakeTheBuiltInAddress) {
  auto model = TQDynamicDomainModel::create();
  // Differs from the built-in address, so the comparison below fails if decoding falls back to the
  // default and ignores the stored value.
  model->mtavoro = "https://m2.example.com/";
  auto again = base::unarchive<std::shared_ptr<TQDynamicDomainModel>>(base::archivedData(model));
  // Both layers are checked, since the unarchived value and the pointer inside it can each be
  // empty.
  ASSERT_TRUE(again && *again);
  EXPECT_TRUE((*again)->isEqualToModel(*model));

  // An older archive: one key empty, one absent.
  auto older = TQDynamicDomainModel::create();
  // An empty text and an absent field are different states in the model, yet both must come back
  // as the built-in address.
  older->orderPageUrl = "";
  older->carDetailPadPageUrl.reset();
  auto restored = base::unarchive<std::shared_ptr<TQDynamicDomainModel>>(base::archivedData(older));
  ASSERT_TRUE(restored && *restored);
  EXPECT_EQ((*restored)->orderPageUrl, "http://m.example.com/user/authentication/orderlist.aspx");
  EXPECT_EQ((*restored)->carDetailPadPageUrl,
            "http://mapp.example.com/Pages/pad/v486/CarDetail.aspx");
}

TEST_F(TQDynamicDomainModelTest, PagesOfACar) {
  auto model = TQDynamicDomainModel::create();
  // A numeric and a text id give the same form of address: the hao root, the id, then ".html".
  EXPECT_EQ(model->getQuellfarURLwithCarID(123), "http://hao.example.com/123.html");
  EXPECT_EQ(model->getQuellfarURLwithCarID("456"), "http://hao.example.com/456.html");
  // The built-in root already ends with "/".
  EXPECT_EQ(model->getMarlentoRenZhengURLwithCarID(123),
            "http://m.example.com/authentication//123.html");
}

}  // namespace
