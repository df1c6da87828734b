#include "app/records/TQBusinessInfoModel.h"

QV_DEFINE_MODEL(TQBusinessInfoModel)
