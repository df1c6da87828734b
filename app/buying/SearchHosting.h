#pragma once
// What a buying screen with a top bar does around the keyword search it shows over itself: while
// the field edits, the back button fades out in 0.4 s and the main tab bar hides; a cancel brings
// both back at once and reports "searchClose".

class TQTopBar;

namespace search_hosting {

inline constexpr double kBackFade = 0.4;

void searchBegins(TQTopBar& bar);
void searchCancelled(TQTopBar& bar);

}  // namespace search_hosting
