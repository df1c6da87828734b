#include "app/shop/TQPersonalInfoView.h"

QV_REGISTER_CLASS(TQPersonalInfoView)
