#include "app/account/TQFindPasswordCodeView.h"

QV_REGISTER_CLASS(TQFindPasswordCodeView)
