#include "app/uikit/KZScreenshot.h"

#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"

std::shared_ptr<ui::Image> KZScreenshot::kz_screenshot(
    ui::View& view, double scale, const std::vector<const ui::View*>& leftOut) {
  // Rendering the layer and drawing the hierarchy give the same picture here, whatever the system
  // version. The picture is blurred, so what the screen keeps at its own scale serves, scaled down.
  return ui::snapshotViewToBlur(view, scale > 0 ? scale : ui::Screen::main().scale(),
                                view.isOpaque(), leftOut);
}
