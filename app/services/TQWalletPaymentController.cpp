/*
 * Registers the payments screen and loads its page through WebPageScreen.
 */
#include "app/services/TQWalletPaymentController.h"

QV_REGISTER_CLASS(TQWalletPaymentController)

void TQWalletPaymentController::loadDetailData() { loadWebPagesServerPage(kPagePath); }
