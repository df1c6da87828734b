#include "app/records/TQCarDetailInfoModel.h"

QV_DEFINE_MODEL(TQCarDetailInfoModel)
