#include "app/records/TQEvaluationModel.h"

QV_DEFINE_MODEL(TQEvaluationModel)
