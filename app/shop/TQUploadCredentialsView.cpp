#include "app/shop/TQUploadCredentialsView.h"

#include "app/records/ScreenArguments.h"
#include "platform/base/value.h"

QV_REGISTER_CLASS(TQUploadCredentialsView)
QV_REGISTER_CLASS(TQUploadAgreemenView)

namespace {

std::optional<std::string> argumentText(const base::Json& arguments, const char* key) {
  if (!arguments.contains(key) || base::isAbsentOrNull(arguments[key])) return std::nullopt;
  return base::stringValue(arguments[key]);
}

}  // namespace

std::optional<std::string> TQUploadCredentialsView::dealerid() const {
  return argumentText(screen_arguments::of(*this), "dealerid");
}

const base::Json& TQUploadCredentialsView::companytype() const {
  static const base::Json none;
  const auto& arguments = screen_arguments::of(*this);
  return arguments.contains("companytype") ? arguments["companytype"] : none;
}

std::optional<std::string> TQUploadCredentialsView::companytypeName() const {
  return argumentText(screen_arguments::of(*this), "companytypeName");
}

bool TQUploadAgreemenView::person() const {
  const auto& arguments = screen_arguments::of(*this);
  return arguments.contains("person") && base::boolValue(arguments["person"]);
}
