/*
 * Prepares every photo test with a local API server, a stored user and a device id, and supplies
 * small pictures, stored photo files and upload answers. A test scripts the reply through
 * answerUploads before it runs code that posts to the upload path. Teardown waits until no network
 * operation or API request is left, since their counts are shared by all tests in the process.
 */
#include "app/photos/tests/PhotosTest.h"

#include <nlohmann/json.hpp>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "platform/device/image_loading.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "tests/support/base/test_environment.h"

namespace phototest {

std::shared_ptr<ui::Image> picture(int width, int height) {
  ui::Bitmap bitmap(width, height);
  bitmap.fill({40, 120, 200, 255});
  // The bitmap is moved into the image, so it must not be used after this line.
  return ui::Image::create(std::move(bitmap));
}

base::Bytes fileBytes(const std::string& name) {
  return TQCacheManager::loadImageWhitName(name).value_or(base::Bytes{});
}

std::string storedPhoto() {
  auto name = LocalPhotoFiles::save(picture(40, 30), true);
  EXPECT_TRUE(name.has_value());
  return name.value_or("");
}

std::string acceptedAnswer(const std::string& img) {
  return nlohmann::json{{"returncode", 0}, {"message", ""}, {"result", {{"img", img}}}}.dump();
}

void PhotosTest::SetUp() {
  qvtest::NetTest::SetUp();
  APIServers::reset();
  APIServers::setAddress(APIServers::kApi, server.baseUrl());
  auto user = std::make_shared<UserInfoModel>();
  user->userid = 1001;
  user->userkey = kUserKey;
  user->type = 1;
  // A fatal failure here ends SetUp, and the test body is then not run.
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  TQCacheManager::sharedCacheManagerForApp()->setDeviceid(42);
  device::installImageDecoder();
}

void PhotosTest::TearDown() {
  EXPECT_TRUE(
      qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
  // Tests that count running requests must not see those a test before them left behind.
  EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 30))
      << APIHelper::runningCount() << " requests outlive the test";
  // Comes after the waits, so that no request still running sees the addresses change.
  APIServers::reset();
  qvtest::NetTest::TearDown();
}

void PhotosTest::answerUploads(const std::string& body, const std::string& gate) {
  qvtest::Reply reply = qvtest::Reply::json(body);
  reply.gate = gate;
  server.on("POST", kUploadPath, reply);
}

}  // namespace phototest
