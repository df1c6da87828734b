/*
 * Drives TQConfigProvider against a sandboxed cache and a scripted server, and checks both what it
 * hands out and what it leaves in storage. Tests about a start fill the cache first and call
 * create() last, because creation reads the stored version and filter and starts background
 * requests; settle() then lets those requests end. A further create() acts as a new start on the
 * same storage, while sharedProvider() shows what one instance keeps. The call record tests hold
 * the server's answer at a gate, so that storage can change while an upload is running.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/network/APIHelper.h"
#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/TQDynamicDomainModel.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/RootViewController.h"
#include "app/shell/TQConfigProvider.h"
#include "app/shell/tests/ShellTest.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"

namespace {

using base::Json;
using qvtest::Reply;

std::shared_ptr<KZCacheManager> cache() { return KZCacheManager::sharedCacheManagerForApp(); }

std::string bytesText(const std::optional<base::Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

base::Bytes cachedBytesOf(std::string_view text) { return base::Bytes(text.begin(), text.end()); }

std::string shippedFilterText() {
  return bytesText(
      base::files::readFile(*base::Bundle::mainBundle().pathForResource("filter", "json")));
}

std::string cachedFilterText() {
  return bytesText(
      cache()->loadCacheWithDirName(KZCacheManager::kConfigDir, TQConfigProvider::kFilterCacheKey));
}

class TQConfigProviderTest : public shelltest::ShellTest {
 protected:
  // Waits for the background requests a creation starts.
  static void settle() {
    // Ends as soon as no request is running, and at once if none has started yet. The result is
    // dropped, so reaching the limit of 5 does not fail the test here.
    qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5);
  }
};

// What a start finds in storage, and what it must leave there.
TEST_F(TQConfigProviderTest, HousekeepingRunsOnAFirstRunAndOnANewVersionOnly) {
  const std::string running = base::Bundle::mainBundle().shortVersion();
  Json shipped = *base::parseJson(shippedFilterText());
  // Only a title changes, so whatever version the file carries stays equal to the shipped one, and
  // the title tells which copy is in use.
  Json sameVersionOtherContent = shipped;
  sameVersionOtherContent["filter"][0]["title"] = "旧的分组";
  const std::string firstGroupTitle = shipped["filter"][0]["title"];

  struct Case {
    const char* name;
    std::optional<std::string> storedVersion;
    std::optional<std::string> cachedFilter;  // bytes of "kCacheFilter" before the start
    bool housekeeping;
    std::string cachedAfter;      // bytes of "kCacheFilter" after the start
    std::string firstGroupTitle;  // of the definition in use
  };
  const std::string stale = base::dumpJson(sameVersionOtherContent);
  // The stored version decides about housekeeping: the running one keeps the stale filter byte for
  // byte, while "0.0.1" or none brings the shipped file in. The last row has the running version
  // and still ends with the shipped file, so mending a damaged filter does not depend on
  // housekeeping.
  const Case cases[] = {
      {"first run", std::nullopt, std::nullopt, true, shippedFilterText(), firstGroupTitle},
      {"same version", running, stale, false, stale, "旧的分组"},
      {"new version, same filter version", "0.0.1", stale, true, shippedFilterText(),
       firstGroupTitle},
      // A damaged copy has no version: the shipped file serves and mends it.
      {"cached filter not JSON", running, "{not json", false, shippedFilterText(), firstGroupTitle},
  };
  const std::pair<const char*, const char*> workingCopies[] = {
      {KZCacheManager::kDataDir, "Cars.sqlite"},
      {KZCacheManager::kConfigDir, "Cars.sqlite"},
      {KZCacheManager::kDataDir, "CarsMultifilter.sqlite"},
      {KZCacheManager::kConfigDir, "CarsMultifilter.sqlite"}};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshSandbox(c.name);
    if (c.storedVersion) cache()->setConfigVersion(c.storedVersion);
    if (c.cachedFilter)
      cache()->saveCacheWithDirName(KZCacheManager::kConfigDir, TQConfigProvider::kFilterCacheKey,
                                    cachedBytesOf(*c.cachedFilter));
    for (auto [folder, name] : workingCopies)
      cache()->saveCacheWithDirName(folder, name, cachedBytesOf("old copy"));
    // These four values are the opposite of what housekeeping leaves: used turns false, the update
    // mark true, the start number goes from 5 to 0 and the photo guide mark turns false. A start
    // that touches nothing therefore can't look like one that did its housekeeping.
    TQCacheManager::setCurrentIsUsed(true);
    TQCacheManager::setIsInstallorUpdate(false);
    TQCacheManager::setCurrentVersionStartNumber(5);
    TQCacheManager::setTakePhotoGuideShow(true);

    auto provider = TQConfigProvider::create();

    for (auto [folder, name] : workingCopies) {
      const std::string after = bytesText(cache()->loadCacheWithDirName(folder, name));
      // After housekeeping the entry may be gone or hold new content; both differ from the planted
      // text.
      if (c.housekeeping)
        EXPECT_NE(after, "old copy") << folder << "/" << name;
      else
        EXPECT_EQ(after, "old copy") << folder << "/" << name;
    }
    EXPECT_EQ(cachedFilterText(), c.cachedAfter);
    EXPECT_EQ(provider->filter().at(0)->title, c.firstGroupTitle);
    // Rows without housekeeping have the running version stored, so the running version is
    // expected in every row.
    EXPECT_EQ(cache()->currentConfigVersion(), c.housekeeping ? running : c.storedVersion);
    EXPECT_EQ(TQCacheManager::currentIsUsed(), !c.housekeeping);
    EXPECT_EQ(TQCacheManager::isInstallorUpdate(), c.housekeeping);
    EXPECT_EQ(TQCacheManager::currentVersionStartNumber(), c.housekeeping ? 0 : 5);
    EXPECT_EQ(TQCacheManager::isTakePhotoGuideShow(), !c.housekeeping);
    // It had been used before, so a housekeeping start counts as an opened application.
    EXPECT_EQ(TQCacheManager::isOpenedApp(), c.housekeeping);
    EXPECT_EQ(TQCacheManager::updateAppDate().has_value(), c.housekeeping);
    settle();
  }
}

// Each filter screen takes the cached definition as it is now, in a copy of its own.
TEST_F(TQConfigProviderTest, EachSeparateDefinitionIsTheCachedOneNowAndItsOwn) {
  auto provider = TQConfigProvider::create();
  settle();
  // Changing a title in one array and asking again shows that the groups themselves are copied,
  // not just the list that holds them.
  auto first = provider->separateFilterArray();
  ASSERT_FALSE(first.empty());
  const auto title = first.at(0)->title;
  first.at(0)->title = "改过的";
  EXPECT_EQ(provider->separateFilterArray().at(0)->title, title);

  // Rewrites the entry behind the provider's back. The same instance then answers with the new
  // title, so it reads the cache at each call and not a copy from its creation.
  Json stored = *base::parseJson(cachedFilterText());
  stored["filter"][0]["title"] = "新的分组";
  ASSERT_TRUE(cache()->saveCacheWithDirName(KZCacheManager::kConfigDir,
                                            TQConfigProvider::kFilterCacheKey,
                                            cachedBytesOf(base::dumpJson(stored))));
  EXPECT_EQ(provider->separateFilterArray().at(0)->title, "新的分组");
}

// Housekeeping and the launch host write the same used flag: the first run clears it and the host
// sets it again. The last check holds only if the host comes second.
TEST_F(TQConfigProviderTest, OnAFirstRunTheLaunchHostStillCloses) {
  ASSERT_FALSE(cache()->currentConfigVersion());
  auto root = launchApplication()->vcRoot();
  ASSERT_TRUE(root->vcLaunch());
  passLaunchHost();
  EXPECT_EQ(root->vcLaunch(), nullptr);
  EXPECT_EQ(cache()->currentConfigVersion(), base::Bundle::mainBundle().shortVersion());
  EXPECT_TRUE(TQCacheManager::currentIsUsed()) << "the launch host sets it again";
}

// The flag adds id 6 between 3 and 2, at index 3, and leaves the order of the other seven ids
// alone.
TEST_F(TQConfigProviderTest, SyncSitesListTheirIdsInOrderWithTheOptionalSite) {
  for (bool withTaoChe : {false, true}) {
    auto sites = TQConfigProvider::configSyncListContainTaoChe(withTaoChe);
    std::vector<long long> ids;
    for (const auto& site : sites) {
      ids.push_back(site["id"].get<long long>());
      EXPECT_TRUE(site["name"].is_string() && site["img"].is_string());
    }
    const std::vector<long long> expected = withTaoChe
                                                ? std::vector<long long>{0, 7, 3, 6, 2, 4, 1, 5}
                                                : std::vector<long long>{0, 7, 3, 2, 4, 1, 5};
    EXPECT_EQ(ids, expected);
  }
  EXPECT_EQ(TQConfigProvider::configSyncListContainTaoChe(true)[3]["name"], "淘车网");
  // Every call hands out a list of its own.
  auto first = TQConfigProvider::configSyncListContainTaoChe(false);
  // With a list shared between calls, this erase would leave six sites for the next caller instead
  // of seven.
  first.erase(first.begin());
  EXPECT_EQ(TQConfigProvider::configSyncListContainTaoChe(false).size(), 7u);
}

TEST_F(TQConfigProviderTest, DomainModelIsTheStoredOneElseTheBuiltInOneAndIsKept) {
  auto provider = TQConfigProvider::sharedProvider();
  EXPECT_EQ(TQConfigProvider::sharedProvider(), provider);
  // Nothing is stored in this sandbox yet, so the model comes from the built-in defaults, and the
  // provider holds on to it from here on.
  auto builtIn = provider->domainModel();
  ASSERT_NE(builtIn, nullptr);
  EXPECT_EQ(builtIn->orderPageUrl, TQDynamicDomainModel::defaultValue("orderPageUrl"));

  // A model stored by an earlier run serves a new start; an unreadable entry does not.
  auto stored = TQDynamicDomainModel::create();
  stored->mtavoro = "https://m2.example.com/";
  ASSERT_TRUE(cache()->saveCacheWithDirName(KZCacheManager::kConfigDir,
                                            TQConfigProvider::kDynamicDomainCacheKey,
                                            base::archivedData(stored)));
  // Storage now holds another model, but the shared provider has already made its choice and does
  // not look again; a new instance does read the entry.
  EXPECT_EQ(provider->domainModel(), builtIn) << "kept for the process";
  EXPECT_EQ(TQConfigProvider::create()->domainModel()->mtavoro, "https://m2.example.com/");
  cache()->saveCacheWithDirName(KZCacheManager::kConfigDir,
                                TQConfigProvider::kDynamicDomainCacheKey, cachedBytesOf("damaged"));
  auto fallback = TQConfigProvider::create()->domainModel();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->mtavoro, TQDynamicDomainModel::defaultValue("mtavoro"));

  // A written model replaces the one in use; none changes nothing.
  EXPECT_TRUE(provider->setCurrentDynamicDomain(stored));
  EXPECT_EQ(provider->domainModel()->mtavoro, "https://m2.example.com/");
  EXPECT_FALSE(provider->setCurrentDynamicDomain(nullptr));
  EXPECT_EQ(provider->domainModel()->mtavoro, "https://m2.example.com/");
  settle();
}

TEST_F(TQConfigProviderTest, RecommendationCountsAreSetReadAndRemoved) {
  EXPECT_EQ(TQConfigProvider::getCurrentSearchRecommendCount(), std::nullopt);
  EXPECT_FALSE(TQConfigProvider::removeSearchRecommendCount());
  EXPECT_FALSE(TQConfigProvider::setCurrentRecommendCount(Json()));
  EXPECT_FALSE(TQConfigProvider::setCurrentRecommendCount(base::absent()));

  const Json counts = {{"朗逸", 120}, {"宝马3系", 8}};
  EXPECT_TRUE(TQConfigProvider::setCurrentRecommendCount(counts));
  EXPECT_EQ(TQConfigProvider::getCurrentSearchRecommendCount(), counts);
  EXPECT_TRUE(TQConfigProvider::removeSearchRecommendCount());
  EXPECT_EQ(TQConfigProvider::getCurrentSearchRecommendCount(), std::nullopt);
}

TEST_F(TQConfigProviderTest, HotBrandsAreTheServersWhenItSentSomeElseTheShippedOnes) {
  const std::string path = "/phone/v37/OfferNews/GetHotBrand.ashx";
  const Json shipped = *base::parseJson(bytesText(
      base::files::readFile(*base::Bundle::mainBundle().pathForResource("hotBrands", "json"))));
  // Two empty lists would be equal, so without this the fallback rows could pass with nothing
  // shipped.
  ASSERT_FALSE(shipped.empty());
  const Json served = Json::array({{{"brandid", 33}, {"brandname", "奥迪"}}});
  struct Case {
    const char* name;
    std::string answer;
    Json expected;
  };
  // The refused answer has a brand in its list, so its return code alone must rule it out. The
  // last row has code 0 but an object in place of a list, which must not be taken as brands
  // either.
  const Case cases[] = {
      {"brands", R"({"returncode":0,"result":[{"brandid":33,"brandname":"奥迪"}]})", served},
      {"none", R"({"returncode":0,"result":[]})", shipped},
      {"refused", R"({"returncode":1,"result":[{"brandid":33}]})", shipped},
      {"not a list", R"({"returncode":0,"result":{"brandid":33}})", shipped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshSandbox(c.name);
    server.clearRequests();
    server.on("GET", path, Reply::json(c.answer));
    auto provider = TQConfigProvider::create();
    // settle() alone would return at once if the request had not started yet, and the shipped list
    // would then be compared too early.
    ASSERT_TRUE(waitForRequests(path));
    settle();
    EXPECT_EQ(provider->currentHotBrand(), c.expected);
  }
}

TEST_F(TQConfigProviderTest, ValueListsAreTheShippedOnesReadOnce) {
  auto provider = TQConfigProvider::sharedProvider();
  // Held by reference, so the address check at the end shows that a later call returns the very
  // same object and not an equal copy.
  const Json& values = provider->dicFilterValues();
  for (const char* list :
       {"Levels",   "CarColors",   "CarColorsEx",  "FilterColorsEx", "CarPurposes",
        "Order",    "CompanyType", "Prices",       "Mileages",       "Registeageregions",
        "Sources",  "Gearbox",     "state",        "FilterColors",   "FilterLevels",
        "County",   "Property",    "Displacement", "FilterDrive",    "Source",
        "Structure"}) {
    EXPECT_TRUE(values.contains(list)) << list;
  }
  EXPECT_EQ(values["CarPurposes"][0], "家用");
  EXPECT_EQ(values["CarColors"].size(), values["CarColorsEx"].size());
  for (const auto& entry : values["CompanyType"])
    EXPECT_TRUE(entry.contains("Name") && entry.contains("Value"));
  EXPECT_EQ(&provider->dicFilterValues(), &values);
  settle();
}

class CallRecordsTest : public TQConfigProviderTest {
 protected:
  static constexpr const char* kPath = "/wdx/v1/salesleads/collectoffermessage.ashx";

  // Flattens dealers and their contacts into phone numbers in stored order. A contact with no call
  // times is skipped, and no records at all gives an empty list.
  static std::vector<std::string> storedPhones() {
    std::vector<std::string> phones;
    auto records = TQCacheManager::currentCallRecord();
    if (!records) return phones;
    for (const auto& dealer : *records) {
      for (const auto& contact : dealer["contacts"]) {
        if (!contact["calltimes"].empty()) phones.push_back(contact["phonenumber"]);
      }
    }
    return phones;
  }
};

TEST_F(CallRecordsTest, WithoutRecordsNothingIsSent) {
  TQConfigProvider::updateCallRecords();
  // Checked right after the call; the wait that follows would catch a request sent with a delay.
  EXPECT_EQ(APIHelper::runningCount(), 0);
  qvtest::advance(1);
  EXPECT_TRUE(server.requestsFor(kPath).empty());
}

// The upload takes what is stored when it starts; only an accepted upload removes it, and a call
// recorded while it runs stays for the next one.
TEST_F(CallRecordsTest, AnAcceptedUploadRemovesExactlyTheRecordsItSent) {
  struct Case {
    const char* name;
    Reply reply;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"accepted", Reply::json(R"({"returncode":0,"message":"","result":{}})"), {"13900000002"}},
      {"refused",
       Reply::json(R"({"returncode":1,"message":"失败"})"),
       {"13900000001", "13900000002"}},
      {"server error", Reply::withStatus(500), {"13900000001", "13900000002"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshSandbox(c.name);
    server.clearRequests();
    signIn(1);
    TQCacheManager::addCurrentCallRecordWithPhoneNum("13900000001", 501, 1);
    // Taken before the upload starts, as the upload must carry these records and not the call
    // added later.
    const Json sent = *TQCacheManager::currentCallRecord();
    Reply reply = c.reply;
    // The gate holds the answer back, and its name is the row's own, so the wait below counts this
    // row's request and no other.
    reply.gate = c.name;
    server.on("POST", kPath, reply);

    TQConfigProvider::updateCallRecords();
    // Once the server holds the answer, the request is already out. Recording the second call
    // earlier could put it into the upload.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt(c.name) == 1; }, 5));
    TQCacheManager::addCurrentCallRecordWithPhoneNum("13900000002", 502, 1);
    server.openGate(c.name);
    settle();

    auto requests = server.requestsFor(kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(base::parseJson(requests[0].formValue("dispose").value_or("")), sent);
    // After an accepted upload only the second number is left; after a refusal or a server error
    // both remain, in the order they were recorded, so the next upload can send them again.
    EXPECT_EQ(storedPhones(), c.left);
  }
}

}  // namespace
