#pragma once
// The status bar's orientation: where the application draws its status bar (and lays out a screen
// turned with the device). Set by the application; portrait at start.

namespace ui {

enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

InterfaceOrientation statusBarOrientation();
void setStatusBarOrientation(InterfaceOrientation orientation, bool animated);
bool isLandscape(InterfaceOrientation orientation);
// How long the status bar takes to turn, for animations that turn a screen with it.
double statusBarOrientationAnimationDuration();

}  // namespace ui
