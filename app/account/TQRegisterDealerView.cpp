#include "app/account/TQRegisterDealerView.h"

QV_REGISTER_CLASS(TQRegisterDealerView)
