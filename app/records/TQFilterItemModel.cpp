#include "app/records/TQFilterItemModel.h"

#include "platform/base/value.h"

QV_DEFINE_MODEL(TQFilterItemModel)

long long TQFilterItemModel::itemType() const {
  if (!type || type->empty()) return 0;
  const long long number = base::integerValueOfText(*type);
  return number >= 0 && number <= 7 ? number : 0;
}
