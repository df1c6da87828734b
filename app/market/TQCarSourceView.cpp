#include "app/market/TQCarSourceView.h"

QV_REGISTER_CLASS(TQCarSourceView)
