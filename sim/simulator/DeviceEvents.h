#pragma once
// What the world outside the application does to it, as words, for the window's device menu and
// for scripts alike. Everything enters through the device layer's intake and its stand-ins, as on
// the phone, so the application cannot tell the simulator from the system:
//
//   push T ST [EXT [ALERT]]          a remote push the user taps ("t", "st", "args" "ext",
//                                    "aps" "alert"); while active it arrives as a banner
//   link URL                         another application opens a link ("tesmarin://…")
//   shortcut TYPE [TITLE]            a home-screen shortcut is chosen
//   resign | activate | background | foreground
//   call-incoming NUMBER | call-ended
//   location LATITUDE LONGITUDE | location-failure
//   low-memory
//   push-token HEX                   the push service hands over a new token
//   camera picture PICTURE           the camera's next picture (a file, or one of its samples:
//                                    sample_01_front_left … sample_05_cloudy)
//   album add PICTURE                the photo library gets the picture as its newest photo
//   permission KIND allow|deny       the user answers the prompt for the camera, album or
//                                    microphone that shows, or else the next one
//   speech TEXT [TEXT…]              the listening speech recogniser hears the text, in pieces

#include <string>
#include <vector>

namespace sim {

struct DeviceEvent {
  const char* name;       // the first word
  const char* arguments;  // what follows it, for usage texts; empty when nothing does
  const char* example;    // arguments a menu offers to start from
  const char* title;      // the menu item
};

// Every event, in the menu's order.
const std::vector<DeviceEvent>& deviceEvents();
bool isDeviceEvent(const std::string& name);

// Delivers the event the words name. Answers why it could not (unknown event, wrong arguments, no
// application to deliver to), or an empty text once delivered.
std::string deliverDeviceEvent(const std::vector<std::string>& words);

}  // namespace sim
