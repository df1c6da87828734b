#include "app/records/TQCarInfoModel.h"

QV_DEFINE_MODEL(TQCarInfoModel)
