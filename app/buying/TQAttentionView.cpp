#include "app/buying/TQAttentionView.h"

QV_REGISTER_CLASS(TQAttentionView)
