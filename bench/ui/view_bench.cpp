// Hit-testing, layout and text measurement at the sizes of a busy screen.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/ui/label.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/view.h"

namespace {

using ui::Autoresizing;
using ui::Rect;
using ui::View;

// 1,011 views: 10 columns of 10 rows of cells, each cell holding 9 small parts, so a touch goes
// through several levels and many siblings.
std::shared_ptr<View> thousandViewTree() {
  auto root = View::create({0, 0, 375, 667});
  for (int column = 0; column < 10; ++column) {
    auto strip = View::create({column * 37.5, 0, 37.5, 667});
    root->addSubview(strip);
    for (int row = 0; row < 10; ++row) {
      auto cell = View::create({0, row * 66.7, 37.5, 66.7});
      strip->addSubview(cell);
      for (int part = 0; part < 9; ++part) {
        cell->addSubview(View::create({(part % 3) * 12.5, (part / 3) * 22.0, 12.5, 22}));
      }
    }
  }
  return root;
}

void BM_HitTestThousandViews(benchmark::State& state) {
  auto root = thousandViewTree();
  std::vector<ui::Point> points;
  for (int i = 0; i < 64; ++i) points.push_back({(i * 37) % 375 + 0.5, (i * 101) % 667 + 0.5});
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(root->hitTest(points[i++ % points.size()], nullptr));
  }
}
BENCHMARK(BM_HitTestThousandViews);

// A 200-view screen whose parts follow its size: rotating between two sizes relays out all.
void BM_LayoutTwoHundredViewScreen(benchmark::State& state) {
  auto screen = View::create({0, 0, 375, 667});
  for (int row = 0; row < 40; ++row) {
    auto line = View::create({0, row * 16.0, 375, 16});
    line->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);
    screen->addSubview(line);
    for (int part = 0; part < 4; ++part) {
      auto piece = View::create({part * 90.0 + 5, 2, 80, 12});
      piece->setAutoresizingMask(part == 3 ? Autoresizing::FlexibleLeftMargin
                                           : Autoresizing::FlexibleWidth |
                                                 Autoresizing::FlexibleRightMargin);
      line->addSubview(piece);
    }
  }
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    screen->setFrame(wide ? Rect(0, 0, 414, 736) : Rect(0, 0, 375, 667));
    base::RunLoop::main().runUntilIdle();  // the layout pass, as the main loop runs it
  }
  state.counters["views"] = 201;
}
BENCHMARK(BM_LayoutTwoHundredViewScreen);

// 1,000 label texts mixing Chinese and Latin, each measured within a row's width.
void BM_MeasureThousandMixedLabels(benchmark::State& state) {
  std::vector<std::string> texts;
  const char* brands[] = {"奥迪 A4L", "宝马 3系 320Li", "大众 Golf GTI", "丰田 Camry 2.5G",
                          "本田 CR-V 240TURBO"};
  for (int i = 0; i < 1000; ++i) {
    texts.push_back(std::string(brands[i % 5]) + " " + std::to_string(2010 + i % 10) +
                    "款 自动 舒适型 " + std::to_string(i * 7 % 30 + 1) + ".8万公里");
  }
  auto label = ui::Label::create({0, 0, 220, 0});
  label->setFont(ui::Font::systemFont(15));
  label->setNumberOfLines(2);
  for (auto _ : state) {
    double total = 0;
    for (const auto& text : texts) {
      label->setText(text);
      total += label->sizeThatFits({220, 0}).height;
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["labels_per_second"] =
      benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeasureThousandMixedLabels)->Unit(benchmark::kMillisecond);

// One paragraph of a text view with few break opportunities (a long word, a page of commas), of
// 10 KB and 100 KB: the time per byte stays the same as the text grows.
void BM_LayoutLongParagraph(benchmark::State& state) {
  const std::string unit = state.range(1) ? "," : "a";
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += unit;
  double width = 300;
  for (auto _ : state) {
    // A width of its own each time, so that no layout comes from the cache of shaped texts.
    width += 0.5;
    ui::TextLayout layout({.text = ui::AttributedString(text),
                           .font = ui::Font::systemFont(15),
                           .width = width,
                           .lineBreakMode = ui::LineBreakMode::WordWrap});
    benchmark::DoNotOptimize(layout.size());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutLongParagraph)
    ->ArgsProduct({{10 * 1024, 100 * 1024}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A one-line label sized to fit a title of 100 KB and of 1 MB (the step editor's title, unit and
// button labels): the time stays that of the part of the line a label can show.
void BM_SizeOneLineLabelToLongTitle(benchmark::State& state) {
  std::string title;
  while (title.size() < std::size_t(state.range(0))) title += "车况良好 Marlento ";
  auto label = ui::Label::create({0, 0, 200, 20});
  label->setFont(ui::Font::systemFont(15));
  label->setText(title);
  for (auto _ : state) {
    // Shaped layouts are kept by their inputs: let them go so that each size is laid out anew.
    ui::releaseShapedLayouts();
    label->sizeToFit();
    benchmark::DoNotOptimize(label->frame());
  }
}
BENCHMARK(BM_SizeOneLineLabelToLongTitle)
    ->Arg(100 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMillisecond);

}  // namespace
