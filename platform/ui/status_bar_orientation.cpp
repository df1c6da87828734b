#include "platform/ui/status_bar_orientation.h"

namespace ui {
namespace {
InterfaceOrientation current = InterfaceOrientation::Portrait;
constexpr double kTurnDuration = 0.4;
}  // namespace

InterfaceOrientation statusBarOrientation() { return current; }

// The turn itself is instant here; `animated` only matters to the simulator's status bar.
void setStatusBarOrientation(InterfaceOrientation orientation, bool) { current = orientation; }

bool isLandscape(InterfaceOrientation orientation) {
  return orientation == InterfaceOrientation::LandscapeLeft ||
         orientation == InterfaceOrientation::LandscapeRight;
}

double statusBarOrientationAnimationDuration() { return kTurnDuration; }

}  // namespace ui
