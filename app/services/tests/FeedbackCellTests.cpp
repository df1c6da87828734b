// The feedback bubble: its size and place by side and length, the voice bubble's fixed size and
// parts, the row height that holds it, and playback's speaker frames, stop and hand-over.

#include <gtest/gtest.h>

#include <fstream>

#include "app/services/FeedbackCell.h"
#include "app/services/TQFeedbackView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/uikit/ImageUtil.h"
#include "platform/base/value.h"
#include "platform/device/standin/feedback_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace {

constexpr double kCellWidth = 375;

// Sets the texts, side and frame first and lays out last, so the frames the tests read are final.
// Without a reply id the cell is tested as a text bubble; the voice test passes one together with
// an empty text. The audio length is filled in for both kinds.
std::shared_ptr<FeedbackCell> laidOutCell(bool left, const std::string& time,
                                          const std::string& text,
                                          std::optional<std::string> replyId = std::nullopt) {
  auto cell = FeedbackCell::create("Cell", kCellWidth);
  cell->labTime()->setText(time);
  cell->textLabel()->setText(text);
  // The tests measure their expected sizes with this same 16-point system font, so the two must
  // change together or the label and bubble checks compare different sizes.
  cell->textLabel()->setFont(ui::Font::systemFont(16));
  cell->setReplyId(std::move(replyId));
  cell->audioLb()->setText("7''");
  cell->setIsLeft(left);
  cell->setFrame({0, 0, kCellWidth, 200});
  cell->layoutIfNeeded();
  return cell;
}

TEST(FeedbackCellTest, TextBubblesTakeTheirTextsWidthUpTo200PlusTheirPaddingOnTheirSide) {
  // Ten characters repeated 25 times give the 250 of the case names, enough to run past the
  // 200-point limit and wrap.
  const std::string longText = [] {
    std::string text;
    for (int i = 0; i < 25; ++i) text += "车源同步到外站失败了";
    return text;
  }();
  const struct {
    const char* name;
    bool left;
    const char* time;
    std::string text;
  } cases[] = {
      {"one character, left", true, "2026-12-14 10:30:05", "好"},
      {"one character, right", false, "2026-12-14 10:30:05", "好"},
      {"250 characters, left", true, "2026-12-14 10:30:05", longText},
      {"250 characters, right", false, "", longText},
      {"the greeting", true, "", TQFeedbackView::kGreeting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cell = laidOutCell(c.left, c.time, c.text);
    // The expected size comes from the cell's own measuring function, so the test pins the layout
    // built around the measurement and not the measurement itself.
    const ui::Size text = FeedbackCell::textSize(c.text, ui::Font::systemFont(16));
    const ui::Rect bubble = cell->ivBg()->frame();
    // The 25 is the label's two side paddings, 17 and 8. A text 16 wide would need a bubble of 41,
    // and a text at the full 200 one of 225, the upper bound checked next.
    EXPECT_EQ(bubble.width(), std::min(text.width, 200.0) + 25);
    EXPECT_LE(bubble.width(), 225);
    EXPECT_EQ(bubble.height(), text.height + 20);
    EXPECT_EQ(bubble.minY(), cell->labTime()->frame().maxY());
    // Compares two truths: the bubble starts at the very top exactly when there is no time, so an
    // empty time label must take no height and a filled one must push the bubble down.
    EXPECT_EQ(bubble.minY() == 0, std::string(c.time).empty());
    EXPECT_EQ(cell->labTime()->frame().width(), kCellWidth);
    if (c.left) {
      EXPECT_EQ(bubble.minX(), 0);
    } else {
      EXPECT_EQ(bubble.maxX(), kCellWidth);
    }
    const ui::Rect label = cell->textLabel()->frame();
    // The wider padding of 17 changes sides with the bubble: it lies left of the text in a left
    // bubble and right of it in a right one, where the text starts after 8.
    EXPECT_EQ(label.origin, ui::Point(bubble.minX() + (c.left ? 17 : 8), bubble.minY() + 10));
    EXPECT_EQ(label.size, text);
    EXPECT_TRUE(cell->audioBtn()->isHidden());
    EXPECT_TRUE(cell->audioImg()->isHidden());

    const double row = TQFeedbackView::heightOfRecord(
        {{"content", c.text}, {"datetime", c.time}, {"type", "user_reply"}});
    // The bubble is 20 taller than its text, so without a time the row leaves 10 below it. A time
    // adds 13 to the row, and the next check makes sure that the bubble, pushed down by the time
    // label, still fits.
    EXPECT_EQ(row, text.height + (std::string(c.time).empty() ? 0 : 13) + 30);
    EXPECT_GE(row, bubble.maxY()) << "the row holds its bubble";
  }
  const double oneCharacter = FeedbackCell::textSize("好", ui::Font::systemFont(16)).width;
  // Leaves out the cap on purpose: a single character takes just its own width plus 25, so a
  // minimum bubble width would fail here.
  EXPECT_EQ(laidOutCell(true, "", "好")->ivBg()->frame().width(), oneCharacter + 25);
}

TEST(FeedbackCellTest, VoiceBubblesAre80By28WithTheSpeakerAndLengthInPlace) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    auto cell = laidOutCell(left, "2026-12-14 10:30:05", "", "reply-3");
    const ui::Rect bubble = cell->ivBg()->frame();
    EXPECT_EQ(bubble.size, ui::Size(80, 28));
    // One comparison serves both sides: a left bubble begins at 0, while a right one must end at
    // 375 and so begins at 295.
    EXPECT_EQ(left ? bubble.minX() : bubble.maxX(), left ? 0 : kCellWidth);
    EXPECT_EQ(cell->audioImg()->frame(),
              ui::Rect(bubble.minX() + (left ? 17 : 8), bubble.minY() + 6, 10, 15));
    // The length stands to the right of the speaker on both sides. In a left bubble the speaker's
    // centre is at 17 + 5 = 22, which puts the label's centre at 57.
    EXPECT_EQ(cell->audioLb()->center(),
              ui::Point(cell->audioImg()->center().x + 35, cell->audioImg()->center().y));
    // The button covers the whole bubble, so a tap beside the speaker or on the length counts as
    // well.
    EXPECT_EQ(cell->audioBtn()->frame(), bubble);
    EXPECT_FALSE(cell->audioBtn()->isHidden());
  }
}

class FeedbackPlaybackTest : public servicestest::ServicesScreenTest {
 protected:
  void SetUp() override {
    ServicesScreenTest::SetUp();
    // Two voice records without any content, each 5 s long; their reply ids tell the tests which
    // one is playing.
    base::Json records = base::Json::array();
    for (int i = 1; i <= 2; ++i)
      records.push_back({{"type", "user_reply"},
                         {"datetime", "2026-12-13 09:0" + std::to_string(i) + ":00"},
                         {"audio", "recording-" + std::to_string(i)},
                         {"audio_length", 5},
                         {"reply_id", "reply-" + std::to_string(i)}});
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the screen opens and loads it.
    std::ofstream(device::FeedbackStandIn::conversationPath()) << records.dump();
    screen = openFeedback();
  }
  void TearDown() override {
    // The screen is moved out because the check for freeing needs the fixture to keep no hold of
    // its own. It has to run before the base teardown, which drops the navigator that closes the
    // screen.
    if (screen) closeAndCheckFreed(std::move(screen));
    ServicesScreenTest::TearDown();
  }
  // Records start at row 1, so row(1) is reply-1 and row(2) is reply-2. The cast is unchecked, but
  // a missing cell stays null, which the tests assert against first.
  std::shared_ptr<FeedbackCell> row(int index) {
    return std::static_pointer_cast<FeedbackCell>(
        screen->tvFeedback()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
  }
  // Comparing shared pointers compares addresses, so the image checks rely on a name giving the
  // same image object each time it is asked for.
  static std::shared_ptr<ui::Image> frame(const char* name) {
    return ImageUtil::imageAutoNamed(name);
  }
  std::shared_ptr<TQFeedbackView> screen;
};

TEST_F(FeedbackPlaybackTest, TheSpeakerStepsThroughItsFramesWhilePlayingAndResetsAtTheEnd) {
  auto first = row(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->audioImg()->image(), frame(FeedbackCell::kSpeakerImage));
  driver().tap(first->audioBtn());
  EXPECT_EQ(screen->currentReplyId(), "reply-1");
  // The fourth entry is the first frame again, which shows that the three frames repeat.
  const char* frames[] = {"anstat_fb_audio_play_01", "anstat_fb_audio_play_02",
                          "anstat_fb_audio_play_03", "anstat_fb_audio_play_01"};
  for (const char* name : frames) {
    SCOPED_TRACE(name);
    EXPECT_EQ(first->audioImg()->image(), frame(name));
    qvtest::advance(0.3);
  }
  // Playback ends 5 s after the tap; the speaker rests at the step after.
  for (int step = 0; step < 14; ++step) qvtest::advance(0.3);
  // The frame loop took 4 × 0.3 = 1.2 s and the 14 steps another 4.2 s, so 5.4 s have passed:
  // beyond the recording's 5 s and the step at 5.1 s that puts the speaker back.
  EXPECT_FALSE(device::StandIns::feedback().playing());
  EXPECT_EQ(first->audioImg()->image(), frame(FeedbackCell::kSpeakerImage));
}

TEST_F(FeedbackPlaybackTest, ASecondTapStopsAndAnotherBubbleTakesOver) {
  auto first = row(1);
  auto second = row(2);
  ASSERT_TRUE(first && second);
  driver().tap(first->audioBtn());
  qvtest::advance(0.3);
  driver().tap(second->audioBtn());
  EXPECT_EQ(device::StandIns::feedback().playing(), "reply-2");
  // The new bubble shows its first frame at once, while the one it replaced is put right only by
  // its own next step, hence the 0.3 s before the next checks.
  EXPECT_EQ(second->audioImg()->image(), frame("anstat_fb_audio_play_01"));
  qvtest::advance(0.3);
  EXPECT_EQ(first->audioImg()->image(), frame(FeedbackCell::kSpeakerImage))
      << "the first returns to rest at its next step";
  EXPECT_EQ(second->audioImg()->image(), frame("anstat_fb_audio_play_02"));

  // The cell is fetched again before it is used, so the test doesn't depend on the table keeping
  // the same cell object for the row.
  second = row(2);
  driver().tap(second->audioBtn());
  EXPECT_FALSE(device::StandIns::feedback().playing());
  EXPECT_EQ(second->audioImg()->image(), frame(FeedbackCell::kSpeakerImage));
  // One second leaves room for three more steps of 0.3 s, so a speaker that kept stepping after
  // the stop could show here.
  qvtest::advance(1);
  second = row(2);
  EXPECT_EQ(second->audioImg()->image(), frame(FeedbackCell::kSpeakerImage));
}

}  // namespace
