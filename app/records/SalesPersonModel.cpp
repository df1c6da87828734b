#include "app/records/SalesPersonModel.h"

QV_DEFINE_MODEL(SalesPersonModel)
