#include "app/records/TQCarInfoEditModel.h"

QV_DEFINE_MODEL(TQCarInfoEditModel)
