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
//   call-incoming NUMBER | call-answered | call-ended
//                                    (answered: the dialled or ringing call connects)
//   location LATITUDE LONGITUDE | location-failure
//   low-memory
//   push-token HEX                   the push service hands over a new token
//   camera picture PICTURE           the camera's next picture (a file, or one of its samples:
//                                    sample_01_front_left … sample_05_cloudy)
//   album add PICTURE                the photo library gets the picture as its newest photo
//   permission KIND allow|deny       the user answers the prompt for the camera, album or
//                                    microphone that shows, or else the next one; for the
//                                    contacts, the address book's next question
//   speech TEXT [TEXT…]              the listening speech recogniser hears the text, in pieces
//   message sent|failed|cancelled    the user finishes the text-message composer on screen
//   contacts add NAME NUMBER [NUMBER…]  the address book gets a contact with these mobile numbers
//   share CODE|close                 the share waiting, or else the next one, ends with the
//                                    package's response code, or with its screen closed
//   feedback-reply TEXT              the support staff reply; it arrives with the next fetch
//   feedback-fail                    the next feedback post fails
//   pasteboard [TEXT]                another application copies the text; alone, what the
//                                    pasteboard holds is written to pasteboard.txt in the output
//                                    folder

#include <filesystem>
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

// Delivers the event the words name; files it writes go to `output`. Answers why it could not
// (unknown event, wrong arguments, no application to deliver to), or an empty text once
// delivered.
std::string deliverDeviceEvent(const std::vector<std::string>& words,
                               const std::filesystem::path& output = ".");
// The same for a line, split as a script's (the device menu's way in).
std::string deliverDeviceEventLine(const std::string& line,
                                   const std::filesystem::path& output = ".");

}  // namespace sim
