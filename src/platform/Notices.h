#pragma once

#include <string>

namespace quorvane {

// The kind of a message: stop for a failure, exclamation for a refusal or warning, information
// for a completion or an acknowledged cancel.
enum class MessageIcon { Stop, Exclamation, Information };

// What the file routines may say to a person: a message, and the Trashed warning.
class Notices {
 public:
  virtual ~Notices() = default;

  // A message box with the OK button only.
  virtual void Message(const std::string& text, MessageIcon icon) = 0;
  // The Trashed warning: the text with the exclamation icon, OK (default) and Cancel; true for OK.
  virtual bool ConfirmTrashed(const std::string& warning) = 0;
};

}  // namespace quorvane
