#pragma once
// The strip tests' screen: a 320-point phone with the shared navigator and a page on it, the
// photo uploads of every path answered with `answer` (held at `gate` when one is named), and an
// owner that writes down what the strip tells it. The strip placed last must be freed with the
// screen.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/photos/TQCarPhotoView.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/photos/tests/PhotosTest.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/banner_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace phototest {

inline constexpr const char* kPlainUploadPath = "/wdx/v1/uploadImage.ashx";
inline constexpr const char* kSellerUploadPath = "/wdx/v1/DealerSeller/UploadSellerImg.ashx";

// Writes down what the strip tells its owner.
class StripOwner : public TQUploadPhotosViewDelegate {
 public:
  std::vector<std::string> events;
  void onClickChoosePhotoButton(TQUploadPhotosView&) override { events.push_back("choose"); }
  void onSelectedPhotos(const std::string& names) override {
    events.push_back("selected " + names);
  }
  bool respondsToOnDeletePhoto() const override { return true; }
  void onDeletePhoto(const std::string& name) override { events.push_back("delete " + name); }
  void replaceImgUrlsOfString(const std::string& oldName, const std::string& newName) override {
    events.push_back("replace " + oldName + " " + newName);
  }
  void onSuccessUpload() override { events.push_back("uploaded"); }
  void onSuccessDelete() override { events.push_back("deleted"); }
};

inline std::string names(const std::vector<std::string>& list) {
  std::string joined;
  for (size_t i = 0; i < list.size(); ++i) joined += (i > 0 ? "," : "") + list[i];
  return joined;
}

class StripTest : public PhotosTest {
 protected:
  void SetUp() override {
    PhotosTest::SetUp();
    device::StandIns::camera().setAuthorizationStatus(device::MediaAuthorization::Authorized);
    device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Authorized);
    harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Small);
    navigator = TQViewController::create();
    TQViewController::setSharedNavigator(navigator);
    harness->show(navigator->view());
    home = TQView::create(navigator->vMain()->bounds());
    navigator->openView(home, 0, 0);
    for (const char* path : {kUploadPath, kPlainUploadPath, kSellerUploadPath})
      server.on("POST", path, [this](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply = qvtest::Reply::json(answer);
        reply.gate = gate;
        return reply;
      });
  }
  void TearDown() override {
    server.openGate("hold");
    for (auto& alert : ui::AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    std::weak_ptr<TQUploadPhotosView> weak = strip;
    strip.reset();
    home.reset();
    if (auto presented = navigator->presentedViewController())
      presented->dismissViewController(false);
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    harness->close();
    EXPECT_TRUE(weak.expired()) << "the strip outlived its screen";
    PhotosTest::TearDown();
  }

  // Puts a strip on the screen, the fixture's owner as its delegate.
  TQUploadPhotosView& place(TQUploadPhotosView::Ptr made) {
    strip = std::move(made);
    strip->setDelegate(owner);
    home->addSubview(strip);
    harness->settle();
    // The strip scrolls to its last tile; a touch meanwhile would only stop it.
    driver().wait(1);
    return *strip;
  }
  TQUploadPhotosView& carStrip(const std::optional<std::string>& urls, bool business = true) {
    return place(TQUploadPhotosView::create({0, 100, 320, 100}, urls, business));
  }
  TQUploadPhotosView& kindStrip(unsigned kind, const std::optional<std::string>& urls,
                                const std::optional<std::string>& tips = std::nullopt) {
    return place(TQUploadPhotosView::create({0, 100, 320, 100}, kind, tips, urls));
  }
  size_t uploads() const {
    size_t count = 0;
    for (const char* path : {kUploadPath, kPlainUploadPath, kSellerUploadPath})
      count += server.requestsFor(path).size();
    return count;
  }
  bool sequenceEnded() {
    return qvtest::runUntil([&] { return strip->miniNoti() && strip->miniNoti()->isShowing(); });
  }
  std::string bannerTitle() const {
    return strip->miniNoti() ? strip->miniNoti()->titleLabel()->text().value_or("") : "";
  }
  // Confirms deleting tile `index` as the user does: its delete button, then "确定".
  void deleteTile(size_t index) {
    driver().tap(strip->arrCarPhotos().at(index)->btnDel());
    driver().wait(ui::AlertView::kFadeDuration);
    driver().tap(driver().findOne<ui::Button>("确定"));
  }
  qvtest::ViewDriver& driver() { return harness->driver(); }

  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  std::shared_ptr<StripOwner> owner = std::make_shared<StripOwner>();
  TQUploadPhotosView::Ptr strip;
  std::string answer = acceptedAnswer("http://img.qv.test/up.jpg");
  std::string gate;
};

}  // namespace phototest
