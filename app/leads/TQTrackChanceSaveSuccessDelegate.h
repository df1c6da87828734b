#pragma once
// What the full follow-up form tells the screen that opened it.

class TQTrackChanceViewController;

class TQTrackChanceSaveSuccessDelegate {
 public:
  virtual ~TQTrackChanceSaveSuccessDelegate() = default;
  // Once, after a follow-up was saved, before the form closes.
  virtual void trackChanceSaveSuccess(TQTrackChanceViewController& /*form*/) {}
};
