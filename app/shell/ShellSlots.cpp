/*
 * Connects the UI kit's slots to the delegate, the main tab screen and the configuration provider.
 * Delegate and tab screen are looked up at each call, so the slots can be filled before either
 * exists; until then monitorCall answers 0 and the others that need them do nothing.
 */
#include "app/shell/ShellSlots.h"

#include "app/shell/AppDelegate.h"
#include "app/shell/TQConfigProvider.h"
#include "app/shell/TQMainView.h"
#include "app/uikit/ShellSlots.h"

void fillShellSlots() {
  ShellSlots::slots() = {
      .monitorCall = [](const std::string& phone) -> long {
        auto delegate = AppDelegate::sharedAppDelegate();
        return delegate ? delegate->monitorCall(phone) : 0;
      },
      .setTabBarHidden =
          [](bool hidden, bool animated) {
            if (auto main = TQMainView::sharedMainView()) main->setTabBarHidden(hidden, animated);
          },
      .setTabBadge =
          [](int tab, const std::optional<std::string>& text) {
            auto main = TQMainView::sharedMainView();
            // Negative tabs are dropped before the cast, which would turn -1 into
            // 18446744073709551615.
            if (main && tab >= 0) main->obTab()->setBadgeValue(text, uint64_t(tab));
          },
      .uploadCallRecords = [] { TQConfigProvider::updateCallRecords(); },
      .checkUpdateWithToast =
          [](bool showToast) {
            if (auto delegate = AppDelegate::sharedAppDelegate())
              delegate->checkUpdateWithToast(showToast);
          },
  };
}
