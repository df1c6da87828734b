/*
 * Shows screens on the shared navigator and makes screens by class name, so that a caller needs no
 * include of the class it opens.
 */
#include "app/account/AccountNavigation.h"

#include "app/records/ScreenArguments.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"

namespace account {

std::shared_ptr<TQView> neighbourScreen(std::string_view className, const ui::Rect& frame,
                                        const base::Json& arguments) {
  // The cast also gives null for a registered class that is not a TQView, so one null check covers
  // both cases.
  auto screen = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(className));
  if (!screen) return nullptr;
  screen->setFrame(frame);
  screen_arguments::set(*screen, arguments);
  return screen;
}

ui::Rect navigatorBounds() {
  auto navigator = TQViewController::sharedNavigator();
  return navigator ? navigator->vMain()->bounds() : ui::Screen::main().bounds();
}

void openFromRight(const std::shared_ptr<TQView>& screen) {
  auto navigator = TQViewController::sharedNavigator();
  // A null screen is ignored, so a result of neighbourScreen() can be passed on unchecked.
  if (navigator && screen) navigator->openView(screen, 1, 0);
}

}  // namespace account
