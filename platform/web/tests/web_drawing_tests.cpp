// The page on screen: its snapshot in the renderer, its scroll view, zooming to fit and taps.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "platform/web/page_host.h"
#include "platform/web/tests/web_support.h"
#include "platform/web/web_scroll_view.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace {

using webtest::kPageTimeout;
using webtest::RecordingDelegate;

constexpr ui::Rgba kRed{255, 0, 0, 255};
constexpr ui::Rgba kBlue{0, 0, 255, 255};
constexpr ui::Rgba kWhite{255, 255, 255, 255};

// Red above 1000 CSS pixels, blue below, 2000 in all; a 100 × 100 blue square at the top left.
constexpr const char* kBandsPage = R"(<html><head><style>
  body { margin: 0; }
  #top { height: 1000px; background: #f00; position: relative; }
  #square { position: absolute; left: 0; top: 0; width: 100px; height: 100px; background: #00f; }
  #bottom { height: 1000px; background: #00f; }
</style></head><body><div id="top"><div id="square"></div></div><div id="bottom"></div>
</body></html>)";

class WebDrawingTest : public webtest::WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    delegate = std::make_shared<RecordingDelegate>();
    webView = webtest::makeWebView(delegate);
  }
  void load(const std::string& html) {
    servePage("/page.html", html);
    webView->loadRequest({.url = url("/page.html")});
    ASSERT_TRUE(webtest::waitForLoads(*delegate));
  }
  // The colour of a point of the web view in its snapshot at scale 2.
  ui::Rgba colourAt(ui::Point point) {
    auto image = ui::snapshotView(*webView, 2);
    if (!image) return {};
    return image->bitmap().rgba(static_cast<int>(point.x * 2), static_cast<int>(point.y * 2));
  }
  // Waits until the snapshot shows `expected`. A snapshot is costly, so it is taken only every
  // tenth turn of the main loop: a loop that never rests would starve the engine's work, which
  // runs on the main loop below the default priority.
  bool showsColours(std::vector<std::pair<ui::Point, ui::Rgba>> expected) {
    int turns = 0;
    return qvtest::runUntil(
        [&] {
          if (turns++ % 10 != 0) return false;
          for (const auto& [point, colour] : expected) {
            if (colourAt(point) != colour) return false;
          }
          return true;
        },
        kPageTimeout);
  }
  // Whether the page has taken every scroll sent to it, stands at its top, and the view has heard
  // so. The view's mirror alone may still show a position the page has left (the one before the
  // first report, or one passed on the way), with reports of later ones on their way: a scroll
  // event fired in the page makes it report where it stands, and the answer of an evaluation in
  // order comes after that report.
  bool pageRestsAtTheTop() {
    auto pageScroll = std::dynamic_pointer_cast<web::WebScrollView>(webView->scrollView());
    return pageScroll && qvtest::runUntil(
                             [&] {
                               auto answer = std::make_shared<std::optional<std::string>>();
                               webView->evaluateJavaScriptFromString(
                                   "dispatchEvent(new Event('scroll')); String(scrollY)",
                                   [answer](const std::string& text) { *answer = text; });
                               return qvtest::runUntil([&] { return answer->has_value(); },
                                                       kPageTimeout) &&
                                      **answer == "0" && pageScroll->pagePosition().y == 0;
                             },
                             kPageTimeout);
  }
  std::string eval(const std::string& script) {
    return webView->stringByEvaluatingJavaScriptFromString(script);
  }
  // The host's frame memory: its files, the bytes they take and their size.
  struct FrameMemory {
    std::set<ino_t> files;
    long long used = 0;
    long long size = 0;
  };
  FrameMemory frameMemory() const {
    FrameMemory memory;
    const auto host = web::PageHost::running();
    if (!host) return memory;
    const std::string fds = "/proc/" + std::to_string(host->processId()) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds)) {
      std::error_code error;
      if (std::filesystem::read_symlink(entry, error).string().find("qv-web-frame") ==
          std::string::npos)
        continue;
      struct stat status {};
      if (stat(entry.path().c_str(), &status) != 0) continue;
      memory.files.insert(status.st_ino);
      memory.used += static_cast<long long>(status.st_blocks) * 512;
      memory.size += status.st_size;
    }
    return memory;
  }
  // A first load sets the page's zoom, after which the host looks again for twenty seconds.
  static constexpr double kSettled = 3 * kPageTimeout;

  std::shared_ptr<RecordingDelegate> delegate;
  std::shared_ptr<web::WebView> webView;
};

TEST_F(WebDrawingTest, TheSnapshotShowsThePageAtTheScreensScale) {
  load(kBandsPage);
  EXPECT_TRUE(showsColours({{{50, 50}, kBlue}, {{150, 50}, kRed}, {{200, 600}, kRed}}));
  // One CSS pixel is one point: the square ends at 100 points.
  EXPECT_EQ(colourAt({99.5, 20}), kBlue);
  EXPECT_EQ(colourAt({100.5, 20}), kRed);
  // A picture to blur is made at a quarter of the page's pixels, which it still shows.
  const auto small = ui::snapshotViewToBlur(*webView, 0.5);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->bitmap().rgba(25, 25), kBlue);
  EXPECT_EQ(small->bitmap().rgba(100, 25), kRed);
  EXPECT_EQ(small->bitmap().rgba(100, 320), kRed);
}

// Moving (a screen sliding over it), the page's picture goes to the whole pixel nearest its place
// instead of being resampled between pixels: the square's edge stays sharp.
TEST_F(WebDrawingTest, APageInMotionIsDrawnOnWholePixels) {
  load(kBandsPage);
  ASSERT_TRUE(showsColours({{{50, 50}, kBlue}, {{150, 50}, kRed}}));
  ui::GraphicsContext context({200, 100}, true, 2);
  context.setInMotion(true);
  context.translate(10.3, 0);
  ui::renderView(*webView, context);
  const ui::Bitmap& picture = context.bitmap();
  for (int x = 22; x < picture.width(); ++x) {
    const ui::Rgba colour = picture.rgba(x, 100);
    EXPECT_TRUE(colour == kBlue || colour == kRed) << "pixel " << x;
  }
}

TEST_F(WebDrawingTest, TheScrollViewCarriesTheDocumentSizeAndScrollsThePage) {
  load(kBandsPage);
  auto scroll = webView->scrollView();
  ASSERT_TRUE(qvtest::runUntil(
      [&] {
        return scroll->contentSize() == ui::Size{375, 2000};
      },
      kPageTimeout))
      << scroll->contentSize().width << " × " << scroll->contentSize().height;

  scroll->setContentOffset({0, 900});
  ASSERT_TRUE(qvtest::runUntil([&] { return eval("scrollY") == "900"; }, kPageTimeout));
  EXPECT_TRUE(showsColours({{{200, 50}, kRed}, {{200, 150}, kBlue}}));
  EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 900}));

  // The page scrolling by itself moves the offset.
  eval("scrollTo(0, 300); 1");
  ASSERT_TRUE(qvtest::runUntil(
      [&] {
        return scroll->contentOffset() == ui::Point{0, 300};
      },
      kPageTimeout));
}

TEST_F(WebDrawingTest, AFingerDragScrollsThePage) {
  load(kBandsPage);
  auto window = qvtest::showInWindow(webView);
  auto scroll = webView->scrollView();
  ASSERT_TRUE(qvtest::runUntil([&] { return scroll->contentSize().height == 2000; }, kPageTimeout));
  ASSERT_TRUE(showsColours({{{50, 50}, kBlue}}));
  qvtest::ViewDriver driver;
  qvtest::scrollBy(driver, *scroll, {0, 400});
  EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 400}));
  EXPECT_TRUE(qvtest::runUntil([&] { return eval("scrollY") == "400"; }, kPageTimeout));
}

// The page reports each place it was sent to, and on a busy machine those reports come after the
// view has moved on: they leave the offset where it was set last instead of pulling it back.
TEST_F(WebDrawingTest, ThePageCatchingUpWithEarlierScrollsLeavesTheOffsetWhereItWasSetLast) {
  load(kBandsPage);
  auto scroll = std::dynamic_pointer_cast<web::WebScrollView>(webView->scrollView());
  ASSERT_TRUE(scroll);
  ASSERT_TRUE(qvtest::runUntil([&] { return scroll->contentSize().height == 2000; }, kPageTimeout));
  std::vector<double> offsets;
  const auto watching =
      scroll->observeScrollEvents([&](ui::ScrollView& view, ui::ScrollEvent event) {
        if (event == ui::ScrollEvent::DidScroll) offsets.push_back(view.contentOffset().y);
      });
  // The page reports where it stands on each scroll event, before it answers what was asked after.
  scroll->setContentOffset({0, 40});
  webView->evaluateJavaScriptFromString("dispatchEvent(new Event('scroll')); 1",
                                        [](const std::string&) {});
  scroll->setContentOffset({0, 400});
  ASSERT_TRUE(qvtest::runUntil([&] { return scroll->pagePosition().y == 400; }, kPageTimeout));
  EXPECT_EQ(eval("scrollY"), "400");
  EXPECT_EQ(offsets, (std::vector<double>{40, 400}));
}

// A page resized is laid out at its new size before anything sent after the resize reaches it: a
// load sent right after a screen sizes its web view would otherwise lay the document out, and
// report its height, at the old width (wrapping text: a page far taller than its content).
TEST_F(WebDrawingTest, WhatIsSentAfterAResizeFindsThePageAtItsNewSize) {
  load("<p>Words that wrap.</p>");
  webView->setFrame({0, 0, 320, 200});
  EXPECT_EQ(eval("innerWidth + ' x ' + innerHeight"), "320 x 200");
  webView->setFrame({0, 0, 200, 100});
  EXPECT_EQ(eval("innerWidth + ' x ' + innerHeight"), "200 x 100");
}

TEST_F(WebDrawingTest, ScalingToFitZoomsWideContentOutToTheViewsWidth) {
  const std::string wide = R"(<html><head><style>body { margin: 0; }</style></head><body>
    <div style="width: 750px; height: 300px; background: #00f"></div></body></html>)";
  load(wide);
  auto scroll = webView->scrollView();
  ASSERT_TRUE(qvtest::runUntil([&] { return scroll->contentSize().width == 750; }, kPageTimeout));
  EXPECT_TRUE(showsColours({{{200, 200}, kBlue}}));

  webView->setScalesPageToFit(true);
  webView->reload();
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  ASSERT_TRUE(qvtest::runUntil([&] { return scroll->contentSize().width == 375; }, kPageTimeout))
      << scroll->contentSize().width;
  // 300 CSS pixels of blue are 150 points now; below, the web view's white background shows.
  EXPECT_TRUE(showsColours({{{200, 140}, kBlue}, {{200, 160}, kWhite}}));
}

TEST_F(WebDrawingTest, ATapOnTheViewIsAClickInThePage) {
  load(R"(<html><body style="margin: 0; height: 2000px; background: #00f"
      onclick="document.title = 'clicked ' + event.clientX + ',' + event.clientY"></body></html>)");
  auto window = qvtest::showInWindow(webView);
  // A person taps what the screen shows: a page just put in a window on a busy machine may not
  // take input before it has drawn.
  ASSERT_TRUE(showsColours({{{120, 240}, kBlue}}));
  qvtest::ViewDriver driver;
  driver.tapAt({120, 240});
  EXPECT_TRUE(
      qvtest::runUntil([&] { return eval("document.title") == "clicked 120,240"; }, kPageTimeout))
      << eval("document.title");
}

TEST_F(WebDrawingTest, ADragThatEndsOverTheClickableBodyIsNoClick) {
  // Every click named in order: a drag that clicked would come before the tap's on the button.
  load(R"(<html><body style="margin: 0; height: 2000px"
      onclick="document.title += event.target.id || 'body';">
      <div id="button" style="position: fixed; left: 0; top: 0; width: 200px; height: 200px">
      </div></body></html>)");
  auto window = qvtest::showInWindow(webView);
  qvtest::ViewDriver driver;
  auto scroll = webView->scrollView();
  ASSERT_TRUE(qvtest::runUntil([&] { return scroll->contentSize().height > 1000; }, kPageTimeout));
  struct Drag {
    ui::Point from, by;
    qvtest::Release release;
  };
  // Each ends with the page at its top again, where the tap goes.
  const Drag drags[] = {
      {{180, 500}, {0, -200}, qvtest::Release::Hold},   // held still before the lift
      {{180, 300}, {0, 250}, qvtest::Release::Hold},    // back, pulled past the top
      {{180, 500}, {0, -150}, qvtest::Release::Flick},  // lifted while moving: it glides
      {{180, 150}, {0, 500}, qvtest::Release::Hold},    // pulled back to the top
      {{100, 400}, {60, 0}, qvtest::Release::Hold},     // sideways, where nothing scrolls
  };
  for (const auto& drag : drags) {
    qvtest::dragFrom(driver, drag.from, drag.by, drag.release);
    ASSERT_TRUE(qvtest::waitForScrollToSettle(driver, *scroll));
  }
  ASSERT_EQ(scroll->contentOffset().y, 0);
  // A person taps what the screen shows: the page's picture back at its top, which trails the
  // offset while the page catches up. A tap before that lands where the picture still lies.
  ASSERT_TRUE(pageRestsAtTheTop());
  driver.tapAt({100, 100});
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return eval("document.title").find("button") != std::string::npos; }, kPageTimeout))
      << eval("document.title");
  EXPECT_EQ(eval("document.title"), "button");
}

// Waits until the engine's host has told the page's state once more, and answers how many
// pictures of it the host has painted by then.
std::uint64_t picturesPaintedNow(web::WebView& view) {
  bool answered = false;
  view.evaluateJavaScriptFromString("0", [&](const std::string&) { answered = true; });
  EXPECT_TRUE(qvtest::runUntil([&] { return answered; }, kPageTimeout));
  return view.picturesPainted();
}

// Waits until the page has been through two more rendering updates: a picture that a change costs
// has been painted by then, however late a busy machine runs the page.
void renderingUpdatesPass(web::WebView& view) {
  static int round = 0;
  const std::string mark = std::to_string(++round);
  view.evaluateJavaScriptFromString(
      "requestAnimationFrame(() => requestAnimationFrame(() => { window.qvRendered = " + mark +
          "; })); 1",
      nullptr);
  EXPECT_TRUE(qvtest::runUntil(
      [&] {
        return view.stringByEvaluatingJavaScriptFromString("String(window.qvRendered)") == mark;
      },
      kPageTimeout));
}

// Whether the engine has painted all it had to (late on a busy machine) and the frames have drawn
// it: a frame rendered then brings no new picture.
bool paintingSettles(web::WebView& view, ui::FrameRenderer& frames, ui::Window& window) {
  return qvtest::runUntil(
      [&] {
        const auto painted = picturesPaintedNow(view);
        frames.renderFrame(window);
        return picturesPaintedNow(view) == painted;
      },
      kPageTimeout);
}

// Waits until the host has stopped looking again at the page after its last change: until then
// an unchanged page still gets pictures, the later the busier the machine.
bool hostStopsLooking(web::WebView& view) {
  return qvtest::runUntil(
      [&] {
        picturesPaintedNow(view);  // for the host's state as it is now
        return !view.stillPainting();
      },
      kPageTimeout);
}

// An unchanged page costs the window nothing while it runs: no picture of it comes and its frames
// leave it alone, a new title included; a change comes and is drawn.
TEST_F(WebDrawingTest, AnUnchangedPageIsNotDrawnAgain) {
  load(kBandsPage);
  auto window = qvtest::showInWindow(webView);
  ASSERT_TRUE(showsColours({{{150, 50}, kRed}}));
  ui::GraphicsContext surface(window->bounds().size, true, 2);
  ui::FrameRenderer frames(surface);
  // What the engine still paints of the load (late on a busy machine) is drawn first.
  ASSERT_TRUE(paintingSettles(*webView, frames, *window));
  // The page's own second, with nothing to draw: a timer, then a new title.
  eval("setTimeout(function () { document.title = 'waited'; }, 1000); 1");
  ASSERT_TRUE(qvtest::runUntil([&] { return webView->title() == "waited"; }, kPageTimeout));
  EXPECT_TRUE(frames.renderFrame(*window).isNull());

  eval("document.getElementById('top').style.background = '#00f'");
  EXPECT_TRUE(
      qvtest::runUntil([&] { return !frames.renderFrame(*window).isNull(); }, kPageTimeout));
  EXPECT_TRUE(showsColours({{{150, 50}, kBlue}}));
}

// Before its first document commits, a page is the engine's empty one: no picture of it is made,
// which would be a whole copy while the load the view waits for starts.
TEST_F(WebDrawingTest, APageIsPaintedOnlyOnceItsFirstDocumentHasCommitted) {
  auto window = qvtest::showInWindow(webView);
  renderingUpdatesPass(*webView);
  ASSERT_TRUE(hostStopsLooking(*webView));
  EXPECT_EQ(webView->picturesPainted(), 0u);

  load(kBandsPage);
  EXPECT_TRUE(showsColours({{{150, 50}, kRed}}));
  EXPECT_GT(picturesPaintedNow(*webView), 0u);
}

// A page out of every window (a tab not shown) is not painted while it changes; back in one, its
// picture is brought up to date.
TEST_F(WebDrawingTest, APageOutOfTheWindowIsPaintedOnlyOnceBackInIt) {
  load(kBandsPage);
  auto window = qvtest::showInWindow(webView);
  ASSERT_TRUE(showsColours({{{150, 50}, kRed}}));
  webView->removeFromSuperview();
  const auto painted = picturesPaintedNow(*webView);
  // Half a second of the page's own time for the engine to draw the change.
  eval("document.getElementById('top').style.background = '#0f0';"
       "setTimeout(function () { document.title = 'changed'; }, 500); 1");
  ASSERT_TRUE(qvtest::runUntil([&] { return webView->title() == "changed"; }, kPageTimeout));
  EXPECT_EQ(picturesPaintedNow(*webView), painted);

  window->addSubview(webView);
  EXPECT_TRUE(qvtest::runUntil(
      [&] {
        const auto shot = ui::snapshotView(*window, 2);
        return shot && shot->bitmap().rgba(300, 100) == ui::Rgba{0, 255, 0, 255};
      },
      kPageTimeout));
  EXPECT_GT(picturesPaintedNow(*webView), painted);
}

// A page gone still keeps one frame in the memory it shares with the host, not two; its next
// change is painted whole into the slot given back.
TEST_F(WebDrawingTest, AStillPageHoldsOneFrameAndPaintsItsNextChangeWhole) {
  load(kBandsPage);
  ASSERT_TRUE(showsColours({{{50, 50}, kBlue}, {{150, 50}, kRed}}));
  // One picture of the whole view at scale 2, four bytes a pixel; the pages at the ends of the
  // slot given back may stay.
  constexpr long long kPicture = 750LL * 4 * 1334;
  EXPECT_TRUE(qvtest::runUntil(
      [&] {
        const auto memory = frameMemory();
        return memory.size > 0 && memory.used <= kPicture + 2 * 4096;
      },
      kSettled))
      << frameMemory().used << " of " << frameMemory().size;

  eval("document.getElementById('top').style.background = '#00f'");
  EXPECT_TRUE(showsColours({{{150, 50}, kBlue}, {{200, 600}, kBlue}, {{50, 50}, kBlue}}));
}

// A page made taller (a screen growing its web view to the height of the content) is painted into
// the memory it already shares with the host, rows new to it included; made shorter, it gives the
// rows below back.
TEST_F(WebDrawingTest, APageResizedKeepsItsFrameMemoryAndGivesBackRowsItNoLongerHas) {
  load(kBandsPage);
  ASSERT_TRUE(showsColours({{{150, 50}, kRed}}));
  const auto before = frameMemory();
  ASSERT_FALSE(before.files.empty());

  webView->setFrame({0, 0, 375, 1500});
  EXPECT_TRUE(showsColours({{{150, 50}, kRed}, {{150, 1400}, kBlue}}));
  EXPECT_EQ(frameMemory().files, before.files);

  webView->setFrame({0, 0, 375, 300});
  EXPECT_TRUE(showsColours({{{150, 250}, kRed}}));
  EXPECT_EQ(frameMemory().files, before.files);
  // One picture of 300 points at scale 2, four bytes a pixel, once the page has settled.
  constexpr long long kPicture = 750LL * 4 * 600;
  EXPECT_TRUE(qvtest::runUntil([&] { return frameMemory().used <= kPicture + 2 * 4096; },
                               kSettled))
      << frameMemory().used;
}

// A web view laid out at its page's whole height inside a scrolling screen (the car's page under
// its photos) has the engine paint what is in sight and half a screen beyond: growing below the
// fold costs no new picture; scrolled into sight, the rest is painted; scrolled back, nothing is
// painted again.
TEST_F(WebDrawingTest, ATallPageInAScrollingScreenIsPaintedAsFarAsItHasComeIntoSight) {
  load(kBandsPage);
  auto screen = ui::ScrollView::create({0, 0, 375, 667});
  auto window = qvtest::showInWindow(screen);
  webView->setFrame({0, 400, 375, 1000});
  screen->addSubview(webView);
  screen->setContentSize({375, 2400});
  ASSERT_TRUE(showsColours({{{150, 50}, kRed}}));
  // In sight down to 267 points; with half a screen beyond, in whole half screens, a screen.
  EXPECT_EQ(webView->paintedHeight(), 667);
  ui::GraphicsContext surface(window->bounds().size, true, 2);
  ui::FrameRenderer frames(surface);
  ASSERT_TRUE(paintingSettles(*webView, frames, *window));
  ASSERT_TRUE(hostStopsLooking(*webView));
  const auto painted = picturesPaintedNow(*webView);

  webView->setFrame({0, 400, 375, 2000});
  frames.renderFrame(*window);
  EXPECT_EQ(webView->paintedHeight(), 667);
  renderingUpdatesPass(*webView);
  EXPECT_EQ(picturesPaintedNow(*webView), painted);

  // The blue half's top in sight at 500 points of the window; the view in sight down to 1167.
  screen->setContentOffset({0, 900});
  EXPECT_TRUE(qvtest::runUntil(
      [&] {
        frames.renderFrame(*window);
        const auto shot = ui::snapshotView(*window, 2);
        return shot && shot->bitmap().rgba(300, 2 * 450) == kRed &&
               shot->bitmap().rgba(300, 2 * 550) == kBlue &&
               shot->bitmap().rgba(300, 2 * 660) == kBlue;
      },
      kPageTimeout));
  EXPECT_EQ(webView->paintedHeight(), 5 * 333.5);
  ASSERT_TRUE(paintingSettles(*webView, frames, *window));
  ASSERT_TRUE(hostStopsLooking(*webView));

  const auto settled = picturesPaintedNow(*webView);
  screen->setContentOffset({0, 0});
  frames.renderFrame(*window);
  EXPECT_EQ(webView->paintedHeight(), 5 * 333.5);
  renderingUpdatesPass(*webView);
  EXPECT_EQ(picturesPaintedNow(*webView), settled);
}

// A web view growing to its page while the page still loads (a screen sizing it to its content as
// photos arrive) keeps the height the engine paints as long as what is in sight is painted: each
// new height would be a whole repaint. More brought into sight grows it at once. It keeps that
// height until a moment after the page has loaded, and is then painted half a screen beyond what
// has been in sight again.
TEST_F(WebDrawingTest, APageStillLoadingIsPaintedOnlyAsFarAsItsViewIsInSight) {
  server.on("GET", "/photo.png",
            qvtest::Reply{.body = "", .contentType = "image/png", .gate = "photo"});
  std::string page = kBandsPage;
  page.insert(page.find("</body>"), "<img src=\"/photo.png\">");
  servePage("/page.html", page);
  auto screen = ui::ScrollView::create({0, 0, 375, 667});
  auto window = qvtest::showInWindow(screen);
  webView->setFrame({0, 400, 375, 267});  // below the photos, to the bottom of the screen
  screen->addSubview(webView);
  screen->setContentSize({375, 2400});
  webView->loadRequest({.url = url("/page.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("photo") == 1; }, kPageTimeout));
  ASSERT_TRUE(showsColours({{{150, 50}, kRed}}));
  ASSERT_TRUE(webView->isLoading());
  EXPECT_EQ(webView->paintedHeight(), 267);

  webView->setFrame({0, 400, 375, 1000});
  EXPECT_EQ(webView->paintedHeight(), 267) << "all that is in sight is painted";

  // In sight down to 467 points of the view; with half a screen beyond, in whole half screens.
  screen->setContentOffset({0, 200});
  EXPECT_EQ(webView->paintedHeight(), 1000);
  EXPECT_TRUE(showsColours({{{150, 450}, kRed}}));

  screen->setContentOffset({0, 0});
  webView->setFrame({0, 400, 375, 2000});
  EXPECT_EQ(webView->paintedHeight(), 1000);
  server.openGate("photo");
  ASSERT_TRUE(webtest::waitForLoads(*delegate));
  EXPECT_EQ(webView->paintedHeight(), 1000);
  webView->setFrame({0, 400, 375, 2100});
  EXPECT_EQ(webView->paintedHeight(), 1000) << "the load has only just ended";
  qvtest::advance(0.3);
  EXPECT_EQ(webView->paintedHeight(), 3 * 333.5);
}

// A page closed leaves its frame memory for a while to the next page it can serve (a car detail
// opened again paints into pages already made, not fresh ones); left unused, the memory goes.
TEST_F(WebDrawingTest, APageOpenedAfterOneClosedPaintsIntoItsMemoryWhichGoesUnused) {
  load(kBandsPage);
  ASSERT_TRUE(showsColours({{{150, 50}, kRed}}));
  const auto first = frameMemory().files;
  ASSERT_FALSE(first.empty());

  webView = webtest::makeWebView(delegate);
  load(kBandsPage);
  ASSERT_TRUE(showsColours({{{150, 50}, kRed}}));
  const auto second = frameMemory().files;
  EXPECT_TRUE(std::includes(first.begin(), first.end(), second.begin(), second.end()))
      << "no memory made for the second page";

  webView = nullptr;
  EXPECT_TRUE(qvtest::runUntil([&] { return frameMemory().files.empty(); }, kSettled));
}

}  // namespace
