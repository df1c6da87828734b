/*
 * Registers the consumption screen and loads its page through WebPageScreen.
 */
#include "app/services/TQWalletConsumptionController.h"

QV_REGISTER_CLASS(TQWalletConsumptionController)

void TQWalletConsumptionController::loadConsumptionData() { loadWebPagesServerPage(kPagePath); }
