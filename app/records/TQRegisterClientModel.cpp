#include "app/records/TQRegisterClientModel.h"

QV_DEFINE_MODEL(TQRegisterClientModel)
