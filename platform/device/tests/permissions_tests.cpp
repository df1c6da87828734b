/*
 * Checks how permission requests behave around the prompt: they wait while it is up, share it when
 * they are of the same kind, and then hear the answer given by the hook, by a tapped button or
 * ahead of time. Requests go in through the permissions service or through the camera and photo
 * library. Callbacks run later, so the loop has to be run before they are checked. An answer
 * stands for later requests of its kind until the status is set back to not determined.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/device/permissions.h"
#include "platform/device/photos.h"
#include "platform/device/services.h"
#include "platform/device/standin/permissions_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

using device::MediaAuthorization;
using device::PermissionKind;

// What the requests heard, in order.
struct Answers {
  std::vector<MediaAuthorization> heard;
  // The callback points back at this object, so the object must stay in place and alive until the
  // request is answered.
  auto recorder() {
    return [this](MediaAuthorization status) { heard.push_back(status); };
  }
};

// Takes the last alert in the list, or null when none is shown, so callers make sure that a prompt
// is up before using it.
std::shared_ptr<ui::AlertView> shownPrompt() {
  auto alerts = ui::AlertView::shownAlerts();
  return alerts.empty() ? nullptr : alerts.back();
}

TEST(Permissions, PromptWaitsForTheAnswerWhichThenStands) {
  auto permissions = device::Services::permissions();
  auto& hook = device::StandIns::permissions();
  Answers answers;
  permissions->request(PermissionKind::Camera, answers.recorder());
  permissions->request(PermissionKind::Camera, answers.recorder());
  qvtest::drainMainLoop();
  EXPECT_TRUE(answers.heard.empty()) << "nobody answered the prompt yet";
  EXPECT_TRUE(hook.isPrompting(PermissionKind::Camera));
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u) << "one prompt for both requests";
  EXPECT_NE(shownPrompt()->title()->find("想访问您的相机"), std::string::npos);

  hook.answer(PermissionKind::Camera, true);
  EXPECT_TRUE(answers.heard.empty()) << "answers come on the main loop, not inside the hook";
  qvtest::drainMainLoop();
  EXPECT_EQ(answers.heard,
            (std::vector{MediaAuthorization::Authorized, MediaAuthorization::Authorized}));
  EXPECT_FALSE(hook.isPrompting(PermissionKind::Camera));
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());

  // The stored answer is used, yet the callback still waits for the main loop: the list grows from
  // two to three after the drain.
  permissions->request(PermissionKind::Camera, answers.recorder());
  EXPECT_FALSE(hook.isPrompting(PermissionKind::Camera)) << "a given answer is not asked again";
  qvtest::drainMainLoop();
  EXPECT_EQ(answers.heard.size(), 3u);
  EXPECT_EQ(permissions->status(PermissionKind::Microphone), MediaAuthorization::NotDetermined);
}

TEST(Permissions, TappedPromptButtonIsTheAnswer) {
  struct Case {
    const char* button;
    MediaAuthorization expected;
  };
  for (const Case& c :
       {Case{"好", MediaAuthorization::Authorized}, Case{"不允许", MediaAuthorization::Denied}}) {
    SCOPED_TRACE(c.button);
    // Without this the answer from the first round would still stand, and the second request would
    // show no prompt to tap.
    device::StandIns::permissions().setStatus(PermissionKind::PhotoLibrary,
                                              MediaAuthorization::NotDetermined);
    Answers answers;
    device::Services::permissions()->request(PermissionKind::PhotoLibrary, answers.recorder());
    auto prompt = shownPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_NE(prompt->title()->find("想访问您的照片"), std::string::npos);
    // Both waits last one fade: this one lets the alert finish appearing before the tap, the later
    // one lets it go before the list of shown alerts is checked.
    qvtest::advance(ui::AlertView::kFadeDuration);
    qvtest::ViewDriver driver;
    driver.tap(driver.findOne<ui::Button>(c.button));
    qvtest::advance(ui::AlertView::kFadeDuration);
    EXPECT_EQ(answers.heard, std::vector{c.expected});
    EXPECT_EQ(device::Services::permissions()->status(PermissionKind::PhotoLibrary), c.expected);
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  }
}

TEST(Permissions, AnswerGivenAheadAnswersTheNextPromptOfItsKindOnly) {
  auto& hook = device::StandIns::permissions();
  // No prompt is up yet, so the answer is kept for the next microphone prompt. The camera request
  // below must not use it up.
  hook.answer(PermissionKind::Microphone, false);
  Answers microphone, camera;
  device::Services::permissions()->request(PermissionKind::Microphone, microphone.recorder());
  device::Services::permissions()->request(PermissionKind::Camera, camera.recorder());
  qvtest::drainMainLoop();
  EXPECT_EQ(microphone.heard, std::vector{MediaAuthorization::Denied});
  EXPECT_FALSE(hook.isPrompting(PermissionKind::Microphone));
  EXPECT_TRUE(camera.heard.empty());
  EXPECT_TRUE(hook.isPrompting(PermissionKind::Camera));
  // Closes the remaining prompt so that no alert is left on screen, while the object its callback
  // writes to is still alive.
  hook.answer(PermissionKind::Camera, false);
  qvtest::advance(ui::AlertView::kFadeDuration);
}

TEST(Permissions, MediaServicesAskThroughThePromptAndAnswerOffTheMainLoop) {
  auto& hook = device::StandIns::permissions();
  // -1 stands for no answer yet. It is atomic because the camera answers away from the main loop.
  std::atomic<int> granted{-1};
  device::Services::camera()->requestAccess([&](bool answer) { granted = answer; });
  qvtest::drainMainLoop();
  EXPECT_EQ(granted, -1);
  hook.answer(PermissionKind::Camera, true);
  // Draining the main loop alone would not do, since the answer comes from another queue, so the
  // test runs until the value changes.
  ASSERT_TRUE(qvtest::runUntil([&] { return granted != -1; }));
  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(device::Services::camera()->takePicture());

  // The outer optional is set once the callback has run; the inner one holds the error it brought.
  std::optional<std::optional<base::Error>> saved;
  device::Services::photoLibrary()->saveImage({0xFF, 0xD8, 0xFF}, "Marlento",
                                              [&](const auto& error) { saved = error; });
  qvtest::drainMainLoop();
  EXPECT_FALSE(saved) << "the save waits for the library's prompt";
  hook.answer(PermissionKind::PhotoLibrary, false);
  qvtest::drainMainLoop();
  ASSERT_TRUE(saved && *saved);
  EXPECT_EQ((*saved)->code, device::kAssetsLibraryAccessUserDeniedError);
  qvtest::advance(ui::AlertView::kFadeDuration);
}

}  // namespace
