#include "app/records/TQFilterItemModel.h"

QV_DEFINE_MODEL(TQFilterItemModel)
