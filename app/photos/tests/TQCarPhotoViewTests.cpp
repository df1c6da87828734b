// The strip's tile: its progress ring, the address it takes from each kind's answer, its
// statistics, an answer without an address, a file that cannot follow its name, and the expired
// sign-in that stops the strip and sends the photo again after signing in.

#include <gtest/gtest.h>

#include "app/account/TQLoginViewController.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/tests/StripTest.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/ui/image_view.h"
#include "platform/ui/progress_ring_view.h"

namespace phototest {
namespace {

// Sends go through the inherited strip, which the placing helpers set, so a case places its photo
// first and then calls sendOne and statistics.
class TileTest : public StripTest {
 protected:
  // The statistics sent so far: "id {attributes} value" per event.
  std::vector<std::string> statistics() const {
    std::vector<std::string> lines;
    // Null attributes are left out while an empty object is printed, so "shootCarDone {} 0" reads
    // as an event with empty attributes and a counter of 0.
    for (const auto& record : device::StandIns::analytics().events()) {
      std::string line = record.id;
      if (!record.attributes.is_null()) line += " " + record.attributes.dump();
      if (record.counter) line += " " + std::to_string(*record.counter);
      lines.push_back(line);
    }
    return lines;
  }
  // Sends the strip's only photo and waits for the end of the sequence.
  void sendOne() {
    // Clearing first keeps what placing the strip or an earlier case recorded out of the lines
    // compared later.
    device::StandIns::analytics().clear();
    strip->tryUploadIfNeeded();
    ASSERT_TRUE(qvtest::runUntil([&] { return strip->miniNoti() != nullptr; }));
  }
};

TEST_F(TileTest, RingStopsShortOfFullUntilTheAnswer) {
  // The gate holds the server's answer back, which leaves time to see the tile when its bytes are
  // out but nothing has been accepted yet.
  gate = "hold";
  auto& cars = carStrip(storedPhoto());
  auto tile = cars.arrCarPhotos()[0];
  cars.tryUploadIfNeeded();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  // The threshold lies just under the expected 12 / 13, about 0.923, so the wait ends once the
  // bytes are sent and before the answer could fill the ring.
  ASSERT_TRUE(qvtest::runUntil([&] { return tile->vProgress()->progress() > 0.9; }));
  // Everything sent: sent / (sent + sent / 12).
  EXPECT_NEAR(tile->vProgress()->progress(), 12.0 / 13, 0.001);
  EXPECT_FALSE(tile->vProgress()->isHidden());
  EXPECT_EQ(tile->uploadState(), TQCarPhotoUploadStateWaiting);
  server.openGate("hold");
  ASSERT_TRUE(sequenceEnded());
  EXPECT_EQ(tile->vProgress()->progress(), 1);
  EXPECT_EQ(tile->uploadState(), TQCarPhotoUploadStateUploaded);
}

TEST_F(TileTest, EachKindCountsItsUploadInTheStatistics) {
  struct Case {
    unsigned kind;
    long long userType;
    std::vector<std::string> events;
  };
  // The events depend on the kind and on the user's type together: kind 1 reports
  // mineManageProofUpload for type 1 but uploadProofPhoto for type 0. Kind 10 reports two events
  // in this order, and kind 11 must report none.
  const Case cases[] = {
      {0, 1, {"shootCarDone {} 0", R"(addCarPhotoUpload {"type":"拍照"})"}},
      {1, 1, {R"(mineManageProofUpload {"t":"营业执照","code":"成功"})"}},
      {1, 0, {R"(uploadProofPhoto {"type":"营业执照"} 0)"}},
      {2, 0, {R"(uploadProofPhoto {"type":"组织机构代码证"} 0)"}},
      {3, 0, {R"(mineManageProofUpload {"t":"授权证明","code":"成功"})"}},
      {6, 1, {R"(addCarReport {"t":"拍照"})"}},
      {10, 1, {R"(uploadRentPhoto {"type":"身份证"} 0)", R"(uploadCardPhoto {"type":"身份证"} 1)"}},
      {15, 1, {R"(uploadRentPhoto {"type":"租赁协议"} 0)"}},
      {11, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The type is saved before the strip is placed and sent, so that the whole upload runs under
    // the case's user.
    auto user = UserInfoModel::loadModel();
    user->type = c.userType;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    if (c.kind == 0) {
      carStrip(storedPhoto());
    } else {
      kindStrip(c.kind, storedPhoto());
    }
    sendOne();
    EXPECT_EQ(statistics(), c.events);
    // The finished strip leaves the screen before the next case places its own.
    strip->removeFromSuperview();
  }
  // The driving licence's owner hears of it; the album's photos say so.
  auto& licence =
      place(TQUploadPhotosView::initDrivingLicenseViewWithFrame({0, 100, 320, 100}, storedPhoto()));
  // With tag 1 the event says "相册"; the camera cases above say "拍照".
  licence.setCurrentTag(1);
  sendOne();
  EXPECT_EQ(statistics(), (std::vector<std::string>{R"(addCarLicense {"t":"相册"})"}));
  EXPECT_EQ(owner->events.back(), "uploaded");
}

TEST_F(TileTest, SalespersonPictureTakesTheFullAddressAndTheStripTheSmallOne) {
  // Both addresses are in the answer and differ, so a mix-up of the small and the full picture
  // shows in the checks below.
  answer = R"({"returncode":0,"result":{"img":"http://img.qv.test/s.jpg",)"
           R"("fullimg":"http://img.qv.test/f.jpg"}})";
  auto& avatar = kindStrip(11, storedPhoto());
  sendOne();
  EXPECT_EQ(avatar.arrCarPhotos()[0]->imageName(), "http://img.qv.test/f.jpg");
  EXPECT_EQ(avatar.stringImageUrls(), "http://img.qv.test/f.jpg");
  EXPECT_EQ(avatar.sellerImgUrl(), "http://img.qv.test/s.jpg");
  // A car photo takes "img".
  auto& cars = carStrip(storedPhoto());
  sendOne();
  EXPECT_EQ(cars.stringImageUrls(), "http://img.qv.test/s.jpg");
}

TEST_F(TileTest, AnAnswerWithoutAddressIsOneFailure) {
  struct Case {
    const char* name;
    std::string answer;
  };
  // The refused case carries a usable "img" on purpose: a return code other than 0 must win over
  // an address that is present.
  const Case cases[] = {
      {"no img", R"({"returncode":0,"result":{}})"},
      {"refused", R"({"returncode":3,"message":"x","result":{"img":"http://img.qv.test/a.jpg"}})"},
      {"not json", "<html>busy</html>"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer = c.answer;
    auto& cars = carStrip(storedPhoto());
    int told = 0;
    cars.arrCarPhotos()[0]->uploadImageWithBlock([&](bool uploaded) {
      EXPECT_FALSE(uploaded);
      ++told;
    });
    ASSERT_TRUE(qvtest::runUntil([&] { return told > 0; }));
    // The extra second gives a second call of the block time to arrive; told must still be 1 after
    // it.
    driver().wait(1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(cars.arrCarPhotos()[0]->uploadState(), TQCarPhotoUploadStateFailed);
    EXPECT_EQ(cars.arrCarPhotos()[0]->vProgress()->progress(), -1);
    // After the failure the strip still names the local file, so the photo is not lost and can be
    // sent again.
    EXPECT_TRUE(LocalPhotoFiles::isLocalName(*cars.stringImageUrls()));
    strip->removeFromSuperview();
  }
}

TEST_F(TileTest, AnUploadedPhotoTakesItsAddressEvenWhenItsFileCannotFollow) {
  gate = "hold";
  const std::string local = storedPhoto();
  auto& cars = carStrip(local);
  cars.tryUploadIfNeeded();
  // Waiting for the request at the gate puts the deletion after the upload has started and before
  // its answer.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  // The file goes while the photo is on its way: nothing can be moved to the address.
  ASSERT_TRUE(TQCacheManager::deleteImageWhitName(local));
  server.openGate("hold");
  ASSERT_TRUE(sequenceEnded());
  EXPECT_EQ(bannerTitle(), "车辆图片上传成功");
  EXPECT_EQ(cars.arrCarPhotos()[0]->uploadState(), TQCarPhotoUploadStateUploaded);
  EXPECT_EQ(cars.stringImageUrls(), "http://img.qv.test/up.jpg");
  EXPECT_EQ(names(cars.imgUrls()), "http://img.qv.test/up.jpg");
  // The missing file does not count as a failed upload: the server has the photo, so nothing is
  // left to send.
  EXPECT_EQ(cars.notUploadNum(), 0);
  EXPECT_EQ(owner->events,
            (std::vector<std::string>{"replace " + local + " http://img.qv.test/up.jpg"}));
}

TEST_F(TileTest, ExpiredSignInStopsTheStripAndSendsThePhotoAgainAfterSigningIn) {
  // The server's own message differs from the text expected in the statistics below, which shows
  // that this code is recognised and given its own wording.
  answer = R"({"returncode":2049005,"message":"登录失效"})";
  auto& licence = kindStrip(1, storedPhoto());
  auto tile = licence.arrCarPhotos()[0];
  sendOne();
  EXPECT_EQ(statistics(),
            (std::vector<std::string>{R"(mineManageProofUpload )"
                                      R"({"t":"营业执照","code":"身份验证失效，请重新登录"})"}));
  EXPECT_NE(driver().findByText(TQCarPhotoView::kSignInExpiredText), nullptr);
  EXPECT_EQ(tile->uploadState(), TQCarPhotoUploadStateFailed);
  // The flag holds back further requests of the strip until loginDidFinish clears it below.
  EXPECT_TRUE(licence.isStopCarPhotoRequest());
  EXPECT_EQ(bannerTitle(), "有 1 张图片上传失败，请重试");
  // The sign-in screen slides in, so its frame reaches the top once the long duration has passed.
  driver().wait(TQViewController::kLongDuration);
  auto login = std::dynamic_pointer_cast<TQLoginViewController>(navigator->vTop());
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->isShowing());
  EXPECT_DOUBLE_EQ(login->frame().minY(), 0);

  // A second expiry while the screen shows opens nothing more.
  tile->openLogin();
  // The screens are searched for this very login object, so a count of 1 means the second call did
  // not add it again.
  const auto& screens = navigator->vMain()->subviews();
  EXPECT_EQ(std::count(screens.begin(), screens.end(), login), 1);

  // The new answer is set before the sign-in ends, because loginDidFinish itself starts the upload
  // again without another tap.
  answer = acceptedAnswer("http://img.qv.test/again.jpg");
  login->loginDidFinish(true, 0, std::nullopt, UserInfoModel::loadModel());
  EXPECT_FALSE(licence.isStopCarPhotoRequest());
  ASSERT_TRUE(
      qvtest::runUntil([&] { return tile->uploadState() == TQCarPhotoUploadStateUploaded; }));
  // One upload was refused and one was accepted; a third would mean that the photo was sent twice
  // after signing in.
  EXPECT_EQ(uploads(), 2u);
  EXPECT_EQ(licence.stringImageUrls(), "http://img.qv.test/again.jpg");
  // The sign-in screen closes after a delay and an animation; both run out here, before the
  // fixture is taken down.
  driver().wait(TQLoginViewController::kCloseDelay + TQViewController::kLongDuration);
}

}  // namespace
}  // namespace phototest
