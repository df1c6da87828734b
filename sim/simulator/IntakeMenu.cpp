/*
 * Builds a menu with an item for each device event and turns a choice into one script line for
 * delivery. An activated item reaches chosen, which asks for arguments where the event takes some
 * and joins them to its name; a refusal comes back as text and is shown. Items hold bare pointers
 * to their event and to the parent window, so both must outlive the menu.
 */
#include "sim/simulator/IntakeMenu.h"

#include <gtk/gtk.h>

#include <iostream>
#include <string>

#include "sim/simulator/DeviceEvents.h"

namespace sim {
namespace {

// The arguments of `event`, asked for in a dialog; nullopt when the person cancels.
std::optional<std::string> askArguments(GtkWindow* parent, const DeviceEvent& event) {
  GtkWidget* dialog =
      gtk_dialog_new_with_buttons(event.title, parent, GTK_DIALOG_MODAL, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Send", GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  const std::string usage = std::string(event.name) + " " + event.arguments;
  gtk_box_pack_start(GTK_BOX(box), gtk_label_new(usage.c_str()), FALSE, FALSE, 6);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), event.example);
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 40);
  gtk_box_pack_start(GTK_BOX(box), entry, FALSE, FALSE, 6);
  gtk_widget_show_all(dialog);
  std::optional<std::string> arguments;
  // The entry owns the text it returns, so it is copied before the dialog is destroyed. OK with a
  // cleared entry gives an empty string, not nullopt; closing the dialog counts as cancelling.
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK)
    arguments = gtk_entry_get_text(GTK_ENTRY(entry));
  gtk_widget_destroy(dialog);
  return arguments;
}

void tell(GtkWindow* parent, const std::string& problem) {
  std::cerr << "device menu: " << problem << std::endl;
  // The text goes through "%s" so that a percent sign in it is not read as a format.
  GtkWidget* message = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                              GTK_BUTTONS_CLOSE, "%s", problem.c_str());
  gtk_dialog_run(GTK_DIALOG(message));
  gtk_widget_destroy(message);
}

void chosen(GtkMenuItem* item, gpointer data) {
  const auto& event = *static_cast<const DeviceEvent*>(data);
  auto* parent = GTK_WINDOW(g_object_get_data(G_OBJECT(item), "qv-parent"));
  std::string line = event.name;
  if (*event.arguments) {
    auto arguments = askArguments(parent, event);
    if (!arguments) return;
    // Appended as typed, so the person quotes words with spaces as in a script.
    line += " " + *arguments;
  }
  std::string problem = deliverDeviceEventLine(line);
  if (problem.empty()) {
    std::cerr << "device: " << line << std::endl;
  } else {
    tell(parent, problem);
  }
}

}  // namespace

GtkWidget* makeIntakeMenuBar(GtkWindow* parent) {
  GtkWidget* bar = gtk_menu_bar_new();
  GtkWidget* top = gtk_menu_item_new_with_mnemonic("_Device");
  GtkWidget* menu = gtk_menu_new();
  const char* previous = nullptr;
  for (const auto& event : deviceEvents()) {
    // Groups: what the system sends, the application's state, calls, the rest, the media, the
    // other packages.
    const std::string name = event.name;
    // previous is null only for the first item, which keeps a separator from heading the menu.
    if (previous && (name == "resign" || name == "call-incoming" || name == "location" ||
                     name == "camera" || name == "message"))
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
    previous = event.name;
    GtkWidget* item = gtk_menu_item_new_with_label(event.title);
    g_object_set_data(G_OBJECT(item), "qv-parent", parent);
    // The loop variable must stay a reference: chosen later receives this address, and that of a
    // loop copy would dangle.
    g_signal_connect(item, "activate", G_CALLBACK(chosen), const_cast<DeviceEvent*>(&event));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  return bar;
}

}  // namespace sim
