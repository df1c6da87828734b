// A step of the web sale-car page ("showWidget"), of any input kind, as the publishing form takes
// it: the step model, the date columns of a date step, the editor card laid out for it, its
// picker's columns and rows, a pick in each column, a stored date, an edit of the long text and
// the result sent back to the page. The page writes the step: nothing in it may crash, overflow
// or build without bound.

#include <string>

#include "app/saleforms/TQSalesCarCoverView.h"
#include "app/saleforms/TQSalesCarJSModel.h"
#include "platform/base/value.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/text_view.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(step_widget) {
  auto step = base::parseJson(qvfuzz::text(input));
  if (!step || !step->is_object() || step->empty()) return;
  auto model = TQSalesCarJSModel::modelWithStep(*step);
  // A licence step's address would be fetched from the network; the card shows the same either
  // way, so the fuzzer's addresses stay local.
  if (model->inputKind() == 5 && model->recordValue.is_string()) model->recordValue = "";
  if (!model->dateFormat.empty()) model->createRegistDate();

  auto cover = TQSalesCarCoverView::create({0, 0, 375, 667});
  cover->changeStyleWithModel(model);
  cover->layoutIfNeeded();
  auto& picker = *cover->pickerView();
  for (int column = 0; column < picker.numberOfComponents(); ++column) {
    const int rows = picker.numberOfRowsInComponent(column);
    if (rows <= 0) continue;
    (void)cover->pickerViewTitleForRow(picker, 0, column);
    (void)cover->pickerViewTitleForRow(picker, rows - 1, column);
    picker.selectRow(rows - 1, column, false);
    cover->pickerViewDidSelectRow(picker, rows - 1, column);
  }
  if (model->recordValue.is_string()) cover->scrollToSelectedDate(model->recordValue);
  (void)cover->currentResult(std::nullopt, base::Json());
  cover->textView()->setText(cover->textView()->text() + "改");
  cover->textViewDidChange(*cover->textView());
  (void)cover->currentResult("http://img.example/license.jpg",
                             base::Json{{"pname", "广东"}, {"cname", "广州"}});
  cover->dismissSelf();
}
