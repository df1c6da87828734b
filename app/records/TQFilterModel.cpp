#include "app/records/TQFilterModel.h"

QV_DEFINE_MODEL(TQFilterModel)
