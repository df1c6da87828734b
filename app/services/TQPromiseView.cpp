#include "app/services/TQPromiseView.h"

#include "app/records/ScreenArguments.h"
#include "platform/base/value.h"

QV_REGISTER_CLASS(TQPromiseView)

long long TQPromiseView::promiseType() const {
  const auto& arguments = screen_arguments::of(*this);
  return arguments.contains("promiseType") ? base::integerValue(arguments["promiseType"]) : 3;
}
