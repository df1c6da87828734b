/*
 * Switches a screen's back button and the main tab bar between their browsing and searching
 * states.
 */
#include "app/buying/SearchHosting.h"

#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/button.h"

namespace search_hosting {

void searchBegins(TQTopBar& bar) {
  std::weak_ptr<ui::Button> back = bar.btnLeft();
  ui::View::animate(
      kBackFade, [back] { if (auto button = back.lock()) button->setAlpha(0); },
      [back](bool) {
        // Hidden only once the fade has ended, since hiding it earlier would cut the animation
        // short.
        if (auto button = back.lock()) button->setHidden(true);
      });
  ShellSlots::setTabBarHidden(true, false);
}

void searchCancelled(TQTopBar& bar) {
  ShellSlots::setTabBarHidden(false, false);
  // Undoes both changes of the fade, as a button shown again with an alpha of 0 would stay
  // invisible.
  bar.btnLeft()->setHidden(false);
  bar.btnLeft()->setAlpha(1);
  AnalyticsStatistics::event("searchClose");
}

}  // namespace search_hosting
