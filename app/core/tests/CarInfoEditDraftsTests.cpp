// Drafts of the sale-car forms as the store keeps them: the key-value form it writes and the coded
// form of stores written by earlier versions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/KZAppUDID.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFilterModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

std::shared_ptr<TQCarInfoEditModel> draftCar(double carid, const char* vincode) {
  auto car = TQCarInfoEditModel::create();
  car->carid = carid;
  car->vincode = vincode;
  car->configs = "3,5";
  car->bookprice = 12.5;
  car->salesPerson->salesname = "李";
  car->salesPerson->salesdescription = "老销售";
  car->salesPerson->salestype = 1;
  return car;
}

class CarInfoEditDraftsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The one-time conversion for the web form is not what these tests look at.
    base::UserDefaults::standardUserDefaults().setString(std::string("1"),
                                                         "carInfoEditDraftsShouldExchange");
  }
  // Puts raw bytes where the manager looks for this device's drafts, bypassing its own writer, so
  // that older and damaged stores can be imitated. Directory and name must match what
  // currentCarInfoEditDrafts reads. With a wrong name the rows expecting no drafts would still
  // pass. A failed assertion here ends this helper, not the calling test.
  static void storeForDevice(const base::Bytes& bytes) {
    ASSERT_TRUE(TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
        "Data", "kCacheCarInfoEditDrafts-" + KZAppUDID::udid(), bytes));
  }
  // Reduces drafts to their vincodes in order, so one comparison covers count, order and identity.
  static std::vector<std::string> vins(const TQCacheManager::Drafts& drafts) {
    std::vector<std::string> result;
    for (const auto& draft : drafts) result.push_back(draft->vincode.value_or("(none)"));
    return result;
  }
};

// The first element settles how the whole list is read, and later elements of another kind are
// skipped. A dictionary followed by a text yields the one draft, but a number followed by the same
// dictionary yields none. Anything that is not a list, or not an archive, reads as no drafts.
TEST_F(CarInfoEditDraftsTest, TheFirstElementDecidesTheForm) {
  const auto a = draftCar(-1'700'000'000.25, "A");
  const auto b = draftCar(-1'700'000'100.5, "B");
  // A valid record of another type: it archives well, so it tests the check on the type and not a
  // decoding failure.
  const auto foreign = std::make_shared<TQFilterModel>();
  auto archived = [](const Json& list) { return base::archivedData(list); };
  struct Case {
    const char* name;
    base::Bytes bytes;
    std::vector<std::string> vins;
  };
  const Case cases[] = {
      {"coded", base::archivedData(TQCacheManager::Drafts{a, b}), {"A", "B"}},
      {"coded, with an empty reference",
       base::archivedData(TQCacheManager::Drafts{a, nullptr, b}),
       {"A", "B"}},
      {"coded, with another record",
       base::archivedData(std::vector<std::shared_ptr<base::Model>>{a, foreign, b}),
       {"A", "B"}},
      {"key-value", archived(Json::array({a->dictionary(), b->dictionary()})), {"A", "B"}},
      {"key-value, with a text", archived(Json::array({a->dictionary(), "B"})), {"A"}},
      {"a number first", archived(Json::array({1, a->dictionary()})), {}},
      {"a text first", archived(Json::array({"A"})), {}},
      {"another record first",
       base::archivedData(std::vector<std::shared_ptr<base::Model>>{foreign, a}),
       {}},
      {"an empty list", archived(Json::array()), {}},
      {"not a list", archived(a->dictionary()), {}},
      {"a model alone", base::archivedData(a), {}},
      {"not an archive", base::Bytes{'n', 'o'}, {}},
  };
  for (const auto& c : cases) {
    // Each row replaces the store left by the one before, so the read that follows sees this row
    // only.
    storeForDevice(c.bytes);
    EXPECT_EQ(vins(TQCacheManager::currentCarInfoEditDrafts()), c.vins) << c.name;
  }
}

TEST_F(CarInfoEditDraftsTest, ACodedDraftComesBackWithItsIdConfigurationAndSalesperson) {
  const auto car = draftCar(-1'700'000'000.25, "A");
  storeForDevice(base::archivedData(TQCacheManager::Drafts{car}));
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  // The fraction has to survive too; an id cut to whole seconds or to an integer would fail here.
  EXPECT_EQ(base::doubleValue(drafts[0]->carid), -1'700'000'000.25);
  EXPECT_EQ(drafts[0]->configs, "3,5");
  EXPECT_EQ(drafts[0]->salesPerson->salesname, "李");
  EXPECT_TRUE(drafts[0]->isEqualModel(*car));
  EXPECT_TRUE(drafts[0]->isEqualModel(*car->copyWithZone()));
}

TEST_F(CarInfoEditDraftsTest, AStoredDraftEqualsTheCopyItWasSavedFrom) {
  const auto car = draftCar(-1'700'000'000.25, "A");
  // draftCar leaves these three fields unset, so they are filled here to make the round trip carry
  // them.
  car->extension = Json::array({Json{{"key", "vincode"}, {"value", "A"}}});
  car->localImgurls = "local_1.jpg";
  car->carYear = 2015;
  const auto copy = car->copyWithZone();
  // Saves through the manager's own writer this time, so writing and reading are tested together.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{copy}));
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  const TQCarInfoEditModel& back = *drafts[0];
  EXPECT_TRUE(back.isEqualModel(*copy));
  // Equality must hold against the original as well as the saved copy, or a stored draft would
  // look changed beside the car it came from.
  EXPECT_TRUE(back.isEqualModel(*car));
  // The key-value form keeps what the archive leaves out.
  EXPECT_EQ(back.configs, "3,5");
  EXPECT_EQ(back.extension, car->extension);
  EXPECT_EQ(back.localImgurls, "local_1.jpg");
  EXPECT_EQ(back.carYear, 2015);
  EXPECT_EQ(base::doubleValue(back.carid), -1'700'000'000.25);
  // The whole salesperson, by its properties' own names.
  EXPECT_EQ(back.salesPerson->dictionary(), car->salesPerson->dictionary());
}

}  // namespace
