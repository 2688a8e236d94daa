#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopRegistration.h"
#include "ops/AppState.h"
#include "ops/Commands.h"
#include "settings/OptionsProfile.h"

namespace quorvane {

class CMainFrame;
class Desktop;
class InstanceServer;

// The program's name, version and desktop entry, as the window program and its tests set them
// on the application object once it exists.
void SetUpApplication();

// The application object: owns the options, the pending file name, the profile and the main
// window, starts the program and routes every command to its operation.
class CQuorvaneApp : public QObject {
  Q_OBJECT

 public:
  struct Setup {
    // The desktop the operations talk to; nullptr makes the real dialogs over the main window.
    Desktop* desktop = nullptr;
    std::string profilePath = DefaultProfilePath();
    // Where the crypt type is registered for the user; nullopt registers nothing.
    std::optional<DesktopPaths> desktopPaths = DesktopPathsFromEnvironment();
    // The program that the user's desktop entry starts.
    std::string programPath;
    // Rebuilds the desktop's databases of the folders a registration changed (wait: until the
    // tools end); empty for none. Tests put their own here.
    std::function<bool(const std::vector<std::string>& folders, bool wait)> updateDesktopDatabases =
        UpdateDesktopDatabases;
    // Where the running program listens for the files of later starts; empty: it does not.
    std::string instanceSocket;
  };

  explicit CQuorvaneApp(Setup setup);
  ~CQuorvaneApp() override;

  // Start-up, up to and including the shown main window; the rest (accepting drops, the
  // dispatch of a named file, then the files of the action switches) follows as soon as the
  // event loop runs. False when the program ends without a window (-Unregister); ExitStatus()
  // then tells how it went.
  bool InitInstance(const std::vector<std::string>& parameters);
  int ExitStatus() const { return m_exitStatus; }
  // True once drops are accepted (set just before the named files are handled).
  bool StartupFinished() const { return m_startupFinished; }

  // The command routing of the menu, toolbar, drops and start-up.
  void OnCommand(int commandId);
  void OnDropFiles(const std::string& fileName);
  // The files a later start of the program handed over: the window comes to the front and they
  // run in turn, as they would have in that start, once the command running now has ended.
  void TakeHandedOver(const CommandLineInfo& files);
  void OnAppAbout();

  AppState& State() { return m_state; }
  CMainFrame* MainFrame() const { return m_mainFrame.get(); }

 private:
  void WhenMainWindowShown();
  void FinishStartup();
  void RunFileActions();
  void RunWaitingFiles();
  void Run(Command command);
  void RegisterTheCryptType();
  void Unregister();
  Desktop& TheDesktop();

  Setup m_setup;
  OptionsProfile m_profile;
  AppState m_state;
  std::unique_ptr<CMainFrame> m_mainFrame;
  std::unique_ptr<Desktop> m_ownDesktop;
  std::vector<CommandLineInfo::ActionFile> m_fileActions;  // waiting for start-up to end
  std::vector<std::string> m_waitingOpens;  // named files handed over, waiting for their turn
  std::unique_ptr<InstanceServer> m_instanceServer;
  int m_exitStatus = 0;
  bool m_startupFinished = false;
  int m_running = 0;  // commands running, nested ones included
};

}  // namespace quorvane
