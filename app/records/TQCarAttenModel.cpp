#include "app/records/TQCarAttenModel.h"

QV_DEFINE_MODEL(TQCarAttenModel)
