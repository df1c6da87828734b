/*
 * Judges a car before it is sent and maintains the text of its comment. The refusal functions
 * return the message of the first failure they meet, or nullopt when the step passes; showing it
 * is left to the caller, through showRefusal. The comment functions work directly on the text view
 * and return the text that results. Lengths are counted in UTF-16 units.
 */
#include "app/saleforms/SaleCarChecks.h"

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/KZCore.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarInputRules.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/image.h"
#include "platform/ui/text_view.h"

namespace sale_car_check {

namespace {

bool zero(const base::Json& value) { return base::doubleValue(value) == 0; }

}  // namespace

ui::Color missingColour() { return ui::Color::fromRGB(255, 74, 74); }

void showRefusal(const std::string& message) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(AMToastView::kErrorIconName), 2);
}

bool filled(const std::optional<std::string>& text) { return text && !text->empty(); }

bool isAgency() {
  auto user = UserInfoModel::loadModel();
  return user && !base::isAbsentOrNull(user->kindid) && base::integerValue(user->kindid) == 5;
}

bool hasModel(const TQCarInfoEditModel& car) {
  // One complete group is enough, but halves of the two do not add up: a name and gearbox without
  // displacement, together with a brand and series without a product, give false.
  return (filled(car.carname) && filled(car.displacement) && filled(car.gearbox)) ||
         (!zero(car.brandid) && !zero(car.seriesid) && !zero(car.productid));
}

std::optional<std::string> vinRefusal(const TQCarInfoEditModel& car, bool agency) {
  const std::string vin = car.vincode.value_or("");
  const bool full = base::utf16Length(vin) == sale_car_input::kVinLength;
  // Only an agency is stopped by the length. For others a VIN of 16 characters, or none, passes
  // both lines, because the next rule looks at full-length VINs only.
  if (agency && !full) return "请填写vin码";
  if (full && !sale_car_input::isContainAlphanumeric(vin)) return "VIN码不能全部为数字或英文";
  return std::nullopt;
}

std::optional<std::string> peerTradeRefusal(const TQCarInfoEditModel& car) {
  if (base::isAbsentOrNull(car.isSellDealer) || !base::boolValue(car.isSellDealer)) {
    return std::nullopt;
  }
  const double price = base::doubleValue(car.bookprice);
  const double wholesale = base::doubleValue(car.pifaprice);
  // Both amounts must be above 0 before they are compared. With a price of 10, a wholesale price
  // of 10 is refused and 9.5 passes.
  if (price <= 0) return "请填写售价";
  if (wholesale <= 0) return "请填写批发价";
  if (wholesale >= price) return "批发价必须小于售价";
  return std::nullopt;
}

std::optional<std::string> commentRefusal(const std::optional<std::string>& comment) {
  if (!comment) return "请输入商家附言";
  // An empty but present comment gets this message rather than the one above, since its length 0
  // is below 15.
  if (base::utf16Length(*comment) < kShortestComment) return "请输入商家附言（至少15个字）";
  return std::nullopt;
}

std::string limitComment(ui::TextView& comment) {
  if (!comment.markedTextRange() && base::utf16Length(comment.text()) > kCommentLimit) {
    comment.setText(base::utf16Prefix(comment.text(), kCommentLimit));
  }
  return comment.text();
}

std::string commentCharactersLeft(const std::string& text) {
  // The signed casts keep the subtraction from wrapping: 1003 units give "-3" instead of a huge
  // unsigned number.
  return std::to_string((long long)kCommentLimit - (long long)base::utf16Length(text));
}

std::optional<std::string> trimComment(ui::TextView& comment) {
  if (comment.text().empty()) return std::nullopt;
  comment.setText(KZCore::trimHTMLtags(comment.text()));
  return comment.text();
}

}  // namespace sale_car_check
