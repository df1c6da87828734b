/*
 * Checks which label texts are reported as not shown whole and which are passed over. Each case
 * builds a small view tree, which is laid out and handed to checkTexts. The result has two lists:
 * notShownWhole, compared by the start of its one line, and cutOnPurpose, compared by its size.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "tests/support/ui/gallery_texts.h"

namespace qvtest {
namespace {

std::shared_ptr<ui::Label> labelOf(const std::string& text, const ui::Rect& frame) {
  auto label = ui::Label::create(frame);
  label->setFont(ui::Font::systemFont(15));
  label->setText(text);
  return label;
}

// A row of the given height that clips, holding `view` at its place.
std::shared_ptr<ui::View> clippingRow(double height, const std::shared_ptr<ui::View>& view) {
  auto row = ui::View::create({0, 0, 300, height});
  row->setClipsToBounds(true);
  row->addSubview(view);
  return row;
}

TEST(GalleryTexts, NamesTheTextsCutOrClippedAndLeavesTheRest) {
  const double line = std::ceil(ui::Font::systemFont(15).lineHeight());
  struct Case {
    const char* name;
    // Builds the tree only when its case runs; the lambdas refer to `line`, which outlives them in
    // the same test.
    std::function<std::shared_ptr<ui::View>()> make;
    const char* notShownWhole;  // the start of the one line expected, or none
    // Whether the cut is to be listed as the screen's own choice instead; just one case sets it.
    bool cutOnPurpose = false;
  };
  const Case cases[] = {
      {"a label sized to fit in a row of its height",
       [&] { return clippingRow(line, labelOf("13.37万", {10, 0, 100, line})); }, nullptr},
      {"its glyphs below the row's bottom",
       [&] { return clippingRow(27, labelOf("13.37万", {10, 14, 100, line})); },
       "Label \"13.37万\": clipped by View (bottom "},
      {"a scroll view shows what scrolling brings in",
       [&] {
         auto scroll = ui::ScrollView::create({0, 0, 300, 27});
         // The label ends at 14 + `line`, below the 27 points on show but within the 60 that
         // scrolling reaches.
         scroll->setContentSize({300, 60});
         scroll->addSubview(labelOf("13.37万", {10, 14, 100, line}));
         return std::static_pointer_cast<ui::View>(scroll);
       },
       nullptr},
      {"whatever clips its frame",
       [&] {
         auto scroll = ui::ScrollView::create({0, 0, 300, 40});
         // The scroll view is 40 high in a row of 27, so the row clips the scroll view itself, and
         // the label still counts as reachable.
         scroll->setContentSize({300, 60});
         scroll->addSubview(labelOf("13.37万", {10, 14, 100, line}));
         return clippingRow(27, scroll);
       },
       nullptr},
      {"but not what lies beyond its content",
       [&] {
         auto scroll = ui::ScrollView::create({0, 0, 300, 27});
         // With content no taller than the frame, no scrolling brings the rest of the label into
         // view.
         scroll->setContentSize({300, 27});
         scroll->addSubview(labelOf("13.37万", {10, 14, 100, line}));
         return std::static_pointer_cast<ui::View>(scroll);
       },
       "Label \"13.37万\" in ScrollView: clipped by ScrollView (bottom "},
      {"a line collapsed to hide its label",
       [&] { return clippingRow(0.1, labelOf("北京 朝阳", {10, 10, 100, line})); }, nullptr},
      {"a row slid aside",
       [&] {
         // The label starts at -200 + 150 = -50 in the row, so the row's left edge cuts it, yet no
         // report is expected.
         auto slid = ui::View::create({-200, 0, 300, 40});
         slid->addSubview(labelOf("3.20万公里", {150, 10, 100, line}));
         return clippingRow(40, slid);
       },
       nullptr},
      {"past the screen's edge",
       [&] {
         auto window = ui::Window::create({0, 0, 375, 667});
         window->setHidden(false);
         window->addSubview(labelOf("13.37万", {340, 10, 100, line}));
         return std::static_pointer_cast<ui::View>(window);
       },
       "Label \"13.37万\" in Window: clipped by Window (right "},
      {"a hidden label",
       [&] {
         auto label = labelOf("13.37万", {10, 10, 100, line});
         label->setHidden(true);
         return clippingRow(27, label);
       },
       nullptr},
      {"a label clipping itself",
       [&] {
         auto label = labelOf("新功能", {0, 0, 100, 8});
         label->setClipsToBounds(true);
         return std::static_pointer_cast<ui::View>(label);
       },
       "Label \"新功能\": clipped by its own bounds (top "},
      {"truncated by the label's default mode",
       [&] { return labelOf("一二三四五六七八九十", {0, 0, 60, line}); },
       "Label \"一二三四五六七八九十\": cut"},
      {"lines left out of a wrapping label",
       [&] {
         // Ten full-width characters at 15 points take about 150, so they need three lines at
         // width 60, where the frame has room for one.
         auto label = labelOf("一二三四五六七八九十", {0, 0, 60, line});
         label->setNumberOfLines(0);
         label->setLineBreakMode(ui::LineBreakMode::WordWrap);
         return label;
       },
       "Label \"一二三四五六七八九十\": cut"},
      {"a truncating mode the screen chose",
       [&] {
         auto label = labelOf("一二三四五六七八九十", {0, 0, 60, line});
         // The text and frame are those of the default mode's case, but a mode set explicitly
         // moves the cut from notShownWhole to cutOnPurpose.
         label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
         return label;
       },
       nullptr, true},
      {"a button's title in its own default mode",
       [&] {
         auto button = ui::Button::create({0, 0, 60, 40});
         button->setTitle("我来跟进我来跟进", ui::ControlState::Normal);
         return std::static_pointer_cast<ui::View>(button);
       },
       "Label \"我来跟进我来跟进\" in Button: cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = c.make();
    // Frames set by layout, such as that of a button's title label, must be in place before the
    // check.
    view->layoutIfNeeded();
    const auto found = checkTexts({view.get()});
    if (c.notShownWhole) {
      ASSERT_EQ(found.notShownWhole.size(), 1u);
      // rfind from position 0 can match only at the start, so this asks for a prefix and leaves
      // the text after it open.
      EXPECT_EQ(found.notShownWhole[0].rfind(c.notShownWhole, 0), 0u) << found.notShownWhole[0];
    } else {
      EXPECT_EQ(found.notShownWhole, std::vector<std::string>{});
    }
    EXPECT_EQ(found.cutOnPurpose.size(), c.cutOnPurpose ? 1u : 0u);
  }
}

}  // namespace
}  // namespace qvtest
