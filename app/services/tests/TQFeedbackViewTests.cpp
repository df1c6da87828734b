// The feedback conversation: the greeting, the records that reach the package, the input's limits
// and growth, recording by press length and finger moves, the select bar's wheel and the contact
// dialog, a failed post giving its text back, and closing silencing the microphone and speaker.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

#include "app/services/FeedbackCell.h"
#include "app/services/TQFeedbackView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/device/standin/feedback_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/keyboard_driver.h"

namespace {

// 2026-12-14 02:30:05 UTC: 10:30:05 in Shanghai.
constexpr double kFeedbackNow = 1797215405;

class TQFeedbackViewTest : public servicestest::ServicesScreenTest {
 protected:
  // The clock is set after the base fixture and before a test opens a screen, because the datetime
  // of a sent message is compared with this instant: the first send must read 10:30:05.
  void SetUp() override {
    ServicesScreenTest::SetUp();
    qvtest::clock().set(kFeedbackNow);
  }
  static device::FeedbackStandIn& package() { return device::StandIns::feedback(); }
  static base::Json conversation() { return device::Services::feedback()->topicAndReplies(); }
  // Overwrites the whole stored conversation. The stream is a temporary, so the file is flushed
  // and closed when the statement ends, and a screen opened on the next line reads complete JSON.
  static void storeConversation(const base::Json& records) {
    std::ofstream(device::FeedbackStandIn::conversationPath()) << records.dump();
  }
  // A conversation longer than the screen: texts of one to six sentences, every fifth message
  // a voice one.
  static base::Json longConversation(int count) {
    base::Json records = base::Json::array();
    for (int i = 0; i < count; ++i) {
      // Even indexes are the user's and odd ones support's. The minute is 10 + i, so 40 records
      // run from 09:10 to 09:49; a count above 50 would pass minute 59.
      base::Json record = {{"type", i % 2 ? "dev_reply" : "user_reply"},
                           {"datetime", "2026-12-13 09:" + std::to_string(10 + i) + ":00"},
                           {"reply_id", "reply-" + std::to_string(i)}};
      // Voice records fall on 4, 9, 14 and so on, and carry no content field at all, so row
      // heights and cell texts are also exercised for records without text.
      if (i % 5 == 4) {
        record["audio"] = "recording-" + std::to_string(i);
        record["audio_length"] = 3;
      } else {
        std::string content;
        // The bound is inclusive: i = 0 gives one sentence, i = 5 gives six, and i = 6 starts
        // again at one. The changing lengths make the row heights differ.
        for (int n = 0; n <= i % 6; ++n) content += "车源同步到外站时提示失败。";
        record["content"] = content;
      }
      records.push_back(record);
    }
    return records;
  }
  // The conversation's end is in view.
  static bool showsItsEnd(const ui::TableView& table) {
    // At the end, offset plus visible height equals the content height, for example 900 + 400 =
    // 1300. The half point absorbs rounding. A conversation shorter than the table does not count
    // as at its end, so callers need one that overflows it.
    return std::abs(table.contentOffset().y + table.bounds().height() -
                    table.contentSize().height) < 0.5;
  }
  // Runs one full send: focus the input, let the keyboard come up, type, tap send, deliver the
  // queued results, then let the movement after the post finish so that the next tap lands on
  // views at rest.
  void typeAndSend(TQFeedbackView& screen, const std::string& text) {
    driver().tap(screen.tvInput());
    qvtest::advance(0.3);
    // A fatal assertion in a helper leaves only the helper. The calling test carries on, so its
    // later expectations fail as well when typing was refused.
    ASSERT_TRUE(driver().typeText(text));
    driver().tap(screen.btnSend());
    qvtest::drainMainLoop();
    qvtest::advance(0.3);
    harness->settle();
  }
  // Presses the record button in its middle, moves the finger through `moves` (heights above the
  // middle, seconds after the press) and lifts it at `lift` seconds.
  void record(TQFeedbackView& screen, const std::vector<std::pair<double, double>>& moves,
              double lift) {
    auto& dispatcher = ui::EventDispatcher::shared();
    const ui::Point centre = driver().screenPointOf(*screen.btnRecord());
    ui::Point at = centre;
    // Each press needs a finger number of its own. In the press-length test overlayTexts is
    // cleared before each press, so its four presses use 90, 91, 92 and 93 from the presses
    // counter alone.
    const int finger = 90 + int(overlayTexts.size()) + presses++;
    dispatcher.touchDown(finger, centre);
    harness->settle();
    double elapsed = 0;
    for (const auto& [above, time] : moves) {
      // Times count from the press, so the clock advances by the difference: moves at 0.5 and 1.0
      // with a lift at 1.5 advance 0.5 three times. Moves must be in ascending order and the lift
      // no earlier than the last one.
      qvtest::advance(time - elapsed);
      elapsed = time;
      // Screen y grows downwards, so a height above the middle is subtracted. The offset is taken
      // from the centre and not from the last position, so a move of 0 brings the finger back to
      // the middle.
      at = {centre.x, centre.y - above};
      dispatcher.touchMove(finger, at);
      harness->settle();
      // The text is read after the layout has settled from this move, giving one entry per move; a
      // label without text is noted as an empty string.
      overlayTexts.push_back(screen.lbRecording()->text().value_or(""));
    }
    qvtest::advance(lift - elapsed);
    // The finger lifts where its last move left it, or in the middle when there were none. This is
    // what makes a press end inside or outside the button.
    dispatcher.touchUp(finger, at);
    qvtest::drainMainLoop();
    harness->settle();
  }
  std::vector<std::string> overlayTexts;
  int presses = 0;
};

TEST_F(TQFeedbackViewTest, TheGreetingLeadsAConversationThatHasNone) {
  const base::Json mine = {
      {"type", "user_reply"}, {"content", "能导出吗"}, {"datetime", "2026-12-13 09:00:00"}};
  const base::Json greeting = {{"type", "dev_reply"}, {"content", "欢迎"}, {"datetime", ""}};
  // The rule under test is that a greeting is put in front unless the stored conversation already
  // starts with a support message that has no time. In the last case the stored welcome therefore
  // stays the only one.
  const struct {
    const char* name;
    base::Json stored;
    std::vector<std::string> shown;  // contents, in order
  } cases[] = {
      {"empty", base::Json::array(), {TQFeedbackView::kGreeting}},
      {"messages", base::Json::array({mine}), {TQFeedbackView::kGreeting, "能导出吗"}},
      {"a greeting first", base::Json::array({greeting, mine}), {"欢迎", "能导出吗"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeConversation(c.stored);
    // The second opening would show two greetings if the first had written its own into the
    // package.
    for (int opening = 0; opening < 2; ++opening) {
      auto screen = openFeedback();
      std::vector<std::string> shown;
      for (const auto& record : screen->dataArray())
        shown.push_back(base::stringValue(base::member(record, "content")));
      EXPECT_EQ(shown, c.shown) << "opening " << opening;
      // Row 0 is the greeting in each case, whether added by the screen or stored.
      auto first = std::static_pointer_cast<FeedbackCell>(
          screen->tvFeedback()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
      ASSERT_TRUE(first);
      EXPECT_TRUE(first->isLeft());
      EXPECT_EQ(first->labTime()->text().value_or(""), "");
      EXPECT_EQ(first->ivBg()->frame().minY(), 0) << "no time: the bubble starts at the top";
      // The test hands over its own pointer, since a reference kept here would keep the screen
      // alive and defeat the check that it is freed.
      closeAndCheckFreed(std::move(screen));
    }
    EXPECT_EQ(conversation(), c.stored) << "the screen adds nothing to the package";
  }
}

TEST_F(TQFeedbackViewTest, MessagesCarryTheCodesAndContactAndTheReplyComesOnTheLeft) {
  auto screen = openFeedback();
  // An empty input cannot be sent; the button is disabled on opening and again once a send has
  // cleared the text.
  EXPECT_FALSE(screen->btnSend()->isEnabled());
  EXPECT_EQ(screen->topBar()->btnTitle()->currentTitle(), "用户反馈");
  typeAndSend(*screen, "希望增加导出功能");
  EXPECT_EQ(screen->tvInput()->text(), "");
  EXPECT_FALSE(screen->btnSend()->isEnabled());

  package().addSupportReply("您好，已记录");
  // A contact with spaces around it: the records carry it as typed, the package's user
  // information trimmed.
  driver().tap(screen->selectButton(TQFeedbackView::kTagContact));
  qvtest::advance(0.3);
  driver().tap(screen->tfContact());
  qvtest::advance(0.3);
  driver().typeText(" qq 12345 ");
  driver().tap(driver().findOne<ui::Button>("确定"));
  qvtest::advance(0.5);
  harness->settle();
  EXPECT_EQ(package().userInfo(), base::Json({{"contact", {{"plain", "qq 12345"}}}}));
  EXPECT_EQ(screen->selectButton(TQFeedbackView::kTagContact)->currentTitle(), "qq 12345");
  // The first message went out before a contact was given and this one after it, so the two
  // records show that the contact field appears only once there is one.
  typeAndSend(*screen, "第二条");
  driver().tap(screen->btnVoice());
  // A press without moves, held for 1.2 s, is long enough to be posted and is counted as one
  // second.
  record(*screen, {}, 1.2);

  const base::Json records = conversation();
  // Two texts, the support reply and the voice message; the greeting is not among them. The
  // assertion is fatal because the lines below index up to records[3].
  ASSERT_EQ(records.size(), 4u) << records.dump();
  // The time of sending, in Shanghai; the clock moved a little between the messages.
  const auto check = [](const base::Json& record, base::Json expected) {
    base::Json sent = record;
    // These fields are generated or belong to voice messages only, so they are removed before the
    // exact comparison. Erasing a key that a record lacks does nothing, which lets one check serve
    // both kinds.
    for (const char* key : {"reply_id", "audio", "audio_length"}) sent.erase(key);
    const std::string time = base::stringValue(base::member(sent, "datetime"));
    // The first 17 characters run up to the colon after the minutes; the two digits of the seconds
    // are left open and only their presence is checked by the total length of 19.
    EXPECT_EQ(time.substr(0, 17), "2026-12-14 10:30:") << time;
    EXPECT_EQ(time.size(), 19u);
    sent.erase("datetime");
    EXPECT_EQ(sent, expected);
  };
  check(records[0], {{"content", "希望增加导出功能"},
                     {"type", "user_reply"},
                     {"age_group", "1"},
                     {"gender", "0"}});
  EXPECT_EQ(base::member(records[0], "datetime"), "2026-12-14 10:30:05");
  check(records[1], {{"content", "第二条"},
                     {"type", "user_reply"},
                     {"age_group", "1"},
                     {"gender", "0"},
                     {"contact", {{"plain", " qq 12345 "}}}});
  EXPECT_EQ(base::member(records[2], "type"), "dev_reply");
  // A voice message carries no content field, and its contact sits under "email" where a text
  // message has it under "plain". Both hold the text as typed, spaces included.
  check(records[3], {{"type", "user_reply"},
                     {"age_group", "1"},
                     {"gender", "0"},
                     {"contact", {{"email", " qq 12345 "}}}});

  // The greeting plus the four stored records make five rows, so a record's row is its index plus
  // one: the reply, records[2], is in row 3 and the voice message, records[3], in row 4. The reply
  // arrives by a later fetch, hence the wait.
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->dataArray().size() == 5; }));
  auto reply = std::static_pointer_cast<FeedbackCell>(
      screen->tvFeedback()->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 0)));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->textLabel()->text(), "您好，已记录");
  EXPECT_TRUE(reply->isLeft());
  EXPECT_EQ(reply->ivBg()->frame().minX(), 0);
  EXPECT_TRUE(reply->audioBtn()->isHidden()) << "a text message has no voice parts";
  EXPECT_FALSE(reply->replyId());
  auto voice = std::static_pointer_cast<FeedbackCell>(
      screen->tvFeedback()->cellForRowAtIndexPath(ui::IndexPath::forRow(4, 0)));
  ASSERT_TRUE(voice);
  EXPECT_FALSE(voice->isLeft());
  // The cell shows whole seconds, so the 1.2 s press reads as 1''.
  EXPECT_EQ(voice->audioLb()->text(), "1''");
  EXPECT_FALSE(voice->audioBtn()->isHidden());
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQFeedbackViewTest, AFailedPostGivesItsTextBackToTheEmptyInput) {
  auto screen = openFeedback();
  package().failNextPost(base::Error(device::kFeedbackErrorDomain, device::kFeedbackErrorNetwork));
  // The failure was armed for one post only. Sending clears the input, and the text returns when
  // the error is delivered, which also enables the button again.
  typeAndSend(*screen, "车源同步失败");
  EXPECT_EQ(toast(), "发送失败");
  EXPECT_EQ(screen->tvInput()->text(), "车源同步失败");
  EXPECT_TRUE(screen->btnSend()->isEnabled());
  EXPECT_EQ(conversation(), base::Json::array());
  settleToast();

  // Nothing is typed before this tap: it succeeds only because the failed text is back in the
  // input and the button is enabled.
  driver().tap(screen->btnSend());
  qvtest::drainMainLoop();
  EXPECT_EQ(conversation().size(), 1u) << "sent again as it was";
  EXPECT_EQ(screen->tvInput()->text(), "");
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQFeedbackViewTest, TheInputKeeps255CharactersGrowsTo76AndANewlineClosesTheKeyboard) {
  auto screen = openFeedback();
  // Both values are taken before the keyboard appears; the later checks compare against them to
  // show that the bar returns to its one-line height and to the bottom of the screen.
  const double oneLine = screen->vBottom()->frame().height();
  const double bottom = screen->vBottom()->frame().maxY();
  EXPECT_EQ(bottom, navigator->vMain()->bounds().height());
  driver().tap(screen->tvInput());
  qvtest::advance(0.3);
  // The bar's lower edge rests on the keyboard's upper edge. The same check is repeated after the
  // paste, because the bar must then grow upwards and not behind the keyboard.
  EXPECT_EQ(screen->vBottom()->frame().maxY(), screen->keyboardY());
  EXPECT_LT(screen->keyboardY(), bottom);

  std::string pasted;
  // 30 times ten characters is 300, each one UTF-16 unit, so the paste exceeds the limit by 45 and
  // must be cut to its first 255 units.
  for (int i = 0; i < 30; ++i) pasted += "一二三四五六七八九十";
  ui::Pasteboard::general().setString(pasted);
  screen->tvInput()->performAction(ui::EditAction::Paste);
  harness->settle();
  EXPECT_EQ(base::utf16Length(screen->tvInput()->text()), 255u);
  EXPECT_EQ(screen->tvInput()->text(), base::utf16Prefix(pasted, 255));
  EXPECT_EQ(screen->tvInput()->frame().height(), TQFeedbackView::kMaxInputHeight);
  // The bar is the input plus 10 points: with the input at its maximum of 76 it is 86 high,
  // however many lines the text would need.
  EXPECT_EQ(screen->vBottom()->frame().height(), TQFeedbackView::kMaxInputHeight + 10);
  EXPECT_EQ(screen->vBottom()->frame().maxY(), screen->keyboardY());
  EXPECT_NEAR(screen->btnSend()->center().y, screen->vBottom()->bounds().height() / 2, 0.01);
  EXPECT_TRUE(screen->btnSend()->isEnabled());
  // At the limit a further character is refused, and the length stays at 255.
  driver().typeText("多");
  EXPECT_EQ(base::utf16Length(screen->tvInput()->text()), 255u);

  screen->tvInput()->setText("");
  // Typing one character into the emptied input brings the bar back to its one-line height, so it
  // shrinks as well as grows.
  driver().typeText("x");
  EXPECT_EQ(screen->vBottom()->frame().height(), oneLine);
  ASSERT_TRUE(qvtest::pressReturn(driver()));
  qvtest::advance(0.3);
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  // The return key closes the keyboard, yet the newline itself stays in the text.
  EXPECT_EQ(screen->tvInput()->text(), "x\n");
  EXPECT_EQ(screen->vBottom()->frame().maxY(), bottom);

  driver().tap(screen->tvInput());
  qvtest::advance(0.3);
  driver().typeText("y");
  // Here the keyboard is closed by ending the editing and not by a newline; the bar must come down
  // on this path too, and the conversation's lower edge must still meet the bar's upper one.
  screen->endEditing(true);
  qvtest::advance(0.3);
  EXPECT_EQ(screen->vBottom()->frame().maxY(), bottom) << "the bar goes down with the keyboard";
  EXPECT_EQ(screen->tvFeedback()->frame().maxY(), screen->vBottom()->frame().minY());
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQFeedbackViewTest, RecordingByPressLengthAndFingerMoves) {
  const double inside = 0, outside = 150;
  // A press must last at least 1.0 s, and the finger's position at the lift decides the rest. Out
  // at 0.5 s, back at 1.0 s and lifted at 1.5 s posts; lifted outside after 2.0 s posts nothing
  // although it is long enough.
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> moves;
    double lift;
    std::vector<std::string> texts;  // the overlay's after each move
    bool posted;
  } cases[] = {
      {"0.9 s", {}, 0.9, {}, false},
      {"1.0 s", {}, 1.0, {}, true},
      {"out and back in", {{outside, 0.5}, {inside, 1.0}}, 1.5, {"取消发送", "向上滑取消"}, true},
      {"lifted outside", {{outside, 1.0}}, 2.0, {"取消发送"}, false},
  };
  auto screen = openFeedback();
  driver().tap(screen->btnVoice());
  EXPECT_TRUE(screen->btnVoice()->isHidden());
  EXPECT_FALSE(screen->btnText()->isHidden());
  EXPECT_FALSE(screen->btnRecord()->isHidden());
  // The conversation is not reset between the cases, so the expected size is a running total: 0,
  // 1, 2, 2.
  size_t posted = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    overlayTexts.clear();
    record(*screen, c.moves, c.lift);
    EXPECT_EQ(overlayTexts, c.texts);
    EXPECT_FALSE(package().isRecording());
    if (c.posted) ++posted;
    EXPECT_EQ(conversation().size(), posted);
    // Only the press that was too short leaves the overlay up, to show its message for half a
    // second: still visible at 0.49 s and gone at 0.51 s. In the other cases it is hidden as soon
    // as the finger lifts.
    if (std::string(c.name) == "0.9 s") {
      EXPECT_FALSE(screen->vRecording()->isHidden());
      EXPECT_EQ(screen->lbRecording()->text(), "太短了");
      qvtest::advance(0.49);
      EXPECT_FALSE(screen->vRecording()->isHidden());
      qvtest::advance(0.02);
    }
    EXPECT_TRUE(screen->vRecording()->isHidden());
    qvtest::advance(0.3);  // the bar's move after a post takes no touches
  }
  // The 0.9 s press stored nothing, so the first record is the 1.0 s one, with a length of 1.
  EXPECT_EQ(base::member(conversation()[0], "audio_length"), 1);

  driver().tap(screen->btnText());
  EXPECT_TRUE(screen->btnRecord()->isHidden());
  EXPECT_FALSE(screen->btnVoice()->isHidden());
  // Switching back to text also puts the focus in the input, without a further tap.
  EXPECT_TRUE(screen->tvInput()->isFirstResponder());
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQFeedbackViewTest, TheWheelSetsTheCodesUntilTheConversationIsDragged) {
  storeConversation(base::Json::array());
  auto screen = openFeedback();
  const double height = navigator->vMain()->bounds().height();
  EXPECT_EQ(screen->vSelect()->frame(), ui::Rect(0, 64, screen->bounds().width(), 42.5));
  // The closed panel waits with its upper edge on the screen's lower one; opened, it is 100 points
  // higher.
  EXPECT_EQ(screen->vPanel()->frame().minY(), height);

  driver().tap(screen->selectButton(TQFeedbackView::kTagGender));
  EXPECT_EQ(screen->selectButton(TQFeedbackView::kTagGender)->currentTitle(), "女");
  // Opening the wheel already writes the current row's title into the button, while the gender
  // code is still 0.
  EXPECT_EQ(screen->gander(), 0);
  qvtest::advance(0.2);
  EXPECT_EQ(screen->vPanel()->frame(), ui::Rect(0, height - 100, screen->bounds().width(), 100));
  EXPECT_EQ(screen->subviews().back(), screen->vPanel()) << "over the bottom bar";
  screen->selector()->selectRow(1, 0, false);
  // For gender the row is the code itself: row 0 is 0 and row 1 is 1.
  EXPECT_EQ(screen->gander(), 1);
  EXPECT_EQ(screen->selectButton(TQFeedbackView::kTagGender)->currentTitle(), "男");

  driver().tap(screen->selectButton(TQFeedbackView::kTagAge));
  EXPECT_EQ(screen->selectButton(TQFeedbackView::kTagAge)->currentTitle(), "小于18岁");
  EXPECT_EQ(screen->ageIndex(), 1);
  screen->selector()->selectRow(4, 0, false);
  // Age codes start at 1, so the code is the row plus one: row 4 gives 5. Opening the wheel must
  // subtract that one again, or reopening would move the code on.
  EXPECT_EQ(screen->ageIndex(), 5);
  EXPECT_EQ(screen->selectButton(TQFeedbackView::kTagAge)->currentTitle(), "36～40岁");
  driver().tap(screen->selectButton(TQFeedbackView::kTagAge));
  EXPECT_EQ(screen->ageIndex(), 5) << "the wheel opens on the code's row";

  const ui::Point middle = driver().screenPointOf(*screen->tvFeedback());
  // Dragging the conversation is what closes the wheel; the 0.2 s let the panel slide back below
  // the screen.
  driver().drag({middle, {middle.x, middle.y + 80}}, 0.3);
  qvtest::advance(0.2);
  EXPECT_FALSE(screen->isShowSelector());
  EXPECT_EQ(screen->vPanel()->frame().minY(), height);
  // Row 7 would give code 8 if the wheel still had a target; the age must stay 5.
  screen->selector()->selectRow(7, 0, false);
  EXPECT_EQ(screen->ageIndex(), 5) << "a selection after the drag changes nothing";

  typeAndSend(*screen, "年龄与性别");
  const base::Json sent = conversation().at(0);
  // The codes travel as strings, and the ones chosen before the drag are those sent.
  EXPECT_EQ(base::member(sent, "age_group"), "5");
  EXPECT_EQ(base::member(sent, "gender"), "1");
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQFeedbackViewTest, TheContactDialogRefusesABlankContactAndKeeps50Characters) {
  auto screen = openFeedback();
  driver().tap(screen->selectButton(TQFeedbackView::kTagContact));
  qvtest::advance(0.3);
  ASSERT_TRUE(screen->isShowContactView());
  // The dialog is taken now, while it is on screen, so that its removal can be checked through the
  // same pointer after cancelling.
  auto dialog = screen->tfContact()->superview();
  EXPECT_EQ(dialog->frame().size, ui::Size(284, 132));
  EXPECT_EQ(dialog->center(), screen->bounds().center());

  driver().tap(screen->tfContact());
  qvtest::advance(0.3);
  // The dialog opens in the middle of the screen and leaves it when the keyboard appears, keeping
  // 2 points of distance.
  EXPECT_EQ(dialog->frame().maxY(), screen->keyboardY() - 2) << "the dialog rides on the keyboard";
  // Three spaces count as no contact: the dialog stays open, the button keeps its title and
  // nothing reaches the package's user information.
  driver().typeText("   ");
  driver().tap(driver().findOne<ui::Button>("确定"));
  EXPECT_EQ(toast(), "请输入联系方式");
  EXPECT_TRUE(screen->isShowContactView());
  EXPECT_EQ(screen->selectButton(TQFeedbackView::kTagContact)->currentTitle(), "  联系方式");
  EXPECT_EQ(package().userInfo(), base::Json::object());
  settleToast();

  // The spaces are removed first so that the limit is counted from an empty field: of 60 digits 50
  // remain.
  screen->tfContact()->setText("");
  driver().typeText(std::string(60, '7'));
  EXPECT_EQ(screen->tfContact()->text(), std::string(50, '7'));
  driver().tap(driver().findOne<ui::Button>("取消"));
  qvtest::advance(0.3);
  harness->settle();
  EXPECT_FALSE(screen->isShowContactView());
  EXPECT_FALSE(dialog->window()) << "faded out and removed";
  // Cancelling discards the 50 digits that were typed; the contact is still empty.
  EXPECT_EQ(screen->contact(), "");

  driver().tap(screen->selectButton(TQFeedbackView::kTagContact));
  qvtest::advance(0.3);
  EXPECT_EQ(screen->tfContact()->text(), "") << "built anew";
  driver().tapAt({10, screen->bounds().height() - 10});
  qvtest::advance(0.3);
  EXPECT_FALSE(screen->isShowContactView()) << "a tap beside the dialog closes it";
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQFeedbackViewTest, TheConversationArrivesAfterTheFirstFrameAtItsEndWithRowsItsOwnHeight) {
  storeConversation(longConversation(40));
  // The screen is opened here step by step, with a forced layout and no advance of the clock, so
  // that its state in the first frame can be seen before the conversation has loaded.
  auto screen = TQFeedbackView::create(navigator->vMain()->bounds());
  navigator->openView(screen, 1, 0);
  screen->layoutIfNeeded();
  EXPECT_EQ(screen->tvFeedback()->numberOfRowsInSection(0), 0)
      << "the first frame does not wait for the conversation";
  EXPECT_TRUE(screen->isLoadingConversation());

  qvtest::advance(0.2);
  ASSERT_TRUE(qvtest::runUntil([&] { return !screen->isLoadingConversation(); }));
  harness->settle();
  const auto& records = screen->dataArray();
  ASSERT_EQ(records.size(), 41u) << "the greeting, then the 40 messages";
  ASSERT_EQ(screen->tvFeedback()->numberOfRowsInSection(0), 41);
  for (int row = 0; row < 41; ++row) {
    SCOPED_TRACE(row);
    // Rows and records share one index, the greeting included, so the table's height for a row
    // must be the one computed from the record at that place.
    EXPECT_EQ(screen->tvFeedback()->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).height(),
              TQFeedbackView::heightOfRecord(records[std::size_t(row)]));
  }
  // The content must be several screens long, or being at the end would say nothing about having
  // scrolled there.
  EXPECT_GT(screen->tvFeedback()->contentSize().height, 3 * screen->tvFeedback()->bounds().height());
  EXPECT_TRUE(showsItsEnd(*screen->tvFeedback()));
  auto last = std::static_pointer_cast<FeedbackCell>(
      screen->tvFeedback()->cellForRowAtIndexPath(ui::IndexPath::forRow(40, 0)));
  ASSERT_TRUE(last) << "the last message is on screen";
  // The last stored record is number 39, a voice one without content because 39 % 5 is 4. A label
  // without text is read as an empty string for the comparison.
  EXPECT_EQ(last->textLabel()->text().value_or(""),
            base::stringValue(base::member(records.back(), "content")));
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQFeedbackViewTest, AFetchMovesTheConversationToItsEndOnlyWhenItBringsSomethingNew) {
  // The order matters: the conversation is stored once before the loop, and the reply is added to
  // it in the second case, so the case without news has to come first.
  const struct {
    const char* name;
    std::optional<std::string> reply;
    bool atEnd;
  } cases[] = {
      {"nothing new", std::nullopt, false},
      {"a reply", "您好，已记录", true},
  };
  storeConversation(longConversation(40));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = openFeedback();
    const auto& table = *screen->tvFeedback();
    const ui::Point middle = driver().screenPointOf(table);
    // The finger moves down by 200, which scrolls back to earlier messages. The 3 s afterwards let
    // the scrolling come to rest, so that the noted offset changes only if the fetch moves it.
    driver().drag({middle, {middle.x, middle.y + 200}}, 0.3);
    qvtest::advance(3);
    harness->settle();
    const double scrolled = table.contentOffset().y;
    ASSERT_FALSE(showsItsEnd(table));

    if (c.reply) package().addSupportReply(*c.reply);
    package().get();
    qvtest::drainMainLoop();
    ASSERT_TRUE(qvtest::runUntil([&] { return !screen->isLoadingConversation(); }));
    harness->settle();
    // With nothing new the offset must stay exactly where the reader left it; a reply takes the
    // table to its end.
    EXPECT_EQ(showsItsEnd(table), c.atEnd);
    if (!c.atEnd) {
      EXPECT_EQ(table.contentOffset().y, scrolled);
    }
    // 40 stored messages and the greeting make 41, and the reply makes 42.
    EXPECT_EQ(screen->dataArray().size(), c.reply ? 42u : 41u);
    EXPECT_EQ(screen->dataArray().back(), conversation().back());
    closeAndCheckFreed(std::move(screen));
  }
}

TEST_F(TQFeedbackViewTest, AScreenClosedBeforeItsConversationArrivesIsFreed) {
  storeConversation(longConversation(40));
  auto screen = TQFeedbackView::create(navigator->vMain()->bounds());
  navigator->openView(screen, 0, 0);
  // The load must still be running at this point, as the test is about a pending load not keeping
  // the closed screen alive.
  ASSERT_TRUE(screen->isLoadingConversation());
  closeAndCheckFreed(std::move(screen));
  EXPECT_EQ(conversation().size(), 40u);
}

TEST_F(TQFeedbackViewTest, ClosingCancelsTheRecordingAndStopsPlayback) {
  storeConversation(base::Json::array({{{"type", "user_reply"},
                                        {"datetime", "2026-12-13 09:00:00"},
                                        {"audio", "recording-1"},
                                        {"audio_length", 9},
                                        {"reply_id", "reply-1"}}}));
  auto screen = openFeedback();
  // The stored voice message is in row 1, since the added greeting takes row 0.
  auto voice = std::static_pointer_cast<FeedbackCell>(
      screen->tvFeedback()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
  ASSERT_TRUE(voice);
  // Playback is identified by the record's reply_id, which the cell passes on when its button is
  // tapped.
  driver().tap(voice->audioBtn());
  EXPECT_EQ(package().playing(), "reply-1");

  driver().tap(screen->btnVoice());
  // The finger goes down and is not lifted, so the recording is still running when the screen
  // closes.
  ui::EventDispatcher::shared().touchDown(91, driver().screenPointOf(*screen->btnRecord()));
  harness->settle();
  ASSERT_TRUE(package().isRecording());
  navigator->closeView(screen, 1);
  qvtest::advance(0.3);
  EXPECT_FALSE(package().isRecording());
  EXPECT_FALSE(package().playing());
  // The lift comes after the closing and must neither post the cancelled recording nor reach the
  // closed screen.
  ui::EventDispatcher::shared().touchUp(91, {0, 0});
  qvtest::drainMainLoop();
  // The test drops its own pointer and keeps a weak one; if a timer, the recording or the playback
  // still held the screen, it would not expire.
  std::weak_ptr<TQFeedbackView> weak = screen;
  screen.reset();
  qvtest::advance(1);
  harness->settle();
  EXPECT_TRUE(weak.expired()) << "the closed screen is freed";
  EXPECT_EQ(conversation().size(), 1u) << "nothing was posted";
}

}  // namespace
