#include "app/shop/TQShopDetailViewController.h"

QV_REGISTER_CLASS(TQShopDetailViewController)
