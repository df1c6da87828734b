#include "app/buying/TQRecommendCarList.h"

QV_REGISTER_CLASS(TQRecommendCarList)
