#include "app/records/TQFavoritesModel.h"

QV_DEFINE_MODEL(TQFavoritesModel)
