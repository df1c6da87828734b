#pragma once
// Fills the slots through which web page screens open the native screens their links name, close
// on the launch host's stack and open the share panel.

void fillWebPageSlots();
