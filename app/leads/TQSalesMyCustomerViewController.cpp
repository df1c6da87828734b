#include "app/leads/TQSalesMyCustomerViewController.h"

QV_REGISTER_CLASS(TQSalesMyCustomerViewController)
