/*
 * Shows one dealer's web page and turns three calls from that page into native actions. The
 * factory binds the handlers and then loads the page if the id passes a digit check. A call from
 * the page goes through one shared wrapper, which drops unusable arguments and hands the
 * dictionary to the matching method. The wrapper and the map callback hold the screen weakly, so
 * neither keeps it alive after it is closed.
 */
#include "app/shop/TQShopDetailViewController.h"

#include <algorithm>

#include "app/catalogue/NavigationHelper.h"
#include "app/catalogue/NavigationSheet.h"
#include "app/core/util/OMG.h"
#include "app/core/util/ReflectData.h"
#include "app/market/TQCarListView.h"
#include "app/records/TQCarInfoModel.h"
#include "app/shop/ShopScreenParts.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/value.h"
#include "platform/ui/image.h"

QV_REGISTER_CLASS(TQShopDetailViewController)

namespace {

bool allDigits(const std::string& text) {
  // all_of is true for an empty range, so the empty text is refused separately. "66001" passes;
  // "66001&a=1" and "-5" do not.
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return c >= '0' && c <= '9'; });
}

double coordinate(const base::Json& data, const char* key) {
  const auto& value = base::member(data, key);
  // An absent or null coordinate becomes 0, which updateLocationWithData reads as "not set".
  return base::isAbsentOrNull(value) ? 0 : base::doubleValue(value);
}

}  // namespace

std::shared_ptr<TQShopDetailViewController> TQShopDetailViewController::create(
    const ui::Rect& frame, std::optional<std::string> dealerId,
    const std::shared_ptr<ui::View>& target) {
  auto screen = ui::makeView<TQShopDetailViewController>(frame);
  screen->setTarget(target);
  screen->dealerId_ = std::move(dealerId);
  screen->setLeftTitle("返回", "店铺", "");
  // The handlers are bound before the load starts, so the page finds them in place from its first
  // script on.
  screen->bindSubJSMethods();
  // The id goes into the address as it stands: anything but digits could carry a query of its own.
  if (screen->dealerId_ && allDigits(*screen->dealerId_)) {
    screen->loadWebPageWithURL(pageAddress(*screen->dealerId_));
  }
  return screen;
}

std::string TQShopDetailViewController::pageAddress(const std::string& dealerId) {
  // No check is made here; create() tests the id before it calls this. "66001" gives kPagePath
  // followed by "?dealerid=66001".
  return shop_screen::mobilePage(std::string(kPagePath) + "?dealerid=" + dealerId);
}

void TQShopDetailViewController::bindSubJSMethods() {
  auto weak = weakSelf();
  // Wraps a member function as a bridge handler, so the three bindings share one set of guards.
  // The responder stays unnamed because no handler replies.
  auto command = [weak](void (TQShopDetailViewController::*method)(const base::Json&)) {
    return [weak, method](const std::optional<base::Json>& args, KZJavascriptBridge::Responder) {
      auto self = weak.lock();
      if (self && args && args->is_object() && !args->empty()) (self.get()->*method)(*args);
    };
  };
  bindSubMethod("addrNav", command(&TQShopDetailViewController::updateLocationWithData));
  bindSubMethod("dealerStoreItemClick", command(&TQShopDetailViewController::openCarDetail));
  bindSubMethod("dealerCallEvent", command(&TQShopDetailViewController::callPhone));
}

void TQShopDetailViewController::updateLocationWithData(const base::Json& data) {
  // Asked before the coordinates are read, so a refused click shows no toast either.
  if (!OMG::isValidClick()) return;
  const double latitude = coordinate(data, "latitude");
  const double longitude = coordinate(data, "longtitude");
  // One missing half is enough to stop: a latitude of 31.2 without a longitude ends in the toast.
  // An exact 0 counts as missing too.
  if (latitude == 0 || longitude == 0) {
    AMToastView::toastView()->showMessage(
        kNoCoordinates, ui::Image::named(AMToastView::kErrorIconName), 2);
    return;
  }
  auto weak = weakSelf();
  navigation_sheet::show(self(), data, base::stringValue(base::member(data, "addr")),
                         {latitude, longitude},
                         [weak](std::shared_ptr<NavigationHelper> navigation) {
                           // The choice may arrive after the screen has gone, in which case the
                           // helper is not stored. Otherwise it replaces the one from the previous
                           // choice.
                           if (auto self = weak.lock()) self->navigation_ = std::move(navigation);
                         });
}

void TQShopDetailViewController::openCarDetail(const base::Json& car) {
  auto item = std::make_shared<TQCarInfoModel>();
  reflectDataFromOtherObject(car, *item);
  TQCarListView::openCarDetail(item, std::nullopt, std::nullopt);
}

void TQShopDetailViewController::callPhone(const base::Json& data) {
  const auto& tel = base::member(data, "tel");
  // The type is tested before get_ref, which demands a string. A number such as {"tel": 4008} is
  // therefore ignored, as are a missing and an empty value.
  if (!tel.is_string() || tel.get_ref<const std::string&>().empty()) return;
  OMG::callPhone(tel.get_ref<const std::string&>(), std::nullopt, std::nullopt);
}
