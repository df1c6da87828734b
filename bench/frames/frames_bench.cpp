// Frames of the real application as a person meets them (run under a display of 1024 × 768 or
// taller, e.g. an Xvfb, pinned to two cores with taskset as the window measure in scripts/perf
// is): the application launched in this process in the simulator's window against the sandbox
// server, as the simulator launches it, with no advert at the start, and signed in; then, at
// scale 2, each case an input (a tap, a screen opened, a finger on a list) and the frames the
// window shows after it: screens opening and sliding in, content arriving on a shown screen,
// lists scrolled and gliding.
//
// The frames are the window's own, drawn on GTK's frame clock when something changed, and they
// are counted as the window measure counts them: a frame's work is the main thread's time outside
// the main loop's poll since the frame before. Counters of a case (median and worst over its
// inputs):
//   input_ms, input_worst_ms   input to the first frame that draws the whole screen (the first
//                              frame when none does)
//   first_ms                   input to its first frame of any size (a highlight, say)
//   worst_frame_ms, worst_frame_max_ms  the main thread's work in an input's worst frame within
//                              1.5 s, against 16.7 ms and 33 ms
//   median_ms, frames          every frame's work, and how many frames came
// and, for a glide, the intervals between the frames of a motion (the tick before asked for the
// next frame): interval_ms, worst_interval_ms, intervals and intervals_over_33.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/buying/TQCarDetailView.h"
#include "app/buying/TQCollectionView.h"
#include "app/catalogue/TQSelectCarViewController.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/distribution/TQDealerShareCarView.h"
#include "app/distribution/TQDealerShareHistory.h"
#include "app/distribution/TQDealerShareMainView.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/records/TQFavoritesModel.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/leads/TQSalesChanceController.h"
#include "app/leads/TQSalesMyCustomerViewController.h"
#include "app/leads/TQTrackCustomerViewController.h"
#include "app/photos/TQAllPhotosView.h"
#include "app/records/ScreenArguments.h"
#include "app/services/TQDataCount.h"
#include "app/services/TQFeedbackView.h"
#include "app/services/TQLineChartView.h"
#include "app/shop/PhotoSourcePanel.h"
#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQShopCredentialsDetailView.h"
#include "app/shop/TQShopDetailViewController.h"
#include "app/shop/TQShopImgDetailView.h"
#include "app/shop/TQShopMapView.h"
#include "app/shop/TQMemberModel.h"
#include "app/shop/TQShopSalesListView.h"
#include "app/shop/TQShopViewController.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/frame_budget.h"
#include "bench/support/sandboxed_application.h"
#include "bench/support/scroll_views.h"
#include "bench/frames/window_frames.h"
#include "platform/base/object.h"
#include "platform/base/run_loop.h"
#include "platform/base/value.h"
#include "platform/device/resources.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/feedback_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "sim/simulator/ScriptRunner.h"
#include "sim/simulator/WindowHost.h"
#include "tests/support/ui/view_driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kWorstFrameMs = 33;
constexpr double kScale = 2;
// The time after an input whose frames belong to the opening it brings, as the window measure
// takes it.
constexpr double kOpeningSeconds = 1.5;
// What settles after a case's input before the next: a slide, a close, an answer on its way.
constexpr double kSettleSeconds = 0.3;
constexpr const char* kSettle = "wait 0.3\n";

// The demo dealer signs in, as the window measure's scripts do (with no advert at the start).
constexpr const char* kSignIn = R"(
waitfor "提交" 30
tap "请输入帐号"
type "qvdemo"
tap "请输入密码"
type "qv2026"
tap "换行"
waitgone "正在登录..." 10
waitgone "qvdemo" 5
wait 1
)";

// The tabs lie along the bottom of a 375 × 667 screen, five to a row.
constexpr ui::Point kHomeTab{37, 642};
constexpr ui::Point kBuyingTab{112, 642};
constexpr ui::Point kInventoryTab{187, 642};
constexpr ui::Point kShopTab{337, 642};
// The home tab's city button; the car lists' filter button.
constexpr ui::Point kCityButton{30, 42};
constexpr ui::Point kFilterButton{340, 42};
// A tap on the navigation bar's back button, as a person leaves a screen (what it sets off on
// the screen below, a list reloaded say, comes with it), and the screen's slide away.
constexpr const char* kBack = "tap 30 42\nwait 0.5\n";
constexpr ui::Point kBackButton{30, 42};
// The home page's list of private sellers' cars, as the car-detail tour opens it.
constexpr const char* kPrivateCarList = R"(
tap 37 642
wait 0.5
tap 187 249
waitfor "个人车源" 10
wait 1
)";

// The publish step's tile that adds photos.
constexpr ui::Point kAddPhotoTile{71, 203};
// A finger's drag over a list: moves, one a frame, of so many points.
constexpr int kDragMoves = 20;
constexpr double kDragStep = 12;
// Photos the album holds, as many as a publish step takes at once.
constexpr int kAlbumPhotos = 8;

// The application of this process in the simulator's window, launched and signed in once; its
// folders go at exit. The window is made before the launch, as the simulator makes it.
struct SignedIn {
  benchsupport::ScratchFolder folder{"qv-bench-frames"};
  sim::WindowHost window{kScale};
  benchsupport::SandboxedApplication application{folder.path(), "no-advert"};
  std::unique_ptr<benchsupport::WindowFrames> frames;
  bool ready = false;

  SignedIn() {
    window.show();
    frames = std::make_unique<benchsupport::WindowFrames>();
    ready = runner().run(kSignIn, "sign-in").passed;
  }
  static SignedIn& shared() {
    static SignedIn signedIn;
    return signedIn;
  }
  // A runner of script steps that, as the simulator's, counts a step done once the window shows it.
  sim::ScriptRunner runner() {
    sim::ScriptRunner steps(folder.path() / "shots", kScale);
    steps.setAwaitShown([this] { return window.awaitCurrentShown(kShownSeconds); });
    steps.setShownPicture([this] { return window.shownPicture(); });
    return steps;
  }
  static constexpr double kShownSeconds = 5;
};

bool signedIn(benchmark::State& state) {
  if (SignedIn::shared().ready) return true;
  state.SkipWithError("signing in failed (is there a display?)");
  return false;
}

// Steps a person takes to reach a case's screen, not timed: the simulator's script lines.
bool walk(benchmark::State& state, std::string_view steps) {
  const auto result = SignedIn::shared().runner().run(steps, "steps");
  if (!result.passed) state.SkipWithError(result.failure.c_str());
  return result.passed;
}

// A finger's tap, the loop run between its touches as a script's tap runs it.
void tap(ui::Point at) { qvtest::ViewDriver().tapAt(at); }

// The visible views showing `text` (a label, a button's title).
std::vector<std::shared_ptr<ui::View>> showing(std::string_view text) {
  return qvtest::ViewDriver().findAll([&](const ui::View& view) {
    const auto shown = view.displayedText();
    return shown && *shown == text;
  });
}

// A tap on the first visible view showing `text` that lies on the screen (a list lays out rows
// past its bottom edge too); false when none does.
bool tapText(std::string_view text) {
  const qvtest::ViewDriver driver;
  for (const auto& view : showing(text)) {
    const ui::Point at = driver.screenPointOf(*view);
    if (!ui::Screen::main().bounds().contains(at)) continue;
    tap(at);
    return true;
  }
  return false;
}

template <typename T>
std::shared_ptr<T> find(const std::shared_ptr<ui::View>& view) {
  if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
  for (const auto& child : view->subviews())
    if (auto found = find<T>(child)) return found;
  return nullptr;
}

template <typename T>
std::shared_ptr<T> onScreen() {
  for (const auto& window : ui::Window::windowsFrontToBack())
    if (auto found = find<T>(window)) return found;
  return nullptr;
}

// The screen registered as `className`, opened from the right on the navigator with `arguments`,
// as screens that open others by name do.
std::shared_ptr<TQView> openScreen(const std::string& className, const base::Json& arguments) {
  auto screen = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(className));
  auto navigator = TQViewController::sharedNavigator();
  if (!screen || !navigator) return nullptr;
  screen->setFrame(navigator->vMain()->bounds());
  screen_arguments::set(*screen, arguments);
  navigator->openView(screen, 1, 0);
  return screen;
}

// The screen on top of the navigator's stack of class `className`, closed without animation,
// and a moment for what that sets off to settle.
void closeScreen(benchmark::State& state, const std::string& className) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  for (const auto& window : ui::Window::windowsFrontToBack()) {
    auto views = qvtest::ViewDriver(window).findAll(
        [&](const ui::View& view) { return view.isKindOfClass(className); }, true);
    if (views.empty()) continue;
    navigator->closeView(views.back(), 0);
    break;
  }
  walk(state, kSettle);
}

// Frames of the window after inputs, as the window measure counts them. For each input (a tap, a
// screen opened, a move of a finger) the main loop runs for the input's time and its frames are
// kept: input to the first frame on the display, to the first that draws the whole screen (a
// button's highlight alone is not the answer), and the main thread's work in its worst frame.
// Between frames of a motion (the tick before asked for another frame, and no tick came between
// that drew nothing) the intervals are kept too.
class FrameClock {
 public:
  // `action` and then the main loop for `seconds` (a frame's time at least).
  void record(const std::function<void()>& action, double seconds) {
    auto& window = *SignedIn::shared().frames;
    const double start = benchsupport::WindowFrames::now();
    if (action) action();
    base::RunLoop::main().runUntil([] { return false; },
                                   std::max(seconds, benchsupport::kFrameSeconds) -
                                       (benchsupport::WindowFrames::now() - start),
                                   base::RunLoop::Changes::OnMainThread);
    const auto frames = window.between(start, benchsupport::WindowFrames::now());
    window.forgetBefore(start);
    if (frames.empty()) return;
    const auto whole = std::find_if(frames.begin(), frames.end(), [](const auto& frame) {
      return frame.drawn.y <= kScreenTop + 1 && frame.drawn.height >= kScreenHeight - 7;
    });
    firstTimes_.push_back(1000 * (frames.front().end - start));
    inputTimes_.push_back(1000 * ((whole != frames.end() ? *whole : frames.front()).end - start));
    double worst = 0, previous = start;
    for (const auto& frame : frames) {
      // Work before the input belongs to what came before it.
      const double work = std::min(frame.workMs, 1000 * (frame.end - previous));
      previous = frame.end;
      if (frame.end - start <= kOpeningSeconds) worst = std::max(worst, work);
      times_.push_back(work);
    }
    worstTimes_.push_back(worst);
    for (std::size_t i = 1; i < frames.size(); ++i)
      if (frames[i - 1].moving && frames[i].tick == frames[i - 1].tick + 1)
        intervals_.push_back(1000 * (frames[i].end - frames[i - 1].end));
  }
  // The main loop for `seconds`, its frames not recorded: what settles after a case.
  void settle(double seconds) {
    base::RunLoop::main().runUntil([] { return false; }, seconds,
                                   base::RunLoop::Changes::OnMainThread);
    SignedIn::shared().frames->forgetBefore(benchsupport::WindowFrames::now());
  }
  void report(benchmark::State& state, bool intervals = false) {
    if (times_.empty()) return;
    auto median = [](std::vector<double>& values) {
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
    };
    state.counters["input_ms"] = median(inputTimes_);
    state.counters["input_worst_ms"] = inputTimes_.back();
    state.counters["first_ms"] = median(firstTimes_);
    state.counters["worst_frame_ms"] = median(worstTimes_);
    state.counters["worst_frame_max_ms"] = worstTimes_.back();
    state.counters["median_ms"] = median(times_);
    state.counters["frames"] = static_cast<double>(times_.size());
    state.counters["budget_ms"] = 1000 * benchsupport::kFrameSeconds;
    state.counters["worst_budget_ms"] = kWorstFrameMs;
    if (intervals && !intervals_.empty()) {
      state.counters["interval_ms"] = median(intervals_);
      state.counters["worst_interval_ms"] = intervals_.back();
      state.counters["intervals"] = static_cast<double>(intervals_.size());
      state.counters["intervals_over_33"] = static_cast<double>(std::count_if(
          intervals_.begin(), intervals_.end(), [](double ms) { return ms > kWorstFrameMs; }));
    }
  }

 private:
  // The phone's screen in the window, below its menu bar.
  static constexpr int kScreenTop = 25;
  static constexpr int kScreenHeight = 667;

  std::vector<double> inputTimes_, firstTimes_, worstTimes_, times_, intervals_;
};

// Back to the tabs: every alert a case left unanswered dismissed (it would take the taps meant
// for the tabs) and every screen above them closed, as a case that starts from a tab needs.
void closeScreensAboveTabs(benchmark::State& state) {
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(-1, false);
  auto navigator = TQViewController::sharedNavigator();
  for (int i = 0; navigator && i < 10; ++i) {
    auto top = navigator->vTop();
    if (!top || top->isKindOfClass("TQMainView")) break;
    navigator->closeView(top, 0);
  }
  walk(state, kSettle);
}

// A screen's opening, `iterations` times: `walk` (steps before the input, not timed), the input,
// its frames for `seconds`, then `close` and the frames that settle after it.
void openingCase(benchmark::State& state, std::string_view steps, std::function<bool()> input,
                 std::function<void()> close, double seconds = 0.5) {
  if (!signedIn(state) || !walk(state, steps)) return;
  FrameClock frames;
  frames.settle(kSettleSeconds);
  for (auto _ : state) {
    bool done = true;
    frames.record([&] { done = input(); }, seconds);
    if (!done) {
      state.SkipWithError("the input found nothing to act on");
      return;
    }
    close();
    frames.settle(kSettleSeconds);
  }
  frames.report(state);
}

void TabSwitchFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  FrameClock frames;
  for (auto _ : state) {
    frames.record([] { tap(kBuyingTab); }, 0.5);
    frames.record([] { tap(kHomeTab); }, 0.5);
  }
  frames.report(state);
}
BENCHMARK(TabSwitchFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

// The city picker from the home tab's city button, closed again by a tap on its backdrop.
void CityPickerOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, "tap 37 642\nwait 0.5\n", [] { tap(kCityButton); return true; },
      [&] {
        if (!onScreen<TQSelectCityViewController>()) state.SkipWithError("the picker did not open");
        walk(state, "tap 20 300\nwait 0.5\n");
      },
      kOpeningSeconds);
}
BENCHMARK(CityPickerOpeningFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

// The car picker from the publish step's car name row.
void CarPickerFromPublishStepFrames(benchmark::State& state) {
  openingCase(
      state, "open TQUploadPhotoViewController\nwait 0.5\n", [] { return tapText("车辆名称"); },
      [] {
        if (auto picker = onScreen<TQSelectCarViewController>()) picker->closeSelf();
      });
  closeScreen(state, "TQUploadPhotoViewController");
}
BENCHMARK(CarPickerFromPublishStepFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The market's filter screen sliding in from the right, from the car list's filter button. Back
// on the list, a bar says for two seconds how many cars the filter found, then slides away: the
// next opening comes after that, as a person's does in the window measure's script, not during
// the bar's slide, whose first frame redraws the list under it.
void MarketFilterSlideInFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, kPrivateCarList, [] { tap(kFilterButton); return true; },
      [&] { walk(state, "tap 30 42\nwait 2.5\n"); }, kOpeningSeconds);
  closeScreensAboveTabs(state);
}
BENCHMARK(MarketFilterSlideInFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

// The shop tab coming in from the home tab: built the first time, shown again after; each show
// asks the dealer, the member and the counters.
void ShopTabShowFrames(benchmark::State& state) {
  openingCase(
      state, "", [] { tap(kShopTab); return true; }, [] { tap(kHomeTab); });
}
BENCHMARK(ShopTabShowFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

// The shop tab's grids rebuilt and its counters filled when the dealer's answer to a pull comes.
void ShopTabRebuildFrames(benchmark::State& state) {
  openingCase(
      state, "tap 337 642\nwait 0.5\n",
      [] {
        auto shop = onScreen<TQShopViewController>();
        if (shop) shop->refreshData();
        return shop != nullptr;
      },
      [] {}, 1);
  tap(kHomeTab);
}
BENCHMARK(ShopTabRebuildFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The personal page sliding in from the shop header's person block.
void PersonalPageOpeningFrames(benchmark::State& state) {
  openingCase(
      state, "tap 337 642\nwait 0.5\n", [] { return tapText("王建国"); },
      [&] { closeScreen(state, "TQPersonalInfoView"); });
  tap(kHomeTab);
}
BENCHMARK(PersonalPageOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The inventory tab's own car lists, each opened from its row.
void OwnCarListOpeningFrames(benchmark::State& state, const char* row) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, "tap 187 642\nwaitfor \"在售车源\" 5\nwait 0.5\n", [row] { return tapText(row); },
      [&] { walk(state, kBack); }, kOpeningSeconds);
  tap(kHomeTab);
}
BENCHMARK_CAPTURE(OwnCarListOpeningFrames, OnSale, "在售车源")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OwnCarListOpeningFrames, Rejected, "审核未通过车源")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// An own car list left by its back button once its rows rest on screen: the list slides out over
// the rows it keeps, to the inventory tab.
void OwnCarListBackFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  const char* const openList = "tap \"在售车源\"\nwait 1\n";
  openingCase(
      state, std::string("tap 187 642\nwaitfor \"在售车源\" 5\nwait 0.5\n") + openList,
      [] {
        tap(kBackButton);
        return true;
      },
      [&] { walk(state, openList); }, kOpeningSeconds);
  closeScreensAboveTabs(state);
  tap(kHomeTab);
}
BENCHMARK(OwnCarListBackFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

// The finger's drag over `list` up and down, a move a frame, each lifted while moving so that
// the list glides on: the drag's frames and the glide's, with the intervals between glide frames.
void dragFrames(benchmark::State& state, const std::shared_ptr<ui::ScrollView>& list) {
  const ui::Point start = qvtest::ViewDriver().screenPointOf(*list);
  auto& touches = ui::EventDispatcher::shared();
  FrameClock scrolling;
  for (auto _ : state) {
    for (const double direction : {-1.0, 1.0}) {
      ui::Point at = start;
      scrolling.record([&] { touches.touchDown(0, at); }, 0);
      for (int i = 0; i < kDragMoves; ++i) {
        scrolling.record(
            [&] {
              at.y += direction * kDragStep;
              touches.touchMove(0, at);
            },
            0);
      }
      scrolling.record([&] { touches.touchUp(0, at); }, 1);
    }
  }
  scrolling.report(state, true);
}

// The city picker's list of provinces over the home tab, scrolled by a finger through the
// windows' hit-testing and the list's pan: a drag up over 20 frames, the lift and the glide after
// it, then the same back down.
void ListScrollFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  FrameClock frames;
  frames.record([] { tap(kCityButton); }, 1);
  if (auto list = benchsupport::tallestScrollView()) {
    dragFrames(state, list);
  } else {
    state.SkipWithError("the city picker showed no list that scrolls");
  }
  if (auto picker = onScreen<TQSelectCityViewController>()) picker->closeSelf();
  frames.settle(kSettleSeconds);
}
BENCHMARK(ListScrollFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// A car of the demo dealer's with three photos on the sandbox server and every value the
// reference price asks for, as the stock list hands it to the edit form.
base::Json editedCar() {
  const std::string photos = SignedIn::shared().application.server->address() + "/sandbox/photos/";
  return {{"mCarInfoEdit",
           {{"carid", 3100527},
            {"brandid", 1},
            {"seriesid", 145},
            {"productid", 12001},
            {"seriesname", "捷达"},
            {"productname", "2017款 1.5L 自动时尚型"},
            {"displacement", "1.5"},
            {"gearbox", "自动"},
            {"vincode", "LFV4X40TA69NAL47U"},
            {"firstregtime", "2018-02"},
            {"verifytime", "2027-02"},
            {"insurancedate", "2027-06"},
            {"veticaltaxtime", "2026"},
            {"drivemileage", 10.73},
            {"purposeid", 1},
            {"colorid", 2},
            {"provinceid", 110000},
            {"cityid", 110100},
            {"bookprice", 3.15},
            {"saledealerprice", 3.02},
            {"issaledealer", 1},
            {"imgurls", photos + "saloon-5-front.png," + photos + "saloon-5-side.png," + photos +
                            "saloon-5-rear.png"},
            {"usercomment", "本店承诺：非事故、非火烧、非泡水，假一赔十。"},
            {"salesperson",
             {{"salesid", 5004}, {"salesname", "蔡强"}, {"salesphone", "18965465728"}}}}}};
}

// The sync run opened by name over eight sites: the rows to the first frame, then the frames of
// their turning icons while the chains run against the sandbox's outside sites.
void SyncRunFrames(benchmark::State& state) {
  base::Json accounts = base::Json::array();
  for (int site = 1; site <= 7; ++site) accounts.push_back({{"name", "qvdemo"}, {"carSiteId", site}});
  const base::Json arguments = {{"helperList", accounts}, {"infoId", "3100527"},
                                {"isSynToTCWeb", true}, {"tcCodeStr", "7K3P"},
                                {"strSalesPhone", "18965465728"}};
  openingCase(
      state, "", [&] { return openScreen("TQSyncViewController", arguments) != nullptr; },
      [&state] { closeScreen(state, "TQSyncViewController"); }, 1.5);
}
BENCHMARK(SyncRunFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The edit form's opening and, on the shown form, its photos and reference price arriving.
void EditFormFrames(benchmark::State& state) {
  openingCase(
      state, "", [] { return openScreen("TQSaleCarEditView", editedCar()) != nullptr; },
      [&] { closeScreen(state, "TQSaleCarEditView"); }, 2.5);
}
BENCHMARK(EditFormFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The edit form, its content arrived, scrolled by a finger.
void EditFormScrollFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  if (!walk(state, "open TQSaleCarEditView " + editedCar().dump() + "\nwait 3\n")) return;
  if (auto form = benchsupport::tallestScrollView()) {
    dragFrames(state, form);
  } else {
    state.SkipWithError("the edit form showed nothing that scrolls");
  }
  closeScreen(state, "TQSaleCarEditView");
}
BENCHMARK(EditFormScrollFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The photo library holds the album photos once, the album's permission given.
bool albumReady(benchmark::State& state) {
  static const bool ready = [&] {
    static constexpr const char* kSamples[] = {"sample_01_front_left", "sample_02_side",
                                               "sample_03_rear", "sample_04_dusk",
                                               "sample_05_cloudy"};
    std::string steps = "permission album allow\n";
    for (int i = 0; i < kAlbumPhotos; ++i)
      steps += std::string("album add ") + kSamples[i % std::size(kSamples)] + "\n";
    return walk(state, steps);
  }();
  return ready;
}

// The publish step's source sheet open over its tiles.
constexpr const char* kPublishStepSheet = R"(
open TQUploadPhotoViewController
wait 1
tap 71 203
waitfor "相册选择" 5
wait 0.5
)";

// The album from the publish step's source sheet.
void AlbumOpeningFrames(benchmark::State& state) {
  if (!signedIn(state) || !albumReady(state)) return;
  openingCase(
      state, kPublishStepSheet, [] { return tapText("相册选择"); },
      [&] {
        if (showing("相机胶卷").empty()) state.SkipWithError("the album did not open");
        walk(state, "tap \"取消\"\nwait 0.5\ntap 71 203\nwaitfor \"相册选择\" 5\nwait 0.5\n");
      });
  walk(state, "tap \"取消\"\nwait 0.5\n");
  closeScreen(state, "TQUploadPhotoViewController");
}
BENCHMARK(AlbumOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// A car of the list, as the tour taps it: the detail's page to its bar, the answer and the
// information page drawn on it.
constexpr ui::Point kListedCar{187, 400};

// The detail of that car, shown with its bar.
std::string openedDetail() {
  return std::string(kPrivateCarList) + "tap 187 400\nwaitfor \"收车\" 10\nwait 2\n";
}

// A screen of class `className` on top, shown by `steps` from the tabs unless the case before
// left it so: the cases over one screen follow each other and leave it open, the last closes it.
bool shownOnTop(benchmark::State& state, const char* className, const std::string& steps) {
  if (!signedIn(state)) return false;
  auto navigator = TQViewController::sharedNavigator();
  const auto top = navigator ? navigator->vTop() : nullptr;
  if (top && top->isKindOfClass(className) && ui::AlertView::shownAlerts().empty())
    return walk(state, kSettle);
  closeScreensAboveTabs(state);
  return walk(state, steps);
}

bool detailShown(benchmark::State& state) {
  return shownOnTop(state, "TQCarDetailView", openedDetail());
}

// A car tapped in the market list to its laid-out page.
void CarDetailOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, kPrivateCarList, [] { tap(kListedCar); return true; },
      [&] {
        if (showing("收车").empty()) state.SkipWithError("the car's page showed no bar");
        closeScreen(state, "TQCarDetailView");
      },
      2.5);
  closeScreensAboveTabs(state);
}
BENCHMARK(CarDetailOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The shown detail's page loaded again, its content arriving on a shown screen: the frames from
// the load's start through its finish (the bridge's script put in, the title read) to the page
// grown to its content.
void CarDetailPageArrivalFrames(benchmark::State& state) {
  if (!detailShown(state)) return;
  const auto detail = onScreen<TQCarDetailView>();
  const auto page = detail ? find<TQWebViewController>(detail) : nullptr;
  if (!page) {
    state.SkipWithError("the car detail showed no page");
    return;
  }
  FrameClock frames;
  frames.settle(0.5);
  for (auto _ : state) {
    frames.record([&] { page->loadWebPage(page->url()); }, 2.5);
    if (page->wvMain()->progress() < 1) {
      state.SkipWithError("the page did not finish loading in time");
      return;
    }
  }
  frames.report(state);
}
BENCHMARK(CarDetailPageArrivalFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The car detail's bottom sheets, each opened from its bar button over a shown detail and closed
// by a tap on the backdrop: "收车", "没兴趣" and the purchase assistant (its answer on the first).
void CarDetailSheetFrames(benchmark::State& state, const char* button, const char* shows) {
  if (!detailShown(state)) return;
  openingCase(
      state, "",
      [button] {
        if (std::string_view(button) == "helper") {
          tap({345, 642});
          return true;
        }
        return tapText(button);
      },
      [&state, shows] {
        if (showing(shows).empty()) state.SkipWithError("the sheet did not open");
        walk(state, "tap 187 100\nwait 0.5\n");
      },
      1);
}
BENCHMARK_CAPTURE(CarDetailSheetFrames, Collect, "收车", "拨打电话")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CarDetailSheetFrames, Ignore, "没兴趣", "以后别问我")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CarDetailSheetFrames, Assistant, "helper",
                  "收车助手分析基于当地市场数据，仅供参考")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The detail's carousel swiped by a finger twelve photos on, a move a frame: it wraps past its
// last photo to the first, so every car's photos do.
void CarDetailCarouselFrames(benchmark::State& state) {
  if (!detailShown(state)) return;
  constexpr int kPhotos = 12;
  constexpr int kMoves = 10;
  auto& touches = ui::EventDispatcher::shared();
  FrameClock frames;
  for (auto _ : state) {
    for (int photo = 0; photo < kPhotos; ++photo) {
      ui::Point at{300, 180};
      frames.record([&] { touches.touchDown(0, at); }, 0);
      for (int i = 0; i < kMoves; ++i)
        frames.record([&] { at.x -= 22; touches.touchMove(0, at); }, 0);
      frames.record([&] { touches.touchUp(0, at); }, kSettleSeconds);
    }
  }
  frames.report(state, true);
  closeScreensAboveTabs(state);
}
BENCHMARK(CarDetailCarouselFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The signed-in dealer's purchase list holds 200 entries, filed once: three in four to contact,
// over ten days and a dozen series, some with a quote and tags.
bool purchaseListFilled() {
  static const bool filled = [] {
    for (int i = 0; i < 200; ++i) {
      TQFavoritesModel entry;
      entry.quoteID = std::to_string(5300000 + i);
      entry.name = "宝马3系 2015款 320Li 时尚型 " + std::to_string(i);
      entry.price = "23.80";
      entry.mileage = "3.50";
      entry.registrationDate = "2015-06";
      entry.isDealer = i % 5 == 0 ? 1 : 2;
      entry.collectionDate = "2026年12月" + std::to_string(10 + i % 10) + "日";
      entry.seriesName = "车系" + std::to_string(i % 12);
      entry.collectionType = i % 4 == 3 ? "1" : "0";
      entry.tips = i % 3 == 0 ? "该车已售出,决定去看车" : "";
      entry.bookPrice = i % 2 == 0 ? "22.5" : "";
      entry.userName = "王五";
      entry.userType = "（个人）";
      entry.userPhone = "13900000000";
      entry.userLocation = "广州";
      if (!TQCacheManager::saveCarToFavourite(entry)) return false;
    }
    return true;
  }();
  return filled;
}

bool purchaseListReady(benchmark::State& state) {
  if (!signedIn(state)) return false;
  if (!purchaseListFilled()) state.SkipWithError("the purchase list could not be filled");
  return purchaseListFilled();
}

// The purchase list opened to its first tab laid out.
void PurchaseListOpeningFrames(benchmark::State& state) {
  if (!purchaseListReady(state)) return;
  openingCase(
      state, "", [] { return openScreen("TQCollectionListView", base::Json::object()) != nullptr; },
      [&] { closeScreen(state, "TQCollectionListView"); }, 1);
}
BENCHMARK(PurchaseListOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// Over the opened list: its tabs switched, a row's contact menu opened (and closed on its
// backdrop), and the list dragged by a finger.
void PurchaseListTabSwitchFrames(benchmark::State& state) {
  if (!purchaseListReady(state) || !walk(state, "open TQCollectionListView\nwait 0.5\n")) return;
  FrameClock frames;
  for (auto _ : state) {
    frames.record([] { tapText("已联系"); }, 0.5);
    frames.record([] { tapText("待联系"); }, 0.5);
  }
  frames.report(state);
  closeScreen(state, "TQCollectionListView");
}
BENCHMARK(PurchaseListTabSwitchFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

// The menu belongs to the entries still to contact: their tab is chosen on the opened list,
// whichever it showed last, and the tap goes to the topmost row wherever the list laid it out.
void PurchaseListContactMenuFrames(benchmark::State& state) {
  if (!purchaseListReady(state) || !walk(state, "open TQCollectionListView\nwait 0.5\n")) return;
  if (!tapText("待联系")) {
    state.SkipWithError("the purchase list showed no tabs");
    return;
  }
  openingCase(
      state, "wait 0.5\n",
      [] {
        const qvtest::ViewDriver driver;
        auto rows = driver.findAll(
            [](const ui::View& view) { return view.isKindOfClass("TQCollectionListCell"); });
        if (rows.empty()) return false;
        const auto top = std::min_element(rows.begin(), rows.end(), [&](auto& a, auto& b) {
          return driver.screenPointOf(*a).y < driver.screenPointOf(*b).y;
        });
        tap(driver.screenPointOf(**top));
        return true;
      },
      [&] {
        if (showing("拨打电话").empty()) state.SkipWithError("the contact menu did not open");
        walk(state, "tap 187 100\nwait 0.5\n");
      });
  closeScreen(state, "TQCollectionListView");
}
BENCHMARK(PurchaseListContactMenuFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void PurchaseListScrollFrames(benchmark::State& state) {
  if (!purchaseListReady(state) || !walk(state, "open TQCollectionListView\nwait 0.5\n")) return;
  if (auto list = benchsupport::tallestScrollView()) {
    dragFrames(state, list);
  } else {
    state.SkipWithError("the purchase list showed nothing that scrolls");
  }
  closeScreen(state, "TQCollectionListView");
}
BENCHMARK(PurchaseListScrollFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The new sales chances, as a page of their own over the tabs ----

std::shared_ptr<TQSalesChanceController> openLeads() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return nullptr;
  auto leads = TQSalesChanceController::create(navigator->vMain()->bounds(), true);
  navigator->openView(leads, 1, 0);
  return leads;
}

// Its first show: the page slides in, its first 24 enquiries come and fill it.
void LeadsFirstShowFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, "", [] { return openLeads() != nullptr; },
      [&] { closeScreen(state, "TQSalesChanceController"); }, 1.5);
}
BENCHMARK(LeadsFirstShowFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The lists switched: the missed calls (loaded the first time), then the enquiries again.
void LeadsListSwitchFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  if (!openLeads() || !walk(state, "waitfor \"我来跟进\" 10\nwait 0.5\n")) return;
  FrameClock frames;
  for (auto _ : state) {
    frames.record([] { tapText("未接听电话"); }, 1);
    frames.record([] { tapText("询价商机"); }, 0.5);
  }
  frames.report(state);
  closeScreen(state, "TQSalesChanceController");
}
BENCHMARK(LeadsListSwitchFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

// The enquiries scrolled by a finger and gliding.
void LeadsScrollFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  auto leads = openLeads();
  if (!leads || !walk(state, "waitfor \"我来跟进\" 10\nwait 0.5\n")) return;
  dragFrames(state, leads->vCurrentList()->tableView());
  closeScreen(state, "TQSalesChanceController");
}
BENCHMARK(LeadsScrollFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The follow-up form opening from a row's "我来跟进", its call alert up at once.
void LeadsFollowUpOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  if (!openLeads() || !walk(state, "waitfor \"我来跟进\" 10\nwait 0.5\n")) return;
  openingCase(
      state, "", [] { return tapText("我来跟进"); },
      [&] {
        for (const auto& alert : ui::AlertView::shownAlerts())
          alert->dismissWithClickedButtonIndex(0, false);
        closeScreen(state, "TQTrackCustomerViewController");
      });
  closeScreen(state, "TQSalesChanceController");
}
BENCHMARK(LeadsFollowUpOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The system notices opening with their first page of 24 rows, the settings screen opening with
// its cache measured, and every frame while the diagnostics report gathers.
void ServicesOpeningFrames(benchmark::State& state, const char* className, double seconds) {
  openingCase(
      state, "", [=] { return openScreen(className, base::Json::object()) != nullptr; },
      [&] { closeScreen(state, className); }, seconds);
}
BENCHMARK_CAPTURE(ServicesOpeningFrames, Notices, "TQSysNotiList", 1.5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServicesOpeningFrames, Settings, "TQSetUpView", 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServicesOpeningFrames, ReportGathering, "TQTestView", 4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- The statistics and the wallet ----

// The statistics of the demo dealer (tier 11) opening with its first car chart, 31 days; the
// wallet with its summary; the calendar of a custom range.
BENCHMARK_CAPTURE(ServicesOpeningFrames, Statistics, "TQDataCount", 1.5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServicesOpeningFrames, Wallet, "TQWalletController", 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServicesOpeningFrames, Calendar, "TQCalendarView", 0.6)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The statistics' tabs: the shop flow (asked for the first time only), then the car flow again.
void StatisticsTabFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  if (!openScreen("TQDataCount", base::Json::object()) ||
      !walk(state, "waitgone \"正在加载...\" 10\nwait 0.5\n"))
    return;
  FrameClock frames;
  for (auto _ : state) {
    frames.record([] { tapText("店铺流量"); }, 1);
    frames.record([] { tapText("车源流量"); }, 0.5);
  }
  frames.report(state);
  closeScreen(state, "TQDataCount");
}
BENCHMARK(StatisticsTabFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

// A flow chart of 31 days drawn whole (labels, grid, two lines) against its two lines stroked
// bare into the same picture: "ratio" is what the chart costs over the lines alone.
void FlowChartDrawing(benchmark::State& state) {
  constexpr int kDays = 31;
  auto chart = TQLineChartView::create({0, 0, 375, 12 * 28 + 40});
  chart->setBackgroundColor(ui::Color::white());
  std::vector<std::string> days;
  TQLineChartView::Line pageViews{{}, ui::Color::fromRGB(24, 127, 255), 0.5};
  TQLineChartView::Line visitors{{}, ui::Color::fromRGB(248, 124, 16), 1};
  for (int day = 1; day <= kDays; ++day) {
    days.push_back(std::to_string(day));
    visitors.values.push_back(4 + day * 7 % 19);
    pageViews.values.push_back(visitors.values.back() + day * 13 % 37);
  }
  const auto layout = TQDataCount::chartLayout(60, 667);
  chart->setGridSpacing(layout.gridSpacing);
  chart->setScale(layout.scale);
  chart->setXLabels(days);
  chart->addLine(pageViews);
  chart->addLine(visitors);
  chart->strokeChart();
  chart->layoutIfNeeded();
  ui::GraphicsContext context(chart->bounds().size, true, kScale);
  const auto bare = [&] {
    for (const auto& line : chart->lines()) {
      context.setStrokeColor(line.color);
      context.setLineWidth(line.width);
      context.beginPath();
      for (std::size_t i = 0; i < line.values.size(); ++i) {
        const ui::Point at = chart->pointAt(i, line.values[i]);
        if (i == 0) {
          context.moveTo(at);
        } else {
          context.lineTo(at);
        }
      }
      context.strokePath();
    }
  };
  double chartSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    // Drawn afresh, as after new data, not from what the last rendering kept.
    for (const auto& plot : chart->plotScroll()->subviews()) plot->setNeedsDisplay();
    chartSeconds += benchsupport::secondsOf([&] { ui::renderView(*chart, context); });
    bareSeconds += benchsupport::secondsOf(bare);
  }
  state.counters["chart_ms"] = 1000 * chartSeconds / double(state.iterations());
  state.counters["lines_ms"] = 1000 * bareSeconds / double(state.iterations());
  state.counters["ratio"] = bareSeconds > 0 ? chartSeconds / bareSeconds : 0;
}
BENCHMARK(FlowChartDrawing)->Iterations(50)->Unit(benchmark::kMillisecond);

// The shop's base information form sliding in while it asks for the city's markets, the map
// screen rising from the bottom to its pin, the company pictures' rows rebuilt for 9 pictures,
// and the photo source panel sliding up over them.
void ShopBaseInfoOpeningFrames(benchmark::State& state) {
  openingCase(
      state, "", [] { return openScreen("TQShopBaseInfoDetailView", base::Json::object()) != nullptr; },
      [&] { closeScreen(state, "TQShopBaseInfoDetailView"); }, 1);
}
BENCHMARK(ShopBaseInfoOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void ShopMapFirstFrames(benchmark::State& state) {
  openingCase(
      state, "",
      [] {
        auto navigator = TQViewController::sharedNavigator();
        if (!navigator) return false;
        navigator->openView(TQShopMapView::create(navigator->vMain()->bounds(), "北京",
                                                  "北京市海淀区西三旗桥北旧机动车交易市场A区12号"),
                            4, 0);
        return true;
      },
      [&] { closeScreen(state, "TQShopMapView"); }, 1);
}
BENCHMARK(ShopMapFirstFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void ShopPictureRowsFrames(benchmark::State& state) {
  const std::string picture =
      APIServers::address(APIServers::kApi) + "/sandbox/photos/shop-front.png";
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += (i ? "," : "") + picture;
  openingCase(
      state, "open TQShopImgDetailView\nwait 0.5\n",
      [&] {
        auto pictures = onScreen<TQShopImgDetailView>();
        if (pictures) pictures->createList(nine);
        return pictures != nullptr;
      },
      [] {}, 0.5);
  closeScreen(state, "TQShopImgDetailView");
}
BENCHMARK(ShopPictureRowsFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void PhotoSourcePanelOpeningFrames(benchmark::State& state) {
  openingCase(
      state, "open TQShopImgDetailView\nwait 0.5\n",
      [] {
        auto pictures = onScreen<TQShopImgDetailView>();
        if (pictures) pictures->panel()->setShowChoosePhotoView(nullptr);
        return pictures != nullptr;
      },
      [] {
        if (auto pictures = onScreen<TQShopImgDetailView>())
          pictures->panel()->onClickCloseChooseViewControl();
      },
      0.5);
  closeScreen(state, "TQShopImgDetailView");
}
BENCHMARK(PhotoSourcePanelOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The buying tab ----

// The buying tab shown from the home tab (its counts asked again each time), and the home again.
void BuyingTabShowFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  FrameClock frames;
  for (auto _ : state) {
    frames.record([] { tap({112, 642}); }, 1);
    frames.record([] { tap({37, 642}); }, 0.5);
  }
  frames.report(state);
}
BENCHMARK(BuyingTabShowFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

// The city's browse page dragged toward the end by a finger: its header slides away on the way.
void BuyingBrowseHeaderFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return state.SkipWithError("no navigator");
  auto page = TQCollectionView::create(navigator->vMain()->bounds(), "北京新车源",
                                       base::Json{{"pid", "110000"}, {"cid", "110100"}});
  navigator->openView(page, 1, 0);
  if (!walk(state, "waitfor \"排序\" 10\nwait 2\n")) return;
  dragFrames(state, page->vCarList()->tvCarList());
  page.reset();
  closeScreen(state, "TQCollectionView");
}
BENCHMARK(BuyingBrowseHeaderFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The dealer's site accounts ----

// "发车助手" on the inventory tab to its platform list of eight sites, and the binding screen's
// first frame over the list.
void SiteAccountsListFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  tap(kInventoryTab);
  openingCase(
      state, "wait 0.5\n", [] { return tapText("发车助手"); },
      [&] {
        if (showing("搜狐二手车").empty()) state.SkipWithError("the platform list did not fill");
        closeScreen(state, "TQSaleCarAssistantViewController");
      },
      1);
  tap(kHomeTab);
}
BENCHMARK(SiteAccountsListFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void SiteAccountBindingFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, "open TQSaleCarAssistantViewController\nwait 0.5\n",
      [] { return tapText("赶集好车"); },
      [&] { closeScreen(state, "TQThirdAccountBindingViewController"); });
  closeScreen(state, "TQSaleCarAssistantViewController");
}
BENCHMARK(SiteAccountBindingFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The share marketing screen opening with its QR code drawn, the car share with its first page
// of share cells and the history with thirty cards; the share panel rising over its blurred
// picture of the application.
using ShareScreenMaker = std::shared_ptr<TQView> (*)(const ui::Rect&);
void ShareScreenOpeningFrames(benchmark::State& state, ShareScreenMaker make,
                              const char* className) {
  openingCase(
      state, "",
      [=] {
        auto navigator = TQViewController::sharedNavigator();
        if (!navigator) return false;
        navigator->openView(make(navigator->vMain()->bounds()), 1, 0);
        return true;
      },
      [&] { closeScreen(state, className); }, 1.5);
}
BENCHMARK_CAPTURE(ShareScreenOpeningFrames, Marketing,
                  [](const ui::Rect& frame) -> std::shared_ptr<TQView> {
                    return TQDealerShareMainView::create(frame);
                  },
                  "TQDealerShareMainView")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShareScreenOpeningFrames, CarShareCells,
                  [](const ui::Rect& frame) -> std::shared_ptr<TQView> {
                    return TQDealerShareCarView::create(frame);
                  },
                  "TQDealerShareCarView")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShareScreenOpeningFrames, HistoryCards,
                  [](const ui::Rect& frame) -> std::shared_ptr<TQView> {
                    return TQDealerShareHistory::create(frame);
                  },
                  "TQDealerShareHistory")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void SharePanelOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  auto helper = std::make_shared<TQSNSHelper>();
  openingCase(
      state, "open TQDealerShareMainView {}\nwait 0.5\n",
      [&] {
        helper->openShareViewForAllPlatform();
        return helper->isShareViewOpen();
      },
      [&] {
        helper->handleTap();
        walk(state, "wait 0.5\n");
      });
  closeScreen(state, "TQDealerShareMainView");
}
BENCHMARK(SharePanelOpeningFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

// ---- The dealer's own customers, as a page of their own over the tabs ----

std::shared_ptr<TQSalesMyCustomerViewController> openCustomers() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return nullptr;
  auto customers = TQSalesMyCustomerViewController::create(navigator->vMain()->bounds());
  navigator->openView(customers, 1, 0);
  return customers;
}

constexpr const char* kCustomersLoaded = "waitgone \"正在加载中\" 10\nwait 0.5\n";

// "我的客户" opening: the list slides in, its first 24 customers come and lay out.
void CustomersOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, "", [] { return openCustomers() != nullptr; },
      [&] { closeScreen(state, "TQSalesMyCustomerViewController"); }, 1.5);
}
BENCHMARK(CustomersOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The state drop-down opening over the list, and closing again.
void CustomersDropDownFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  if (!openCustomers() || !walk(state, kCustomersLoaded)) return;
  FrameClock frames;
  for (auto _ : state) {
    frames.record([] { tapText("客户状态"); }, 0.5);
    frames.record([] { tapText("客户状态"); }, 0.5);
  }
  frames.report(state);
  closeScreen(state, "TQSalesMyCustomerViewController");
}
BENCHMARK(CustomersDropDownFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

// The customers scrolled by a finger and gliding.
void CustomersScrollFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  auto customers = openCustomers();
  if (!customers || !walk(state, kCustomersLoaded)) return;
  dragFrames(state, customers->vCustomerList());
  closeScreen(state, "TQSalesMyCustomerViewController");
}
BENCHMARK(CustomersScrollFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The full follow-up form opening by name with a chance, its call alert up at once.
void FullFollowUpOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  const base::Json arguments = {
      {"isFromSalesChance", true},
      {"salesChanceModel",
       {{"cdrid", 880001}, {"customer", "罗先生"}, {"phone", "13725963127"},
        {"pid", 440000}, {"cid", 440100}, {"pname", "广东"}, {"cname", "广州"}}}};
  openingCase(
      state, "",
      [&] { return openScreen("TQTrackChanceViewController", arguments) != nullptr; },
      [&] {
        for (const auto& alert : ui::AlertView::shownAlerts())
          alert->dismissWithClickedButtonIndex(0, false);
        closeScreen(state, "TQTrackChanceViewController");
      });
}
BENCHMARK(FullFollowUpOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The sales leads, opened by name ----

constexpr const char* kSalesLeadsShown =
    "open TQSalesLeadViewController\nwaitfor \"联系\" 10\nwait 2.5\n";

// Its first show: the screen slides in and its first untreated customers fill it.
void SalesLeadsFirstShowFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, "",
      [] { return openScreen("TQSalesLeadViewController", base::Json::object()) != nullptr; },
      [&] { closeScreen(state, "TQSalesLeadViewController"); }, 1.5);
}
BENCHMARK(SalesLeadsFirstShowFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

bool salesLeadsShown(benchmark::State& state) {
  return shownOnTop(state, "TQSalesLeadViewController", kSalesLeadsShown);
}

// The lists switched: the treated list (loaded the first time), then the untreated one again.
// The screen is left open for the scroll after.
void SalesLeadsListSwitchFrames(benchmark::State& state) {
  if (!salesLeadsShown(state)) return;
  FrameClock frames;
  for (auto _ : state) {
    frames.record([] { tapText("已处理"); }, 2.5);
    frames.record([] { tapText("未处理"); }, 0.5);
  }
  frames.report(state);
}
BENCHMARK(SalesLeadsListSwitchFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The untreated leads scrolled by a finger and gliding.
void SalesLeadsScrollFrames(benchmark::State& state) {
  if (!salesLeadsShown(state)) return;
  if (auto list = benchsupport::tallestScrollView()) {
    dragFrames(state, list);
  } else {
    state.SkipWithError("the sales leads showed nothing that scrolls");
  }
  closeScreen(state, "TQSalesLeadViewController");
}
BENCHMARK(SalesLeadsScrollFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The remark box opening from a row's sheet, the keyboard rising with it; closed with "取消"
// and the sheet opened again for the next time.
void SalesLeadsRemarkBoxFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, std::string(kSalesLeadsShown) + "tap 187 190\nwait 0.5\n",
      [] { return tapText("备注"); },
      [&] { walk(state, "tap \"取消\"\nwait 0.5\ntap 187 190\nwait 0.5\n"); });
  closeScreen(state, "TQSalesLeadViewController");
}
BENCHMARK(SalesLeadsRemarkBoxFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The shop's credentials and storefront ----

// The photos of the credentials form's organisation-code rows: four, so two rows.
std::string fourCodePhotos() {
  const std::string picture =
      APIServers::address(APIServers::kApi) + "/sandbox/photos/shop-front.png";
  std::string four;
  for (int i = 0; i < 4; ++i) four += (i ? "," : "") + picture;
  return four;
}

// The credentials form sliding in with four organisation-code photos stored.
void ShopCredentialsOpeningFrames(benchmark::State& state) {
  const std::string four = fourCodePhotos();
  openingCase(
      state, "",
      [&] {
        shop_screen::updateUser([&](UserInfoModel& user) {
          user.institutionimg = four;
          user.licenseimg.reset();
        });
        return openScreen("TQShopCredentialsDetailView", base::Json::object()) != nullptr;
      },
      [&] { closeScreen(state, "TQShopCredentialsDetailView"); }, 1);
}
BENCHMARK(ShopCredentialsOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The form's organisation-code rows rebuilt from the four photos.
void ShopCredentialsRowsFrames(benchmark::State& state) {
  const std::string four = fourCodePhotos();
  openingCase(
      state, "open TQShopCredentialsDetailView\nwait 0.5\n",
      [&] {
        auto form = onScreen<TQShopCredentialsDetailView>();
        if (form) form->createList(four);
        return form != nullptr;
      },
      [] {}, 0.5);
  closeScreen(state, "TQShopCredentialsDetailView");
}
BENCHMARK(ShopCredentialsRowsFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The storefront page sliding in to its first frame.
void StorefrontFirstFrames(benchmark::State& state) {
  openingCase(
      state, "",
      [] {
        auto navigator = TQViewController::sharedNavigator();
        if (!navigator) return false;
        navigator->openView(
            TQShopDetailViewController::create(navigator->vMain()->bounds(), std::nullopt), 1, 0);
        return true;
      },
      [&] { closeScreen(state, "TQShopDetailViewController"); }, 1);
}
BENCHMARK(StorefrontFirstFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The feedback conversation and a programme page ----

// A conversation of `count` records as the feedback package keeps it: the user's messages and the
// support staff's replies of varied lengths, every fifth one a voice message.
base::Json feedbackConversation(int count) {
  const std::string sentence = "车源同步到外站时提示失败，请帮忙看看是什么原因。";
  base::Json records = base::Json::array();
  for (int i = 0; i < count; ++i) {
    base::Json record = {{"type", i % 2 ? "dev_reply" : "user_reply"},
                         {"datetime", "2026-12-13 09:" + std::to_string(10 + i % 50) + ":00"},
                         {"reply_id", "reply-" + std::to_string(i)}};
    if (i % 5 == 4) {
      record["audio"] = "recording-" + std::to_string(i);
      record["audio_length"] = 3 + i % 20;
    } else {
      std::string content;
      for (int n = 0; n <= i % 6; ++n) content += sentence;
      record["content"] = content;
    }
    records.push_back(record);
  }
  return records;
}

void storeFeedbackConversation(int count) {
  std::ofstream(device::FeedbackStandIn::conversationPath()) << feedbackConversation(count).dump();
}

// The conversation of 200 records opening from the right, to its first frames.
void FeedbackOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  storeFeedbackConversation(200);
  openingCase(
      state, "", [] { return openScreen("TQFeedbackView", base::Json::object()) != nullptr; },
      [&] { closeScreen(state, "TQFeedbackView"); });
}
BENCHMARK(FeedbackOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The conversation of 200 records scrolled by a finger and gliding.
void FeedbackScrollFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  storeFeedbackConversation(200);
  auto screen =
      std::dynamic_pointer_cast<TQFeedbackView>(openScreen("TQFeedbackView", base::Json::object()));
  if (!screen || !walk(state, "waitfor \"用户反馈\" 5\nwait 0.5\n")) return;
  dragFrames(state, screen->tvFeedback());
  closeScreen(state, "TQFeedbackView");
}
BENCHMARK(FeedbackScrollFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The health index page opening by name, its page loading into it.
void ProgrammePageOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, "",
      [] {
        return openScreen("TQPromiseView", {{"promiseType", 3}}) != nullptr;
      },
      [&] { closeScreen(state, "TQPromiseView"); }, 1.5);
}
BENCHMARK(ProgrammePageOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The row heights of a conversation of 200 records against the bare measurement of their texts
// within the bubble's width: `ratio` is what the rows cost beyond measuring.
void FeedbackRowHeights(benchmark::State& state) {
  const base::Json records = feedbackConversation(200);
  const ui::Font font = ui::Font::systemFont(16);
  ui::TextAttributes attributes;
  attributes.font = font;
  double rows = 0, bare = 0, sink = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const auto& record : records) sink += TQFeedbackView::heightOfRecord(record);
    rows += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    start = Clock::now();
    for (const auto& record : records)
      sink += ui::boundingRectOfText(base::stringValue(base::member(record, "content")), {200, 1e6},
                                     ui::DrawingOptions::UsesLineFragmentOrigin, attributes)
                  .height();
    bare += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  }
  benchmark::DoNotOptimize(sink);
  state.counters["rows_us"] = rows / double(state.iterations());
  state.counters["bare_us"] = bare / double(state.iterations());
  state.counters["ratio"] = bare > 0 ? rows / bare : 0;
}
BENCHMARK(FeedbackRowHeights)->Iterations(50)->Unit(benchmark::kMillisecond);

// ---- The staff list from the shop tab ----

// The address book holds 2,000 contacts, its access given; the dealer's staff grows to 100
// members on the sandbox (it has 8 of its own). Once.
bool staffReady(benchmark::State& state) {
  static bool ready = [] {
    auto& contacts = device::StandIns::contacts();
    std::vector<device::Contact> book;
    const char* families[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
    const char* givens[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇", "艳"};
    for (int i = 0; i < 2000; ++i) {
      device::Contact contact;
      contact.familyName = families[i % 10];
      contact.givenName = std::string(givens[i % 11]) + givens[(i / 11) % 11];
      if (i % 3 != 0) contact.phoneNumbers.push_back({"home", "010-6234" + std::to_string(1000 + i)});
      contact.phoneNumbers.push_back({"mobile", "+86 136-" + std::to_string(10000000 + i)});
      book.push_back(std::move(contact));
    }
    contacts.setContacts(book);
    contacts.setAuthorizationStatus(device::ContactsAuthorization::Authorized);
    int answered = 0;
    constexpr int kAdded = 92;
    for (int i = 0; i < kAdded; ++i) {
      const std::string mobile = std::to_string(13700000000LL + i);
      TQMemberModel::addMember(
          {{"name", "员工" + std::to_string(i)}, {"mobile", mobile}, {"Jobs", i % 2 ? "10" : "5,15"},
           {"isac", "1"}, {"ContactMobile", mobile}, {"Contactstyle", "0"}},
          [&](auto&&...) { ++answered; }, [&](auto&&...) { ++answered; });
    }
    FrameClock frames;
    for (int i = 0; i < 600 && answered < kAdded; ++i) frames.settle(0.05);
    return answered == kAdded;
  }();
  if (!ready) state.SkipWithError("the staff could not be made");
  return ready;
}

const std::string kStaffListShown =
    "tap 337 642\nwaitfor \"员工管理\" 10\nwait 0.5\ntap \"员工管理\"\nwaitgone \"正在加载...\" 10\n"
    "wait 0.5\n";

// The list's first show from the shop tab's tile: the screen slides in and its members arrive.
void StaffListFirstShowFrames(benchmark::State& state) {
  if (!signedIn(state) || !staffReady(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, "tap 337 642\nwaitfor \"员工管理\" 5\nwait 0.5\n", [] { return tapText("员工管理"); },
      [&] { closeScreen(state, "TQShopSalesListView"); }, 1.5);
  tap(kHomeTab);
}
BENCHMARK(StaffListFirstShowFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The shown list of 100 members loaded again, its table reloaded with the answer.
void StaffListReloadFrames(benchmark::State& state) {
  if (!signedIn(state) || !staffReady(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, kStaffListShown,
      [] {
        auto list = onScreen<TQShopSalesListView>();
        if (list) list->refreshData();
        return list != nullptr;
      },
      [] {}, 1.5);
  closeScreen(state, "TQShopSalesListView");
  tap(kHomeTab);
}
BENCHMARK(StaffListReloadFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// A screen opened by `button` of the sheet that `sheet` (steps) brings up over the shown list;
// closed again, and the sheet brought up anew for the next time.
void staffSheetOpeningCase(benchmark::State& state, const std::string& sheet, const char* button,
                           const char* screen, double seconds) {
  if (!signedIn(state) || !staffReady(state)) return;
  closeScreensAboveTabs(state);
  openingCase(
      state, kStaffListShown + sheet, [&] { return tapText(button); },
      [&] {
        closeScreen(state, screen);
        walk(state, sheet);
      },
      seconds);
  walk(state, "tap \"取消\"\nwait 0.5\n");
  closeScreen(state, "TQShopSalesListView");
  tap(kHomeTab);
}

// The address-book picker over 2,000 contacts from the list's "添加" sheet: its slide from the
// bottom and the sections arriving from the worker that reads and sorts them.
void ContactsPickerOpeningFrames(benchmark::State& state) {
  staffSheetOpeningCase(state, "tap \"添加\"\nwait 0.5\n", "从通讯录导入", "TQContactsMultiPickerView",
                        1.5);
}
BENCHMARK(ContactsPickerOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The edit form of the first member from its row's sheet.
void StaffEditFormOpeningFrames(benchmark::State& state) {
  staffSheetOpeningCase(state, "tap 187 111\nwait 0.5\n", "编辑", "TQShopEditSalesView", 0.6);
}
BENCHMARK(StaffEditFormOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Album photos landing on the publish step ----

// Every photo of the album ticked in the picker opened from the publish step's source sheet.
bool albumPhotosTicked(benchmark::State& state) {
  const std::string opening = "tap \"相册选择\"\nwaitfor \"相机胶卷\" 5\nwait 0.5\n";
  if (!walk(state, kPublishStepSheet + opening)) return false;
  // Ticked as the grid's taps tick them: the grid shows only some of the photos.
  auto grid = onScreen<ui::CollectionView>();
  auto picker = grid ? grid->delegate() : nullptr;
  if (!picker) {
    state.SkipWithError("the album did not open");
    return false;
  }
  for (int i = 0; i < kAlbumPhotos; ++i)
    picker->collectionViewDidSelectItemAtIndexPath(*grid, ui::IndexPath::forItem(i, 0));
  return walk(state, "wait 0.5\n");
}

// The album's photos chosen at once: the picker's close and the photos landing on the step's
// tiles as they are stored. One landing a run: the step keeps its photos.
void AlbumPhotosLandingFrames(benchmark::State& state) {
  if (!signedIn(state) || !albumReady(state) || !albumPhotosTicked(state)) return;
  const std::string done = "完成(" + std::to_string(kAlbumPhotos) + ")";
  FrameClock frames;
  frames.settle(0.5);
  for (auto _ : state) {
    bool tapped = true;
    frames.record([&] { tapped = tapText(done); }, 3);
    if (!tapped) return state.SkipWithError("the picker did not tick every photo");
  }
  frames.report(state);
  // The step asks whether to cover the number plates once its photos are in.
  walk(state, "waitfor \"不用了\" 5\ntap \"不用了\"\nwait 0.5\n");
  closeScreen(state, "TQUploadPhotoViewController");
}
BENCHMARK(AlbumPhotosLandingFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The album screen over 300 photos ----

// The photo library grows to 300 photos, once.
bool fullAlbumReady(benchmark::State& state) {
  static const bool ready = [&] {
    if (!albumReady(state)) return false;
    const std::string sample = device::resourcesDirectory() + "/camera/sample_02_side.png";
    for (int i = kAlbumPhotos; i < 300; ++i)
      if (!device::StandIns::photoLibrary().addPhoto(sample)) return false;
    return true;
  }();
  if (!ready) state.SkipWithError("the album could not be filled");
  return ready;
}

// The album screen as the photo check screen opens it, from the bottom: its slide, the album read
// and the thumbnails landing on its grid.
void AlbumScreenOpeningFrames(benchmark::State& state) {
  if (!signedIn(state) || !fullAlbumReady(state)) return;
  closeScreensAboveTabs(state);
  std::shared_ptr<TQAllPhotosView> album;
  openingCase(
      state, "wait 0.5\n",
      [&] {
        auto navigator = TQViewController::sharedNavigator();
        if (!navigator) return false;
        album = TQAllPhotosView::create(navigator->vMain()->bounds(), nullptr);
        album->setViewStyle(TQAllPhotosView::kDelegateStyle);
        navigator->openView(album, 4, 0);
        return true;
      },
      [&] {
        if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(album, 0);
        album.reset();
        walk(state, "wait 0.5\n");
      },
      1.5);
}
BENCHMARK(AlbumScreenOpeningFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The own car list scrolled ----

// The cars on sale, opened from the inventory tab, dragged up and down with their glides.
void OwnCarListScrollFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  closeScreensAboveTabs(state);
  if (!walk(state, "tap 187 642\nwaitfor \"在售车源\" 5\nwait 0.5\ntap \"在售车源\"\nwait 0.5\n")) return;
  if (auto list = benchsupport::tallestScrollView()) {
    dragFrames(state, list);
  } else {
    state.SkipWithError("the own car list showed nothing that scrolls");
  }
  closeScreen(state, "TQCarStatusListView");
  tap(kHomeTab);
}
BENCHMARK(OwnCarListScrollFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The window as the simulator makes it: with GL off GTK chooses the display's visual without
  // probing its GL ones.
  setenv("GDK_GL", "disable", 0);
  if (!gtk_init_check(&argc, &argv)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
