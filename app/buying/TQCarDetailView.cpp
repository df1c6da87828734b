#include "app/buying/TQCarDetailView.h"

QV_REGISTER_CLASS(TQCarDetailView)
