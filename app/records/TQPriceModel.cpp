#include "app/records/TQPriceModel.h"

QV_DEFINE_MODEL(TQPriceModel)
