#pragma once
// What the follow-up form tells the screen that opened it.

class TQTrackCustomerViewController;

class TQTrackCustomerViewControllerDelegate {
 public:
  virtual ~TQTrackCustomerViewControllerDelegate() = default;
  // Once, after a follow-up was saved, before the form closes.
  virtual void trackCustomerSaveSuccess(TQTrackCustomerViewController& /*form*/) {}
};
