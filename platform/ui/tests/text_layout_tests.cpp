#include <glib.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_layout_pango.h"

namespace ui {
namespace {

const Font kFont = Font::systemFont(15);

// What the first line shows: the text of its runs, with "…" for the run an ellipsis stands in.
std::string shownText(const TextLayout& layout) {
  PangoLayout* pango = pangoLayoutOf(layout);
  const char* text = pango_layout_get_text(pango);
  std::string shown;
  for (GSList* run = pango_layout_get_line_readonly(pango, 0)->runs; run; run = run->next) {
    const PangoItem* item = static_cast<PangoGlyphItem*>(run->data)->item;
    if (item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) {
      shown += "…";
    } else {
      shown.append(text + item->offset, size_t(item->length));
    }
  }
  return shown;
}

TEST(AttributedStringTest, RangesCountUtf16UnitsAndJoinEqualRuns) {
  AttributedString text("车😀价格");  // the emoji takes two units
  EXPECT_EQ(text.length(), 5u);
  text.addAttributes({.foregroundColor = Color::red()}, {1, 2});
  text.addAttributes({.font = kFont}, {3, 10});  // reaches past the end: cut
  ASSERT_EQ(text.runs().size(), 3u);
  EXPECT_EQ(text.runs()[1].range, (Range{1, 2}));
  EXPECT_EQ(text.runs()[2].range, (Range{3, 2}));
  EXPECT_EQ(text.attributesAt(4).font, kFont);
  text.setAttributes({}, {0, 5});
  EXPECT_EQ(text.runs().size(), 1u);
  EXPECT_EQ(utf8OffsetOfUtf16Index("车😀价", 1), 3u);
  EXPECT_EQ(utf8OffsetOfUtf16Index("车😀价", 2), 3u);  // inside the pair: its start
  EXPECT_EQ(utf8OffsetOfUtf16Index("车😀价", 3), 7u);
  EXPECT_EQ(utf8OffsetOfUtf16Index("车😀价", 99), 10u);
}

TEST(FontTest, MetricsAgreeWithMeasuredLinesAndScaleWithSize) {
  EXPECT_LT(kFont.descender(), 0);
  EXPECT_NEAR(kFont.lineHeight(), kFont.ascender() - kFont.descender() + kFont.leading(), 1e-9);
  EXPECT_NEAR(sizeOfText("Ag车", kFont).height, kFont.lineHeight(), 1e-6);
  EXPECT_NEAR(Font::systemFont(30).lineHeight(), 2 * kFont.lineHeight(), 0.01);
  EXPECT_GT(kFont.capHeight(), kFont.xHeight());
  Font bold = Font::fontWithName("Helvetica-Bold", 15);
  EXPECT_TRUE(bold.isBold());
  EXPECT_EQ(bold.fontName(), "Helvetica-Bold");
  EXPECT_GT(sizeOfText("Hello", bold).width, sizeOfText("Hello", kFont).width);
}

// Fonts are prepared in the main loop's idle moments, one a turn, never while the caller waits:
// sizes nobody used are loaded and a text shaped in each, and a text they prepared is not shaped
// again.
TEST(FontTest, PreparedOneATurnOnTheMainLoop) {
  base::RunLoop::main().runUntilIdle();
  const Font regular = Font::systemFont(41.5), bold = Font::boldSystemFont(41.5);
  const std::uint64_t before = textsShaped();
  prepareFonts({regular, bold});
  EXPECT_EQ(textsShaped(), before);
  g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(textsShaped(), before + 1);
  g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(textsShaped(), before + 2);
  sizeOfText("0123456789", bold);
  EXPECT_EQ(textsShaped(), before + 2);
  prepareFonts({});
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(textsShaped(), before + 2);
}

TEST(TextMeasureTest, SingleLineSizesAddUpAndEmptyTextIsZero) {
  EXPECT_EQ(sizeOfText("", kFont), (Size{0, 0}));
  // Chinese characters are one em wide.
  EXPECT_NEAR(sizeOfText("保存", kFont).width, 30, 1e-6);
  double latin = sizeOfText("abc", kFont).width;
  double mixed = sizeOfText("abc保存", kFont).width;
  EXPECT_NEAR(mixed, latin + 30, 0.01);
  // Line feeds break lines even without a width.
  EXPECT_NEAR(sizeOfText("a\nb", kFont).height, 2 * kFont.lineHeight(), 1e-6);
}

TEST(TextMeasureTest, WrapsByWordOrCharacterWithinTheWidth) {
  std::string text = "Quorvane dealer 车源管理";
  TextLayout byWord({.text = AttributedString(text), .font = kFont, .width = 100});
  TextLayout byChar({.text = AttributedString(text),
                     .font = kFont,
                     .width = 100,
                     .lineBreakMode = LineBreakMode::CharWrap});
  EXPECT_LE(byWord.size().width, 100);
  EXPECT_LE(byChar.size().width, 100);
  EXPECT_GT(byWord.lineCount(), 1);
  // Breaking inside words packs lines fuller, never needing more lines.
  EXPECT_LE(byChar.lineCount(), byWord.lineCount());
  EXPECT_NEAR(byWord.size().height, byWord.lineCount() * kFont.lineHeight(), 1e-6);
  // A word longer than the width is broken by characters under word wrapping too.
  TextLayout longWord(
      {.text = AttributedString("abcdefghijklmnopqrstuvwxyz"), .font = kFont, .width = 60});
  EXPECT_LE(longWord.size().width, 60);
  EXPECT_GT(longWord.lineCount(), 1);
}

TEST(TextMeasureTest, LimitsLinesByCountAndHeightAndTruncates) {
  std::string text = "一二三四五六七八九十一二三四五六七八九十";                    // 20 em
  TextLayoutSpec spec{.text = AttributedString(text), .font = kFont, .width = 75};  // 5 a line
  EXPECT_EQ(TextLayout(spec).lineCount(), 4);
  spec.maximumLines = 2;
  TextLayout two(spec);
  EXPECT_EQ(two.lineCount(), 2);
  EXPECT_TRUE(two.isTruncated());
  spec.maximumLines = 0;
  // Room for the glyphs of two lines, not of three (the space above and below them may stand out).
  spec.height = kFont.lineHeight() * 3 - (kFont.lineHeight() - kFont.pointSize()) - 1;
  EXPECT_EQ(TextLayout(spec).lineCount(), 2);
  spec.height = 1;  // the first line always stays
  EXPECT_EQ(TextLayout(spec).lineCount(), 1);

  TextLayout tail({.text = AttributedString(text),
                   .font = kFont,
                   .width = 75,
                   .maximumLines = 1,
                   .lineBreakMode = LineBreakMode::TruncateTail});
  EXPECT_EQ(tail.lineCount(), 1);
  EXPECT_TRUE(tail.isTruncated());
  EXPECT_LE(tail.size().width, 75);
}

TEST(TextMeasureTest, LineSpacingGoesBetweenLines) {
  ParagraphStyle style{.lineSpacing = 6};
  AttributedString text("一二三四五六七八九十", {.paragraphStyle = style});
  TextLayout layout({.text = text, .font = kFont, .width = 75});
  ASSERT_EQ(layout.lineCount(), 2);
  EXPECT_NEAR(layout.size().height, 2 * kFont.lineHeight() + 6, 1e-6);
}

TEST(BoundingRectTest, FollowsTheDrawingOptions) {
  TextAttributes attributes{.font = kFont};
  std::string text = "这是一段需要换行显示的文字";  // 13 em
  Rect wrapped = boundingRectOfText(
      text, {100, 1000}, DrawingOptions::UsesLineFragmentOrigin | DrawingOptions::UsesFontLeading,
      attributes);
  EXPECT_EQ(wrapped.origin, (Point{0, 0}));
  EXPECT_NEAR(wrapped.size.height, 3 * kFont.lineHeight(), 1e-6);
  EXPECT_NEAR(wrapped.size.width, 90, 1e-6);

  // Without the line-fragment origin: one line, measured from the baseline.
  Rect line = boundingRectOfText(text, {100, 1000}, 0, attributes);
  EXPECT_NEAR(line.size.width, 195, 1e-6);
  EXPECT_NEAR(line.origin.y, -kFont.ascender(), 0.01);

  // A truncating paragraph style keeps the measurement to one line.
  TextAttributes truncating = attributes;
  truncating.paragraphStyle = ParagraphStyle{.lineBreakMode = LineBreakMode::TruncateTail};
  Rect truncated =
      boundingRectOfText(text, {100, 1000}, DrawingOptions::UsesLineFragmentOrigin, truncating);
  EXPECT_NEAR(truncated.size.height, kFont.lineHeight(), 1e-6);

  // The largest float means no limit.
  Rect unlimited = boundingRectOfText(text, {3.4e38, 3.4e38},
                                      DrawingOptions::UsesLineFragmentOrigin, attributes);
  EXPECT_NEAR(unlimited.size.width, 195, 1e-6);
}

TEST(TextMeasureTest, RunFontsChangeTheMeasure) {
  AttributedString text("价格 12.5万");
  Size plain = TextLayout({.text = text, .font = kFont}).size();
  text.addAttributes({.font = Font::boldSystemFont(20)}, {3, 4});
  Size mixed = TextLayout({.text = text, .font = kFont}).size();
  EXPECT_GT(mixed.width, plain.width);
  EXPECT_GT(mixed.height, plain.height);
}

TEST(TextMeasureTest, TruncationKeepsTheStartTheEndOrBothAroundTheEllipsis) {
  struct Case {
    LineBreakMode mode;
    std::string shown;
  };
  const Case cases[] = {
      {LineBreakMode::TruncateHead, "…七八九十"},
      {LineBreakMode::TruncateMiddle, "一二…九十"},
      {LineBreakMode::TruncateTail, "一二三四…"},
  };
  for (const auto& c : cases) {
    TextLayout layout({.text = AttributedString("一二三四五六七八九十"),  // 10 em in 5
                       .font = kFont,
                       .width = 75,
                       .maximumLines = 1,
                       .lineBreakMode = c.mode});
    EXPECT_EQ(shownText(layout), c.shown);
    EXPECT_TRUE(layout.isTruncated()) << c.shown;
    EXPECT_LE(layout.size().width, 75) << c.shown;
  }
  // A file name keeps its beginning and its extension.
  TextLayout name({.text = AttributedString("IMG_20160312_153045.jpg"),
                   .font = kFont,
                   .width = 75,
                   .maximumLines = 1,
                   .lineBreakMode = LineBreakMode::TruncateMiddle});
  std::string shown = shownText(name);
  EXPECT_TRUE(shown.starts_with("IMG") && shown.ends_with(".jpg")) << shown;
  EXPECT_NE(shown.find("…"), std::string::npos) << shown;
  EXPECT_LE(name.size().width, 75);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Layouts are kept by their inputs: many texts, some laid out again long after, each time measure
// what they measured first, and equal inputs give equal layouts whatever came between.
TEST(TextMeasureTest, LayoutsKeptByTheirInputsMeasureAsFirstMeasured) {
  std::vector<Size> first;
  auto text = [](int i) { return "第" + std::to_string(i) + "辆 " + std::string(i % 13, 'w'); };
  for (int i = 0; i < 1500; ++i) first.push_back(sizeOfText(text(i), Font::systemFont(14)));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 1500; i += 7) {
      ASSERT_EQ(sizeOfText(text(i), Font::systemFont(14)), first[i]) << i;
    }
  }
  // Inputs that differ only in what the text does not show yet still lay out apart.
  const TextLayout wide({.text = AttributedString(text(3)), .width = 400});
  const TextLayout narrow({.text = AttributedString(text(3)), .width = 30});
  EXPECT_GT(narrow.lineCount(), wide.lineCount());
}

// A memory warning lets go of the kept layouts: the text is shaped anew when next laid out, while
// a layout still in use keeps its own shapes.
TEST(TextMeasureTest, ReleasedLayoutsAreShapedAnewWhileLayoutsInUseStayWhole) {
  releaseShapedLayouts();
  const TextLayoutSpec spec{.text = AttributedString("宝马3系 2016款"), .width = 60};
  const TextLayout held(spec);
  EXPECT_EQ(pangoLayoutOf(TextLayout(spec)), pangoLayoutOf(held));

  EXPECT_EQ(releaseShapedLayouts(), 1u);
  EXPECT_EQ(releaseShapedLayouts(), 0u);

  const TextLayout again(spec);
  EXPECT_NE(pangoLayoutOf(again), pangoLayoutOf(held));
  EXPECT_EQ(again.size(), held.size());
  EXPECT_EQ(shownText(held), shownText(again));
}

// The font of a layout's first run, as cairo holds it with its glyph images.
cairo_scaled_font_t* scaledFontOf(const TextLayout& layout) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(pangoLayoutOf(layout), 0);
  auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
  return pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
}

// Sets `*freed` once cairo frees `font`; `freed` must outlive the font.
void watchFontFreed(cairo_scaled_font_t* font, bool* freed) {
  static const cairo_user_data_key_t key{};
  cairo_scaled_font_set_user_data(font, &key, freed,
                                  [](void* flag) { *static_cast<bool*>(flag) = true; });
}

// The layout's pixels, drawn at scale 2 (where the glyph images are made and kept).
std::vector<unsigned char> pixelsOf(const TextLayout& layout) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 240, 80);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, 2, 2);
  pango_cairo_show_layout(cr, pangoLayoutOf(layout));
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * 80);
  cairo_surface_destroy(surface);
  return pixels;
}

// A memory warning frees the fonts no text uses, glyph images and all (Pango keeps recent fonts,
// and cairo keeps fonts let go for their reuse), while a text in use keeps its font and draws as
// before, and a text laid out again measures and draws as it did.
TEST(TextMeasureTest, FontsNoTextUsesAreFreedWithTheirGlyphs) {
  // Static: the held font outlives the test, and with it the flag it sets when freed.
  static bool unusedFreed, heldFreed;
  unusedFreed = heldFreed = false;
  const TextLayoutSpec unusedSpec{.text = AttributedString("车况良好"),
                                  .font = Font::systemFont(37.25)};
  const TextLayout held(
      {.text = AttributedString("保存草稿"), .font = Font::boldSystemFont(33.75)});
  std::vector<unsigned char> unusedPixels;
  Size unusedSize;
  {
    const TextLayout unused(unusedSpec);
    unusedPixels = pixelsOf(unused), unusedSize = unused.size();
    watchFontFreed(scaledFontOf(unused), &unusedFreed);
  }
  const auto heldPixels = pixelsOf(held);
  watchFontFreed(scaledFontOf(held), &heldFreed);
  releaseShapedLayouts();
  EXPECT_FALSE(unusedFreed);

  releaseUnusedFonts();
  EXPECT_TRUE(unusedFreed);
  EXPECT_FALSE(heldFreed);
  EXPECT_EQ(pixelsOf(held), heldPixels);
  const TextLayout again(unusedSpec);
  EXPECT_EQ(again.size(), unusedSize);
  EXPECT_EQ(pixelsOf(again), unusedPixels);
}

// A long text is shaped in short runs (one long run cost the square of its length); where the
// runs end must not change a line: paragraphs laid out together break as each does alone.
TEST(TextMeasureTest, ALongTextBreaksItsLinesAsItsParagraphsDoAlone) {
  std::vector<std::string> paragraphs;
  for (int i = 0; i < 80; ++i) {
    std::string paragraph;
    for (int c = 0; c < 20 + i % 17; ++c) paragraph += c % 9 == 8 ? "，" : c % 2 ? "车" : "况";
    paragraph += std::string(size_t(i % 5), 'w') + "良好";
    paragraphs.push_back(paragraph);
  }
  std::string text;
  int lines = 0;
  for (const auto& paragraph : paragraphs) {
    text += (text.empty() ? "" : "\n") + paragraph;
    lines +=
        TextLayout({.text = AttributedString(paragraph), .font = kFont, .width = 200}).lineCount();
  }
  ASSERT_GT(text.size(), 4096u);
  const TextLayout whole({.text = AttributedString(text), .font = kFont, .width = 200});
  EXPECT_EQ(whole.lineCount(), lines);
}

}  // namespace
}  // namespace ui
