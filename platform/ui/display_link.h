#pragma once
// The display's frame clock, as the phone's display link: animations step once a frame, just
// before the frame is drawn, instead of on timers of their own that beat against the frames. A
// host that draws on its display's clock (the simulator's window) steps the links before each
// frame it draws; without such a host a timer of the active clock, 60 times a second, steps them.
//
//   glide_ = ui::DisplayLink::create([weak = weakSelf()] {
//     if (auto self = weak.lock()) self->step();
//   });
//   glide_.reset();  // no more steps

#include <functional>
#include <memory>

namespace ui {

class DisplayLink {
 public:
  // Steps `step` at every frame from the next one on, until invalidated or released. The caller
  // holds the link; nothing else keeps it.
  static std::shared_ptr<DisplayLink> create(std::function<void()> step);
  explicit DisplayLink(std::function<void()> step) : step_(std::move(step)) {}
  ~DisplayLink() = default;
  DisplayLink(const DisplayLink&) = delete;
  DisplayLink& operator=(const DisplayLink&) = delete;

  // No more steps; safe from inside a step.
  void invalidate() { step_ = nullptr; }
  bool isValid() const { return static_cast<bool>(step_); }

  // A link that wants no frames (what it steps shows nowhere just now) asks for none of its own,
  // yet still steps at every frame drawn for anything else: there it sees when it is wanted again.
  void setWantsFrames(bool wants);
  bool wantsFrames() const { return wantsFrames_; }

 private:
  friend void stepDisplayLinks();
  std::function<void()> step_;
  bool wantsFrames_ = true;
};

// For a host: `true` while it steps the links at its frames (the timer then stays off); it asks
// for frames through the display-changed handler, which a new link calls.
void setHostStepsDisplayLinks(bool hostSteps);
// Whether any link wants frames: a host keeps its frames coming while one does.
bool displayLinksActive();
// Steps every valid link once, those that want no frames too, in the order they were made; links
// made meanwhile wait for the next frame.
void stepDisplayLinks();

}  // namespace ui
