#include "app/inventory/TQCarStatusListView.h"

QV_REGISTER_CLASS(TQCarStatusListView)
