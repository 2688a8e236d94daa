#pragma once

#include <string>

#include "settings/AppOptions.h"

namespace quorvane {

class OptionsProfile;

// The state that outlives a command: the options, the pending file name and what the run has
// told once. The window's application object owns one; the CLI fills one from the profile and
// its flags and keeps it for the files of its run.
struct AppState {
  AppOptions options;
  std::string m_strPendingFile;
  // Where the Options command writes the options on OK; nullptr writes nothing.
  const OptionsProfile* profile = nullptr;
  // The user was told that the options' method text names no method (once per run).
  bool unknownMethodTold = false;
};

}  // namespace quorvane
