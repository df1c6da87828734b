#include "sim/simulator/ScriptRunner.h"

#include <gtest/gtest-spi.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <utility>

#include "app/records/ScreenArguments.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/clock.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/net/connection.h"
#include "platform/net/image_cache.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "platform/web/web_view.h"
#include "platform/web/web_view_base.h"
#include "platform/web/wk_web_view.h"
#include "sim/simulator/CommandWords.h"
#include "sim/simulator/DeviceEvents.h"
#include "sim/simulator/MemoryReport.h"
#include "sim/simulator/ScreenCapture.h"
#include "tests/support/ui/view_driver.h"
#include "tests/support/ui/view_tree_dump.h"

namespace sim {
namespace {

using Words = std::vector<std::string>;

constexpr double kDefaultDragSeconds = 0.3;
constexpr double kDefaultWaitForSeconds = 10;
// How often a tap looks again whether its view stands still.
constexpr double kPollSeconds = 0.1;
// The clock's step in the waits: short enough that what one animation starts when another ends
// starts close to its time.
constexpr double kStepSeconds = 0.05;
// How long a tap waits for its view to stop moving in, and a screenshot for the screen's
// animations to end.
constexpr double kStillSeconds = 2;
// Real time granted to the application's input and output before the clock moves on: the
// server's answers and pages loading, however busy the machine.
constexpr double kRealWorkSeconds = 60;

// While a view or one around it moves in an animation that takes no touches, a touch on it goes
// to what lies below: a person waits until it stands still.
bool isMovingIn(const ui::View& view) {
  for (const ui::View* v = &view; v != nullptr; v = v->superview().get()) {
    if (v->isInteractionBlockedByAnimation()) return true;
  }
  return false;
}

bool isShown(const ui::View& view) {
  for (const ui::View* v = &view; v != nullptr; v = v->superview().get()) {
    if (v->isHidden() || v->alpha() <= 0.01) return false;
  }
  return true;
}

// The part of the view a person can see, in screen points: what its clipping ancestors and its
// window leave of it (empty when nothing is left).
ui::Rect visibleScreenRect(const ui::View& view, const ui::Window& window) {
  ui::Rect shown = view.convertRectToView(view.bounds(), &window);
  for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
    if (ancestor->clipsToBounds())
      shown = shown.intersection(ancestor->convertRectToView(ancestor->bounds(), &window));
  }
  shown = shown.intersection(window.bounds());
  if (shown.isNull() || shown.size.width <= 0 || shown.size.height <= 0) return {};
  return shown.offsetBy(window.frame().origin.x, window.frame().origin.y);
}

// A card scrolled out of its list is cut away there: only what is left of it covers.
bool isOpaqueOver(const ui::View& view, const ui::Point& screenPoint) {
  auto window = view.window();
  auto background = view.backgroundColor();
  if (!window || !background || background->a < 0.99 || !isShown(view)) return false;
  for (const ui::View* v = &view; v != nullptr; v = v->superview().get()) {
    if (v->alpha() < 0.99) return false;
  }
  return visibleScreenRect(view, *window).contains(screenPoint);
}

// Whether an opaque view drawn after `view` (a later window, or later in its window's tree and
// not inside it) lies over the screen point.
bool isCoveredAt(const ui::View& view, const ui::Point& screenPoint) {
  bool drawn = false;
  std::function<bool(const std::shared_ptr<ui::View>&)> covers =
      [&](const std::shared_ptr<ui::View>& candidate) {
        if (candidate.get() == &view) {
          drawn = true;
          return false;  // what is inside the view is part of it
        }
        if (drawn && isOpaqueOver(*candidate, screenPoint)) return true;
        for (auto& child : candidate->subviews())
          if (covers(child)) return true;
        return false;
      };
  for (auto& window : ui::Window::windows()) {  // back to front
    if (!window->isHidden() && covers(window)) return true;
  }
  return false;
}

// Whether a person could see the view: in a window, not transparent, not cut away by the window
// or a clipping ancestor, and at one of `points` (fractions of what is left of it; its centre
// unless told) not under an opaque view in front of it. (Hidden subtrees are skipped by the
// driver's search.)
const ui::Point kCentre[] = {{0.5, 0.5}};
bool isOnScreen(const ui::View& view, std::span<const ui::Point> points = kCentre) {
  auto window = view.window();
  if (!window || !isShown(view)) return false;
  const ui::Rect shown = visibleScreenRect(view, *window);
  if (shown.size.width <= 0 || shown.size.height <= 0) return false;
  return std::any_of(points.begin(), points.end(), [&](const ui::Point& at) {
    return !isCoveredAt(view, {shown.origin.x + at.x * shown.size.width,
                               shown.origin.y + at.y * shown.size.height});
  });
}

std::shared_ptr<ui::View> visibleViewShowing(const qvtest::ViewDriver& driver,
                                             const std::string& text) {
  auto found = driver.findAll([&text](const ui::View& view) {
    auto shown = view.displayedText();
    return shown && *shown == text && isOnScreen(view);
  });
  return found.empty() ? nullptr : found.front();
}

// Runs `script` in the page `view` shows (either kind of web view) and answers its result as
// text once the engine has answered; none when the view shows no page.
std::optional<std::string> runInPage(ui::View& view, const std::string& script) {
  if (auto* page = dynamic_cast<web::WebView*>(&view))
    return page->stringByEvaluatingJavaScriptFromString(script);
  if (auto* page = dynamic_cast<web::WKWebView*>(&view)) {
    auto answer = std::make_shared<std::optional<std::string>>();
    page->evaluateJavaScript(script, [answer](const base::Json& result, const auto&) {
      *answer = result.is_string() ? result.get<std::string>() : std::string();
    });
    base::RunLoop::main().runUntil([&answer] { return answer->has_value(); }, kRealWorkSeconds,
                                   base::RunLoop::Changes::OnMainThread);
    return answer->value_or(std::string());
  }
  return std::nullopt;
}

// A touch on a page is handled in the web engine's own process, and what the page makes of it (a
// link of the application's scheme, say) comes back later with nothing under way meanwhile. A
// script round trip behind the touch returns once the engine has handled it. True when the touch
// went to a page.
bool letPageHandleTouch(std::shared_ptr<ui::View> touched) {
  for (auto view = std::move(touched); view; view = view->superview()) {
    if (runInPage(*view, "0")) return true;
  }
  return false;
}

// Whether a person could see any of a web page: around a panel in front of it, say.
bool pageInSight(const qvtest::ViewDriver& driver) {
  static const ui::Point kGrid[] = {{0.1, 0.1}, {0.5, 0.1}, {0.9, 0.1}, {0.1, 0.5}, {0.5, 0.5},
                                    {0.9, 0.5}, {0.1, 0.9}, {0.5, 0.9}, {0.9, 0.9}};
  return !driver
              .findAll([](const ui::View& view) {
                return dynamic_cast<const web::WebViewBase*>(&view) != nullptr &&
                       isOnScreen(view, kGrid);
              })
              .empty();
}

// Whether a page is on screen and every page on screen has loaded its document and drawn it: its
// content is what the window shows of it.
// Every page on screen has loaded its document and the engine has drawn it; with `text`, one of
// them also shows it, as its scripts may fill a page in after it is drawn.
bool pagesDrawn(const qvtest::ViewDriver& driver, const std::string& text = {}) {
  const auto pages = driver.findAll([](const ui::View& view) {
    return dynamic_cast<const web::WebViewBase*>(&view) != nullptr && isOnScreen(view);
  });
  const bool drawn =
      !pages.empty() && std::all_of(pages.begin(), pages.end(), [](const auto& view) {
        const auto& page = static_cast<const web::WebViewBase&>(*view);
        return !page.isLoading() && page.hasDrawnDocument();
      });
  return drawn && (text.empty() || std::any_of(pages.begin(), pages.end(), [&](const auto& view) {
                     const auto shown = runInPage(*view, "document.body ? document.body.innerText : ''");
                     return shown && shown->find(text) != std::string::npos;
                   }));
}

// What a failed wait says of the pages in the windows: whether the clock could have outrun one.
std::string pagesState(const qvtest::ViewDriver& driver) {
  std::string out;
  for (const auto& view : driver.findAll([](const ui::View& view) {
         return dynamic_cast<const web::WebViewBase*>(&view) != nullptr;
       })) {
    const auto& page = static_cast<const web::WebViewBase&>(*view);
    out += out.empty() ? "; pages: " : ", ";
    out += (page.request() ? page.request()->url : std::string("(none)")) +
           (page.isLoading() ? " loading" : " idle") +
           (page.hasPendingReports() ? " with reports on their way" : "") +
           (page.hasDrawnDocument() ? " drawn" : " not drawn") +
           (isOnScreen(*view) ? " in sight" : " out of sight");
  }
  return out;
}

// Exchanges with a server, pictures fetched (until decoded and stored), web pages loading (until
// their screens have heard the end) and work handed to the queues off the main thread: what the
// application awaits in real time.
size_t realWorkUnderWay(const qvtest::ViewDriver& driver) {
  const auto loading = driver.findAll([](const ui::View& view) {
    auto page = dynamic_cast<const web::WebViewBase*>(&view);
    return page != nullptr && (page->isLoading() || page->hasPendingReports());
  });
  return net::Connection::runningCount() + net::ImageCache::shared().downloadCount() +
         loading.size() + base::DispatchQueue::blocksUnderWay();
}

// Lets a step of the clock pass and answers the seconds passed. With the real clock the loop
// sleeps until the main thread has work, for `most` seconds at most, and a step at least: what a
// wait looks at changes only then, and an idle application woken twenty times a second would
// charge that time to the frame of the next touch.
double letTimePass(qvtest::ViewDriver& driver, double step, double most) {
  if (dynamic_cast<base::ManualClock*>(&base::Clock::current()) != nullptr) {
    driver.wait(step);
    return step;
  }
  const auto started = std::chrono::steady_clock::now();
  auto passed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  bool worked = false;  // looked at once before the loop runs, then after each turn of work
  base::RunLoop::main().runUntil([&] { return std::exchange(worked, true); }, most,
                                 base::RunLoop::Changes::OnMainThread);
  if (passed() < step) driver.wait(step - passed());
  return passed();
}

// The failures the view driver reports through the test framework, caught for one step.
class DriverFailures {
 public:
  DriverFailures()
      : reporter_(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results_) {}
  // The first line of each ("Failed" taken off): the screen itself is kept beside.
  std::string messages() const {
    std::string out;
    for (int i = 0; i < results_.size(); ++i) {
      std::string message = results_.GetTestPartResult(i).message();
      if (message.rfind("Failed\n", 0) == 0) message.erase(0, 7);
      if (!out.empty()) out += "; ";
      out += message.substr(0, message.find('\n'));
    }
    return out;
  }

 private:
  testing::TestPartResultArray results_;
  testing::ScopedFakeTestPartResultReporter reporter_;
};

std::optional<std::vector<double>> numbers(const Words& words, size_t from, size_t count) {
  std::vector<double> values;
  for (size_t i = from; i < from + count && i < words.size(); ++i) {
    auto value = numberWord(words[i]);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

std::string joined(const Words& words) {
  std::string line;
  for (const auto& word : words) {
    if (!line.empty()) line += ' ';
    line += word.find(' ') == std::string::npos && !word.empty() ? word : "\"" + word + "\"";
  }
  return line;
}

// Opens the registered screen `className` from the right on the shared navigator, handed the
// arguments as the screens that open it by name hand them.
std::string openScreen(const std::string& className, const std::string& argumentsText,
                       const std::string& serverAddress) {
  auto arguments = base::Json::parse(base::replaceAll(argumentsText, "{server}", serverAddress),
                                     nullptr, /*allow_exceptions=*/false);
  if (!arguments.is_object())
    return "open: the arguments are not a JSON object ({\"key\": value, …})";
  if (!base::ClassRegistry::contains(className)) return "open: no class named " + className;
  auto screen = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(className));
  if (!screen) return "open: " + className + " is not a screen (a TQView made by name)";
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return "open: no navigator to open " + className + " on";
  screen->setFrame(navigator->vMain()->bounds());
  screen_arguments::set(*screen, arguments);
  navigator->openView(screen, 1, 0);
  return {};
}

// Closes what was presented over the navigator and every screen opened above its bottom one (the
// tabs), at once: a tour made of others goes back to where each of them starts. What it closed
// goes into `closed`, so that a memory report can name what outlived its closing.
std::string closeScreens(std::vector<std::weak_ptr<base::Object>>& closed) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return "closeall: no navigator";
  if (auto presented = navigator->presentedViewController()) {
    closed.push_back(presented);
    navigator->dismissViewController(false);
  }
  const auto screens = navigator->vMain()->subviews();
  closed.insert(closed.end(), screens.begin() + std::min<size_t>(screens.size(), 1), screens.end());
  if (screens.size() > 1) navigator->closeView(screens[1], 0);
  return {};
}

// "memory closed_alive: <count> <class> …": the screens closed by the script's closeall steps
// that are still alive (a screen someone keeps holds its views, pictures and models).
std::string describeClosedAlive(std::vector<std::weak_ptr<base::Object>>& closed) {
  std::erase_if(closed, [](const auto& screen) { return screen.expired(); });
  std::string names;
  for (const auto& screen : closed) {
    if (auto alive = screen.lock()) names += std::string(" ") + alive->className();
  }
  return "memory closed_alive: " + std::to_string(closed.size()) + names + "\n";
}

}  // namespace

ScriptRunner::ScriptRunner(std::filesystem::path output, double scale,
                           std::function<void(const std::string&)> progress)
    : output_(std::move(output)), scale_(scale), progress_(std::move(progress)) {}

void ScriptRunner::awaitAlso(std::function<size_t()> underWay) {
  alsoUnderWay_ = std::move(underWay);
}

void ScriptRunner::setKill(std::function<std::string()> kill) { kill_ = std::move(kill); }

void ScriptRunner::setAwaitShown(std::function<bool()> shown) { awaitShown_ = std::move(shown); }

void ScriptRunner::setShownPicture(std::function<std::shared_ptr<ui::Image>()> picture) {
  shownPicture_ = std::move(picture);
}

std::string ScriptRunner::capture(const std::filesystem::path& png) {
  if (!shownPicture_) return captureScreen(png, scale_);
  if (awaitShown_) awaitShown_();
  return captureScreen(png, scale_, shownPicture_());
}

void ScriptRunner::setServerAddress(std::string address) { serverAddress_ = std::move(address); }

ScriptResult ScriptRunner::runFile(const std::filesystem::path& script) {
  std::ifstream file(script);
  if (!file) return {false, 0, script.string() + ": cannot read the script"};
  std::stringstream text;
  text << file.rdbuf();
  return run(text.str(), script.filename().string());
}

ScriptResult ScriptRunner::run(std::string_view script, const std::string& name) {
  ScriptResult result;
  std::istringstream lines{std::string(script)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string where = name + ":" + std::to_string(number) + ": ";
    CommandWords split = splitCommandWords(line);
    std::string failure = split.error;
    if (failure.empty() && split.words.empty()) continue;
    if (failure.empty()) {
      if (progress_) progress_(where + joined(split.words));
      DriverFailures caught;
      failure = perform(split.words);
      if (failure.empty()) failure = caught.messages();
      if (failure.empty()) {
        qvtest::ViewDriver().settle();
        ++result.stepsPassed;
        continue;
      }
    }
    result.passed = false;
    result.failure = where + base::trimWhitespace(line) + ": " + failure;
    const auto shot = output_ / ("failed-line-" + std::to_string(number) + ".png");
    std::string unsaved = capture(shot);
    result.failure += unsaved.empty() ? "\n  the screen then: " + shot.string() : "\n  " + unsaved;
    return result;
  }
  return result;
}

std::string ScriptRunner::perform(const Words& words) {
  qvtest::ViewDriver driver;
  const std::string& step = words[0];
  const size_t arguments = words.size() - 1;
  if (step == "tap" && arguments == 1) return tapText(words[1]);
  if (step == "tap" && arguments == 2) {
    auto point = numbers(words, 1, 2);
    if (!point) return "tap X Y takes two numbers";
    pageTouched_ = letPageHandleTouch(driver.tapAt({(*point)[0], (*point)[1]}));
    return {};
  }
  if (step == "drag" && (arguments == 4 || arguments == 5)) {
    auto values = numbers(words, 1, arguments);
    if (!values) return "drag X1 Y1 X2 Y2 [SECONDS] takes numbers";
    const double seconds = arguments == 5 ? (*values)[4] : kDefaultDragSeconds;
    driver.drag({{(*values)[0], (*values)[1]}, {(*values)[2], (*values)[3]}}, seconds);
    return {};
  }
  if (step == "type" && arguments == 1) {
    driver.typeText(words[1]);
    return {};
  }
  if (step == "erase" && arguments == 1) {
    auto count = numberWord(words[1]);
    if (!count || *count < 1 || *count != static_cast<int>(*count))
      return "erase takes a number of characters";
    driver.deleteBackward(static_cast<int>(*count));
    return {};
  }
  if ((step == "wait" || step == "advance") && arguments == 1) {
    auto seconds = numberWord(words[1]);
    if (!seconds || *seconds < 0) return step + " takes a number of seconds";
    return passTime(*seconds, {}, step == "wait" ? Pages::Paced : Pages::NotAwaited);
  }
  if ((step == "waitfor" || step == "waitgone") && (arguments == 1 || arguments == 2)) {
    auto seconds = arguments == 2 ? numberWord(words[2]) : kDefaultWaitForSeconds;
    if (!seconds || *seconds < 0) return step + " \"text\" [SECONDS] takes a number of seconds";
    const bool shown = step == "waitfor";
    const std::string& text = words[1];
    return waitUntil(
        [&] { return (visibleViewShowing(driver, text) != nullptr) == shown; }, *seconds,
        "\"" + text + (shown ? "\" did not show within" : "\" still shows after"),
        "the screen with" + std::string(shown ? " \"" : "out \"") + text + "\"");
  }
  if (step == "waitpage" && arguments <= 2) {
    // An argument that is no number is the text the page must show.
    const bool hasText = arguments == 2 || (arguments == 1 && !numberWord(words[1]));
    const std::string text = hasText ? words[1] : std::string();
    auto seconds = arguments > (hasText ? 1u : 0u) ? numberWord(words[arguments])
                                                   : std::optional(kDefaultWaitForSeconds);
    if (!seconds || *seconds < 0) return "waitpage [\"text\"] [SECONDS] takes a number of seconds";
    return waitUntil([&] { return pagesDrawn(driver, text); }, *seconds,
                     hasText ? "no page on screen drew \"" + text + "\" within"
                             : "no page on screen drew its loaded document within",
                     "the drawn page");
  }
  if (step == "screenshot" && arguments == 1) {
    if (words[1].empty() || words[1].find('/') != std::string::npos)
      return "screenshot takes a name without folders";
    // A person looks at the screen once it has come to rest, not half-way through a slide.
    std::string failure = passTime(kStillSeconds, [] { return !ui::View::animationsInFlight(); });
    return failure.empty() ? capture(output_ / (words[1] + ".png")) : failure;
  }
  if (step == "open" && (arguments == 1 || arguments == 2))
    return openScreen(words[1], arguments == 2 ? words[2] : "{}", serverAddress_);
  if (step == "closeall" && arguments == 0) return closeScreens(closed_);
  if (step == "memory" && arguments == 1) {
    std::istringstream lines(describeMemory(processTreeMemory()) + describeResidentParts() +
                             describeHeldMemory() + describeClosedAlive(closed_));
    for (std::string line; std::getline(lines, line);) {
      if (progress_) progress_(words[1] + " " + line);
    }
    return {};
  }
  if (step == "kill" && arguments == 0)
    return kill_ ? kill_() : "nothing here can start the application again";
  if (isDeviceEvent(step)) return deliverDeviceEvent(words, output_);
  return "not a step (tap, drag, type, erase, wait, advance, waitfor, waitgone, waitpage, "
         "screenshot, open, closeall, memory, kill or a device event) or wrong arguments";
}

std::string ScriptRunner::tapText(const std::string& text) {
  qvtest::ViewDriver driver;
  auto view = visibleViewShowing(driver, text);
  if (!view) return "no visible view shows \"" + text + "\"";
  for (double waited = 0; isMovingIn(*view) && waited < kStillSeconds; waited += kPollSeconds)
    driver.wait(kPollSeconds);
  const ui::Point point = driver.screenPointOf(*view);
  auto touched = driver.tapAt(point);
  pageTouched_ = letPageHandleTouch(touched);
  // A label inside a button passes the touch to the button: that is the text being tapped.
  if (touched && (touched->isDescendantOf(view.get()) || view->isDescendantOf(touched.get())))
    return {};
  return "the touch at " + ui::toString(point) + " went to " +
         (touched ? qvtest::describeView(*touched) : std::string("nothing")) + ", not to " +
         qvtest::describeView(*view);
}

std::string ScriptRunner::waitUntil(const std::function<bool()>& reached, double seconds,
                                    const std::string& missed, const std::string& screen) {
  const auto started = std::chrono::steady_clock::now();
  // In the window a line marks the moment what is awaited first shows: the frame after it is the
  // first to show it, and the window measure times it from there.
  bool noted = false;
  auto watched = [&] {
    const bool holds = reached();
    if (holds && !std::exchange(noted, true) && awaitShown_ && progress_)
      progress_("script wait met: " + screen);
    return holds;
  };
  std::string failure = passTime(seconds, watched);
  if (failure.empty() && !reached()) {
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    failure = missed + " " + ui::toString(seconds) + " s (" + ui::toString(real) +
              " s of real time)" + pagesState(qvtest::ViewDriver());
  }
  if (failure.empty() && awaitShown_ && !awaitShown_())
    failure = "the window did not show " + screen;
  return failure;
}

std::string ScriptRunner::passTime(double seconds, const std::function<bool()>& until,
                                   Pages pages) {
  qvtest::ViewDriver driver;
  auto reached = [&] { return until && until(); };
  auto underWay = [&] { return realWorkUnderWay(driver) + (alsoUnderWay_ ? alsoUnderWay_() : 0); };
  auto settled = [&] { return reached() || underWay() == 0; };
  const auto started = std::chrono::steady_clock::now();
  for (double passed = 0;;) {
    // While a person could see some of a page the clock runs no faster than real time, so that
    // what the application awaits from the page without a sign (its answer to a touch, a drag or
    // a value handed to it, from the web engine's process) has the script's time to come.
    // Everything else it awaits is counted.
    const double ahead =
        passed - std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // After a touch on a page, until the wait ends: what the page makes of it may cover it first.
    if (ahead > 0 && pages == Pages::Paced && (pageTouched_ || pageInSight(driver)))
      base::RunLoop::main().runUntil(reached, ahead, base::RunLoop::Changes::OnMainThread);
    if (!base::RunLoop::main().runUntil(settled, kRealWorkSeconds)) {
      return std::to_string(underWay()) +
             " exchange(s), queued request(s), block(s) off the main thread or page load(s) "
             "still under way after " +
             ui::toString(kRealWorkSeconds) + " s of real time";
    }
    // What the work handed back to the main loop runs before the clock moves on, unless what
    // was awaited shows now: that work may take it away again (a wait layer, say).
    if (reached()) {
      pageTouched_ = false;
      return {};
    }
    driver.settle();
    if (reached() || passed >= seconds) {
      pageTouched_ = false;
      return {};
    }
    passed += letTimePass(driver, std::min(kStepSeconds, seconds - passed), seconds - passed);
  }
}

}  // namespace sim
