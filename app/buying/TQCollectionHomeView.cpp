#include "app/buying/TQCollectionHomeView.h"

QV_REGISTER_CLASS(TQCollectionHomeView)
