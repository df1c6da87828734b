#pragma once
// How the manual model entry tells its opener what was entered: {"CarName", "Gearbox",
// "Displacement"}. The screen holds its delegate weakly.

#include "platform/base/json_fwd.h"

class TQAutonomyAddView;

class TQAutonomyViewDelegate {
 public:
  virtual ~TQAutonomyViewDelegate() = default;
  virtual void TQAutonomyAddViewDidFinishEditCarInfo(TQAutonomyAddView& view,
                                                     const base::Json& carInfo) = 0;
};
