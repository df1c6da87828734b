#include "app/records/TQRegisterDealerModel.h"

QV_DEFINE_MODEL(TQRegisterDealerModel)
