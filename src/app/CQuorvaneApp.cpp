#include "app/CQuorvaneApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/QtDesktop.h"
#include "app/RunningInstance.h"
#include "app/Translations.h"
#include "platform/CoreTexts.h"
#include "platform/QuorvaneVersion.h"

namespace quorvane {
namespace {

constexpr char kUnregisterDone[] = QUORVANE_TEXT(
    "Core", "System registry entries have been removed and the INI file (if any) was deleted.");
constexpr char kUnregisterFailed[] =
    QUORVANE_TEXT("Core", "Not all of the system registry entries (or INI file) were removed.");
// The same, naming what stays: the user's own files at the program's names, and anything that
// could not be removed.
constexpr char kUnregisterDoneKept[] = QUORVANE_TEXT(
    "Core",
    "System registry entries have been removed and the INI file (if any) was deleted.\n\nLeft "
    "in place:%1");
constexpr char kUnregisterFailedKept[] = QUORVANE_TEXT(
    "Core",
    "Not all of the system registry entries (or INI file) were removed.\n\nLeft in place:%1");

// Removes the profile, which may be absent, and its folder when that is left empty; false only
// when the profile exists and stays.
bool RemoveProfile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::remove(path, error);
  const bool removed = !error && !fs::exists(fs::symlink_status(path));
  const fs::path folder = fs::path(path).parent_path();
  if (removed && folder.filename() == "quorvane") fs::remove(folder, error);  // only if empty
  return removed;
}

// The command an action switch runs.
Command CommandOf(CommandLineInfo::FileAction action) {
  switch (action) {
    case CommandLineInfo::FileAction::Encrypt:
      return quorvane::OnFileEncrypt;
    case CommandLineInfo::FileAction::Decrypt:
      return quorvane::OnFileDecrypt;
    case CommandLineInfo::FileAction::Check:
      return quorvane::OnFileCheck;
    case CommandLineInfo::FileAction::Upgrade:
      break;
  }
  return quorvane::OnFileUpgrade;
}

constexpr int kShownPollMilliseconds = 10;

// What the status bar says while a command runs, naming the file when it is known already.
QString RunningText(Command command, const AppState& state) {
  constexpr char kContext[] = "quorvane::CQuorvaneApp";
  const QString file = QFileInfo(QFile::decodeName(state.m_strPendingFile.c_str())).fileName();
  const auto said = [&file, kContext](const char* plain, const char* named) {
    return file.isEmpty() ? QCoreApplication::translate(kContext, plain)
                          : QCoreApplication::translate(kContext, named).arg(file);
  };
  if (command == quorvane::OnFileEncrypt || command == quorvane::OnFileEncryptFolder) {
    return said(QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Encrypting..."),
                QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Encrypting %1..."));
  }
  if (command == quorvane::OnFileDecrypt) {
    return said(QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Decrypting..."),
                QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Decrypting %1..."));
  }
  if (command == quorvane::OnFileCheck) {
    return said(QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Checking..."),
                QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Checking %1..."));
  }
  if (command == quorvane::OnFileUpgrade) {
    return said(QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Upgrading..."),
                QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Upgrading %1..."));
  }
  return said(QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Working..."),
              QT_TRANSLATE_NOOP("quorvane::CQuorvaneApp", "Working on %1..."));
}
constexpr int kShownWaitMilliseconds = 3000;

}  // namespace

void SetUpApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kShortVersion));
  // No display name: Qt would add it to every window title, after the program's own captions.
  QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));
  InstallTranslations(QLocale());
}

CQuorvaneApp::CQuorvaneApp(Setup setup)
    : m_setup(std::move(setup)), m_profile(m_setup.profilePath) {}

CQuorvaneApp::~CQuorvaneApp() {
  // The desktop refers to the main window; it goes first.
  m_ownDesktop.reset();
  m_mainFrame.reset();
}

Desktop& CQuorvaneApp::TheDesktop() {
  if (m_setup.desktop) return *m_setup.desktop;
  if (!m_ownDesktop) m_ownDesktop = std::make_unique<QtDesktop>(m_mainFrame.get());
  return *m_ownDesktop;
}

bool CQuorvaneApp::InitInstance(const std::vector<std::string>& parameters) {
  // The options, once, before the command line is looked at.
  m_state.options = m_profile.Load();
  m_state.profile = &m_profile;
  m_state.m_strPendingFile.clear();

  const CommandLineInfo commandLine = ParseStartupCommandLine(parameters);
  const bool unregister = commandLine.command == CommandLineInfo::ShellCommand::AppUnregister &&
                          commandLine.fileName.empty() && commandLine.actions.empty();

  if (!unregister) RegisterTheCryptType();

  if (unregister) {
    Unregister();
    return false;
  }

  // A named file goes to the dispatch whatever switch came with it; printing, shell
  // conversations and embedding have no meaning here, so every other start shows the window.
  m_state.m_strPendingFile = commandLine.fileName;
  m_fileActions = commandLine.actions;

  m_mainFrame = std::make_unique<CMainFrame>(
      [this](int id) { OnCommand(id); }, [this](const std::string& name) { OnDropFiles(name); });
  m_mainFrame->SetBusyCheck([this] { return m_running > 0; });
  m_mainFrame->show();
  if (!m_setup.instanceSocket.empty()) {
    m_instanceServer = std::make_unique<InstanceServer>(
        m_setup.instanceSocket, [this](const CommandLineInfo& files) { TakeHandedOver(files); });
    m_instanceServer->Listen();  // without it each start keeps its own window, as before
  }

  WhenMainWindowShown();
  return true;
}

void CQuorvaneApp::WhenMainWindowShown() {
  // The window system places and shows the window some time after show(); a dialog of a named
  // file that came before would be placed over a window that is not there yet (at the screen's
  // corner). So the rest of start-up waits for the window to be shown, a bounded time.
  auto* poll = new QTimer(this);
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  connect(poll, &QTimer::timeout, this, [this, poll, waited] {
    const QWindow* window = m_mainFrame ? m_mainFrame->windowHandle() : nullptr;
    if (window && !window->isExposed() && waited->elapsed() < kShownWaitMilliseconds) {
      poll->start(kShownPollMilliseconds);
      return;
    }
    poll->stop();
    poll->deleteLater();
    FinishStartup();
  });
  poll->setSingleShot(true);
  poll->start(0);
}

void CQuorvaneApp::FinishStartup() {
  if (!m_mainFrame) return;
  m_mainFrame->DragAcceptFiles(true);
  m_startupFinished = true;
  if (!m_state.m_strPendingFile.empty()) Run(quorvane::OnFileOpen);
  RunFileActions();
}

void CQuorvaneApp::RunFileActions() {
  // Each file of the action switches in turn, through the command of the same name with the
  // file as its pending name: the dialogs of one end before the next file starts. A window
  // closed meanwhile ends the run, and the files not yet started with it.
  const std::vector<CommandLineInfo::ActionFile> actions = std::exchange(m_fileActions, {});
  for (const CommandLineInfo::ActionFile& file : actions) {
    if (!m_mainFrame || !m_mainFrame->isVisible()) return;
    m_state.m_strPendingFile = file.fileName;
    Run(CommandOf(file.action));
  }
}

void CQuorvaneApp::TakeHandedOver(const CommandLineInfo& files) {
  if (!m_mainFrame) return;
  if (m_mainFrame->isMinimized()) m_mainFrame->showNormal();
  m_mainFrame->raise();
  m_mainFrame->activateWindow();
  if (!files.fileName.empty()) m_waitingOpens.push_back(files.fileName);
  m_fileActions.insert(m_fileActions.end(), files.actions.begin(), files.actions.end());
  // Not from inside the conversation with the other start: its dialogs would run in there.
  QTimer::singleShot(0, this, [this] { RunWaitingFiles(); });
}

void CQuorvaneApp::RunWaitingFiles() {
  if (m_running > 0 || !m_startupFinished) return;  // their turn comes after this run
  const std::vector<std::string> opens = std::exchange(m_waitingOpens, {});
  for (const std::string& name : opens) {
    if (!m_mainFrame || !m_mainFrame->isVisible()) return;
    m_state.m_strPendingFile = name;
    Run(quorvane::OnFileOpen);
  }
  RunFileActions();
}

void CQuorvaneApp::RegisterTheCryptType() {
  // The user's registration of the crypt type, unless the system has one. Quietly: the program
  // relies on none of it for its own work, and a failure leaves the earlier files as they were.
  if (!m_setup.desktopPaths) return;
  const DesktopPaths& paths = *m_setup.desktopPaths;
  RegistrationResult result;
  if (IsInstalledSystemWide(paths)) {
    result = RemoveUserRegistration(paths, m_setup.programPath);
  } else if (!m_setup.programPath.empty()) {
    result = RegisterForCurrentUser(paths, m_setup.programPath);
  }
  if (result.ok && !result.changedFolders.empty() && m_setup.updateDesktopDatabases) {
    m_setup.updateDesktopDatabases(result.changedFolders, false);
  }
}

void CQuorvaneApp::Unregister() {
  bool ok = true;
  std::vector<std::string> kept;
  if (m_setup.desktopPaths) {
    const RegistrationResult result =
        RemoveUserRegistration(*m_setup.desktopPaths, m_setup.programPath);
    kept = result.keptFiles;
    ok = result.ok && kept.empty();
    if (!result.changedFolders.empty() && m_setup.updateDesktopDatabases) {
      ok = m_setup.updateDesktopDatabases(result.changedFolders, true) && ok;
    }
  }
  if (!RemoveProfile(m_profile.Path())) {
    ok = false;
    kept.push_back(m_profile.Path());
  }
  m_exitStatus = ok ? 0 : 1;
  std::string text = ok ? kUnregisterDone : kUnregisterFailed;
  if (!kept.empty()) {
    std::string list;
    for (const std::string& file : kept) list += "\n" + file;
    text = FillText(ok ? kUnregisterDoneKept : kUnregisterFailedKept, {list});
  }
  TheDesktop().Message(text, ok ? MessageIcon::Information : MessageIcon::Exclamation);
}

void CQuorvaneApp::Run(Command command) {
  struct Depth {
    int& count;
    explicit Depth(int& c) : count(c) { ++count; }
    ~Depth() { --count; }
  };
  if (m_mainFrame && m_running == 0) m_mainFrame->ShowRunning(RunningText(command, m_state));
  {
    const Depth depth(m_running);
    RunCommand(command, m_state, TheDesktop());
  }
  if (m_mainFrame && m_running == 0) m_mainFrame->ShowReady();
  // The window was closed while the operation ran: the program ends now that it is over.
  if (m_running == 0 && m_mainFrame) m_mainFrame->CloseIfAsked();
  // Files handed over meanwhile have their turn now.
  if (m_running == 0 && (!m_waitingOpens.empty() || !m_fileActions.empty())) {
    QTimer::singleShot(0, this, [this] { RunWaitingFiles(); });
  }
}

void CQuorvaneApp::OnCommand(int commandId) {
  switch (commandId) {
    case cmd::AppAbout:
      OnAppAbout();
      break;
    case cmd::FileEncrypt:
      Run(quorvane::OnFileEncrypt);
      break;
    case cmd::FileEncryptFolder:
      Run(quorvane::OnFileEncryptFolder);
      break;
    case cmd::FileDecrypt:
      Run(quorvane::OnFileDecrypt);
      break;
    case cmd::FileOptions:
      Run(quorvane::OnFileOptions);
      break;
    case cmd::FileStatistics:
      Run(quorvane::OnFileStatistics);
      break;
    case cmd::FileUpgrade:
      Run(quorvane::OnFileUpgrade);
      break;
    case cmd::FileOpen:
      Run(quorvane::OnFileOpen);
      break;
    default:
      break;
  }
}

void CQuorvaneApp::OnDropFiles(const std::string& fileName) {
  m_state.m_strPendingFile = fileName;
  Run(quorvane::OnFileOpen);
}

void CQuorvaneApp::OnAppAbout() {
  CAboutDlg about(m_mainFrame.get());
  about.exec();
}

}  // namespace quorvane
