#pragma once
// The sheet that offers the map applications for driving to a place, and the hand-off of the
// chosen one. Shared by the screens that navigate to a shop.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/device/location.h"

class NavigationHelper;
namespace ui {
class View;
}

namespace navigation_sheet {

// "百度地图" → baidu, "高德地图" → amap, anything else the system's map application.
int styleForChoice(const std::string& choice);

// Shows over `view` the applications that can navigate to `place` ("latitude", "longtitude")
// with "取消". A choice makes a new helper, hands it to `keep` (the caller holds it while it
// runs) and sends it to `end` named `endName`; a missing application is told in a toast without
// icon, a device that cannot be located is not told.
void show(const std::shared_ptr<ui::View>& view, const base::Json& place, std::string endName,
          device::Coordinate end, std::function<void(std::shared_ptr<NavigationHelper>)> keep);

}  // namespace navigation_sheet
