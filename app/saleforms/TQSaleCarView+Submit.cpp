// The check of the full form's car, its submit, the answer and the failure alert. For now the
// "完成" button does nothing and leaving only stops the focus chain.

#include "app/saleforms/TQSaleCarView.h"

void TQSaleCarView::onClickButton(ui::Control&) {}

void TQSaleCarView::releaseCar() {}

void TQSaleCarView::alertViewClickedButtonAtIndex(ui::AlertView&, int) {}

void TQSaleCarView::doCancel() { isCloseSaleList_ = true; }
