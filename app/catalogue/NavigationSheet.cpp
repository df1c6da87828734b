/*
 * Offers the map names for a place in an action sheet and starts a NavigationHelper for the one
 * tapped. The tap handler keeps its own copy of the names, so the index is looked up in the same
 * list the sheet displayed.
 */
#include "app/catalogue/NavigationSheet.h"

#include <vector>

#include "app/catalogue/NavigationHelper.h"
#include "app/core/util/TQUtitly.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIView.h"
#include "platform/ui/action_sheet.h"

namespace navigation_sheet {

namespace {
constexpr int kToastSeconds = 2;
}

int styleForChoice(const std::string& choice) {
  if (choice == "百度地图") return NavigationHelper::kStyleBaidu;
  if (choice == "高德地图") return NavigationHelper::kStyleAmap;
  return NavigationHelper::kStyleSystem;
}

void show(const std::shared_ptr<ui::View>& view, const base::Json& place, std::string endName,
          device::Coordinate end, std::function<void(std::shared_ptr<NavigationHelper>)> keep) {
  std::vector<std::string> choices = TQUtitly::shareTQUtitly().getNavgationItemWithDic(place);
  auto sheet = ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt, choices);
  BUIView::showInView(
      *sheet, view,
      [choices, endName = std::move(endName), end, keep = std::move(keep)](long index) {
        // An index outside the list ends here, before a helper is made.
        if (index < 0 || size_t(index) >= choices.size()) return;
        auto navigation = std::make_shared<NavigationHelper>();
        // Must precede navigateWithStyle: the helper refers to itself only weakly while locating,
        // so without an owner it would be gone when this handler returns.
        keep(navigation);
        navigation->navigateWithStyle(
            styleForChoice(choices[size_t(index)]), endName, end,
            [](bool, const std::optional<base::Error>& error) {
              if (error && error->code == NavigationHelper::kNotInstalledCode)
                AMToastView::toastView()->showMessage(error->domain, nullptr, kToastSeconds);
            });
      });
}

}  // namespace navigation_sheet
