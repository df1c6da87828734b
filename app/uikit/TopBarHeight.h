#pragma once
// The standard top bar's height: its 44-point strip and the 20 points under the status bar above
// it. Kept apart from the bar's class so that a screen's header can lay out under the bar without
// including it.

namespace uikit {

inline constexpr double kTopBarHeight = 64;

}  // namespace uikit
