#pragma once
// Runs a script of steps against whatever the screen shows, one step a line, as a person would:
//
//   tap "text"              the visible view showing exactly that text, through hit-testing
//   tap X Y                 a screen point (points from the top left)
//   drag X1 Y1 X2 Y2 [S]    one finger from the first point to the second in S seconds (0.3)
//   type "text"             into the first responder, key by key when the keyboard is up
//   erase N                 N presses of the delete key in the first responder
//   wait S                  lets S seconds pass on the script's clock, the main loop running
//   advance S               as wait, but a page on screen is granted no real time: for time
//                           that only the application counts, like a call's length
//   waitfor "text" [S]      until a visible view shows the text, at most S seconds (10)
//   waitgone "text" [S]     until no visible view shows the text (a screen or a message went)
//   waitpage ["text"] [S]   until a web page is on screen and every one there has loaded its
//                           document and the engine has drawn it; with a text, until one of them
//                           also shows it (what its scripts fill in after it is drawn)
//   screenshot NAME         NAME.png and NAME.txt (the view tree) in the output folder, once
//                           the screen's animations have ended (at most 2 s on the clock)
//   open CLASS [{JSON}]     the screen registered as CLASS, opened from the right on the navigator
//                           and handed the JSON object as its arguments (screen_arguments);
//                           "{server}" in it stands for the sandbox server's address
//   closeall                closes what was presented and every screen opened over the tabs, at
//                           once (a tour made of others goes back to where each starts)
//   memory LABEL            tells what the processes hold in memory (MemoryReport.h), each line
//                           after LABEL, as a step's line, and names the screens closed by
//                           closeall that are still alive
//   kill                    ends the application as a kill does, mid-work, and starts it again
//                           on the sandbox it left (the simulator says how: setKill)
//   push 3 4 123, link URL, background, …   the device events of DeviceEvents.h
//
// Time moves on the active clock, which the simulator makes a manual one for scripts: it moves
// only in the waits (and while a tap waits for its view to stand still, a screenshot for the
// screen's animations to end, and during a drag), so a screenshot of a screen at rest or a tap
// takes no time of the application's, however slow the machine is. Before the
// clock moves on, what the application awaits in real time (the server's answers, pages loading,
// work on the queues off the main thread) is awaited, up to a minute; otherwise the clock moves as
// fast as the main loop keeps up, except that while a page is on screen a wait lets it run no
// faster than real time.
//
// Blank lines and lines starting with # are skipped. A step that cannot be done (no such text on
// screen, the touch taken by something in front, a time-out, a bad line) stops the run; the failure
// names the script's line, and the screen of that moment is kept as failed-line-N.png.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class Object;
}
namespace ui {
class Image;
}

namespace sim {

struct ScriptResult {
  bool passed = true;
  int stepsPassed = 0;
  // "first-run.txt:7: tap \"登录\": no visible view shows \"登录\"" when a step failed.
  std::string failure;
};

class ScriptRunner {
 public:
  // Screenshots go to `output` (made when missing), drawn at `scale`. `progress` hears one line
  // per step before it runs ("first-run.txt:3: tap \"首页\"").
  ScriptRunner(std::filesystem::path output, double scale,
               std::function<void(const std::string&)> progress = {});

  // Counts work under way off the main loop that the waits await as well, like exchanges and
  // loading pages (the application's request queues hand requests over between threads).
  void awaitAlso(std::function<size_t()> underWay);
  // What the kill step does; an answer that is not empty says why it could not.
  void setKill(std::function<std::string()> kill);
  // In a window: a waitfor or waitgone passes only once `shown` (which runs the main loop until
  // the window shows the screen as it stands, true when it did) has returned, so that the next
  // step comes when a person could see what was waited for, not when the views first hold it.
  void setAwaitShown(std::function<bool()> shown);
  // In a window: screenshots keep the picture the window shows (after awaiting it), so that they
  // hold what a person saw, not a fresh drawing of the views.
  void setShownPicture(std::function<std::shared_ptr<ui::Image>()> picture);
  // What "{server}" stands for in an open step's arguments: the sandbox server picks a free port,
  // so a script cannot name an address of its own pages.
  void setServerAddress(std::string address);

  ScriptResult runFile(const std::filesystem::path& script);
  // `name` stands for the script in messages.
  ScriptResult run(std::string_view script, const std::string& name);

 private:
  // Does one step; answers why it could not, or an empty text.
  std::string perform(const std::vector<std::string>& words);
  std::string tapText(const std::string& text);
  // Saves the screen as the script's screenshots do; answers why it could not, or an empty text.
  std::string capture(const std::filesystem::path& png);
  // Passes time until `reached`; else "<missed> <seconds> s". In a window, then until it shows
  // `screen`.
  std::string waitUntil(const std::function<bool()>& reached, double seconds,
                        const std::string& missed, const std::string& screen);
  // Whether a page on screen holds the clock to real time.
  enum class Pages { Paced, NotAwaited };
  // Lets `seconds` pass on the clock in small steps, awaiting the application's input and output
  // before each; stops early once `until` answers true. Answers why it could not, or an empty
  // text.
  std::string passTime(double seconds, const std::function<bool()>& until = {},
                       Pages pages = Pages::Paced);

  std::filesystem::path output_;
  double scale_;
  std::string serverAddress_;
  std::function<void(const std::string&)> progress_;
  std::function<size_t()> alsoUnderWay_;
  std::function<std::string()> kill_;
  std::function<bool()> awaitShown_;
  std::function<std::shared_ptr<ui::Image>()> shownPicture_;
  // The last tap went to a web page, and no wait has ended since.
  bool pageTouched_ = false;
  // What closeall steps closed, to be named by a memory step while it lives on.
  std::vector<std::weak_ptr<base::Object>> closed_;
};

}  // namespace sim
