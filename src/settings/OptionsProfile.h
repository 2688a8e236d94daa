#pragma once

#include <string>

#include "settings/AppOptions.h"

namespace quorvane {

// The INI file that holds the options: $XDG_CONFIG_HOME/quorvane/quorvane.ini, or
// ~/.config/quorvane/quorvane.ini when XDG_CONFIG_HOME is unset or empty.
std::string DefaultProfilePath();

// The profile section "Options": read once at start-up, written only when the options dialog
// closes with OK. An absent file, section or key gives the default.
class OptionsProfile {
 public:
  explicit OptionsProfile(std::string iniPath = DefaultProfilePath());

  AppOptions Load() const;
  // Sets the eight keys in the profile's section, in the order of loading, and changes no other
  // byte of the file: its other lines, its mode and a link to it stay. The file is replaced
  // whole or not at all; a read-only one is not written. Returns 0 or the errno of the failure.
  int Save(const AppOptions& options) const;

  const std::string& Path() const noexcept { return m_path; }

 private:
  std::string m_path;
};

}  // namespace quorvane
