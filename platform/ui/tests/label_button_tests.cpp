/*
 * Checks how labels, buttons and image views measure, lay out, draw and animate. Label tests
 * compare two paths: sizeThatFits, which measures, and layoutForDrawing, which gives the lines and
 * origin to be drawn. Buttons choose title, colour and image by state and place their parts during
 * layout, so tests call layoutIfNeeded after a change and before reading frames. Much of the
 * arithmetic rests on CJK characters being as wide as the font size, so ten of them at 15 points
 * take 150. Image animation follows the test clock, which the test advances itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_tree_dump.h"

namespace ui {
namespace {

// Sizes are in points, so the bitmap has width × scale pixels: 20 points at scale 2 make 40. Each
// call creates a new image, so tests can tell images of equal size apart by pointer.
std::shared_ptr<Image> imageOfPoints(double width, double height, double scale = 2) {
  return Image::create(Bitmap(int(width * scale), int(height * scale)), scale);
}

TEST(LabelTest, SizeToFitRoundsUpTheMeasuredText) {
  auto label = Label::create({15, 10, 0, 0});
  label->setFont(Font::systemFont(15));
  label->setText("旧密码: ");
  label->sizeToFit();
  // Measured separately from the label, so the check covers both the rounding up and the origin,
  // which sizeToFit leaves at (15, 10).
  Size exact = sizeOfText("旧密码: ", Font::systemFont(15));
  EXPECT_EQ(label->frame(), Rect(15, 10, std::ceil(exact.width), std::ceil(exact.height)));
  EXPECT_EQ(qvtest::describeView(*label), "Label {{15, 10}, {53, 22}} text=\"旧密码: \"");
}

TEST(LabelTest, OneLineLabelsAnswerTheWholeLineOthersWrapWithinTheWidth) {
  auto label = Label::create({0, 0, 100, 20});
  label->setFont(Font::systemFont(15));
  label->setText("一二三四五六七八九十");  // 150 points on one line
  EXPECT_EQ(label->sizeThatFits({100, 0}).width, 150);
  label->setNumberOfLines(0);
  // Six characters fit in 100 points (6 × 15 = 90) and four go to a second line. The answer is the
  // widest line, 90, not the width offered, and the zero height sets no limit. The height is
  // rounded once, after adding both lines.
  Size wrapped = label->sizeThatFits({100, 0});
  EXPECT_EQ(wrapped.width, 90);
  EXPECT_EQ(wrapped.height, std::ceil(2 * Font::systemFont(15).lineHeight()));
  label->sizeToFit();  // keeps to the current width
  EXPECT_EQ(label->frame().size, wrapped);
  label->setNumberOfLines(1);
  // No text and empty text are kept apart: the first reads back as no value, the second as "".
  label->setText(std::nullopt);
  EXPECT_EQ(label->sizeThatFits({100, 0}), (Size{0, 0}));
  EXPECT_FALSE(label->text().has_value());
  label->setText("");
  EXPECT_EQ(label->text(), "");
}

TEST(LabelTest, AttributedTextKeepsItsRunsAndTakesTheLabelsFont) {
  auto label = Label::create();
  AttributedString text("原价 8.5万");
  text.addAttributes({.foregroundColor = Color::red()}, {3, 5});
  label->setAttributedText(text);
  EXPECT_EQ(label->text(), "原价 8.5万");
  label->setFont(Font::boldSystemFont(12));  // applies to the whole attributed text
  auto stored = *label->attributedText();
  EXPECT_EQ(stored.attributesAt(0).font, Font::boldSystemFont(12));
  // Index 4 lies in the range coloured red; setting the label's font replaced the font there but
  // left the colour.
  EXPECT_EQ(stored.attributesAt(4).foregroundColor, Color::red());
  label->setText("plain");  // a plain text replaces it and reads back with the label's look
  auto plain = *label->attributedText();
  EXPECT_EQ(plain.attributesAt(0).font, Font::boldSystemFont(12));
  EXPECT_EQ(plain.attributesAt(0).foregroundColor, Color::black());
}

TEST(LabelTest, DrawingPlacesTheTextVerticallyCentred) {
  auto label = Label::create({0, 0, 200, 60});
  label->setFont(Font::systemFont(15));
  label->setText("车源");
  auto placed = label->layoutForDrawing();
  EXPECT_NEAR(placed.origin.y, (60 - Font::systemFont(15).lineHeight()) / 2, 1e-6);
  // The rectangle answered for the bounds must agree with where drawing really puts the text.
  EXPECT_EQ(label->textRectForBounds(label->bounds(), 1).origin.y, placed.origin.y);
}

// A height is met by the lines whose glyphs fit it: a font's line keeps space above and below
// its glyphs (this platform's nearly half the size, more than the phone's fonts), which may stand
// out of the label, the text centred on it, so that a height given for two lines holds two.
TEST(LabelTest, AHeightShowsTheLinesWhoseGlyphsFitItCentredOnIt) {
  struct Case {
    const char* name;
    double fontSize;
    double lineSpacing;
    double height;
    int lines;
  };
  const Font twelve = Font::systemFont(12);
  // Two lines and the spacing between them, less the blank part of one line: the space above the
  // first line's glyphs and below the last's. It comes to one line height plus 22, so taking a
  // single point away must drop the second line.
  const double glyphsOfTwoLines = 2 * twelve.lineHeight() + 10 - (twelve.lineHeight() - 12);
  ASSERT_GT(2 * twelve.lineHeight() + 10, 40);  // the two lines themselves are taller
  const Case cases[] = {
      {"two lines of 12 with spacing 10 in 40", 12, 10, 40, 2},
      {"their glyphs just fit", 12, 10, glyphsOfTwoLines, 2},
      {"a point less holds one", 12, 10, glyphsOfTwoLines - 1, 1},
      {"three whole lines of 15", 15, 0, 3 * Font::systemFont(15).lineHeight(), 3},
      {"a line taller than the label still shows", 15, 0, 12, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = Label::create({0, 0, 100, c.height});
    label->setFont(Font::systemFont(c.fontSize));
    // No limit on lines, so the height alone decides. The thirty characters wrap to four lines at
    // 12 points (eight to a line) and five at 15, more than any case expects to see.
    label->setNumberOfLines(0);
    ParagraphStyle paragraph{.lineSpacing = c.lineSpacing};
    label->setAttributedText(
        AttributedString("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十",
                         {.paragraphStyle = paragraph}));
    const auto placed = label->layoutForDrawing();
    EXPECT_EQ(placed.layout.lineCount(), c.lines);
    // The centre is compared, not the top, because a layout taller than the label starts above it,
    // at a negative origin.
    EXPECT_NEAR(placed.origin.y + placed.layout.size().height / 2, c.height / 2, 1e-6);
  }
}

// A one-line label or button title shows one line of its text: of a title of megabytes it lays
// out no more than its line can show (the whole line took minutes), and it shows what a short
// text with the same two ends shows, cut as its mode says.
TEST(LabelTest, AOneLineTextOfMegabytesShowsWhatAShortTextWithItsEndsShows) {
  const auto textOf = [](std::size_t repeats) {
    std::string text = "开头";
    for (std::size_t i = 0; i < repeats; ++i) text += "车况良好";
    return text + "结尾";
  };
  // The long text is 700,000 × 12 bytes plus 12 for the ends, about 8.4 million. The short one has
  // 164 characters, some 2,460 points at size 15, so it too is far wider than the 200-point label
  // and gets cut.
  const std::string huge = textOf(700'000), brief = textOf(40);
  ASSERT_GT(huge.size(), 8'000'000u);
  // Puts the view on a fresh white page of fixed size, so two bitmaps are equal just when the
  // views draw the same pixels at the same place.
  const auto draw = [](const std::shared_ptr<View>& view) {
    auto page = View::create({0, 0, 240, 40});
    page->setBackgroundColor(Color::white());
    page->addSubview(view);
    return snapshotView(*page, 2)->bitmap();
  };
  for (auto mode : {LineBreakMode::TruncateTail, LineBreakMode::TruncateHead,
                    LineBreakMode::TruncateMiddle, LineBreakMode::Clip}) {
    SCOPED_TRACE(int(mode));
    const auto labelOf = [mode](const std::string& text) {
      auto label = Label::create({10, 5, 200, 30});
      label->setFont(Font::systemFont(15));
      label->setLineBreakMode(mode);
      label->setText(text);
      return label;
    };
    auto long_ = labelOf(huge);
    const auto placed = long_->layoutForDrawing();
    EXPECT_EQ(placed.layout.lineCount(), 1);
    EXPECT_TRUE(placed.layout.isTruncated());
    EXPECT_EQ(draw(long_), draw(labelOf(brief)));
    // Measuring is not held to the width offered: a one-line label still answers more than 200,
    // with the height of a single line.
    const Size whole = long_->sizeThatFits({200, 0});
    EXPECT_GT(whole.width, 200);
    EXPECT_EQ(whole.height, std::ceil(Font::systemFont(15).lineHeight()));
  }
  const auto buttonOf = [](const std::string& title) {
    auto button = Button::create({10, 5, 200, 30});
    button->setTitle(title, ControlState::Normal);
    // Titles of this button type are white by default, which on the white page would make any two
    // snapshots equal and the comparison below meaningless.
    button->setTitleColor(Color::black(), ControlState::Normal);
    button->layoutIfNeeded();
    return button;
  };
  auto button = buttonOf(huge);
  EXPECT_GT(button->sizeThatFits({}).width, 200);
  EXPECT_EQ(draw(button), draw(buttonOf(brief)));
  releaseShapedLayouts();  // their inputs hold the megabytes, kept for the rest of the run
}

TEST(LabelTest, ShrinksTheFontToFitTheWidthDownToTheMinimumScale) {
  struct Case {
    const char* name;
    double width;
    double minimumScale;
    int lines;
    double pointSize;  // of the font drawn
    bool truncated;
  };
  // Ten CJK characters are 150 points wide at 15 points.
  const Case cases[] = {
      {"fits as it is", 160, 0.5, 1, 15, false},
      {"shrinks to the width", 120, 0.5, 1, 12, false},
      {"stops at the minimum scale and truncates", 60, 0.5, 1, 7.5, true},
      {"no minimum: shrinks as far as needed", 60, 0, 1, 6, false},
      {"several lines wrap instead", 120, 0.5, 0, 15, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = Label::create({0, 0, c.width, 60});
    label->setFont(Font::systemFont(15));
    label->setNumberOfLines(c.lines);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(c.minimumScale);
    label->setText("一二三四五六七八九十");
    // The tolerance leaves room for a fitted size about half a point away from the exact ratio.
    EXPECT_NEAR(label->fittedFont().pointSize(), c.pointSize, 0.51);
    auto placed = label->layoutForDrawing();
    EXPECT_EQ(placed.layout.isTruncated(), c.truncated);
    if (c.lines == 1 && !c.truncated) {
      EXPECT_LE(placed.layout.size().width, c.width);
    }
    // Measuring still answers the label's own font.
    EXPECT_EQ(label->sizeThatFits({c.width, 0}).width, c.lines == 1 ? 150 : 120);
  }
  // The same text in a width that would need shrinking, without the setting: the font stays as
  // given.
  auto label = Label::create({0, 0, 60, 20});
  label->setFont(Font::systemFont(15));
  label->setText("一二三四五六七八九十");
  EXPECT_EQ(label->fittedFont(), Font::systemFont(15));  // off by default
}

TEST(ButtonTest, StateValuesFallBackToNormal) {
  auto button = Button::create({0, 0, 100, 44});
  button->setTitle("编辑", ControlState::Normal);
  button->setTitle("完成", ControlState::Selected);
  button->setTitleColor(Color::black(), ControlState::Normal);
  auto image = imageOfPoints(20, 20);
  button->setImage(image, ControlState::Normal);

  EXPECT_EQ(button->currentTitle(), "编辑");
  button->setHighlighted(true);
  // Highlighted has no title of its own, so the one for Normal stays; Selected has one, but takes
  // its colour from Normal.
  EXPECT_EQ(button->currentTitle(), "编辑");
  EXPECT_EQ(button->currentImage(), image);
  button->setHighlighted(false);
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "完成");
  EXPECT_EQ(button->titleLabel()->text(), "完成");
  EXPECT_EQ(button->currentTitleColor(), Color::black());
  EXPECT_EQ(button->titleForState(ControlState::Disabled), "编辑");

  auto plain = Button::create();
  plain->setTitle("x", ControlState::Normal);
  EXPECT_EQ(plain->currentTitleColor(), Color::white());
  auto system = Button::create(ButtonType::System);
  system->setTitle("x", ControlState::Normal);
  // A system button with no title colour set follows its tint colour, where the default type uses
  // white.
  EXPECT_EQ(system->currentTitleColor(), system->tintColor());
}

TEST(ButtonTest, LaysOutImageAndTitleAsACentredGroupMovedByInsets) {
  Font font = Font::systemFont(10);
  double t = std::ceil(sizeOfText("在线咨询", font).width);  // 40
  double h = std::ceil(font.lineHeight());
  auto button = Button::create({0, 0, 100, 49});
  button->setImage(imageOfPoints(20, 20), ControlState::Normal);
  button->setTitle("在线咨询", ControlState::Normal);
  button->titleLabel()->setFont(font);
  button->layoutIfNeeded();
  // Image and title together are 20 + 40 = 60 wide, so the group starts at (100 − 60) / 2 = 20 and
  // the title follows at 40. Each part is centred vertically by itself: (49 − 20) / 2 = 14.5 for
  // the image.
  EXPECT_EQ(button->imageView()->frame(), Rect(20, 14.5, 20, 20));
  EXPECT_EQ(button->titleLabel()->frame(), Rect(40, (49 - h) / 2, t, h));

  // The image to the right of the title with a space of 5.
  double i = 20, s = 5;
  // A centred part moves by half of its left inset less its right one. The title goes (−25 − 20) /
  // 2 = −22.5, to end at 57.5; the image goes (45 + 40) / 2 = 42.5, to start at 62.5. They change
  // sides with a gap of 5, half of it from each part.
  button->setTitleEdgeInsets({0, -(i + s), 0, i});
  button->setImageEdgeInsets({0, t + s, 0, -t});
  button->layoutIfNeeded();
  Rect title = button->titleLabel()->frame();
  Rect image = button->imageView()->frame();
  EXPECT_LT(title.maxX(), image.minX());
  EXPECT_DOUBLE_EQ(image.minX() - title.maxX(), s / 2 + s / 2);
  // The fitting size is still that of the bare group: 20 + 40 = 60 wide and as high as the taller
  // part.
  EXPECT_EQ(button->sizeThatFits({}), (Size{i + t, h > 20 ? h : 20}));

  // Aligned left, the group starts at the content inset, 10, and the title follows the 20-point
  // image at 30. The earlier insets are cleared first, as they would shift both parts.
  button->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
  button->setTitleEdgeInsets({});
  button->setImageEdgeInsets({});
  button->setContentEdgeInsets({0, 10, 0, 0});
  button->layoutIfNeeded();
  EXPECT_EQ(button->imageView()->frame().origin.x, 10);
  EXPECT_EQ(button->titleLabel()->frame().origin.x, 30);
}

TEST(ButtonTest, SizeToFitAndTreeShowTitleAndParts) {
  auto button = Button::create({10, 10, 0, 0});
  button->setTitle("保存", ControlState::Normal);
  button->setContentEdgeInsets({5, 10, 5, 10});
  button->sizeToFit();
  Font font = Font::systemFont(15);
  EXPECT_EQ(button->frame().size, (Size{30 + 20, std::ceil(font.lineHeight()) + 10}));
  // The background fills the whole 50 by 32 button whatever the image's own size, and the content
  // insets do not apply to it. It comes before the label in the tree, so the title is drawn over
  // it.
  button->setBackgroundImage(imageOfPoints(60, 30), ControlState::Normal);
  button->layoutIfNeeded();
  EXPECT_EQ(qvtest::dumpViewTree(*button),
            "Button {{10, 10}, {50, 32}} text=\"保存\"\n"
            "  ImageView {{0, 0}, {50, 32}}\n"
            "  Label {{10, 5}, {30, 22}} text=\"保存\"\n");
}

TEST(ImageViewTest, PlaysAnimationImagesOnTheClock) {
  auto a = imageOfPoints(10, 10), b = imageOfPoints(10, 10), c = imageOfPoints(10, 10);
  auto view = ImageView::create(a);
  EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10));
  view->setAnimationImages({a, b, c});
  // The duration is for one pass, so each of the three images shows for 0.1 seconds and two passes
  // end at 0.6. The clock is read at 0.15 (second image), 0.45 (0.15 into the second pass, the
  // second image again) and 0.65, after the end.
  view->setAnimationDuration(0.3);
  view->setAnimationRepeatCount(2);
  view->startAnimating();
  EXPECT_EQ(view->displayedImage(), a);
  qvtest::advance(0.15);
  EXPECT_EQ(view->displayedImage(), b);
  qvtest::advance(0.3);
  EXPECT_EQ(view->displayedImage(), b);  // second pass
  EXPECT_TRUE(view->isAnimating());
  qvtest::advance(0.2);
  EXPECT_FALSE(view->isAnimating());
  // Set once the animation has stopped, so what is shown depends on the highlighted state alone.
  view->setHighlightedImage(c);
  view->setHighlighted(true);
  EXPECT_EQ(view->displayedImage(), c);
}

}  // namespace
}  // namespace ui
