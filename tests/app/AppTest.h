#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/CQuorvaneApp.h"
#include "support/ScriptedDesktop.h"
#include "support/TempDir.h"
#include "support/widgets/ModalScript.h"

class QWidget;

namespace quorvane::test {

// Runs posted events (queued calls, zero timers) until nothing is left to do.
void ProcessEvents();

// A fresh home for one test: the profile, the user's data folder and an empty list of system
// data folders, all in a temporary folder.
class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Constructs the application over the given desktop (the scripted one unless told
  // otherwise), runs start-up with the parameters and lets the start-up finish.
  CQuorvaneApp& Start(const std::vector<std::string>& parameters, Desktop* desktop = nullptr);
  // The same with the program's real dialogs and message boxes over its main window.
  CQuorvaneApp& StartWithDialogs(const std::vector<std::string>& parameters);
  // A file in the temporary folder with the given bytes; returns its path.
  std::string MakeFile(const std::string& name, const std::string& bytes);
  void WriteProfile(const std::string& text);

  TempDir m_dir;
  std::string m_profilePath;
  DesktopPaths m_paths;
  // Where the started application listens for later starts; empty: it does not.
  std::string m_instanceSocket;
  ScriptedDesktop m_desktop;
  std::unique_ptr<CQuorvaneApp> m_app;
  // The folders of each rebuild of the desktop's databases that the application asked for.
  std::vector<std::vector<std::string>> m_databaseUpdates;
};

// The first four bytes of a crypt made with the Secure method.
inline const std::string kCryptProbe = std::string("AX1") + '\x02';

}  // namespace quorvane::test
