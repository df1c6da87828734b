// The utility object: the stored history of viewed cars, the text cipher, the centred 4:3 crop of
// real image files, album saving, map applications and photo lists.

#include <gtest/gtest.h>

#include <functional>

#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/tests/ShownMessagesSupport.h"
#include "app/core/util/TQUtitly.h"
#include "platform/base/files.h"
#include "platform/base/keyed_archive.h"
#include "platform/device/library_asset.h"
#include "platform/device/services.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/security/base64.h"
#include "platform/security/triple_des.h"
#include "platform/ui/image.h"
#include "tests/support/base/test_environment.h"

namespace {

// A car detail as an earlier version stored it in the history.
struct RecentCarDetail : base::Model {
  // The id is a Json value, so an item can hold the integer 123 as well as the floating 456.0, and
  // the history tests store both.
  QV_MODEL(RecentCarDetail, base::Model)
  QV_FIELD(base::Json, carid);
  QV_FIELD(std::optional<std::string>, carname);
};
QV_DEFINE_MODEL(RecentCarDetail)

std::shared_ptr<base::Model> detail(base::Json carId, std::string name) {
  auto item = std::make_shared<RecentCarDetail>();
  item->carid = std::move(carId);
  item->carname = std::move(name);
  return item;
}

// Returns the raw bytes of the stored history, so a test can tell whether the file was rewritten
// without decoding it.
std::optional<base::Bytes> historyFile() {
  return KZCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      KZCacheManager::kDataDir, TQUtitly::kHistoryFileName);
}

// History items are typed as the base model, so the name is read by key and not through a cast to
// the struct above.
std::vector<std::string> namesIn(const TQUtitly::History& history) {
  std::vector<std::string> names;
  for (const auto& item : history) names.push_back(base::stringValue(item->valueForKey("carname")));
  return names;
}

// ------------------------------------------------------------------ history

class TQUtitlyHistoryTest : public ::testing::Test {
 protected:
  // Writes through a separate object, which leaves the shared one with nothing read when a test
  // starts. The ids mix integer and floating forms on purpose for the lookups by number.
  void SetUp() override {
    // What an earlier version left behind.
    TQUtitly writer;
    ASSERT_TRUE(writer.recodeListAtDocuments(
        TQUtitly::History{detail(123, "轩逸"), detail(456.0, "卡罗拉"), detail(789, "朗逸")},
        TQUtitly::kHistoryFileName));
  }
};

TEST_F(TQUtitlyHistoryTest, ReadsTheStoredHistoryOnceAndFindsItemsByNumber) {
  TQUtitly& utility = TQUtitly::shareTQUtitly();
  EXPECT_EQ(utility.arrHistoryRecord(), std::nullopt);  // nothing read before it is asked for
  EXPECT_EQ(namesIn(utility.getRecentCarDerailList()),
            (std::vector<std::string>{"轩逸", "卡罗拉", "朗逸"}));
  // Ids compare by numeric value, whatever their stored type: 123.0 finds the integer 123, and the
  // integer 456 below finds the stored 456.0.
  auto found = utility.recentDetailItemWithID(123.0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(base::stringValue(found->valueForKey("carname")), "轩逸");
  EXPECT_NE(utility.recentDetailItemWithID(456), nullptr);
  EXPECT_EQ(utility.recentDetailItemWithID(124), nullptr);

  // Read once: a later change of the file is not seen.
  KZCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName(KZCacheManager::kDataDir,
                                                                    TQUtitly::kHistoryFileName);
  // Three items are still returned although the file has just been cleared, because the list now
  // comes from memory.
  EXPECT_EQ(utility.getRecentCarDerailList().size(), 3u);
}

TEST_F(TQUtitlyHistoryTest, RemovingRewritesTheFileOnlyWhenAnItemWent) {
  TQUtitly& utility = TQUtitly::shareTQUtitly();
  auto before = historyFile();
  // No stored item has the id 999, so the call reports false and the bytes of the file stay as
  // they were.
  EXPECT_FALSE(utility.removeRecentCarDerailModelLists(*detail(999, "无")));
  EXPECT_EQ(historyFile(), before);

  // The argument is a new object with another name, so only the id can make it match. It is the
  // integer 456 against the stored 456.0.
  EXPECT_TRUE(utility.removeRecentCarDerailModelLists(*detail(456, "另一个对象")));
  // A fresh object reads the file itself; the shared one would answer from its own list and prove
  // nothing about what was written.
  EXPECT_EQ(namesIn(*TQUtitly().localListWithFileName(TQUtitly::kHistoryFileName)),
            (std::vector<std::string>{"轩逸", "朗逸"}));

  utility.removeAllRecentCarDerailModelLists();
  EXPECT_TRUE(utility.getRecentCarDerailList().empty());
  // Removing everything leaves a file that holds an empty list. That differs from a missing or
  // unreadable file, which reads as nullopt.
  EXPECT_EQ(TQUtitly().localListWithFileName(TQUtitly::kHistoryFileName), TQUtitly::History{});
}

TEST(TQUtitlyTest, NoListWritesNothingAndAnUnreadableFileIsAnEmptyHistory) {
  TQUtitly utility;
  EXPECT_FALSE(utility.recodeListAtDocuments(std::nullopt, "list"));
  // The refused write left no file behind, so there is nothing to read under that name.
  EXPECT_EQ(utility.localListWithFileName("list"), std::nullopt);

  const base::Bytes garbage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'};
  // Plain text is stored under the real history name, so the file exists and loads but cannot be
  // unarchived.
  ASSERT_TRUE(KZCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      KZCacheManager::kDataDir, TQUtitly::kHistoryFileName, garbage));
  // The two readers differ here: localListWithFileName reports the failure as nullopt, while
  // getRecentCarDerailList turns it into an empty list.
  EXPECT_EQ(utility.localListWithFileName(TQUtitly::kHistoryFileName), std::nullopt);
  EXPECT_TRUE(utility.getRecentCarDerailList().empty());
}

// ------------------------------------------------------------------ cipher

TEST(TQUtitlyTest, TextCipherIsTripleDesEcbInUrlSafeBase64WithoutPadding) {
  // Known answers from the openssl command line (des-ede3, i.e. ECB).
  struct Case {
    std::string text;
    std::string encrypted;
  };
  // Padding always adds at least one byte. The 15-byte text fills 16 bytes, which is 22 Base64
  // characters without "="; the empty text becomes one whole block of 8 bytes, or 11 characters.
  // The two Chinese characters take 6 bytes in UTF-8 and so also fill one block.
  const Case cases[] = {
      {"0;0;0;0;abc;DEF", "hdgqE6aO5oTB_0HSji_M5w"},
      {"", "q-rnBE_EL6c"},
      {"车商", "NVTq20jSED8"},
  };
  TQUtitly utility;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // This key is exactly 24 bytes long, the three 8-byte keys that triple DES takes, so nothing
    // of it is cut off here.
    EXPECT_EQ(utility.encryptString(c.text, "QarnelPistoWyvernKettu58", "QJVOPLUX"), c.encrypted);
    // The vector plays no part in ECB.
    EXPECT_EQ(utility.encryptString(c.text, "QarnelPistoWyvernKettu58", "other"), c.encrypted);
  }
  // Only the first 24 bytes of the key count; a shorter key gives nothing.
  EXPECT_EQ(utility.encryptString("车商", "QarnelPistoWyvernKettu58-and-more", ""), "NVTq20jSED8");
  EXPECT_EQ(utility.encryptString("车商", "short", ""), "");
}

// ------------------------------------------------------------------ images

// A real PNG file whose rows are coloured by `colourOfRow`, decoded at `scale`.
std::shared_ptr<ui::Image> bandedPng(int width, int height, double scale,
                                     const std::function<ui::Rgba(int y)>& colourOfRow) {
  ui::Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.setRgba(x, y, colourOfRow(y));
  }
  // The bitmap is encoded and decoded again so that the crop works on an image read from file
  // data. The scale is given only on decoding: 800 pixels at scale 2 measure 400 points.
  auto bytes = ui::Image::create(std::move(bitmap))->pngData();
  return ui::Image::fromData(*bytes, scale);
}

// Red marks rows above the expected crop, blue those below it, and green the part to keep, so a
// wrong colour also tells which way the crop slipped. PNG is lossless, which allows exact
// comparison.
constexpr ui::Rgba kBandRed{255, 0, 0, 255};
constexpr ui::Rgba kBandGreen{0, 255, 0, 255};
constexpr ui::Rgba kBandBlue{0, 0, 255, 255};

TEST(TQUtitlyTest, CentredFourByThreeCropOfRealImages) {
  TQUtitly utility;
  // 400 × 300 points at 2×: already 4:3, the whole 800 × 600 pixels.
  auto landscape = utility.cropImageToCenter4b3(bandedPng(800, 600, 2, [](int) { return kBandGreen; }));
  ASSERT_NE(landscape, nullptr);
  // The result has scale 1 although the source had 2, so its size in points equals its size in
  // pixels.
  EXPECT_EQ(landscape->scale(), 1);
  EXPECT_EQ(landscape->bitmap().width(), 800);
  EXPECT_EQ(landscape->bitmap().height(), 600);

  // 400 × 400 points at 2×: 800 × 600 pixels taken 100 pixels from the top.
  auto square = utility.cropImageToCenter4b3(bandedPng(800, 800, 2, [](int y) {
    // A width of 800 needs a height of 800 × 3 / 4 = 600. The 200 spare rows are shared equally,
    // so rows 100 to 699 are kept and painted green.
    return y < 100 ? kBandRed : y >= 700 ? kBandBlue : kBandGreen;
  }));
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->bitmap().width(), 800);
  EXPECT_EQ(square->bitmap().height(), 600);
  // The first and last rows are the sensitive ones: a shift by a single pixel would bring in red
  // or blue.
  EXPECT_EQ(square->bitmap().rgba(400, 0), kBandGreen);
  EXPECT_EQ(square->bitmap().rgba(400, 599), kBandGreen);

  // Wider than 4:3: the middle columns.
  auto wide = utility.cropImageToCenter4b3(bandedPng(1000, 300, 1, [](int) { return kBandGreen; }));
  // The height of 300 is kept and the width becomes 300 × 4 / 3 = 400.
  EXPECT_EQ(wide->bitmap().width(), 400);
  EXPECT_EQ(wide->bitmap().height(), 300);

  // A photo of scale 1 (as the camera gives) is cut in its middle too, whatever the screen.
  auto portrait = utility.cropImageToCenter4b3(bandedPng(300, 400, 1, [](int y) {
    // A width of 300 gives a height of 225, and (400 − 225) / 2 = 87.5, so the crop starts and
    // ends in the middle of a pixel. The green band runs from row 87 to row 312 to take in both
    // half rows.
    return y < 87 ? kBandRed : y >= 313 ? kBandBlue : kBandGreen;
  }));
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->bitmap().width(), 300);
  // One pixel of tolerance, because the half-pixel edges may be rounded either way.
  EXPECT_NEAR(portrait->bitmap().height(), 225, 1);
  // Checks one row in from each end, since the outermost rows depend on that rounding.
  EXPECT_EQ(portrait->bitmap().rgba(150, 1), kBandGreen);
  EXPECT_EQ(portrait->bitmap().rgba(150, portrait->bitmap().height() - 2), kBandGreen);
}

class TQUtitlyAlbumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Access is granted before each test, so that saving does not depend on the state of the
    // permission.
    device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Authorized);
  }
  void TearDown() override { qvtest::advance(1); }
  std::shared_ptr<ui::Image> photo = bandedPng(40, 30, 1, [](int) { return kBandGreen; });
};

TEST_F(TQUtitlyAlbumTest, SavedPhotoGoesIntoTheApplicationsAlbum) {
  ShownMessages shown;
  // The optional tells "not called yet" from "called with false", and the wait below depends on
  // that difference.
  std::optional<bool> succeeded;
  TQUtitly::shareTQUtitly().saveImageForPhoto(
      photo, [&](bool success, const std::optional<base::Error>& error) {
        succeeded = success;
        EXPECT_FALSE(error);
      });
  ASSERT_TRUE(qvtest::runUntil([&] { return succeeded.has_value(); }));
  EXPECT_TRUE(*succeeded);
  EXPECT_EQ(device::Services::photoLibrary()->assetsInAlbum("Marlento").size(), 1u);
  // A successful save shows no message; only a failure brings up the toast.
  EXPECT_TRUE(shown.messages().empty());
}

// The PNGs are written off the main thread; the album still has the photos in the order saved.
TEST_F(TQUtitlyAlbumTest, PhotosSavedOneAfterAnotherKeepTheirOrderInTheAlbum) {
  std::vector<std::string> saved;
  for (int i = 0; i < 3; ++i) {
    // The widths 40, 41 and 42 serve as marks by which each photo can be recognised in the album.
    TQUtitly::shareTQUtitly().saveImageForPhoto(
        bandedPng(40 + i, 30, 1, [](int) { return kBandGreen; }),
        [&saved, i](bool success, const std::optional<base::Error>&) {
          // Only successes are counted, so one failed save keeps the list below three and the wait
          // fails. The index is captured by value because the callback runs after the loop has
          // moved on.
          if (success) saved.push_back(std::to_string(i));
        });
  }
  ASSERT_TRUE(qvtest::runUntil([&] { return saved.size() == 3; }));
  EXPECT_EQ(saved, (std::vector<std::string>{"0", "1", "2"}));
  // The album lists its newest asset first, so the order of saving appears reversed. An asset
  // whose image cannot be read would show up as width 0.
  std::vector<double> newestFirst;
  for (const auto& asset : device::Services::photoLibrary()->assetsInAlbum("Marlento")) {
    auto image = device::LibraryAsset::create(asset)->fullResolutionImage();
    newestFirst.push_back(image ? image->size().width : 0);
  }
  EXPECT_EQ(newestFirst, (std::vector<double>{42, 41, 40}));
}

TEST_F(TQUtitlyAlbumTest, FailedSaveIsToldToTheCallerAndShownInTheToast) {
  // Has to be set before the save starts, as the write happens later and off this thread.
  device::StandIns::photoLibrary().setWriteFails(true);
  ShownMessages shown;
  std::optional<base::Error> failure;
  // Kept apart from the error, so that a callback without an error still ends the wait and fails
  // at the check of failure.
  bool called = false;
  TQUtitly::shareTQUtitly().saveImageForPhoto(
      photo, [&](bool success, const std::optional<base::Error>& error) {
        called = true;
        EXPECT_FALSE(success);
        failure = error;
      });
  ASSERT_TRUE(qvtest::runUntil([&] { return called; }));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, device::kAssetsLibraryWriteFailedError);
  EXPECT_EQ(shown.messages(), std::vector<std::string>{"图片保存到Marlento相册失败"});

  // Without a callback the toast still tells.
  shown.clear();
  // With no callback to wait for, the toast itself is the signal that the save has ended.
  TQUtitly::shareTQUtitly().saveImageForPhoto(photo);
  ASSERT_TRUE(qvtest::runUntil([&] { return !shown.messages().empty(); }));
  EXPECT_EQ(shown.messages(), std::vector<std::string>{"图片保存到Marlento相册失败"});
}

// ------------------------------------------------------------------ maps and photo lists

TEST(TQUtitlyTest, MapApplicationsThatCanNavigateAndTheSystemsLast) {
  TQUtitly utility;
  // One coordinate is a text and the other a number; the list of applications comes out for this
  // mix.
  const base::Json place{{"latitude", "39.915"}, {"longtitude", 116.404}};
  EXPECT_EQ(utility.getNavgationItemWithDic(place), std::vector<std::string>{"苹果地图"});
  device::StandIns::application().installApplication("iosamap");
  EXPECT_EQ(utility.getNavgationItemWithDic(place),
            (std::vector<std::string>{"高德地图", "苹果地图"}));
  // Installed second but listed first: the order of the list is fixed and does not follow the
  // order of installation.
  device::StandIns::application().installApplication("baidumap");
  EXPECT_EQ(utility.getNavgationItemWithDic(place),
            (std::vector<std::string>{"百度地图", "高德地图", "苹果地图"}));
}

TEST(TQUtitlyTest, PhotoListsSplitAtTheSeparator) {
  TQUtitly utility;
  using Parts = std::vector<std::string>;
  EXPECT_EQ(utility.imageUrls("http://a/1.jpg", ","), Parts{"http://a/1.jpg"});
  EXPECT_EQ(utility.imageUrls("http://a/1.jpg,http://a/2.jpg", ","),
            (Parts{"http://a/1.jpg", "http://a/2.jpg"}));
  // The separator is matched as a whole, and one at the end yields a last empty part.
  EXPECT_EQ(utility.imageUrls("a||b||", "||"), (Parts{"a", "b", ""}));
  // An empty text gives no list at all, not a list holding one empty part.
  EXPECT_EQ(utility.imageUrls("", ","), std::nullopt);
}

TEST(TQUtitlyTest, OnlyLocalPhotosAreDeleted) {
  const base::Bytes bytes{1, 2, 3};
  // Both photos are stored in the same cache, one under a local name and one under a web address,
  // so only the name can decide which is deleted.
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("local_1700000000.jpg", bytes));
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("http://img.example.com/1.jpg", bytes));
  TQUtitly().deleteLocalImages("local_1700000000.jpg,http://img.example.com/1.jpg");
  EXPECT_FALSE(TQCacheManager::isExistsImage("local_1700000000.jpg"));
  EXPECT_TRUE(TQCacheManager::isExistsImage("http://img.example.com/1.jpg"));
  TQUtitly().deleteLocalImages("");  // nothing to do
}

}  // namespace
