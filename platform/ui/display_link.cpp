#include "platform/ui/display_link.h"

#include <algorithm>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/timer.h"
#include "platform/ui/display_changes.h"

namespace ui {
namespace {

constexpr double kStandInFrameInterval = 1.0 / 60;

struct DisplayLinks {
  std::vector<std::weak_ptr<DisplayLink>> links;
  bool hostSteps = false;
  // Steps the links where no host does.
  std::shared_ptr<base::Timer> standIn;

  void dropGone() {
    std::erase_if(links, [](const auto& weak) {
      auto link = weak.lock();
      return !link || !link->isValid();
    });
  }

  bool anyWantsFrames() {
    dropGone();
    return std::any_of(links.begin(), links.end(),
                       [](const auto& weak) { return weak.lock()->wantsFrames(); });
  }

  void updateStandIn() {
    if (hostSteps || !anyWantsFrames()) {
      if (standIn) standIn->invalidate();
      standIn.reset();
      return;
    }
    // A timer scheduled on a clock that has since been replaced may never come due.
    const double now = base::Clock::current().monotonic();
    if (standIn && standIn->isValid() && standIn->fireDate() <= now + kStandInFrameInterval)
      return;
    if (standIn) standIn->invalidate();
    standIn = base::Timer::schedule(kStandInFrameInterval, true, [](base::Timer&) {
      stepDisplayLinks();
    });
  }
};

DisplayLinks& displayLinks() {
  // Lives for the whole process: views freed while statics are torn down still let go of links.
  static auto* links = new DisplayLinks();
  return *links;
}

}  // namespace

std::shared_ptr<DisplayLink> DisplayLink::create(std::function<void()> step) {
  auto link = std::make_shared<DisplayLink>(std::move(step));
  auto& state = displayLinks();
  state.links.push_back(link);
  state.updateStandIn();
  // A host draws only when something changed: this asks it for the frames the link steps on.
  noteDisplayChange();
  return link;
}

void setHostStepsDisplayLinks(bool hostSteps) {
  auto& state = displayLinks();
  state.hostSteps = hostSteps;
  state.updateStandIn();
}

void DisplayLink::setWantsFrames(bool wants) {
  if (wants == wantsFrames_) return;
  wantsFrames_ = wants;
  displayLinks().updateStandIn();
  if (wants) noteDisplayChange();
}

bool displayLinksActive() { return displayLinks().anyWantsFrames(); }

void stepDisplayLinks() {
  auto& state = displayLinks();
  // Steps may make, invalidate or release links.
  const auto due = state.links;
  for (const auto& weak : due) {
    auto link = weak.lock();
    if (!link || !link->isValid()) continue;
    auto step = link->step_;
    step();
  }
  state.updateStandIn();
}

}  // namespace ui
