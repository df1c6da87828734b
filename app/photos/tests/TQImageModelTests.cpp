// The photo model: local files as saveImage writes and names them, the two paths, and the upload
// and download as the server and the blocks see them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "app/core/network/APIHelper.h"
#include "app/core/network/DictionaryTQHTTP.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQImageModel.h"
#include "app/photos/tests/PhotosTest.h"
#include "platform/base/value.h"
#include "platform/ui/image.h"
#include "tests/support/base/test_environment.h"

namespace phototest {
namespace {

using qvtest::Reply;

// Seconds with a fraction; in milliseconds this is 1449716400123, the number the file names below
// are built from.
constexpr double kSaveTime = 1449716400.123;

// What the model's blocks saw.
struct ModelSeen {
  int successes = 0;
  int failures = 0;
  std::optional<base::Error> error;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  bool ended() const { return successes + failures > 0; }
};

// The blocks hold `seen` by reference, so it must outlive the upload they belong to.
void uploadModel(const TQImageModel::Ptr& model, ModelSeen& seen) {
  model->uploadImage([&seen](std::int64_t sent,
                             std::int64_t expected) { seen.progress.emplace_back(sent, expected); },
                     [&seen](const TQImageModel::Ptr&) { ++seen.successes; },
                     [&seen](const std::optional<base::Error>& error, const TQImageModel::Ptr&) {
                       ++seen.failures;
                       seen.error = error;
                     });
}

// A photo with a file but no server address, so an upload really has something to send.
TQImageModel::Ptr localModel() {
  auto model = TQImageModel::create();
  model->setLocalImagePath(storedPhoto());
  return model;
}

class TQImageModelTest : public PhotosTest {};

TEST_F(TQImageModelTest, SaveImageLimitsTheShortEdgeAndNamesTheFileByTheMillisecond) {
  // The clock stands still, so the three saves below all fall into one millisecond.
  qvtest::clock().set(kSaveTime);
  struct Case {
    int width, height;
    int savedWidth, savedHeight;
  };
  // The short edge is held to 1200 and the other follows: 3000 by 2000 is scaled by 0.6 to 1800 by
  // 1200. The third picture's short edge of 800 is under the limit, so it keeps its size.
  const Case cases[] = {{3000, 2000, 1800, 1200}, {2000, 3000, 1200, 1800}, {1000, 800, 1000, 800}};
  std::set<std::string> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const auto name = TQImageModel::saveImage(picture(c.width, c.height));
    ASSERT_TRUE(name.has_value());
    EXPECT_TRUE(std::regex_match(*name, std::regex("local\\d{13}\\.jpg"))) << *name;
    names.insert(*name);
    const base::Bytes bytes = fileBytes(*name);
    auto saved = ui::Image::fromData(bytes);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->size(), ui::Size(c.savedWidth, c.savedHeight));
    // Only a picture saved at its own size can be compared byte for byte with a direct encoding; a
    // scaled one has been resampled first.
    if (c.width == c.savedWidth) {
      EXPECT_EQ(bytes, *picture(c.width, c.height)->jpegData(0.9)) << "JPEG of quality 0.9";
    }
  }
  EXPECT_EQ(names.size(), 3u) << "saves within one millisecond get names of their own";
  // The set is sorted, and as the names are equally long, text order is number order: the first is
  // the one with the unshifted time.
  EXPECT_EQ(*names.begin(), "local1449716400123.jpg");
}

TEST_F(TQImageModelTest, ASecondSaveInTheSameMillisecondLeavesTheFirstFileAlone) {
  qvtest::clock().set(kSaveTime);
  const auto first = TQImageModel::saveImage(picture(300, 200));
  // Read before the second save, so that an overwrite would show in the comparison at the end.
  const base::Bytes firstBytes = fileBytes(*first);
  const auto second = TQImageModel::saveImage(picture(200, 300));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, "local1449716400123.jpg");
  EXPECT_EQ(*second, "local1449716400124.jpg");
  EXPECT_EQ(fileBytes(*first), firstBytes);
}

TEST_F(TQImageModelTest, NewNamesSkipFilesOnDiskAndNamesHandedOutBefore) {
  qvtest::clock().set(kSaveTime);
  // One byte is enough, as only the presence of a file under that name counts.
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("local1449716400123.jpg", base::Bytes{1}));
  EXPECT_EQ(LocalPhotoFiles::newFileName(), "local1449716400124.jpg") << "a file is there";
  // Handed out but not written yet, and the clock stepped back over it.
  qvtest::clock().set(kSaveTime - 0.001);
  // The stepped-back time gives 122, which is free. The next call finds 122 handed out, 123 on
  // disk and 124 handed out, and so arrives at 125.
  EXPECT_EQ(LocalPhotoFiles::newFileName(), "local1449716400122.jpg");
  EXPECT_EQ(LocalPhotoFiles::newFileName(), "local1449716400125.jpg");
}

TEST_F(TQImageModelTest, ParallelSavesNeverShareAName) {
  qvtest::clock().set(kSaveTime);
  constexpr int kThreads = 6, kEach = 4;
  // Sized before the threads start; each thread appends only to its own inner vector, so no lock
  // is needed.
  std::vector<std::vector<std::optional<std::string>>> names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&names, t] {
      for (int i = 0; i < kEach; ++i)
        names[t].push_back(TQImageModel::saveImage(picture(40 + t, 30)));
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::string> distinct;
  for (int t = 0; t < kThreads; ++t) {
    for (const auto& name : names[t]) {
      ASSERT_TRUE(name.has_value());
      distinct.insert(*name);
      // The width tells which thread saved the photo: thread 2 writes pictures 42 wide, so a file
      // overwritten by another thread would have the wrong width.
      EXPECT_EQ(ui::Image::fromData(fileBytes(*name))->size().width, 40 + t) << "its own photo";
    }
  }
  // Six threads with four saves each must give 24 different names.
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kEach));
}

TEST_F(TQImageModelTest, PathsTellLocalAndUploadedPhotosApart) {
  struct Case {
    std::optional<std::string> local, http;
    bool hasLocal, hasHttp;
  };
  // A bare file name counts as local; a full path, an empty one or none does not. On the server
  // side http and https count, ftp and an empty address do not. The second row shows that a photo
  // can be both at once.
  const Case cases[] = {
      {"local1449716400123.jpg", std::nullopt, true, false},
      {"local1.jpg", "http://img.qv.test/a.jpg", true, true},
      {"/tmp/x/local1.jpg", "https://img.qv.test/a.jpg", false, true},
      {"", "ftp://img.qv.test/a.jpg", false, false},
      {std::nullopt, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local.value_or("(none)"));
    auto model = TQImageModel::create();
    model->setLocalImagePath(c.local);
    model->setHttpImagePath(c.http);
    EXPECT_EQ(model->hasLocalPath(), c.hasLocal);
    EXPECT_EQ(model->hasHttpPath(), c.hasHttp);
    EXPECT_EQ(model->isImageUploadDone(), c.hasHttp);
    // The getters give a path only if it passes the matching check, so "/tmp/x/local1.jpg" can be
    // set and still come back as none here.
    EXPECT_EQ(model->getLocalImagePath(), c.hasLocal ? c.local : std::nullopt);
    EXPECT_EQ(model->getHttpImagePath(), c.hasHttp ? c.http : std::nullopt);
  }
}

TEST_F(TQImageModelTest, DeletingALocalPhotoRemovesItsFileAndKeepsTheName) {
  auto model = localModel();
  const std::string name = *model->localImagePath();
  // Loads the picture once while the file exists, so the null result after deletion shows that
  // originImage does not fall back on an earlier load.
  ASSERT_NE(model->originImage(), nullptr);
  EXPECT_TRUE(model->deleteLocalImage());
  EXPECT_FALSE(TQCacheManager::isExistsImage(name));
  EXPECT_EQ(model->localImagePath(), name);
  EXPECT_EQ(model->originImage(), nullptr) << "a missing file gives no photo";
}

TEST_F(TQImageModelTest, AFullPathIsShownOnlyInsideTheImageFolderAndIsNeverALocalPhoto) {
  const std::string name = storedPhoto();
  const auto inFolder =
      TQCacheManager::sharedCacheManagerForApp()->getCacheFilePath(TQCacheManager::kImageDir, name);
  ASSERT_TRUE(inFolder.has_value());
  // The same picture outside the folder, and a path that climbs out of it.
  const std::string outside = qvtest::sandboxRoot() + "/tmp/photo.jpg";
  std::filesystem::create_directories(qvtest::sandboxRoot() + "/tmp");
  std::filesystem::copy_file(*inFolder, outside);
  // The text begins with the image folder's own path, so comparing leading characters would accept
  // it; the ".." steps have to be resolved to see where it ends.
  const std::string climbing =
      std::filesystem::path(*inFolder).parent_path().string() + "/../../../tmp/photo.jpg";

  struct Case {
    std::string path;
    bool shown;
  };
  // Being inside the folder only decides whether the picture is shown. All three paths are refused
  // for deletion and upload alike.
  for (const Case& c : {Case{*inFolder, true}, Case{outside, false}, Case{climbing, false}}) {
    SCOPED_TRACE(c.path);
    auto model = TQImageModel::create();
    model->setLocalImagePath(c.path);
    EXPECT_EQ(model->originImage() != nullptr, c.shown);
    EXPECT_EQ(model->previewImage() != nullptr, c.shown);
    EXPECT_FALSE(model->hasLocalPath());
    EXPECT_FALSE(model->deleteLocalImage());
    ModelSeen seen;
    uploadModel(model, seen);
    // Checked without running the main loop, so the failure block must be called within
    // uploadImage itself.
    EXPECT_EQ(seen.failures, 1) << "fails at once";
    EXPECT_EQ(seen.error, std::nullopt);
  }
  EXPECT_TRUE(std::filesystem::exists(*inFolder));
  // Gives a request that was queued by mistake the chance to go out before the count is taken.
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TQImageModelTest, APreviewKeepsItsLastImageWhenTheFileGoes) {
  auto model = localModel();
  const auto first = model->previewImage();
  ASSERT_NE(first, nullptr);
  // The preview was loaded while the file existed and the model holds on to it, unlike
  // originImage, which gives nothing once the file is gone.
  model->deleteLocalImage();
  EXPECT_EQ(model->previewImage(), first);
}

TEST_F(TQImageModelTest, UploadOutcomesFollowTheAnswer) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;  // none: the server never answers
    bool fromServer;                    // an "http" path: nothing is sent
    bool withFile;
    int successes;
    // None also stands for failures that hand over no error object: a missing file, a refusal, an
    // unreadable answer or an answer without an address.
    std::optional<long> errorCode;
    std::optional<std::string> httpPath;
  };
  const std::string img = "http://img.qv.test/up/1.jpg";
  // The refused row does carry an image address, but its returncode of 1 decides, so the address
  // must not reach the model.
  const Case cases[] = {
      {"already on the server", std::nullopt, true, true, 1, std::nullopt,
       "http://img.qv.test/old.jpg"},
      {"no file", std::nullopt, false, false, 0, std::nullopt, std::nullopt},
      {"accepted", acceptedAnswer(img), false, true, 1, std::nullopt, img},
      {"accepted without img", R"({"returncode":0,"message":"","result":{}})", false, true, 0,
       std::nullopt, std::nullopt},
      {"refused", R"({"returncode":1,"message":"no","result":{"img":"http://x"}})", false, true, 0,
       std::nullopt, std::nullopt},
      {"unreadable", "<html>", false, true, 0, std::nullopt, std::nullopt},
      {"no answer", std::nullopt, false, true, 0, -103, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes the request count below cover this row alone.
    server.clearRequests();
    answerUploads(c.answer.value_or(""), c.answer ? "" : "never");
    auto model = TQImageModel::create();
    if (c.withFile) model->setLocalImagePath(storedPhoto());
    if (c.fromServer) model->setHttpImagePath("http://img.qv.test/old.jpg");
    ModelSeen seen;
    uploadModel(model, seen);
    // A photo already on the server or without a file is settled inside the call, while the other
    // rows must still be pending when it returns.
    const bool atOnce = c.fromServer || !c.withFile;
    EXPECT_EQ(seen.ended(), atOnce);
    if (!c.answer && !atOnce) {
      // The request has to be waiting at the server before the clock moves, so that the time runs
      // out on a sent request.
      ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("never") == 1; }));
      qvtest::advance(APIHelper::kTimeout + 1);
    }
    ASSERT_TRUE(qvtest::runUntil([&] { return seen.ended(); }));
    EXPECT_EQ(seen.successes, c.successes);
    // Together with the line above, this demands exactly one outcome for each attempt.
    EXPECT_EQ(seen.failures, 1 - c.successes);
    EXPECT_EQ(seen.error ? std::optional<long>(seen.error->code) : std::nullopt, c.errorCode);
    if (c.errorCode) {
      EXPECT_EQ(seen.error->domain, "网络请求超时");
    }
    EXPECT_EQ(model->httpImagePath(), c.httpPath);
    EXPECT_EQ(server.requestCount(), atOnce ? 0u : 1u);
    // Opening releases a reply still held from the timed-out row, and closing makes the gate hold
    // again.
    server.openGate("never");
    server.closeGate("never");
  }
}

TEST_F(TQImageModelTest, UploadSendsTheFileSignedAsMultipartAndReportsProgress) {
  answerUploads(acceptedAnswer("http://img.qv.test/up/2.jpg"));
  auto model = localModel();
  const base::Bytes file = fileBytes(*model->localImagePath());
  ModelSeen seen;
  uploadModel(model, seen);
  ASSERT_TRUE(qvtest::runUntil([&] { return seen.ended(); }));
  ASSERT_EQ(seen.successes, 1);

  const auto request = server.lastRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, kUploadPath);
  EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=AaB03x");
  ASSERT_EQ(request.multipartError, "");
  std::map<std::string, std::string> fields;
  base::Json unsignedFields = base::Json::object();
  for (const auto& part : request.parts) {
    // File parts are left out, so the signature below is worked out over the text fields only.
    if (!part.filename.empty()) continue;
    fields[part.name] = part.data;
    // The signature cannot cover itself, so it is kept out of the fields it is computed from.
    if (part.name != "_sign") unsignedFields[part.name] = part.data;
  }
  EXPECT_EQ(fields["userkey"], kUserKey);
  EXPECT_EQ(fields["serialnum"], "1");
  EXPECT_FALSE(fields["udid"].empty());
  EXPECT_FALSE(fields["_appid"].empty()) << "the common parameters";
  // Recomputed from the fields as the server received them, so a field changed or added after
  // signing would break the match.
  EXPECT_EQ(fields["_sign"], DictionaryTQHTTP::tqtoSorted(unsignedFields));
  const auto* image = request.part("imagefile");
  ASSERT_NE(image, nullptr);
  // The name sent is fixed and does not reveal the local one.
  EXPECT_EQ(image->filename, "release_car.jpg");
  EXPECT_EQ(image->data, std::string(file.begin(), file.end()));

  ASSERT_FALSE(seen.progress.empty());
  const auto [sent, expected] = seen.progress.back();
  EXPECT_EQ(sent, expected);
  // The expected total covers the whole multipart body, with its fields and boundaries, and so
  // exceeds the size of the photo file.
  EXPECT_GT(expected, static_cast<std::int64_t>(file.size()));
}

TEST_F(TQImageModelTest, ASecondUploadCancelsTheFirstAndCompletesOnTheSameRequest) {
  // The gate holds the first answer back, so that the upload is still under way when the second
  // one starts.
  answerUploads(acceptedAnswer("http://img.qv.test/up/3.jpg"), "first");
  auto model = localModel();
  ModelSeen first, second;
  uploadModel(model, first);
  // Kept to show later that the second attempt reuses this request object.
  const auto request = model->apiUploadImage();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("first") == 1; }));
  // Replaces the held answer with one that comes freely, so the second upload can finish while the
  // first is still stuck.
  answerUploads(acceptedAnswer("http://img.qv.test/up/3.jpg"));
  uploadModel(model, second);
  // Nothing has run the main loop since the second call, so the first attempt's failure block was
  // called within it.
  EXPECT_EQ(first.failures, 1) << "told before the new attempt goes out";
  ASSERT_TRUE(first.error.has_value());
  EXPECT_EQ(first.error->code, -101);
  EXPECT_EQ(first.error->domain, "取消连接");
  ASSERT_TRUE(qvtest::runUntil([&] { return second.ended(); }));
  EXPECT_EQ(second.successes, 1);
  EXPECT_EQ(model->apiUploadImage(), request);
  EXPECT_EQ(model->getHttpImagePath(), "http://img.qv.test/up/3.jpg");
  // Counted again after the second attempt has ended, when a stray completion of the first would
  // have raised the sum to 2.
  EXPECT_EQ(first.successes + first.failures, 1) << "the cancelled attempt ends once";
  server.openGate("first");
}

TEST_F(TQImageModelTest, DownloadKeepsTheImageOrReportsTheFailure) {
  const base::Bytes jpeg = *picture(64, 48)->jpegData(0.9);
  server.on("GET", "/photo.jpg", Reply::bytes(std::string(jpeg.begin(), jpeg.end()), "image/jpeg"));
  server.on("GET", "/missing.jpg", Reply::withStatus(404));
  struct Case {
    std::optional<std::string> address;
    bool succeeds;
  };
  const Case cases[] = {
      {std::nullopt, false}, {server.url("/missing.jpg"), false}, {server.url("/photo.jpg"), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.value_or("(none)"));
    auto model = TQImageModel::create();
    model->setHttpImagePath(c.address);
    ModelSeen seen;
    // With blocks this call starts the download; without arguments the same name returns the image
    // it left behind. The null in first place means that no progress is wanted.
    model->downloadImage(
        nullptr, [&](const TQImageModel::Ptr&) { ++seen.successes; },
        [&](const std::optional<base::Error>& error, const TQImageModel::Ptr&) {
          ++seen.failures;
          seen.error = error;
        });
    if (!c.address) {
      EXPECT_TRUE(seen.ended()) << "fails at once without an address";
    }
    // For the row without an address this returns straight away, as its failure has been counted
    // already.
    ASSERT_TRUE(qvtest::runUntil([&] { return seen.ended(); }));
    EXPECT_EQ(seen.successes, c.succeeds ? 1 : 0);
    EXPECT_EQ(model->downloadImage() != nullptr, c.succeeds);
    if (c.succeeds) {
      // With no local path set, the preview is the very object that was downloaded.
      EXPECT_EQ(model->previewImage(), model->downloadImage());
    }
    // The 404 row must bring an error with its failure; the row without an address is not held to
    // that.
    if (c.address && !c.succeeds) {
      EXPECT_TRUE(seen.error.has_value());
    }
  }
}

}  // namespace
}  // namespace phototest
