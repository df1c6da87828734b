#pragma once
// How the keyword search screen (app/market) tells its host what the dealer does on it: the market
// browse page, the buying tab's find-car entry and the own-car lists adopt it. Every operation is
// optional; the one question answers std::nullopt when the host has no opinion (editing goes
// ahead).

#include <memory>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

class TQSearchView;
struct TQCarInfoModel;

namespace ui {
class Button;
class TextField;
}  // namespace ui

class TQSearchViewDelegate {
 public:
  virtual ~TQSearchViewDelegate() = default;
  virtual std::optional<bool> searchViewTextFieldShouldBeginEditing(TQSearchView&, ui::TextField&) {
    return std::nullopt;
  }
  // The text changed outside an input method's composition.
  virtual void searchViewTextFieldHaveChanged(TQSearchView&, ui::TextField&) {}
  // The search key, before any search (also for an empty text).
  virtual void searchViewTextFieldShouldReturn(TQSearchView&, ui::TextField&) {}
  virtual void searchViewDidSelectHistoryWithKeyword(TQSearchView&, const std::string&) {}
  virtual void searchViewDidSelectSearchResultCarModel(TQSearchView&,
                                                       std::shared_ptr<TQCarInfoModel>) {}
  // A suggestion row's entry: {"keyword", "seriesId"}, or a brand's dictionary form.
  virtual void searchViewDidSelectCarInfo(TQSearchView&, const base::Json&) {}
  virtual void searchViewDidClickCancelButton(TQSearchView&, ui::Button&) {}
  // The screen is about to close (cancel), or a suggestion row was tapped.
  virtual void willCloseSearchView(TQSearchView&) {}
};
