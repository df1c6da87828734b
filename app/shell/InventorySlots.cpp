/*
 * Fills two function slots of TQCarStatusListView. Each call builds a new object, sets it up from
 * the arguments and returns it under a base type, so the caller need name neither TQSearchView nor
 * TQSNSHelper.
 */
#include "app/shell/InventorySlots.h"

#include "app/distribution/TQSNSHelper.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/market/TQSearchView.h"
#include "app/shell/TQMainView.h"
#include "platform/ui/screen.h"

void fillInventorySlots() {
  TQCarStatusListView::makeSearchView() = [](unsigned style, const auto& delegate) {
    auto main = TQMainView::sharedMainView();
    // Without a main view the screen's bounds give the size, so a search view can be made even
    // then.
    auto search = TQSearchView::create(main ? main->bounds() : ui::Screen::main().bounds(), true);
    search->setViewStyle(style);
    search->setDelegate(delegate);
    return std::static_pointer_cast<TQView>(search);
  };
  TQCarStatusListView::openCarShare() = [](const TQCarStatusListView::CarShare& share) {
    auto helper = std::make_shared<TQSNSHelper>();
    helper->setShareURL(share.shareURL);
    helper->setImageURL(share.imageURL);
    helper->setContent(share.content);
    helper->setTitleWeChat(share.titleWeChat);
    helper->setTitleWeChatTimeline(share.titleWeChatTimeline);
    helper->setContentWeChat(share.contentWeChat);
    helper->setContentSms(share.contentSms);
    helper->setContentSina(share.contentSina);
    helper->openShareViewForAllPlatform();
    // Returned so that the caller can keep the helper beyond this call.
    return std::static_pointer_cast<base::Object>(helper);
  };
}
