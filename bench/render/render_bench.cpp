// Rendering a full screen (375 × 667 points at scale 2): 30 rounded cards, each with a photo and
// five labels of mixed Chinese and Latin text; 150 labels and 30 images in all. A phone shows 60
// frames a second, so a frame has 16.7 ms; the "fps" counter is the figure to hold against that.
//
// Frames as the screen gets them, into one surface kept from frame to frame (redrawn where they
// changed), with the cards on a screen opened in the view stack over another: the first frame of
// the opened screen, the same screen again, the screen after one label changed; and a list of
// photo cards scrolled a little every frame, or gliding by fractions of a pixel; the loading panel
// and a backdrop picture fading in over the cards; a change beside a translucent bar over a live
// page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "app/uikit/TQView.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/screen_stack.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/view.h"

namespace {

std::shared_ptr<ui::Image> photo(int seed) {
  ui::Bitmap pixels(160, 120);
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      pixels.setRgba(x, y,
                     {static_cast<std::uint8_t>(x + seed * 20), static_cast<std::uint8_t>(y * 2),
                      static_cast<std::uint8_t>(seed * 9), 255});
  return ui::Image::create(std::move(pixels), 2);
}

// A white card with rounded corners that clip, and a photo with rounded corners in it.
std::shared_ptr<ui::View> photoCard(const ui::Rect& frame, const ui::Rect& photoFrame, int seed) {
  auto card = ui::View::create(frame);
  card->setBackgroundColor(ui::Color::white());
  card->layer()->setCornerRadius(6);
  card->setClipsToBounds(true);
  auto image = ui::ImageView::create(photo(seed));
  image->setFrame(photoFrame);
  image->setContentMode(ui::ContentMode::ScaleAspectFill);
  image->setClipsToBounds(true);
  image->layer()->setCornerRadius(4);
  card->addSubview(image);
  return card;
}

std::shared_ptr<ui::View> fullScreen() {
  auto screen = ui::View::create({0, 0, 375, 667});
  screen->setBackgroundColor(ui::Color::fromRGB(242, 242, 242));
  const char* texts[] = {"丰田卡罗拉 2016款 1.6L", "¥ 8.98万", "2016年 | 4.5万公里",
                         "北京 · 认证车源", "Quellfar 保障 延保"};
  for (int i = 0; i < 30; ++i) {
    const double x = 8 + (i % 2) * 184, y = 8 + (i / 2) * 44;
    auto card = photoCard({x, y, 175, 40}, {2, 2, 48, 36}, i);
    for (int l = 0; l < 5; ++l) {
      auto label =
          ui::Label::create({54.0 + (l % 2) * 60, 1.0 + l * 7.6, l == 0 ? 118.0 : 58.0, 8});
      label->setFont(l == 0 ? ui::Font::boldSystemFont(7) : ui::Font::systemFont(6));
      label->setTextColor(l == 1 ? ui::Color::fromRGB(255, 74, 74) : ui::Color::darkGray());
      label->setText(texts[l] + std::string(" ") + std::to_string(i));
      card->addSubview(label);
    }
    screen->addSubview(card);
  }
  return screen;
}

// The screen of cards opened in the view stack over a first screen, each a TQView with its
// full-screen edge shadow.
class StackedScreens : public benchsupport::ScreenStack {
 public:
  // Opens a new screen of cards on top, laid out, not yet drawn.
  std::shared_ptr<TQView> open() {
    auto screen = TQView::create(navigator()->vMain()->bounds());
    screen->addSubview(fullScreen());
    navigator()->openView(screen, 0, 0);
    advance(1);
    window()->layoutIfNeeded();
    return screen;
  }
  void close(const std::shared_ptr<TQView>& screen) {
    navigator()->closeView(screen, 0);
    advance(1);
    frame();
  }
};

void countFrames(benchmark::State& state) {
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Frames of a list scrolled `step` points further each frame, down to the end and back.
void scrollEachFrame(benchmark::State& state, ui::ScrollView& list, double step) {
  const double end = list.contentSize().height - list.bounds().height();
  ui::GraphicsContext surface(list.bounds().size, true, 2);
  ui::FrameRenderer frames(surface);
  double y = 0;
  for (auto _ : state) {
    y += step;
    if (y >= end || y <= 0) {
      y = std::clamp(y, 0.0, end);
      step = -step;
    }
    list.setContentOffset({0, y});
    frames.renderFrame(list);
  }
  countFrames(state);
}

// The first frame of the screen of cards once it is opened: everything in it drawn afresh.
void BM_RenderFullScreen(benchmark::State& state) {
  StackedScreens stack;
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = stack.open();
    state.ResumeTiming();
    benchmark::DoNotOptimize(stack.frame());
    state.PauseTiming();
    stack.close(screen);
    state.ResumeTiming();
  }
  countFrames(state);
}
BENCHMARK(BM_RenderFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the opened screen while nothing changes.
void BM_RenderUnchangedScreen(benchmark::State& state) {
  StackedScreens stack;
  stack.open();
  stack.frame();
  for (auto _ : state) benchmark::DoNotOptimize(stack.frame());
  countFrames(state);
}
BENCHMARK(BM_RenderUnchangedScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A price that changes every frame, as a count-down or a live figure would.
void BM_RenderOneLabelChanged(benchmark::State& state) {
  StackedScreens stack;
  auto cards = stack.open()->subviews().front();
  auto price = std::dynamic_pointer_cast<ui::Label>(cards->subviews()[7]->subviews()[2]);
  stack.frame();
  int frame = 0;
  for (auto _ : state) {
    price->setText("¥ " + std::to_string(8 + frame++ % 90) + ".98万");
    benchmark::DoNotOptimize(stack.frame());
  }
  countFrames(state);
}
BENCHMARK(BM_RenderOneLabelChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the loading panel fading in and out over the screen of cards, its mask by the
// argument: 1 clear (touches held, nothing drawn), 2 dimmed in black. Each frame is a sixtieth of
// a second of the fades, shown again once they ended.
void BM_RenderLoadingPanelFades(benchmark::State& state) {
  StackedScreens stack;
  stack.open();
  stack.frame();
  ui::ProgressHUD::setDefaultMaskType(static_cast<ui::ProgressHUDMaskType>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    if (frame % 30 == 0) ui::ProgressHUD::showWithStatus("正在加载...");
    if (frame % 30 == 15) ui::ProgressHUD::dismiss();
    ++frame;
    stack.advance(1.0 / 60);
    benchmark::DoNotOptimize(stack.frame());
  }
  ui::ProgressHUD::dismiss();
  ui::ProgressHUD::resetDefaults();
  countFrames(state);
}
BENCHMARK(BM_RenderLoadingPanelFades)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames of a picture the size of the screen (a picker's blurred backdrop) fading in over the
// screen of cards, a little more opaque each frame; the argument 1 lays it over an opaque tint,
// as a captured blur is shown. Each fade lasts 19 frames, a sixtieth of a second each.
void BM_RenderBackdropPictureFade(benchmark::State& state) {
  StackedScreens stack;
  auto screen = stack.open();
  auto backdrop = ui::ImageView::create(photo(3));
  backdrop->setFrame(screen->bounds());
  backdrop->setContentMode(ui::ContentMode::ScaleToFill);
  if (state.range(0) == 1) backdrop->setBackgroundColor(ui::Color::black());
  screen->addSubview(backdrop);
  stack.frame();
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 19 == 0) {
      backdrop->setAlpha(0.05);
      ui::View::animate(19.0 / 60, [&] { backdrop->setAlpha(1); });
    }
    stack.advance(1.0 / 60);
    benchmark::DoNotOptimize(stack.frame());
  }
  countFrames(state);
}
BENCHMARK(BM_RenderBackdropPictureFade)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A list of 40 photo cards with a name and a price each.
std::shared_ptr<ui::ScrollView> photoCardList() {
  auto list = ui::ScrollView::create({0, 0, 375, 667});
  list->setBackgroundColor(ui::Color::fromRGB(242, 242, 242));
  constexpr int kCards = 40;
  constexpr double kCardHeight = 110;
  for (int i = 0; i < kCards; ++i) {
    auto card = photoCard({8, 8 + i * kCardHeight, 359, kCardHeight - 8}, {6, 6, 120, 90}, i);
    auto name = ui::Label::create({134, 8, 217, 40});
    name->setFont(ui::Font::systemFont(15));
    name->setNumberOfLines(2);
    name->setText("丰田卡罗拉 2016款 1.6L 自动 GL " + std::to_string(i));
    card->addSubview(name);
    auto price = ui::Label::create({134, 70, 120, 20});
    price->setFont(ui::Font::boldSystemFont(16));
    price->setTextColor(ui::Color::fromRGB(255, 74, 74));
    price->setText("¥ " + std::to_string(5 + i) + ".98万");
    card->addSubview(price);
    list->addSubview(card);
  }
  list->setContentSize({375, 8 + kCards * kCardHeight});
  return list;
}

// The photo cards, 6 points further each frame, down to the end and back.
void BM_RenderPhotoListScroll(benchmark::State& state) {
  scrollEachFrame(state, *photoCardList(), 6);
}
BENCHMARK(BM_RenderPhotoListScroll)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the photo cards gliding, as after a flick: an animated scroll of 100.3 points down,
// then back, stepped a sixtieth of a second each frame, so that the cards move by fractions of
// a pixel and are mostly on screen already.
void BM_RenderPhotoListGlide(benchmark::State& state) {
  benchsupport::BenchSandbox sandbox;
  auto list = photoCardList();
  ui::GraphicsContext surface(list->bounds().size, true, 2);
  ui::FrameRenderer frames(surface);
  frames.renderFrame(*list);
  double target = 0;
  for (auto _ : state) {
    if (!list->isAnimatingScroll()) {
      target = target > 0 ? 0 : 100.3;
      list->setContentOffset({0, target}, true);
    }
    sandbox.advance(1.0 / 60);
    frames.renderFrame(*list);
  }
  countFrames(state);
}
BENCHMARK(BM_RenderPhotoListGlide)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Cards with soft shadows: each shadow is a blurred silhouette of its card.
void BM_RenderShadowedCards(benchmark::State& state) {
  auto screen = ui::View::create({0, 0, 375, 667});
  screen->setBackgroundColor(ui::Color::fromRGB(242, 242, 242));
  for (int i = 0; i < state.range(0); ++i) {
    auto card = ui::View::create({15, 15.0 + i * 64, 345, 56});
    card->setBackgroundColor(ui::Color::white());
    card->layer()->setCornerRadius(6);
    card->layer()->setShadowOpacity(0.3);
    card->layer()->setShadowRadius(4);
    card->layer()->setShadowOffset({0, 2});
    screen->addSubview(card);
  }
  for (auto _ : state) benchmark::DoNotOptimize(ui::snapshotView(*screen, 2));
}
BENCHMARK(BM_RenderShadowedCards)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// A page that shows live content (a web page's picture): nothing holding it can be kept.
class LivePage : public ui::View {
  QV_CLASS(LivePage, ui::View)

 public:
  static std::shared_ptr<LivePage> create(const ui::Rect& frame) {
    return ui::makeView<LivePage>(frame);
  }
  bool drawsLiveContent() const override { return true; }
};

// Twelve rows of listings on a page, as a car list shows them.
void addListingRows(ui::View& page) {
  for (int row = 0; row < 12; ++row) {
    auto label = ui::Label::create({15, 70.0 + row * 44, 345, 21});
    label->setText("宝马3系 2016款 320Li 时尚型 · 北京 " + std::to_string(row + 1));
    page.addSubview(label);
  }
}

// A screen as the home tab shows one: full-screen views each holding the next, every one with
// an opaque background (window, navigator, tab host, page, list), the innermost a live page with
// 12 rows of text, redrawn whole. Only the innermost background shows.
void BM_RenderNestedOpaqueScreens(benchmark::State& state) {
  auto root = ui::View::create({0, 0, 375, 667});
  root->setBackgroundColor(ui::Color::white());
  std::shared_ptr<ui::View> inner = root;
  for (int level = 1; level < 9; ++level) {
    auto next = ui::View::create(inner->bounds());
    next->setBackgroundColor(level % 2 ? ui::Color::fromRGB(242, 242, 242) : ui::Color::white());
    inner->addSubview(next);
    inner = next;
  }
  auto page = LivePage::create(inner->bounds());
  inner->addSubview(page);
  addListingRows(*page);
  ui::GraphicsContext surface(root->bounds().size, true, 2);
  for (auto _ : state) ui::renderView(*root, surface);
  countFrames(state);
}
BENCHMARK(BM_RenderNestedOpaqueScreens)->Unit(benchmark::kMillisecond)->UseRealTime();

// A car detail's bottom bar: a translucent bar, which blurs what lies below it, over a live page
// of 12 rows, while a label above the bar changes every frame (a count-down, a position in a
// carousel). Only the label is drawn again; the bar and the page under it wait for a change that
// reaches them.
void BM_RenderChangeBesideTranslucentBar(benchmark::State& state) {
  auto root = ui::View::create({0, 0, 375, 667});
  root->setBackgroundColor(ui::Color::white());
  auto page = LivePage::create(root->bounds());
  root->addSubview(page);
  addListingRows(*page);
  auto bar = ui::Toolbar::create({0, 618, 375, 49});
  bar->setBarTintColor(ui::Color::fromRGB(250, 250, 250));
  root->addSubview(bar);
  auto position = ui::Label::create({170, 20, 40, 15});
  root->addSubview(position);
  ui::GraphicsContext surface(root->bounds().size, true, 2);
  ui::FrameRenderer frames(surface);
  frames.renderFrame(*root);
  int frame = 0;
  for (auto _ : state) {
    position->setText(std::to_string(1 + frame++ % 9) + "/09");
    benchmark::DoNotOptimize(frames.renderFrame(*root));
  }
  countFrames(state);
}
BENCHMARK(BM_RenderChangeBesideTranslucentBar)->Unit(benchmark::kMillisecond)->UseRealTime();

// A conversation of 40 chat bubbles (a stretchable picture each, at its own size, and a line of
// text), 6 points further each frame, down to the end and back.
void BM_RenderBubbleListScroll(benchmark::State& state) {
  ui::Bitmap pixels(60, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      pixels.setRgba(x, y, {static_cast<std::uint8_t>(200 + x / 2), 230, 250,
                            static_cast<std::uint8_t>(x < 4 || y < 4 ? 120 : 255)});
  const auto bubble = ui::Image::create(std::move(pixels), 2)->resizable({10, 15, 9.5, 14.5});
  auto list = ui::ScrollView::create({0, 0, 375, 667});
  list->setBackgroundColor(ui::Color::fromRGB(242, 242, 242));
  list->setShowsVerticalScrollIndicator(false);
  constexpr int kBubbles = 40;
  constexpr double kRowHeight = 70;
  for (int i = 0; i < kBubbles; ++i) {
    const double width = 120 + (i * 37) % 200;
    auto picture = ui::ImageView::create(bubble);
    picture->setFrame({i % 2 ? 375 - 10 - width : 10, 8 + i * kRowHeight, width, 56});
    auto text = ui::Label::create(picture->bounds().insetBy(16, 10));
    text->setFont(ui::Font::systemFont(15));
    text->setText("您好，请问这辆车还在吗？" + std::to_string(i));
    picture->addSubview(text);
    list->addSubview(picture);
  }
  list->setContentSize({375, 8 + kBubbles * kRowHeight});
  scrollEachFrame(state, *list, 6.25);
}
BENCHMARK(BM_RenderBubbleListScroll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
