#include "app/records/TQFavoritesCloudModel.h"

QV_DEFINE_MODEL(TQFavoritesCloudModel)
