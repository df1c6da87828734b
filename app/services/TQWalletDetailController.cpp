/*
 * Registers the detail screen and loads its page through WebPageScreen.
 */
#include "app/services/TQWalletDetailController.h"

QV_REGISTER_CLASS(TQWalletDetailController)

void TQWalletDetailController::loadDetailData() { loadWebPagesServerPage(kPagePath); }
