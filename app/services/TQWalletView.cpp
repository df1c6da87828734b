#include "app/services/TQWalletView.h"

QV_REGISTER_CLASS(TQWalletView)
