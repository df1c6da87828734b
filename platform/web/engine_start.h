#pragma once
// The web engine starts after the first frame on screen; while an EngineStartHold lives it waits
// longer, as a page's loads wait for it (scripts, scrolling and taps on a page still start it at
// once). Loading the engine and starting its processes takes the main loop and the processor for
// about a second: the launch screen holds the start until its advert is on screen, so that the
// advert's answer and picture do not queue behind it.
//
//   auto hold = std::make_unique<web::EngineStartHold>();
//   ...
//   hold.reset();  // the pages waiting start from the main loop

namespace web {

class EngineStartHold {
 public:
  EngineStartHold();
  ~EngineStartHold();
  EngineStartHold(const EngineStartHold&) = delete;
  EngineStartHold& operator=(const EngineStartHold&) = delete;
};

}  // namespace web
