/*
 * Gathers a text report in stages on a serial queue and shows it after each one. startGathering
 * collects the first lines itself, then the queued block appends to its own copy of them and posts
 * each longer report back to the main thread, where the text view is updated.
 */
#include "app/services/TQTestView.h"

#include <functional>
#include <vector>

#include "app/core/network/APIHelper.h"
#include "app/services/DiagnosticsReport.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/dispatch_queue.h"
#include "platform/device/pasteboard.h"
#include "platform/device/services.h"
#include "platform/ui/text_view.h"

QV_REGISTER_CLASS(TQTestView)

namespace {

constexpr double kTestTopBarHeight = 64;

// The progress line over every line gathered so far.
std::string reportText(const std::string& progress, const std::vector<std::string>& lines) {
  std::string text = progress;
  for (const auto& line : lines) text += "\n" + line;
  return text;
}

}  // namespace

std::shared_ptr<TQTestView> TQTestView::create(const ui::Rect& frame) {
  auto screen = TQTabPageView::create<TQTestView>(frame, true);
  screen->topBar()->setLetfTitle("关闭");
  screen->startGathering();
  return screen;
}

void TQTestView::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  vText_ = ui::TextView::create(
      {0, kTestTopBarHeight, frame.width(), frame.height() - kTestTopBarHeight});
  vText_->setBackgroundColor(ui::Color::white());
  vText_->setEditable(false);
  vText_->setText(kWaitingText);
  addSubview(vText_);
}

void TQTestView::startGathering() {
  // What the application holds is read here, on the main thread; the rest may block.
  auto lines = diagnostics::applicationLines();
  const std::string signal =
      diagnostics::signalType(APIHelper::currentNetworkStatusDistinguishWWAN());
  queue_ = base::DispatchQueue::createSerial("my.concurrent.queue");
  // The block holds the text view weakly and copies the rest. It never touches the screen object,
  // and the view may vanish between stages.
  queue_->async([text = std::weak_ptr<ui::TextView>(vText_), lines, signal]() mutable {
    auto show = [&text](std::string report) {
      base::dispatchMain([text, report = std::move(report)] {
        if (auto view = text.lock()) view->setText(report);
      });
    };
    // The first stage adds nothing: it puts the application lines on screen at 20% before the
    // stages that may block. Stages and percents are paired by index, so a new stage needs a
    // percentage too.
    const std::function<std::vector<std::string>()> stages[] = {
        [] { return std::vector<std::string>{}; }, diagnostics::folderLines,
        diagnostics::deviceLines, diagnostics::networkLines, diagnostics::memoryLines};
    const char* const percents[] = {"20%", "40%", "60%", "80%", "90%"};
    for (std::size_t stage = 0; stage < std::size(stages); ++stage) {
      const auto more = stages[stage]();
      lines.insert(lines.end(), more.begin(), more.end());
      show(reportText(std::string(kWaitingText) + percents[stage], lines));
    }
    const auto last = diagnostics::reachabilityLines(signal);
    lines.insert(lines.end(), last.begin(), last.end());
    const std::string report = reportText(kDoneLine, lines);
    show(report);
    // The report is captured by value and no view is checked, so the copy does not depend on the
    // text view.
    base::dispatchMain([report] {
      device::Services::pasteboard()->setString(report);
      AMToastView::toastView()->showMessage(kCopiedText, nullptr, 2);
    });
  });
}
