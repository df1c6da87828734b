#include "app/shop/TQShopCredentialsDetailView.h"

QV_REGISTER_CLASS(TQShopCredentialsDetailView)
