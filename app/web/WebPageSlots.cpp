/*
 * Keeps one replaceable function per service a web page screen needs from higher layers. Accessors
 * return references, so the shell assigns through the same call that screens read; an unfilled
 * slot is an empty function, to be tested before calling.
 */
#include "app/web/WebPageSlots.h"

#include "app/core/util/CoreHelpers.h"

namespace {

// Per sandbox, as the shell that fills them is.
template <typename Slot>
Slot& perSandbox() {
  // Storage is chosen by type alone: two slots with the same signature would share one function.
  static auto* slot = new core_helpers::PerSandbox<Slot>();
  return slot->get();
}

}  // namespace

WebPageSlots::OpenSchemeUrl& WebPageSlots::handleSchemeOpenUrl() {
  return perSandbox<OpenSchemeUrl>();
}
WebPageSlots::Navigator& WebPageSlots::launchNavigator() { return perSandbox<Navigator>(); }
WebPageSlots::CarSourceScreen& WebPageSlots::carSourceScreen() {
  return perSandbox<CarSourceScreen>();
}
WebPageSlots::RecommendCarListScreen& WebPageSlots::recommendCarListScreen() {
  return perSandbox<RecommendCarListScreen>();
}
WebPageSlots::AttentionScreen& WebPageSlots::attentionScreen() {
  return perSandbox<AttentionScreen>();
}
WebPageSlots::ShopDetailScreen& WebPageSlots::shopDetailScreen() {
  return perSandbox<ShopDetailScreen>();
}
WebPageSlots::OpenShareView& WebPageSlots::openShareView() { return perSandbox<OpenShareView>(); }
