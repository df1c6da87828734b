/*
 * Expands the model-definition macro for TQSyncResultModel in a single source file.
 */
#include "app/distribution/TQSyncResultModel.h"

QV_DEFINE_MODEL(TQSyncResultModel)
