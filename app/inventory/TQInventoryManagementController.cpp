#include "app/inventory/TQInventoryManagementController.h"

QV_REGISTER_CLASS(TQInventoryManagementController)
