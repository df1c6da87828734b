#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/base/notification_center.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"
#include "platform/device/application.h"
#include "platform/device/contacts.h"
#include "platform/device/feedback.h"
#include "platform/device/message_composer.h"
#include "platform/device/permissions.h"
#include "platform/device/photos.h"
#include "platform/device/services.h"
#include "platform/device/share.h"
#include "platform/device/speech.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/feedback_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/permissions_stand_in.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/speech_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/system_screens_stand_in.h"
#include "platform/device/standin/telephony_stand_in.h"
#include "platform/device/telephony.h"
#include "sim/simulator/DeviceEvents.h"
#include "sim/simulator/ScriptRunner.h"
#include "tests/support/base/test_environment.h"

namespace {

using Words = std::vector<std::string>;

// What the application hears, one line per delegate call.
class ApplicationRecordingDelegate : public device::ApplicationDelegate {
 public:
  std::vector<std::string> heard;

  void didBecomeActive() override { heard.push_back("active"); }
  void willResignActive() override { heard.push_back("resign"); }
  void didEnterBackground() override { heard.push_back("background"); }
  void willEnterForeground() override { heard.push_back("foreground"); }
  void didReceiveMemoryWarning() override { heard.push_back("memory warning"); }
  bool openURL(const std::string& url, const std::string&) override {
    heard.push_back("url " + url);
    return true;
  }
  void performActionForShortcutItem(const device::ShortcutItem& item,
                                    std::function<void(bool)> completion) override {
    heard.push_back("shortcut " + item.type + " " + item.localizedTitle);
    completion(true);
  }
  void didReceiveRemoteNotification(const base::Json& payload) override {
    // The dump is compact and keeps the payload's key order, so the expected texts fix that order
    // too.
    heard.push_back("push " + payload.dump());
  }
  void didRegisterForRemoteNotifications(const std::vector<unsigned char>& token) override {
    // Bytes are written as decimals, each with a comma after it, so that a zero byte shows: 00ff10
    // becomes "0,255,16,".
    std::string bytes;
    for (unsigned char byte : token) bytes += std::to_string(byte) + ",";
    heard.push_back("token " + bytes);
  }
};

class DeviceEventsTest : public ::testing::Test {
 protected:
  // The delegate is in place before the launch, and what the launch itself reports is dropped, so
  // tests see only their own events.
  void SetUp() override {
    device::Services::application()->setDelegate(delegate);
    device::StandIns::application().launch();
    delegate->heard.clear();
  }
  // Fails the test when the event is refused, and otherwise hands over the record and leaves it
  // empty.
  std::vector<std::string> deliver(const Words& words) {
    EXPECT_EQ(sim::deliverDeviceEvent(words), "") << words[0];
    return std::exchange(delegate->heard, {});
  }
  // What the device menu delivers when the person takes the event's example.
  std::string fromMenu(const std::string& name) {
    // An event without arguments gets no blank after its name. A name missing from the menu
    // returns a text, so a caller expecting an empty one fails with the reason.
    for (const auto& event : sim::deviceEvents()) {
      if (name == event.name)
        return sim::deliverDeviceEventLine(name + (*event.arguments ? " " : "") + event.example,
                                           output);
    }
    return "no menu item " + name;
  }
  // A script of the one step: why it failed, or an empty text.
  std::string asStep(const std::string& line) {
    // events.txt is only the name a failure quotes, as in "events.txt:1:"; the step itself comes
    // from the text.
    sim::ScriptRunner runner(output, 1);
    return runner.run(line + "\n", "events.txt").failure;
  }

  std::shared_ptr<ApplicationRecordingDelegate> delegate =
      std::make_shared<ApplicationRecordingDelegate>();
  std::filesystem::path output = std::filesystem::path(base::Sandbox::tmp()) / "out";
};

// The steps share one application, so their order matters: the push after background finds it in
// the background, and resign and activate start from the active state that push restored.
TEST_F(DeviceEventsTest, ApplicationEventsReachTheDelegateThroughTheIntake) {
  // The two numbers become t and st, the third word the text args.ext and the fourth aps.alert.
  // With only two words, as in the next push, args and aps are left out altogether.
  EXPECT_EQ(deliver({"push", "3", "4", "123", "新的车源"}),
            (Words{R"(push {"t":3,"st":4,"args":{"ext":"123"},"aps":{"alert":"新的车源"}})"}));
  EXPECT_EQ(deliver({"push", "2", "1"}), (Words{R"(push {"t":2,"st":1})"}));
  EXPECT_EQ(deliver({"background"}), (Words{"resign", "background"}));
  // From the background a tapped push brings the application to the front first.
  EXPECT_EQ(deliver({"push", "6", "0"}), (Words{"foreground", R"(push {"t":6,"st":0})", "active"}));
  EXPECT_EQ(deliver({"link", "tesmarin://cardetail?carid=1"}),
            (Words{"url tesmarin://cardetail?carid=1"}));
  EXPECT_EQ(deliver({"shortcut", "search", "搜索"}), (Words{"shortcut search 搜索"}));
  EXPECT_EQ(deliver({"resign"}), (Words{"resign"}));
  EXPECT_EQ(deliver({"activate"}), (Words{"active"}));
  EXPECT_EQ(deliver({"low-memory"}), (Words{"memory warning"}));
  EXPECT_EQ(deliver({"push-token", "00ff10"}), (Words{"token 0,255,16,"}));
}

// Without a title word the title comes from the registered item of the same type; the search
// shortcut in the test above names its own.
TEST_F(DeviceEventsTest, ShortcutOfTheApplicationCarriesItsOwnTitle) {
  device::Services::application()->setShortcutItems(
      {{.type = "publish", .localizedTitle = "发车"}});
  EXPECT_EQ(deliver({"shortcut", "publish"}), (Words{"shortcut publish 发车"}));
}

TEST_F(DeviceEventsTest, LocationAndCallsGoThroughTheStandIns) {
  deliver({"location", "39.9042", "116.4074"});
  auto position = device::StandIns::location().position();
  ASSERT_TRUE(position);
  EXPECT_EQ(position->coordinate, (device::Coordinate{39.9042, 116.4074}));

  std::vector<device::CallState> states;
  auto centre = device::Services::telephony()->createCallCenter();
  // The handler must be in place before the phone rings, or the first state would be missed.
  centre->setCallEventHandler(
      [&states](const device::Call& call) { states.push_back(call.state); });
  deliver({"call-incoming", "13800138000"});
  deliver({"call-ended"});
  device::StandIns::telephony().flush();  // the handler runs on the telephony queue
  EXPECT_EQ(states, (std::vector<device::CallState>{device::CallState::Incoming,
                                                    device::CallState::Disconnected}));
}

// A call can be answered from either side: first one the application dials, answered from the
// menu, then one that rings, answered by a script step. With both hung up there is nothing to
// answer, and the event says so.
TEST_F(DeviceEventsTest, CallAnsweredConnectsTheCallUnderWay) {
  auto& phone = device::StandIns::telephony();
  phone.dialURL("tel:13800138000");
  EXPECT_EQ(fromMenu("call-answered"), "");
  EXPECT_EQ(phone.currentCallState(), device::CallState::Connected);
  phone.hangUp();
  phone.ringIncoming("13900000000");
  EXPECT_EQ(asStep("call-answered"), "");
  EXPECT_EQ(phone.currentCallState(), device::CallState::Connected);
  phone.hangUp();
  // Lets the telephony queue finish before the refusal is checked.
  phone.flush();
  EXPECT_EQ(sim::deliverDeviceEvent({"call-answered"}),
            "call-answered: no call is dialling or ringing");
}

// An answer finishes the composer, so it is presented anew for each of the three. The menu's
// example stands for sent, as the first result shows, and once the third answer is given a further
// one is refused.
TEST_F(DeviceEventsTest, MessageFinishesTheComposerOnScreen) {
  auto composer = device::Services::messageComposer();
  std::vector<device::MessageComposeResult> results;
  auto record = [&results](device::MessageComposeResult result) { results.push_back(result); };
  composer->present({"13800138000"}, "您好", record);
  EXPECT_EQ(fromMenu("message"), "");
  composer->present({"13800138000"}, "您好", record);
  EXPECT_EQ(asStep("message failed"), "");
  composer->present({"13800138000"}, "您好", record);
  EXPECT_EQ(asStep("message cancelled"), "");
  EXPECT_EQ(results,
            (std::vector{device::MessageComposeResult::Sent, device::MessageComposeResult::Failed,
                         device::MessageComposeResult::Cancelled}));
  EXPECT_EQ(sim::deliverDeviceEvent({"message", "sent"}),
            "message: no message composer is showing");
}

TEST_F(DeviceEventsTest, ContactsAreAddedAndTheAddressBookAskedThroughItsStore) {
  EXPECT_EQ(fromMenu("contacts"), "");
  EXPECT_EQ(asStep("contacts add \"李 四\" 13900000000 010-12345678"), "");
  // The answer is given before the application asks, so it waits for the request below.
  EXPECT_EQ(asStep("permission contacts deny"), "");
  auto store = device::Services::contacts();
  // Starts as true, so that the false expected below proves the callback ran.
  bool granted = true;
  store->requestAccess([&granted](bool answer, const auto&) { granted = answer; });
  device::StandIns::contacts().flush();
  EXPECT_FALSE(granted);
  EXPECT_EQ(store->authorizationStatus(), device::ContactsAuthorization::Denied);

  // A denied status is settled; setting it back to undetermined lets the second request take a new
  // answer.
  device::StandIns::contacts().setAuthorizationStatus(device::ContactsAuthorization::NotDetermined);
  EXPECT_EQ(sim::deliverDeviceEventLine("permission contacts allow"), "");
  store->requestAccess([&granted](bool answer, const auto&) { granted = answer; });
  device::StandIns::contacts().flush();
  EXPECT_TRUE(granted);
  // Both contacts were added before access was granted and come back in the order of adding: the
  // menu's example with one number, then 李 四, whose quoted name keeps its blank and who has two
  // numbers.
  auto book = store->fetchAllContacts();
  ASSERT_EQ(book.contacts.size(), 2u);
  EXPECT_EQ(device::fullName(book.contacts[0]), "张三");
  EXPECT_EQ(book.contacts[0].phoneNumbers[0].number, "13800138000");
  EXPECT_EQ(device::fullName(book.contacts[1]), "李 四");
  ASSERT_EQ(book.contacts[1].phoneNumbers.size(), 2u);
  EXPECT_EQ(book.contacts[1].phoneNumbers[1].number, "010-12345678");
}

// What a share panel hears, one line per answer.
struct DeviceEventsShareLog : device::ShareCallbacks {
  std::vector<std::string> log;
  void didFinishShare(int code) override { log.push_back("finish " + std::to_string(code)); }
  void didCloseShareScreen() override { log.push_back("close"); }
};

// The menu's example is given with no share waiting and is kept for the wxsession share, which
// finishes with 200. The later two answers meet a share that is already waiting.
TEST_F(DeviceEventsTest, ShareAnswersTheWaitingShareOrTheNext) {
  auto share = device::Services::share();
  auto callbacks = std::make_shared<DeviceEventsShareLog>();
  EXPECT_EQ(fromMenu("share"), "");  // the next share
  share->share("wxsession", {"", {}, callbacks});
  qvtest::drainMainLoop();
  // With no response set, an sms share stays open until an event answers it.
  device::StandIns::share().setResponse("sms", std::nullopt);
  share->share("sms", {"", {}, callbacks});
  EXPECT_EQ(asStep("share close"), "");  // the share waiting
  share->share("sms", {"", {}, callbacks});
  EXPECT_EQ(asStep("share 5050"), "");
  EXPECT_EQ(callbacks->log, (Words{"finish 200", "close", "finish 5050"}));
}

// An application installed beside this one is one the application may open, until removed.
TEST_F(DeviceEventsTest, AppInstallsAndRemovesAnApplicationBesideThisOne) {
  auto share = device::Services::share();
  EXPECT_FALSE(share->isMessengerInstalled());
  // The menu's example installs the messenger, which the share service then reports; removing it
  // by its name turns the report back.
  EXPECT_EQ(fromMenu("app"), "");
  EXPECT_TRUE(share->isMessengerInstalled());
  EXPECT_EQ(asStep("app remove weixin"), "");
  EXPECT_FALSE(share->isMessengerInstalled());
  // The application's name alone is refused: the step has to say whether it is installed or
  // removed.
  EXPECT_NE(asStep("app weixin"), "");
}

// A failed post leaves the conversation as it was.
TEST_F(DeviceEventsTest, FeedbackRepliesComeWithTheNextFetchAndAPostCanFail) {
  auto feedback = device::Services::feedback();
  // Reads the conversation afresh at each call, so the same helper serves before and after the
  // fetch.
  auto contents = [&feedback] {
    Words texts;
    for (const auto& entry : feedback->topicAndReplies())
      texts.push_back(base::stringValue(base::member(entry, "content")));
    return texts;
  };
  EXPECT_EQ(fromMenu("feedback-reply"), "");
  EXPECT_EQ(asStep("feedback-reply \"请升级到最新版本\""), "");
  EXPECT_TRUE(contents().empty()) << "the replies wait for a fetch";
  // One fetch brings both waiting replies, in the order they were given.
  feedback->get();
  qvtest::drainMainLoop();
  EXPECT_EQ(contents(), (Words{"您好，已为您处理", "请升级到最新版本"}));

  // Each feedback-fail spends itself on one post: a and b are lost, and c, posted with no failure
  // left, joins the two replies.
  EXPECT_EQ(fromMenu("feedback-fail"), "");
  feedback->post({{"content", "a"}});
  EXPECT_EQ(asStep("feedback-fail"), "");
  feedback->post({{"content", "b"}});
  feedback->post({{"content", "c"}});
  qvtest::drainMainLoop();
  EXPECT_EQ(contents(), (Words{"您好，已为您处理", "请升级到最新版本", "c"}));
}

// With a text the event fills the pasteboard; without one it writes what the pasteboard holds to
// pasteboard.txt in the output folder.
TEST_F(DeviceEventsTest, PasteboardTakesATextAndWritesWhatItHolds) {
  const auto written = [this]() -> std::string {
    auto bytes = base::files::readFile((output / "pasteboard.txt").string());
    // "(none)" tells a missing file from an empty one, which the first check depends on.
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
  };
  EXPECT_EQ(asStep("pasteboard"), "");
  EXPECT_EQ(written(), "") << "an empty pasteboard writes an empty file";
  EXPECT_EQ(fromMenu("pasteboard"), "");
  EXPECT_EQ(device::Services::pasteboard()->string(), "13800138000");
  EXPECT_EQ(asStep("pasteboard \"粤B 12345\""), "");
  // The output folder has to be passed along here, since the file is written into it.
  EXPECT_EQ(sim::deliverDeviceEventLine("pasteboard", output), "");
  EXPECT_EQ(written(), "粤B 12345");
}

// What a voice input hears, one line per result.
struct DeviceEventsListener : device::SpeechRecognizerDelegate {
  std::vector<std::string> heard;
  void onResults(const base::Json& results, bool isLast) override {
    // The first element maps each recognised text to its confidence. Only the texts are kept, with
    // a mark on those of the final result.
    for (const auto& [text, confidence] : results[0].items())
      heard.push_back(text + (isLast ? " (last)" : ""));
  }
  void onError(const base::Error&) override { heard.push_back("error"); }
};

// A picture can be named by one of the camera's samples or by the path of a file; both the camera
// and the album take either.
TEST_F(DeviceEventsTest, CameraAndAlbumTakePictureFilesAndTheCamerasSamples) {
  const std::string own = qvtest::sandboxRoot() + "/own.jpg";
  std::ofstream(own, std::ios::binary) << "\xFF\xD8\xFF";
  EXPECT_EQ(sim::deliverDeviceEvent({"camera", "picture", "sample_03_rear"}), "");
  EXPECT_EQ(sim::deliverDeviceEvent({"camera", "picture", own}), "");
  auto camera = device::Services::camera();
  // Two pictures were handed to the camera, so two are taken, and they come in the order they were
  // given.
  ASSERT_TRUE(camera->takePicture() && camera->takePicture());
  const auto& taken = device::StandIns::camera().takenPictures();
  // The sample's bare name was resolved to its .png file, while the given path is kept as it is.
  EXPECT_EQ(std::filesystem::path(taken[0]).filename(), "sample_03_rear.png");
  EXPECT_EQ(taken[1], own);

  EXPECT_EQ(sim::deliverDeviceEvent({"album", "add", "sample_04_dusk"}), "");
  EXPECT_EQ(sim::deliverDeviceEvent({"album", "add", own}), "");
  // Access is granted before the album's pictures are read.
  device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Authorized);
  auto photos = device::Services::photoLibrary()->assets();
  ASSERT_EQ(photos.size(), 2u);
  // The newest comes first: the file added second is IMG_0002, and each identifier keeps the
  // extension of its own file.
  EXPECT_EQ(photos[0].identifier, "IMG_0002.jpg");
  EXPECT_EQ(photos[1].identifier, "IMG_0001.png");
}

// The camera prompt is already showing when its answer comes; the microphone's answer comes first
// and waits for the request. Each answer stays with its own kind, so the photo library remains
// undetermined.
TEST_F(DeviceEventsTest, PermissionAnswersThePromptShowingOrTheNextOne) {
  auto permissions = device::Services::permissions();
  std::vector<device::MediaAuthorization> heard;
  auto record = [&heard](device::MediaAuthorization status) { heard.push_back(status); };
  permissions->request(device::PermissionKind::Camera, record);
  EXPECT_EQ(sim::deliverDeviceEvent({"permission", "camera", "deny"}), "");
  EXPECT_EQ(sim::deliverDeviceEvent({"permission", "microphone", "allow"}), "");
  permissions->request(device::PermissionKind::Microphone, record);
  // The answers are checked only after the main loop has run whatever callbacks were still due.
  qvtest::drainMainLoop();
  EXPECT_EQ(heard, (std::vector{device::MediaAuthorization::Denied,
                                device::MediaAuthorization::Authorized}));
  EXPECT_EQ(permissions->status(device::PermissionKind::PhotoLibrary),
            device::MediaAuthorization::NotDetermined);
}

// Each word of the event is one result, and the final word is marked as last. That ends the
// listening, so the next speech event finds no recogniser.
TEST_F(DeviceEventsTest, SpeechIsHeardByTheListeningRecogniser) {
  auto speech = device::Services::speech();
  speech->createUtility("appid=5a3c9e1f");
  auto recognizer = speech->createRecognizer();
  auto listener = std::make_shared<DeviceEventsListener>();
  recognizer->setDelegate(listener);
  // Speech is refused unless a recogniser is listening, so the start has to succeed first.
  ASSERT_TRUE(recognizer->start());
  EXPECT_EQ(sim::deliverDeviceEvent({"speech", "白色宝马", "三系"}), "");
  qvtest::drainMainLoop();
  EXPECT_EQ(listener->heard, (Words{"白色宝马", "三系 (last)"}));
  EXPECT_EQ(sim::deliverDeviceEvent({"speech", "再说一遍"}),
            "speech: no recogniser is listening (start the voice input first)");
}

TEST_F(DeviceEventsTest, WrongWordsAreRefusedWithTheReasonAndDeliverNothing) {
  // The cases cover missing and surplus words as well as values of the wrong kind: 3.5 is a number
  // but not a whole one, 91 is beyond the latitude limit, abc has an odd number of digits, and zz
  // has an even number but is not hexadecimal.
  const struct {
    Words words;
    const char* reason;
  } cases[] = {
      {{"push", "3"}, "usage: push T ST [EXT [ALERT]]"},
      {{"push", "x", "4"}, "push: the type and subtype are whole numbers"},
      {{"push", "3.5", "4"}, "push: the type and subtype are whole numbers"},
      {{"link"}, "usage: link URL"},
      {{"background", "now"}, "usage: background"},
      {{"location", "91", "0"}, "location: a latitude within ±90 and a longitude within ±180"},
      {{"location", "north", "0"}, "location: a latitude within ±90 and a longitude within ±180"},
      {{"push-token", "abc"}, "push-token: an even number of hexadecimal digits"},
      {{"push-token", "zz"}, "push-token: an even number of hexadecimal digits"},
      {{"shake"}, "unknown event shake"},
      {{"camera", "shoot", "sample_02_side"}, "usage: camera picture PICTURE"},
      {{"camera", "picture", "sample_09"},
       "camera: no picture file (.jpg, .png, .gif) or camera sample named sample_09"},
      {{"album", "add", "CMakeLists.txt"},
       "album: no picture file (.jpg, .png, .gif) or camera sample named CMakeLists.txt"},
      {{"permission", "calendar", "allow"},
       "permission: the kinds are camera, album, microphone and contacts"},
      {{"permission", "camera", "maybe"},
       "usage: permission camera|album|microphone|contacts allow|deny"},
      {{"permission", "contacts"}, "usage: permission camera|album|microphone|contacts allow|deny"},
      {{"speech"}, "usage: speech TEXT [TEXT…]"},
      {{"call-answered", "now"}, "usage: call-answered"},
      {{"message"}, "usage: message sent|failed|cancelled"},
      {{"message", "read"}, "usage: message sent|failed|cancelled"},
      {{"contacts", "add", "张三"}, "usage: contacts add NAME NUMBER [NUMBER…]"},
      {{"contacts", "remove", "张三", "13800138000"}, "usage: contacts add NAME NUMBER [NUMBER…]"},
      {{"contacts", "add", "", "13800138000"}, "contacts: the contact needs a name"},
      {{"share"}, "usage: share CODE|close"},
      {{"share", "ok"}, "usage: share CODE|close"},
      {{"share", "200", "close"}, "usage: share CODE|close"},
      {{"feedback-reply"}, "usage: feedback-reply TEXT"},
      {{"feedback-fail", "twice"}, "usage: feedback-fail"},
      {{"pasteboard", "a", "b"}, "usage: pasteboard [TEXT]"},
  };
  // Taken before the loop, because the two refused locations must not bring in a position where
  // there was none.
  const auto position = device::StandIns::location().position();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0]);
    EXPECT_EQ(sim::deliverDeviceEvent(c.words), c.reason);
    // A script names the step's line and the same reason (a script's unknown words are no step).
    if (!sim::isDeviceEvent(c.words[0])) continue;
    std::string line;
    // Every word is quoted so that blanks and the empty contact name survive the script's
    // splitting: push and 3 become "push" "3".
    for (const auto& word : c.words) line += (line.empty() ? "" : " ") + ("\"" + word + "\"");
    EXPECT_THAT(asStep(line), ::testing::HasSubstr("events.txt:1: " + line + ": " + c.reason));
  }
  EXPECT_TRUE(delegate->heard.empty());
  EXPECT_EQ(device::StandIns::location().position().has_value(), position.has_value());
  // A picture left over from a refused camera event would be taken now in place of sample_01.
  ASSERT_TRUE(device::StandIns::camera().takePicture());
  EXPECT_TRUE(std::filesystem::path(device::StandIns::camera().takenPictures()[0])
                  .filename()
                  .string()
                  .starts_with("sample_01"))
      << "nothing was queued";
  auto& permissions = device::StandIns::permissions();
  // A stored answer would settle this request at once, so a prompt still showing proves that the
  // refused permission events left none.
  permissions.request(device::PermissionKind::Camera, nullptr);
  EXPECT_TRUE(permissions.isPrompting(device::PermissionKind::Camera)) << "no answer was queued";
  // Closes the prompt opened for the check above.
  permissions.answer(device::PermissionKind::Camera, false);
  // Access is granted first, so that an empty address book means nobody was added and not that
  // reading it was denied.
  device::StandIns::contacts().setAuthorizationStatus(device::ContactsAuthorization::Authorized);
  EXPECT_TRUE(device::Services::contacts()->fetchAllContacts().contacts.empty()) << "nobody added";
  // The one pasteboard case has too many words, so it must not have written the file either.
  EXPECT_FALSE(std::filesystem::exists(output / "pasteboard.txt"));
}

}  // namespace
