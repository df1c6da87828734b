#include "app/leads/TQSalesChanceController.h"

QV_REGISTER_CLASS(TQSalesChanceController)
