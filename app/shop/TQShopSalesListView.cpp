#include "app/shop/TQShopSalesListView.h"

QV_REGISTER_CLASS(TQShopSalesListView)
