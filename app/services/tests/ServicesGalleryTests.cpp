// The gallery of the dealer services: the notices with read and unread rows, a long notice, the
// push settings without a dictionary, all on and with the hour selector up, the settings of a
// dealer and of a mobile-number account, the about screen and a finished report, the four
// programme pages and the activity page loading and loaded, the feedback conversation (both
// sides, a voice bubble playing, the input bar in text and voice mode), its gender wheel, contact
// dialog and the recording overlay's three states, written to
// <build>/gallery/services/<Class>-<state>.png for people to look at.

#include <gtest/gtest.h>

#include <fstream>

#include "app/core/network/APIServers.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/AdlistItemModel.h"
#include "app/services/FeedbackCell.h"
#include "app/services/TQAboutUs.h"
#include "app/services/TQActivityView.h"
#include "app/services/TQFeedbackView.h"
#include "app/services/TQPromiseView.h"
#include "app/services/TQPushSettingView.h"
#include "app/services/TQSetUpView.h"
#include "app/services/TQSysNotiDetail.h"
#include "app/services/TQSysNotiList.h"
#include "app/services/TQTestView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "platform/base/value.h"
#include "platform/device/pasteboard.h"
#include "platform/device/services.h"
#include "platform/device/standin/feedback_stand_in.h"
#include "platform/ui/button.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace {

class ServicesGalleryTest : public servicestest::ServicesScreenTest {
 protected:
  // Opens the screen, writes its picture and closes it again.
  template <class Screen>
  void picture(const std::shared_ptr<Screen>& screen, const std::string& state,
               const std::function<void()>& before = {}) {
    open(screen);
    // The hook runs on the open screen, since that is where it can wait for loads or bring about
    // the state to be pictured; the settling after it takes in what it changed.
    if (before) before();
    harness->settle();
    gallery.add(screen->className(), state, *screen);
    // Closes without the default opening option, then lets a second pass so that the next screen
    // opens on a quiet stack.
    navigator->closeView(screen, 0);
    qvtest::advance(1);
  }

  qvtest::Gallery gallery{"services"};
};

TEST_F(ServicesGalleryTest, NoticesPushSettingsSettingsAboutAndReport) {
  base::Json notices = base::Json::array();
  const char* categories[] = {"系统公告", "审核通知", "活动通知", "账户通知", "服务通知"};
  // State is 0 for rows 0, 3 and 6 and 1 for the rest, so both looks appear among neighbours. The
  // ids fall from 90 to 83 while the dates rise: row 7 is sent on 2026-12-17 at 09:37. From row 5
  // on the five categories start over.
  for (int i = 0; i < 8; ++i)
    notices.push_back(
        {{"id", 90 - i},
         {"categoryname", categories[i % 5]},
         {"sysmessages",
          "<p>您发布的车源<b>大众 朗逸 2019款 1.5L 自动舒适版</b>"
          "已通过审核，现已在平台展示，请及时关注客户咨询。</p>"},
         {"state", i % 3 == 0 ? 0 : 1},
         {"sentdate", "2026-12-1" + std::to_string(i % 10) + " 09:3" + std::to_string(i) + ":00"}});
  // The answer must be in place before the screen is created, and its notice count has to follow
  // the number of rows built above.
  answer(
      "GET", "/wdx/v14/Notice/GetSystemNotice.ashx",
      base::dumpJson({{"returncode", 0}, {"result", {{"notices", notices}, {"noticecount", 8}}}}));
  // The condition is never true, so this simply waits 0.3 s for the loopback answer while the main
  // loop runs. Advancing the manual clock alone would not give the network that time.
  picture(TQSysNotiList::create(navigator->vMain()->bounds()), "read-and-unread",
          [] { qvtest::runUntil([] { return false; }, 0.3); });

  // Fourteen numbered paragraphs make the notice long enough to show how the detail screen handles
  // a text of many lines.
  std::string rules;
  for (int i = 1; i <= 14; ++i)
    rules += "<p>第" + std::to_string(i) +
             "条：车源信息须真实有效，车况、里程、价格与实车一致，"
             "不得发布虚假车源，一经核实将下架该车源并扣除积分。</p>";
  picture(
      TQSysNotiDetail::create(navigator->vMain()->bounds(), {{"id", 1},
                                                             {"categoryname", "系统公告"},
                                                             {"sysmessages", rules},
                                                             {"state", 1},
                                                             {"sentdate", "2026-12-10 09:30:00"}}),
      "long");

  // Has to come before the next line: once a push status is stored, the state without a dictionary
  // can't be pictured any more in this test.
  picture(TQPushSettingView::create(navigator->vMain()->bounds()), "no-dictionary");
  TQCacheManager::setPushStatus("1", true);
  picture(TQPushSettingView::create(navigator->vMain()->bounds()), "all-on");
  // Opened by hand because the selector only appears after a tap on the time field, and because
  // the picture is taken of the whole screen instead of this one view.
  auto push = TQPushSettingView::create(navigator->vMain()->bounds());
  open(push);
  driver().tap(push->timeField());
  push->selector()->selectRow(22, 0, false);
  push->selector()->selectRow(17, 1, false);
  qvtest::advance(1);
  harness->settle();
  gallery.addScreen("TQPushSettingView", "hour-selector");
  // Ends the editing before the screen closes, so the selector doesn't stay up for the pictures
  // that follow.
  push->endEditing(true);
  navigator->closeView(push, 0);
  qvtest::advance(1);

  for (int type : {1, 3}) {
    // Signs in before the screen is created, so it is built for that account. Type 3 stays signed
    // in for the rest of this test; the next test's setup signs in type 1 again.
    signIn(type);
    picture(TQSetUpView::create(navigator->vMain()->bounds()), "type-" + std::to_string(type),
            [] { qvtest::runUntil([] { return false; }, 0.3); });
  }
  picture(TQAboutUs::create(navigator->vMain()->bounds()), "shown");

  APIServers::setAddress(APIServers::kDownload, server.baseUrl());
  // One host that resolves and one that can't, as the .invalid domain is reserved, so the report
  // shows both outcomes.
  APIServers::setProbeHosts({"localhost", "no-such-host.invalid"});
  // A body of 204800 bytes, which is 200 × 1024, gives the download measurement something to time.
  answer("GET", "/download/appspeed/1.jpg", std::string(204800, 'x'));
  picture(TQTestView::create(navigator->vMain()->bounds()), "finished", [] {
    // A text on the pasteboard is taken as the sign that the report is finished, so the pasteboard
    // has to be empty before. Draining the main loop then runs what is still queued before the
    // picture is taken.
    qvtest::runUntil([] { return device::Services::pasteboard()->string().has_value(); }, 30);
    qvtest::drainMainLoop();
  });
}

TEST_F(ServicesGalleryTest, ProgrammePagesAndActivity) {
  APIServers::setAddress(APIServers::kMobilePages, server.baseUrl());
  const std::string steps =
      "<ul><li class=\"complete\">实名认证</li>"
      "<li class=\"complete\">发布 10 台车源</li><li>申请审核</li></ul>";
  const struct {
    int type;
    const char* path;
    std::string body;
  } pages[] = {
      {0, "/pages/wdx/promise.html", "<p>缴纳保证金，成为保证金商家。</p>"},
      {1, "/wdx/freetria/", steps},
      {2, "/pages/wdx/vipdesc.html", "<p>付费会员可查看数据中心。</p>"},
      {3, "/wdx/shopexponent/", "<p>店铺健康指数 86</p>"},
  };
  for (const auto& page : pages) {
    server.on("GET", page.path,
              qvtest::Reply::text(servicestest::html("programme", page.body),
                                  "text/html; charset=utf-8"));
    // Created outside the call because the hook below needs the screen itself to look at its
    // button.
    auto screen = TQPromiseView::create(navigator->vMain()->bounds(), page.type);
    picture(screen, "type-" + std::to_string(page.type), [&] {
      // Only type 1 has something to wait for, the button that comes up after its list of steps
      // has loaded. For the other types the condition holds at once, and the fixed half second
      // after it is all the time their pages get.
      qvtest::runUntil([&] { return page.type != 1 || !screen->promiseBtn()->isHidden(); }, 30);
      qvtest::runUntil([] { return false; }, 0.5);
    });
  }

  server.on("GET", "/activity/spring.html",
            qvtest::Reply::text(servicestest::html("春季特惠", "<p>春季特惠：全场车源九折。</p>"),
                                "text/html; charset=utf-8"));
  // Both activity screens get this same model; the second one is pictured while loading another
  // address.
  auto activity = AdlistItemModel::initWithJson({{"url", server.url("/activity/spring.html")}});
  auto loaded = TQActivityView::create(navigator->vMain()->bounds(), activity);
  picture(loaded, "loaded", [&] {
    loaded->loadWebWithString(*activity->url);
    // Waits for the web view to finish, then half a second more so that the page is drawn as well
    // as loaded.
    qvtest::runUntil([&] { return !loaded->webView()->wvMain()->wvBaseMain()->isLoading(); }, 30);
    qvtest::runUntil([] { return false; }, 0.5);
  });
  // The lambda is called on the spot to build a reply with a gate. The server holds that reply
  // until the gate opens, which keeps the screen loading for as long as the picture takes.
  server.on("GET", "/activity/slow.html", [] {
    auto reply = qvtest::Reply::text(servicestest::html("慢", ""), "text/html");
    reply.gate = "held";
    return reply;
  }());
  auto loading = TQActivityView::create(navigator->vMain()->bounds(), activity);
  picture(loading, "loading", [&] {
    loading->loadWebWithString(server.url("/activity/slow.html"));
    // Seeing the request at the server proves that the load is under way; a picture taken earlier
    // might show a screen that hasn't started.
    waitForRequests("/activity/slow.html", 1);
    qvtest::runUntil([] { return false; }, 0.3);
  });
  // The gate opens only after the picture is written, so that the held request can end before the
  // test does. Any toast left up is then put away.
  server.openGate("held");
  settleToast();
}

TEST_F(ServicesGalleryTest, FeedbackConversation) {
  // The two sides alternate, and the third record is the voice one: it has audio fields and a
  // reply id but no content.
  const base::Json conversation = base::Json::array({
      {{"type", "user_reply"},
       {"content", "车源同步到外站时总是提示失败，能帮忙看看吗？"},
       {"datetime", "2026-12-13 09:12:40"}},
      {{"type", "dev_reply"},
       {"content", "您好，已收到您的反馈，技术同事正在排查，预计今天内给您答复。"},
       {"datetime", "2026-12-13 09:20:05"}},
      {{"type", "user_reply"},
       {"datetime", "2026-12-13 09:22:18"},
       {"audio", "recording-3"},
       {"audio_length", 8},
       {"reply_id", "reply-3"}},
      {{"type", "dev_reply"}, {"content", "好的，谢谢"}, {"datetime", "2026-12-13 09:25:00"}},
  });
  std::ofstream(device::FeedbackStandIn::conversationPath()) << conversation.dump();
  auto screen = openFeedback();
  // Row 3 is the third record, as the records start at row 1. The index has to move if the
  // conversation above changes, since the cast doesn't check what it gets.
  auto voice = std::static_pointer_cast<FeedbackCell>(
      screen->tvFeedback()->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 0)));
  driver().tap(voice->audioBtn());
  // Two steps of 0.3 s bring the speaker to its third frame, well inside the 8 s of the recording.
  qvtest::advance(0.6);
  harness->settle();
  gallery.add("TQFeedbackView", "conversation-voice-playing", *screen);

  driver().tap(screen->tvInput());
  qvtest::advance(0.3);
  driver().typeText("导出的表格里能加上车架号吗？");
  harness->settle();
  gallery.addScreen("TQFeedbackView", "input-text-mode");
  // The typed text is never sent; ending the editing clears the way to the voice button.
  screen->endEditing(true);
  qvtest::advance(0.3);

  driver().tap(screen->btnVoice());
  harness->settle();
  gallery.add("TQFeedbackView", "input-voice-mode", *screen);
  // The press has to stay down while pictures are taken, which a tap can't do, so the touches are
  // sent directly. The numbers 80 and 81 keep the two presses apart as separate touches.
  auto& dispatcher = ui::EventDispatcher::shared();
  const ui::Point press = driver().screenPointOf(*screen->btnRecord());
  dispatcher.touchDown(80, press);
  harness->settle();
  gallery.add("TQFeedbackView", "recording", *screen);
  // Moving 150 points up, towards smaller y, arms the cancelling; the finger is then lifted at
  // that same point, so the first recording ends while armed.
  dispatcher.touchMove(80, {press.x, press.y - 150});
  harness->settle();
  gallery.add("TQFeedbackView", "recording-cancel-armed", *screen);
  dispatcher.touchUp(80, {press.x, press.y - 150});
  harness->settle();
  dispatcher.touchDown(81, press);
  // Held for just 0.4 s and released on the button itself, so the overlay shows its message for a
  // recording that is too short.
  qvtest::advance(0.4);
  dispatcher.touchUp(81, press);
  harness->settle();
  gallery.add("TQFeedbackView", "recording-too-short", *screen);
  qvtest::advance(0.6);

  driver().tap(screen->selectButton(TQFeedbackView::kTagGender));
  qvtest::advance(0.3);
  harness->settle();
  gallery.add("TQFeedbackView", "gender-wheel", *screen);
  // Nothing here closes the gender wheel first, so the contact button is tapped straight from that
  // state.
  driver().tap(screen->selectButton(TQFeedbackView::kTagContact));
  qvtest::advance(0.4);
  harness->settle();
  gallery.add("TQFeedbackView", "contact-dialog", *screen);
  // The dialog is cancelled and given time to go before its screen is closed underneath it.
  driver().tap(driver().findOne<ui::Button>("取消"));
  qvtest::advance(0.4);
  navigator->closeView(screen, 0);
  qvtest::advance(1);
}

}  // namespace
