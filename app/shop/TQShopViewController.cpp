#include "app/shop/TQShopViewController.h"

QV_REGISTER_CLASS(TQShopViewController)
