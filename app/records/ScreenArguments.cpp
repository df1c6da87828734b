#include "app/records/ScreenArguments.h"

#include "platform/base/associated_values.h"
#include "platform/base/value.h"

namespace screen_arguments {
namespace {

const char kArgumentsKey = 0;

}  // namespace

void set(const base::Object& screen, const base::Json& arguments) {
  base::setAssociatedValue(screen, &kArgumentsKey, arguments);
}

const base::Json& of(const base::Object& screen) {
  static const base::Json none = base::Json::object();
  const auto* arguments = base::associatedValue<base::Json>(screen, &kArgumentsKey);
  return arguments ? *arguments : none;
}

}  // namespace screen_arguments
