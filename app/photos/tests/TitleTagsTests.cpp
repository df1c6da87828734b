/*
 * Exercises caption tags on a photo, from the shape of one bubble to the whole cycle of tapping,
 * captioning, editing and deleting, together with the caption editor's length limit and layout.
 * TagOnPhoto puts a tag straight into a plain 320 × 240 view, TagPage drives a photo page through
 * real touches, and TitleEditorScreen opens the editor by itself. In TagPage a tap on the photo
 * brings the editor to the top of the navigator, finish() fills it in and closes it, and the
 * result is read back from the page's subviews. The touch helpers run frames after acting, so a
 * test can check the outcome right after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/photos/TQEditTitleView.h"
#include "app/photos/TQPhotoEditingView.h"
#include "app/photos/TQPhotoTitleView.h"
#include "app/photos/tests/NavigatorStage.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/placeholder_text_view.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_layout.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/keyboard_driver.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using phototest::NavigatorStage;

// Measures at 12 points and rounds the width to single precision before widening it again, so the
// expected frames carry that rounding too.
double captionWidth(const std::string& caption) {
  return static_cast<float>(ui::sizeOfText(caption, ui::Font::systemFont(12)).width);
}

// A tag laid out on a 320 × 240 photo.
struct TagOnPhoto {
  qvtest::ScreenHarness harness{qvtest::Phone::Small};
  std::shared_ptr<ui::View> photo = ui::View::create({0, 0, 320, 240});
  std::shared_ptr<TQPhotoTitleView> tag;

  // The tag joins the photo before adjustViewSize() runs, because the side and width expected of
  // it depend on the room left in its 320-point parent. The initial 30 × 35 size is only a start;
  // a one-line tag ends up 30 high.
  TagOnPhoto(ui::Point at, const std::string& caption, long style = 1) {
    auto root = ui::View::create();
    root->addSubview(photo);
    harness.show(root);
    tag = TQPhotoTitleView::create({at.x, at.y, 30, 35}, caption, style);
    photo->addSubview(tag);
    tag->adjustViewSize();
  }
};

TEST(TQPhotoTitleView, BubbleTakesTheSideWithRoomOrWrapsWhenNeitherHasIt) {
  const std::string shortCaption = "前脸";
  const std::string longCaption = "左前门有轻微划痕已经补漆处理过";
  const double s = captionWidth(shortCaption), l = captionWidth(longCaption);
  // At x = 160 both sides offer 160 points, so a caption this wide has to wrap. If a font made it
  // narrower, the third case below would no longer test wrapping.
  ASSERT_GT(l + 47, 160) << "the long caption fits on neither side of the middle";
  struct Case {
    const char* name;
    ui::Point at;
    const std::string& caption;
    bool dotLeft;
    ui::Rect frame;
  };
  // The given point is where the dot goes, and the tag grows away from it. From x = 300 a width of
  // s + 37 would pass the edge at 320, so the tag keeps its right edge at 300 and its origin moves
  // left to 300 - (s + 37).
  const Case cases[] = {
      {"room on the right", {40, 50}, shortCaption, true, {40, 50, s + 37, 30}},
      {"near the right edge: bubble left of the dot",
       {300, 50},
       shortCaption,
       false,
       {300 - (s + 37), 50, s + 37, 30}},
      {"neither side: two lines, which fit on the right",
       {160, 50},
       longCaption,
       true,
       {160, 50, float(l * 0.5f + 5) + 37, 45}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TagOnPhoto f(c.at, c.caption);
    EXPECT_EQ(f.tag->isLeft(), c.dotLeft);
    EXPECT_NEAR(f.tag->frame().minX(), c.frame.minX(), 0.01);
    EXPECT_EQ(f.tag->frame().height(), c.frame.height());
    EXPECT_NEAR(f.tag->bubble()->frame().width(), f.tag->frame().width() - 15, 0.01)
        << "label + 22";
    if (c.frame.height() == 45) {
      // Half the caption and a margin, widened by whole points until its two lines hold it all.
      EXPECT_GE(f.tag->frame().width(), c.frame.width() - 0.01);
      // The upper bound keeps the widening small: a tag that simply took all the room on its side
      // would also show the whole caption, but would fail here.
      EXPECT_LT(f.tag->frame().width(), c.frame.width() + 12);
      EXPECT_FALSE(f.tag->lText()->layoutForDrawing().layout.isTruncated());
    } else {
      EXPECT_NEAR(f.tag->frame().width(), c.frame.width(), 0.01);
    }
    EXPECT_EQ(f.tag->lText()->numberOfLines(), c.frame.height() == 45 ? 2 : 1);
    // The dot sits beside the bubble, on its side.
    const double dotX = f.tag->dot()->frame().minX();
    EXPECT_EQ(dotX, c.dotLeft ? 0 : f.tag->bubble()->frame().maxX() + 5);
  }
}

TEST(TQPhotoTitleView, CaptionColourAndBubbleFollowTheStyle) {
  for (long style = 1; style <= 6; ++style) {
    SCOPED_TRACE(style);
    TagOnPhoto f({40, 50}, "车况良好", style);
    // Even styles expect dark text and odd ones white, so 2, 4 and 6 share one colour and 1, 3 and
    // 5 the other.
    const ui::Color expected = style % 2 == 0 ? ui::Color::fromRGB(51, 51, 51) : ui::Color::white();
    EXPECT_EQ(f.tag->lText()->textColor(), expected);
    ASSERT_TRUE(f.tag->bubble()->image());
    EXPECT_EQ(f.tag->bubble()->image()->capInsets(), ui::EdgeInsets(18, 35, 11, 25));
  }
}

TEST(TQPhotoTitleView, DraggedPastAnEdgeItStaysInsideThePhoto) {
  TagOnPhoto f({40, 50}, "前脸");
  // The drag starts inside the tag and ends both left of and below the photo, which tests two
  // edges in one movement. Both points are in window coordinates, hence the conversion of the
  // first.
  f.harness.driver().drag({f.tag->convertPointToView({20, 15}, nullptr), {-200, 400}}, 0.3);
  qvtest::advanceFrameByFrame(1);
  const ui::Rect frame = f.tag->frame();
  EXPECT_GE(frame.minX(), 0);
  EXPECT_LE(frame.maxX(), 320);
  EXPECT_GE(frame.minY(), 0);
  // An exact value, unlike the other edges: the tag starts with its bottom at 50 + 30 = 80, so 240
  // proves that it followed the finger and stopped at the photo's edge.
  EXPECT_EQ(frame.maxY(), 240);
}

// A delegate that puts the page in title tag mode.
class TagModeDelegate : public base::Object, public TQPhotoEditingViewDelegate {
  QV_CLASS(TagModeDelegate, base::Object)

 public:
  std::optional<unsigned long> photoEditingViewType(TQPhotoEditingView&) override { return 1; }
};

// A photo page on the home screen, in title tag mode.
struct TagPage {
  NavigatorStage stage{qvtest::Phone::Small};
  std::shared_ptr<TagModeDelegate> mode = std::make_shared<TagModeDelegate>();
  std::shared_ptr<TQPhotoEditingView> page = TQPhotoEditingView::create({0, 100, 320, 240});

  TagPage() {
    page->setDelegate(mode);
    stage.home->addSubview(page);
    stage.driver().settle();
  }
  qvtest::ViewDriver& driver() { return stage.driver(); }
  // Takes a point in the page's own coordinates, which differ from the window's because the page
  // starts at y = 100 on the home screen. The half second lets the editor finish opening.
  void tapPhoto(ui::Point p) {
    driver().tapAt(page->convertPointToView(p, nullptr));
    qvtest::advanceFrameByFrame(0.5);
  }
  // Null when the navigator's top view is something other than a tag editor, which is how the
  // tests see that the editor closed or never opened.
  std::shared_ptr<TQEditTitleView> editor() {
    return std::dynamic_pointer_cast<TQEditTitleView>(stage.navigator->vTop());
  }
  // Types the caption, picks the style and taps "完成".
  void finish(const std::string& caption, long style) {
    auto shown = editor();
    // A failed ASSERT leaves only this helper; the calling test carries on and fails at its own
    // checks.
    ASSERT_TRUE(shown);
    shown->tvText()->setText(caption);
    // Styles count from 1 and buttons from 0, so style 3 taps the button at index 2.
    driver().tap(shown->styleButtons()[std::size_t(style - 1)]);
    driver().tap(shown->tbTop()->btnRight());
    qvtest::advanceFrameByFrame(0.5);
  }
  std::vector<std::shared_ptr<TQPhotoTitleView>> tags() {
    std::vector<std::shared_ptr<TQPhotoTitleView>> found;
    for (const auto& view : page->subviews()) {
      if (auto tag = std::dynamic_pointer_cast<TQPhotoTitleView>(view)) found.push_back(tag);
    }
    return found;
  }
  // Long-presses the tag to fill the shared menu, then runs the matching item's action directly
  // instead of tapping it. A title that matches no item does nothing, so the caller has to check
  // the effect.
  void menuCommand(const std::shared_ptr<TQPhotoTitleView>& tag, const std::string& title) {
    driver().longPress(tag, 1);
    for (const auto& item : ui::MenuController::shared().menuItems()) {
      if (item.title == title) item.action();
    }
    qvtest::advanceFrameByFrame(0.5);
  }
};

TEST(TQPhotoEditingView, TagModeAddsUpToThreeTagsAndEditsKeepTheStyle) {
  TagPage f;
  f.tapPhoto({40, 60});
  ASSERT_TRUE(f.editor());
  EXPECT_EQ(f.editor()->location(), ui::Point(40, 60));
  f.finish("前脸无划痕", 3);
  ASSERT_EQ(f.tags().size(), 1u);
  auto first = f.tags()[0];
  EXPECT_EQ(first->text(), "前脸无划痕");
  EXPECT_EQ(first->iType(), 3);
  // The short caption fits to the right of x = 40, so the tag's origin is the tapped point itself.
  // With the bubble on the left the two would differ.
  EXPECT_EQ(first->frame().origin, ui::Point(40, 60));
  EXPECT_EQ(f.editor(), nullptr) << "the editor closed";

  // An empty caption closes without a tag.
  f.tapPhoto({40, 120});
  f.finish("", 2);
  EXPECT_EQ(f.tags().size(), 1u);

  // The same point as for the empty caption: had that left a tag behind, this tap would land on it
  // and not on the bare photo.
  f.tapPhoto({40, 120});
  f.finish("轮胎八成新", 2);
  f.tapPhoto({40, 180});
  f.finish("内饰干净", 4);
  EXPECT_EQ(f.page->titleCount(), 3);
  f.tapPhoto({200, 200});
  EXPECT_EQ(f.editor(), nullptr);
  EXPECT_TRUE(f.driver().findByText(TQPhotoEditingView::kTitleLimitMessage));

  // Editing changes the caption only, whatever style was picked.
  f.menuCommand(first, "编辑");
  ASSERT_TRUE(f.editor());
  EXPECT_EQ(f.editor()->text(), "前脸无划痕");
  EXPECT_EQ(f.editor()->type(), 3);
  f.finish("前脸有划痕", 5);
  // Read through the pointer taken before the edit, so the tag is changed in place and not
  // replaced by a new one.
  EXPECT_EQ(first->text(), "前脸有划痕");
  EXPECT_EQ(first->iType(), 3);
  EXPECT_EQ(f.tags().size(), 3u);

  // Deleting one frees a place.
  std::weak_ptr<TQPhotoTitleView> deleted = first;
  f.menuCommand(first, "删除");
  // Drops the test's own reference, after which the weak pointer shows whether the page or the
  // menu still holds the deleted tag.
  first.reset();
  EXPECT_TRUE(deleted.expired());
  EXPECT_EQ(f.page->titleCount(), 2);
  f.tapPhoto({200, 200});
  EXPECT_TRUE(f.editor());
  f.driver().tap(f.editor()->tbTop()->btnLeft());
  qvtest::advanceFrameByFrame(0.5);

  // Tags alone make the page count as edited.
  EXPECT_TRUE(f.page->captureScreenshot());
  EXPECT_TRUE(f.page->edited());
}

// The tag editor on its own.
struct TitleEditorScreen {
  NavigatorStage stage{qvtest::Phone::Small};
  // Uses stage in its initializer, so stage must stay declared above it: members are initialised
  // in declaration order.
  std::shared_ptr<TQEditTitleView> editor = stage.open(TQEditTitleView::create(stage.bounds()), 1);

  // Puts the caret in the caption, which raises the keyboard; the typing tests and the keyboard
  // layout test rely on that.
  TitleEditorScreen() { stage.driver().tap(editor->tvText()); }
  std::string counter() { return editor->counter()->text().value_or(""); }
  void paste(const std::string& text) { editor->tvText()->insertText(text); }
};

TEST(TQEditTitleView, CaptionKeepsTwentyCharactersCutAtACharacter) {
  // Each of these characters takes three bytes in UTF-8, so the expected first 20 are the first 60
  // bytes.
  const std::string thirty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
  const std::string fifteen = "甲乙丙丁戊己庚辛壬癸子丑寅卯辰";
  struct Case {
    const char* name;
    std::string before;
    std::string pasted;
    std::string after;
  };
  // The limit counts UTF-16 units. After 15 there is room for 5, so "ABCDEFG" loses "FG". After 19
  // there is room for 1, but the emoji needs 2, so it is left out whole, and the "b" behind it
  // goes too because the cut keeps only a leading part.
  const Case cases[] = {
      {"30 pasted into an empty caption keep 20", "", thirty, thirty.substr(0, 20 * 3)},
      {"pasted into 15: the first 5 go at the end", fifteen, "ABCDEFG", fifteen + "ABCDE"},
      {"one unit of room takes no half of a pair", std::string(19, 'a'), "😀b",
       std::string(19, 'a')},
      {"a full caption takes nothing", std::string(20, 'a'), "b", std::string(20, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TitleEditorScreen f;
    f.editor->tvText()->setText(c.before);
    f.editor->tvText()->setSelectedRange({0, 0});  // the caret at the start: pasted text still ends
    f.paste(c.pasted);
    EXPECT_EQ(f.editor->text(), c.after);
    EXPECT_EQ(f.counter(), std::to_string(base::utf16Length(c.after)) + "/20");
  }
  TitleEditorScreen f;
  f.stage.driver().typeText("车况");
  EXPECT_EQ(f.counter(), "2/20");
  f.stage.driver().deleteBackward();
  EXPECT_EQ(f.counter(), "1/20");
}

TEST(TQEditTitleView, ReturnHidesTheKeyboardAndEntersTheLineBreak) {
  TitleEditorScreen f;
  f.stage.driver().typeText("前脸");
  // Without focus at this point, the check below that Return removes it would pass for nothing.
  ASSERT_TRUE(f.editor->tvText()->isFirstResponder());
  qvtest::pressReturn(f.stage.driver());
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_FALSE(f.editor->tvText()->isFirstResponder());
  EXPECT_EQ(f.editor->text(), "前脸\n");
  EXPECT_EQ(f.counter(), "3/20");
}

TEST(TQEditTitleView, LaysOutTheCaptionCounterAndSixStylesAndFollowsTheKeyboard) {
  TitleEditorScreen f;
  auto& e = *f.editor;
  EXPECT_EQ(e.tvText()->frame(), ui::Rect(0, 64, 320, 95));
  EXPECT_EQ(e.tvText()->placeholder(), "请输入标签内容");
  EXPECT_EQ(e.counter()->frame(), ui::Rect(-15, 124, 320, 20));
  EXPECT_TRUE(f.stage.driver().findByText("    标签样式"));
  EXPECT_EQ(e.styleList()->frame().minY(), 64 + 95 + 10 + 45);
  EXPECT_EQ(e.styleList()->contentSize().height, 300);
  ASSERT_EQ(e.styleButtons().size(), 6u);
  // Fits six rows of 50 in a content height of 300: the last button's centre is at 263 + 12 = 275,
  // the middle of the sixth row. Its right edge, 281 + 24 = 305, leaves the same 15 points as the
  // counter's.
  EXPECT_EQ(e.styleButtons()[5]->frame(), ui::Rect(281, 263, 24, 24));
  EXPECT_TRUE(e.styleButtons()[0]->isSelected());
  f.stage.driver().tap(e.styleButtons()[1]);  // above the keyboard
  EXPECT_EQ(e.type(), 2);
  EXPECT_FALSE(e.styleButtons()[0]->isSelected());
  EXPECT_TRUE(e.styleButtons()[1]->isSelected());

  qvtest::advanceFrameByFrame(0.5);
  const double keyboard = ui::Keyboard::shared().frame().height();
  // A height of zero would make the two list heights below equal, and the test would no longer
  // show that the list follows the keyboard.
  ASSERT_GT(keyboard, 0);
  EXPECT_EQ(e.styleList()->frame().height(), 568 - 214 - keyboard);
  e.endEditing(true);
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_EQ(e.styleList()->frame().height(), 568 - 214);
}

TEST(TQEditTitleView, Gallery) {
  qvtest::Gallery gallery{"photos"};
  {
    TagPage f;
    f.page->setImage(ui::Image::fromFile(std::string(QV_SOURCE_DIR) +
                                         "/resources/sandbox/photos/hatch-2-front.png"));
    f.page->setContentMode(ui::ContentMode::ScaleAspectFill);
    f.page->addTitleViewInLocation({30, 30}, "前脸无划痕", 1);
    f.page->addTitleViewInLocation({300, 90}, "轮胎八成新", 2);
    f.page->addTitleViewInLocation({160, 160}, "左前门有轻微划痕已经补漆处理过", 3);
    gallery.add("TQPhotoTitleView", "left-right-two-lines", *f.page);
  }
  {
    TagOnPhoto f({10, 10}, "样式1", 1);
    f.photo->setBackgroundColor(ui::Color::fromRGB(120, 130, 140));
    for (long style = 2; style <= 6; ++style) {
      // Style 1 is the fixture's own tag at y = 10, and the rest follow every 38 points. Style 6
      // starts at 10 + 38 × 5 = 200 and ends at 230, still inside the 240-point photo.
      auto tag = TQPhotoTitleView::create({10, 10 + 38.0 * double(style - 1), 30, 35},
                                          "样式" + std::to_string(style), style);
      f.photo->addSubview(tag);
      tag->adjustViewSize();
    }
    gallery.add("TQPhotoTitleView", "six-styles", *f.photo);
  }
  {
    TitleEditorScreen f;
    f.stage.driver().typeText("前脸无划痕");
    qvtest::advanceFrameByFrame(0.5);
    gallery.addScreen("TQEditTitleView", "typing");
  }
}

}  // namespace
