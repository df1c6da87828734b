/*
 * Carries lifecycle calls from a screen down to the screens nested in it, and adds page-view
 * logging and the shadow on the way. Each lifecycle method here hands a state name to
 * notifySubviewState, which finds the nearest nested screens and uses sendState to call the
 * matching method on them; those repeat the walk for their own subviews. Overrides must therefore
 * call the base method, or the screens inside them hear nothing.
 */
#include "app/uikit/TQView.h"

#include "platform/base/notification_center.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/layer.h"

namespace {

constexpr double kShadowOpacity = 0.1;
constexpr double kShadowOffsetX = -5;

void sendState(TQView& screen, std::string_view state) {
  if (state == "viewWillShow:") {
    screen.viewWillShow(true);
  } else if (state == "viewDidShow:") {
    screen.viewDidShow(true);
  } else if (state == "viewWillHide:") {
    screen.viewWillHide(true);
  } else if (state == "viewDidHide:") {
    screen.viewDidHide(true);
  } else if (state == "viewWillClose") {
    screen.viewWillClose(true);
  } else if (state == "viewdidLoad") {
    // A loaded screen is skipped along with everything inside it, since only its own viewdidLoad
    // would carry the walk further.
    if (!screen.isHasLoad()) screen.viewdidLoad();
  }
}

}  // namespace

QV_REGISTER_CLASS(TQView)

// Screens rely on their observations ending with them.
TQView::~TQView() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void TQView::viewdidLoad() {
  notifySubviewState(*this, "viewdidLoad");
  isHasLoad_ = true;
}

void TQView::viewWillShow(bool) {
  // Turned on again at each show, so a screen that refuses the back swipe must clear the flag
  // after this call.
  isSupportGesturesToBack_ = true;
  notifySubviewState(*this, "viewWillShow:");
  if (excludeRecordList()) device::Services::analytics()->beginLogPageView(className());
  if (!shouldRemoveShadow_) addLayer();
}

void TQView::viewDidShow(bool) { notifySubviewState(*this, "viewDidShow:"); }

void TQView::viewWillHide(bool) {
  notifySubviewState(*this, "viewWillHide:");
  if (excludeRecordList()) device::Services::analytics()->endLogPageView(className());
}

void TQView::viewDidHide(bool) { notifySubviewState(*this, "viewDidHide:"); }

void TQView::viewWillClose(bool) { notifySubviewState(*this, "viewWillClose"); }

void TQView::addSubview(const std::shared_ptr<ui::View>& view) {
  ui::View::addSubview(view);
  if (auto* screen = dynamic_cast<TQView*>(view.get()); screen && !screen->isHasLoad()) {
    screen->viewdidLoad();
  }
}

void TQView::notifySubviewState(const ui::View& root, std::string_view state) {
  // A copy: a screen may change its subviews while it hears the call.
  const auto subviews = root.subviews();
  for (const auto& subview : subviews) {
    if (auto* screen = dynamic_cast<TQView*>(subview.get())) {
      sendState(*screen, state);
    } else {
      notifySubviewState(*subview, state);
    }
  }
}

bool TQView::excludeRecordList() const {
  return !isKindOfClass("TQMainView") && !isKindOfClass("TQInventoryManagementController");
}

void TQView::addLayer() {
  auto& shadowLayer = *layer();
  shadowLayer.setShadowColor(ui::Color::black());
  shadowLayer.setShadowOpacity(kShadowOpacity);
  shadowLayer.setShadowOffset({kShadowOffsetX, 0});
  // The path is taken from the bounds at this moment; a later resize keeps the old outline until
  // addLayer runs again.
  shadowLayer.setShadowPath(ui::BezierPath::rect(bounds()));
}
