// The full form's comment as the photo check screen hosts it: its 1000 characters and counter,
// the tags it sheds when left, voice into the comment or the VIN with the microphone asked first,
// and the earlier comments it appends.

#include <gtest/gtest.h>

#include "app/saleforms/CommentHistory.h"
#include "app/saleforms/tests/SaleCarFormStage.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/speech_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/placeholder_text_view.h"

namespace fullform_comment {

using saleformtest::SaleCarFormStage;

// "好" is one UTF-16 unit although it takes three bytes in UTF-8, so `count` is the length
// base::utf16Length reports: characters(999) leaves room for one unit under the limit of 1000.
std::string characters(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) text += "好";
  return text;
}

// The text's length and its last characters, short enough to read in a failure.
std::string tail(const std::string& text) {
  // Texts of six units or fewer start at 0, because `length` is unsigned and length - 6 would
  // wrap. characters(999) + "车" gives "1000 …好好好好好车". Equal tails prove equal length and equal
  // last six units, not equal text throughout.
  const std::size_t length = base::utf16Length(text);
  return std::to_string(length) + " …" + base::utf16Suffix(text, length > 6 ? length - 6 : 0);
}

std::string counter(const SaleCarFormStage& screen) {
  return screen.form->commentLb()->text().value_or("");
}

// The comment's voice button, or the VIN row's.
std::shared_ptr<ui::Button> voiceButton(SaleCarFormStage& screen, int tag) {
  // The type check leaves out a view that carries the tag but is not a button, and it is what
  // makes the static cast on return valid. Callers dereference the result straight away, so `tag`
  // has to belong to a row with a voice button.
  auto found = screen.driver().findAll(
      [tag](const ui::View& view) {
        return view.tag() == tag && dynamic_cast<const ui::Button*>(&view) != nullptr;
      },
      true);
  return found.empty() ? nullptr : std::static_pointer_cast<ui::Button>(found.front());
}

// The audio session and the recogniser are reached through device::StandIns and not owned by the
// stage, so the constructor puts them in a known state. A test that needs another permission sets
// it afterwards, as the refusal test does.
struct VoiceStage : SaleCarFormStage {
  VoiceStage() {
    device::StandIns::audioSession().setRecordPermission(device::RecordPermission::Granted);
    speech.createUtility("appid=test,timeout=2000");
  }
  // Shown alerts are listed outside the stage. One left over would satisfy the refusal test's wait
  // for a non-empty list before its own alert came up.
  ~VoiceStage() {
    for (const auto& alert : ui::AlertView::shownAlerts()) {
      alert->dismissWithClickedButtonIndex(0, false);
    }
  }
  // Taps the voice button of the row `tag` and waits for the recogniser.
  void listen(int tag) {
    form->onClickVoiceInput(*voiceButton(*this, tag));
    // Listening starts asynchronously, so a test must not speak before this holds. A failed
    // ASSERT_TRUE returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(qvtest::runUntil([&] { return speech.isListening(); }));
  }
  // Initialised before the constructor's body runs, although declared below it, so the body can
  // already call createUtility on it.
  device::SpeechStandIn& speech = device::StandIns::speech();
};

TEST(TQSaleCarViewComment, TypingStopsAtAThousandButNeverCutsAComposition) {
  SaleCarFormStage screen;
  auto& comment = *screen.form->textView();
  EXPECT_EQ(counter(screen), "商家附言（0/1000）");
  comment.setText(characters(999));
  ASSERT_TRUE(comment.becomeFirstResponder());
  auto& keyboard = ui::Keyboard::shared();
  // Two characters are typed with room for one: 999 + 1 = 1000, so "车" stays and "况" is dropped.
  keyboard.typeText("车况");
  EXPECT_EQ(tail(comment.text()), tail(characters(999) + "车"));
  EXPECT_EQ(counter(screen), "商家附言（1000/1000）");
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of a thousand
  // characters.
  EXPECT_TRUE(screen.car().usercomment == comment.text());

  comment.setText(characters(998));
  // Marked text is still being composed, so its 9 units may take the length past the limit, to
  // 1007. The cut waits for the commit: 998 + 4 = 1002 is shortened to 1000, which keeps "车况".
  keyboard.setMarkedText("che kuang");
  EXPECT_EQ(base::utf16Length(comment.text()), 998u + 9u);
  EXPECT_EQ(counter(screen), "商家附言（1007/1000）");
  keyboard.commitMarkedText("车况很好");
  EXPECT_EQ(tail(comment.text()), tail(characters(998) + "车况"));
  EXPECT_EQ(counter(screen), "商家附言（1000/1000）");
}

TEST(TQSaleCarViewComment, LeavingShedsTagsAndAnEmptyCommentIsNone) {
  SaleCarFormStage screen;
  auto& comment = *screen.form->textView();
  ASSERT_TRUE(comment.becomeFirstResponder());
  ui::Keyboard::shared().typeText("<b>好车</b>");
  screen.form->endEditing(true);
  EXPECT_EQ(tail(comment.text()), tail("好车"));
  EXPECT_EQ(screen.car().usercomment, "好车");

  ASSERT_TRUE(comment.becomeFirstResponder());
  ui::Keyboard::shared().pressDelete();
  ui::Keyboard::shared().pressDelete();
  // While the field is being edited, an emptied comment is still a present value; leaving the
  // field turns it into an absent one.
  EXPECT_EQ(screen.car().usercomment, "");
  screen.form->endEditing(true);
  EXPECT_FALSE(screen.car().usercomment);
}

TEST(TQSaleCarViewComment, ARefusedMicrophoneLeadsToTheSettings) {
  VoiceStage screen;
  device::StandIns::audioSession().setRecordPermission(device::RecordPermission::Denied);
  screen.form->onClickVoiceInput(*voiceButton(screen, TQSaleCarView::kTagComment));
  ASSERT_TRUE(qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); }));
  auto alert = ui::AlertView::shownAlerts().back();
  EXPECT_EQ(alert->message(), "请在“设置-隐私-麦克风”选项中允许Veltrano访问你的麦克风");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
  qvtest::advanceFrameByFrame(0.5);
  screen.driver().tap(alert->buttons()[1]);
  qvtest::advanceFrameByFrame(0.5);
  const auto opened = device::StandIns::application().openedURLs();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().url, "prefs:root");
  EXPECT_FALSE(screen.speech.isListening());
  EXPECT_FALSE(screen.form->voiceInputView());
}

TEST(TQSaleCarViewComment, VoiceAppendsToTheCommentUpToAThousandAndTheLastPieceEndsIt) {
  VoiceStage screen;
  auto& comment = *screen.form->textView();
  comment.setText(characters(996));
  screen.listen(TQSaleCarView::kTagComment);
  EXPECT_EQ(screen.speech.lastParameters(),
            (std::map<std::string, std::string>{
                {"asr_ptt", "0"}, {"domain", "iat"}, {"result_type", "plain"}}));
  EXPECT_EQ(screen.form->voiceInputView(), screen.form->textView());
  // 996 + 2 + 5 would be 1003, so the second piece loses its last three characters and "很好"
  // remains.
  ASSERT_TRUE(screen.speech.speak({"车况", "很好无事故"}));
  ASSERT_TRUE(qvtest::runUntil([&] { return !screen.form->voiceInputView(); }));
  EXPECT_EQ(tail(comment.text()), tail(characters(996) + "车况很好"));
  EXPECT_TRUE(screen.car().usercomment == comment.text());
  EXPECT_EQ(counter(screen), "商家附言（1000/1000）");
  // The last piece ended the comment as the target: a later result changes nothing.
  screen.form->onResults(base::Json::array({base::Json{{"又一句", 1}}}), true);
  EXPECT_EQ(tail(comment.text()), tail(characters(996) + "车况很好"));
}

TEST(TQSaleCarViewComment, VoiceIntoTheVinKeepsLettersAndDigitsInCapitals) {
  VoiceStage screen;
  auto& vin = *screen.form->vinTextField();
  vin.setText("lsv");
  screen.listen(TQSaleCarView::kTagVin);
  // Spaces, the hyphen and "二" are dropped: "LSV" + "AM4187C" + "184032" makes 16 characters, "X"
  // is the 17th, and "YZ" no longer fits.
  ASSERT_TRUE(screen.speech.speak({"am 4187 c", "二18-4032 xyz"}));
  ASSERT_TRUE(qvtest::runUntil([&] { return !screen.form->voiceInputView(); }));
  EXPECT_EQ(vin.text(), "LSVAM4187C184032X");
  EXPECT_EQ(screen.car().vincode, "LSVAM4187C184032X");
  EXPECT_EQ(screen.form->vinNumLb()->text(), "17/17");
  // Voice never moves the focus on.
  EXPECT_FALSE(screen.form->firstTextField()->isFirstResponder());

  screen.listen(TQSaleCarView::kTagVin);
  // A recogniser error must release the target field just as a last piece does, or voiceInputView
  // would stay set.
  ASSERT_TRUE(screen.speech.fail(base::Error{"speech", 1, {}}));
  EXPECT_TRUE(qvtest::runUntil([&] { return !screen.form->voiceInputView(); }));
}

TEST(TQSaleCarViewComment, TheHistoryButtonShowsOnlyWithAHistoryAndAPickAppendsItsEntry) {
  {
    // The inner scope ends this form before anything is saved; the button is checked again on a
    // form built afterwards.
    SaleCarFormStage screen;
    EXPECT_TRUE(screen.form->historyBtn()->isHidden());
  }
  comment_history::save("较早的附言");
  comment_history::save("最近的附言");
  SaleCarFormStage screen;
  auto& form = *screen.form;
  ASSERT_FALSE(form.historyBtn()->isHidden());
  form.textView()->setText("车况：");
  form.onClickHistoryInput();
  EXPECT_TRUE(form.textView()->isFirstResponder());
  EXPECT_EQ(form.textView()->inputView(), form.vSelector());
  EXPECT_EQ(form.vSelector()->tag(), TQSaleCarView::kTagHistory);
  // Nothing is appended before a pick.
  EXPECT_EQ(form.textView()->text(), "车况：");
  // Entries are listed newest first, so row 1 is the one saved earlier. Its 5 characters follow
  // the 3 already there, hence the 8 in the counter.
  form.vSelector()->selectRow(1, 0, false);
  EXPECT_EQ(form.textView()->text(), "车况：较早的附言");
  EXPECT_EQ(screen.car().usercomment, "车况：较早的附言");
  EXPECT_EQ(counter(screen), "商家附言（8/1000）");
  form.endEditing(true);
  EXPECT_FALSE(form.textView()->inputView());
}

}  // namespace fullform_comment
