#include "app/services/TQSetUpView.h"

QV_REGISTER_CLASS(TQSetUpView)
