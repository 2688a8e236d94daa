/*
 * Builds the main window and routes its commands back to the owner. Each QAction carries its
 * command id in a property; ActionFor searches for that property, and the route lambda reads it to
 * forward triggers to m_onCommand. The constructor must create the toolbar and help actions before
 * the menus, because CreateMenus uses m_toolBar and looks up the Help action. Lock-key panes are
 * re-read on a 250 ms timer. A close asked for while busy is held in m_closeAsked until
 * CloseIfAsked, and drops reach m_onDropFile through a zero-delay timer.
 */
#include "app/CMainFrame.h"

#include <QFileInfo>

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "app/CQuorvaneView.h"
#include "app/CommandIds.h"
#include "app/CommandPrompts.h"
#include "app/DroppedFiles.h"
#include "app/IconArt.h"
#include "app/LockKeys.h"
#include "dialogs/HelpWindow.h"

namespace quorvane {
namespace {

// This order (Caps, Num, Scroll) must match m_indicators and lit[] in UpdateIndicators.
constexpr const char* kIndicatorTexts[] = {"CAP", "NUM", "SCRL"};
constexpr int kIndicatorPollMs = 250;
// Room the status bar takes beside its texts: its margins, the spacing between the panes and
// the size grip.
constexpr int kPaneSpacing = 8;
constexpr int kStatusBarSlack = 48;

}  // namespace

// CreateHelpActions must run before CreateMenus, which calls setText on ActionFor(cmd::Help) and
// would get nullptr otherwise. The final width is at least 480 and at least the minimum set by
// CreateStatusBar.
CMainFrame::CMainFrame(CommandHandler onCommand, DropHandler onDropFile, QWidget* parent)
    : QMainWindow(parent), m_onCommand(std::move(onCommand)), m_onDropFile(std::move(onDropFile)) {
  setObjectName("CMainFrame");
  setWindowTitle(QString::fromStdString(FrameCaption(m_document)));
  setWindowIcon(ProgramIcon());
  m_view = new CQuorvaneView(this);
  setCentralWidget(m_view);
  CreateToolBar();
  CreateStatusBar();
  CreateHelpActions();
  CreateMenus();
  resize(std::max(480, minimumWidth()), 320);
}

CMainFrame::~CMainFrame() = default;

// The action is parented to the window, so ActionFor's findChildren finds it and the window frees
// it. Its object name is "command<id>".
QAction* CMainFrame::MakeAction(int commandId, const QString& text) {
  auto* action = new QAction(text, this);
  action->setProperty(kCommandIdProperty, commandId);
  action->setObjectName(QStringLiteral("command%1").arg(commandId));
  action->setStatusTip(StatusPrompt(commandId));
  action->setToolTip(ToolTipText(commandId));
  action->setIcon(ToolbarIcon(commandId));
  action->setIconVisibleInMenu(false);
  return action;
}

// Makes a linear search over all QAction children, including those of child widgets, and returns
// the first one whose property matches.
QAction* CMainFrame::ActionFor(int commandId) const {
  for (QAction* action : findChildren<QAction*>()) {
    if (action->property(kCommandIdProperty).toInt() == commandId) return action;
  }
  return nullptr;
}

void CMainFrame::CreateToolBar() {
  m_toolBar = new QToolBar(tr("Toolbar"), this);
  m_toolBar->setObjectName("toolbar");
  m_toolBar->setIconSize(QSize(16, 15));
  m_toolBar->setMovable(true);
  m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
  addToolBar(Qt::TopToolBarArea, m_toolBar);
  // The button that shows the tools a narrow window has no room for.
  if (auto* more = m_toolBar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(tr("More Tools"));
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("statusbar");
  auto* idle = new QLabel(tr("Ready"), bar);
  idle->setObjectName("messagePane");
  bar->addWidget(idle, 1);
  // Every pane gets the width of "SCRL" plus 8 as its minimum, so all three share one width and do
  // not jump when lit or greyed.
  for (int i = 0; i < 3; ++i) {
    auto* pane = new QLabel(QString::fromLatin1(kIndicatorTexts[i]), bar);
    pane->setObjectName(QStringLiteral("indicator%1").arg(kIndicatorTexts[i]));
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
    bar->addPermanentWidget(pane);
    m_indicators[i] = pane;
  }
  // Qt cuts a prompt at the first pane: the window is never narrower than the longest prompt
  // beside the panes.
  int longest = 0;
  for (const int id : {cmd::FileEncrypt, cmd::FileEncryptFolder, cmd::FileDecrypt,
                       cmd::FileStatistics, cmd::FileUpgrade, cmd::FileOptions, cmd::AppAbout,
                       cmd::AppExit, cmd::ViewToolbar, cmd::ViewStatusBar, cmd::Help}) {
    const QString prompt = StatusPrompt(id);
    longest = std::max(longest, bar->fontMetrics().horizontalAdvance(prompt));
  }
  int panes = 0;
  // Example: with a longest prompt of 300 px and each pane's size hint at 40 px, panes = 3 × 48 =
  // 144, and the minimum width is 300 + 144 + 48 = 492.
  for (const QLabel* pane : m_indicators) panes += pane->sizeHint().width() + kPaneSpacing;
  setMinimumWidth(longest + panes + kStatusBarSlack);
  m_indicatorTimer = new QTimer(this);
  connect(m_indicatorTimer, &QTimer::timeout, this, &CMainFrame::UpdateIndicators);
  m_indicatorTimer->start(kIndicatorPollMs);
  // Called once now so the panes show the keys' state at once, not only after the first 250 ms
  // tick.
  UpdateIndicators();
}

void CMainFrame::CreateMenus() {
  // The id is read back from the property and captured by value, so the slot does not depend on
  // the action afterwards.
  auto route = [this](QAction* action) {
    const int id = action->property(kCommandIdProperty).toInt();
    connect(action, &QAction::triggered, this, [this, id] { m_onCommand(id); });
    return action;
  };

  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->setObjectName("menuFile");
  QAction* encrypt = route(MakeAction(cmd::FileEncrypt, tr("&Encrypt...")));
  QAction* encryptFolder = route(MakeAction(cmd::FileEncryptFolder, tr("Encrypt &Folder...")));
  QAction* decrypt = route(MakeAction(cmd::FileDecrypt, tr("&Decrypt...")));
  QAction* stats = route(MakeAction(cmd::FileStatistics, tr("&Statistics...")));
  QAction* upgrade = route(MakeAction(cmd::FileUpgrade, tr("&Upgrade Crypt to Strong...")));
  QAction* options = route(MakeAction(cmd::FileOptions, tr("&Options...")));
  QAction* exit = MakeAction(cmd::AppExit, tr("E&xit"));
  // Exit is not routed to the owner: close() goes through closeEvent, which holds the close while
  // an operation runs.
  connect(exit, &QAction::triggered, this, &QWidget::close);
  file->addActions({encrypt, encryptFolder, decrypt});
  file->addSeparator();
  file->addActions({stats, upgrade, options});
  file->addSeparator();
  file->addAction(exit);

  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->setObjectName("menuView");
  // The toolbar's own toggle follows the toolbar however it is shown or hidden.
  QAction* toolbar = m_toolBar->toggleViewAction();
  toolbar->setText(tr("&Toolbar"));
  // The property and object name let ActionFor find this action under cmd::ViewToolbar, although
  // MakeAction did not create it.
  toolbar->setProperty(kCommandIdProperty, cmd::ViewToolbar);
  toolbar->setObjectName(QStringLiteral("command%1").arg(cmd::ViewToolbar));
  toolbar->setStatusTip(StatusPrompt(cmd::ViewToolbar));
  toolbar->setToolTip(ToolTipText(cmd::ViewToolbar));
  QAction* statusBarToggle = MakeAction(cmd::ViewStatusBar, tr("&Status Bar"));
  statusBarToggle->setCheckable(true);
  // Starts checked because the status bar starts visible.
  statusBarToggle->setChecked(true);
  connect(statusBarToggle, &QAction::toggled, statusBar(), &QWidget::setVisible);
  view->addActions({toolbar, statusBarToggle});

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->setObjectName("menuHelp");
  // The guide's item carries F1, the key that also reaches it from every dialog.
  QAction* guide = ActionFor(cmd::Help);
  guide->setText(tr("Quorvane Help"));
  help->addAction(guide);
  help->addAction(route(MakeAction(cmd::AppAbout, tr("&About Quorvane..."))));

  // The menu and the toolbar share the same QAction objects, so one triggered connection serves
  // both.
  m_toolBar->addActions({encrypt, decrypt});
  m_toolBar->addSeparator();
  m_toolBar->addActions({stats, options});
  m_toolBar->addSeparator();
  m_toolBar->addAction(exit);
}

void CMainFrame::CreateHelpActions() {
  // F1 also has its item in the Help menu; Shift+F1 is reached by the keyboard only.
  struct HelpKey {
    int id;
    QKeySequence key;
  };
  // Both actions are added to the window with application-wide shortcuts, so the keys work while a
  // dialog has focus. Both go to OnHelp.
  for (const HelpKey& entry : {HelpKey{cmd::Help, QKeySequence(Qt::Key_F1)},
                               HelpKey{cmd::ContextHelp, QKeySequence(Qt::SHIFT | Qt::Key_F1)}}) {
    auto* action = new QAction(this);
    action->setProperty(kCommandIdProperty, entry.id);
    action->setObjectName(QStringLiteral("command%1").arg(entry.id));
    action->setShortcut(entry.key);
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setStatusTip(StatusPrompt(entry.id));
    connect(action, &QAction::triggered, this, &CMainFrame::OnHelp);
    addAction(action);
  }
}

void CMainFrame::OnHelp() {
  ShowHelp(this, QString());
}

void CMainFrame::ShowRunning(const QString& text) {
  // Finds the pane by the object name given in CreateStatusBar; if it is missing, only the cursor
  // changes.
  if (auto* pane = findChild<QLabel*>(QStringLiteral("messagePane"))) pane->setText(text);
  setCursor(Qt::BusyCursor);
}

// Only the file's base name is shown. Example: "Decrypting Folder:" with "docs/a.crp" gives
// "Decrypting a.crp..."; any caption other than the four listed gives "Working on ...".
void CMainFrame::ShowRunningFile(const QString& caption, const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  if (caption == QLatin1String("Encrypting File:") ||
      caption == QLatin1String("Encrypting Folder:")) {
    ShowRunning(tr("Encrypting %1...").arg(name));
  } else if (caption == QLatin1String("Decrypting File:") ||
             caption == QLatin1String("Decrypting Folder:")) {
    ShowRunning(tr("Decrypting %1...").arg(name));
  } else {
    ShowRunning(tr("Working on %1...").arg(name));
  }
}

void CMainFrame::ShowReady() {
  if (auto* pane = findChild<QLabel*>(QStringLiteral("messagePane"))) pane->setText(tr("Ready"));
  unsetCursor();
}

void CMainFrame::UpdateIndicators() {
  // When QueryLockKeys returns nothing, all three panes are greyed.
  const std::optional<LockKeys> keys = QueryLockKeys();
  const bool lit[] = {keys && keys->capsLock, keys && keys->numLock, keys && keys->scrollLock};
  for (int i = 0; i < 3; ++i) m_indicators[i]->setEnabled(lit[i]);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // With no busy check set, the window closes at once.
  if (m_isBusy && m_isBusy()) {
    // A run is never thrown away by closing the window: Cancel on the meter stops it.
    m_closeAsked = true;
    event->ignore();
    statusBar()->showMessage(tr("Quorvane closes when the operation is over."));
    return;
  }
  // Cleared so a completed close leaves no request pending.
  m_closeAsked = false;
  QMainWindow::closeEvent(event);
}

void CMainFrame::CloseIfAsked() {
  // close() goes through closeEvent again, which now passes because nothing is running.
  if (m_closeAsked && !(m_isBusy && m_isBusy())) close();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Accepts the drag only when FirstDroppedFile finds a file; dragMoveEvent repeats the test so
  // the drop stays accepted while the pointer moves.
  if (event->mimeData() && FirstDroppedFile(*event->mimeData())) event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData() && FirstDroppedFile(*event->mimeData())) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const std::optional<std::string> name =
      event->mimeData() ? FirstDroppedFile(*event->mimeData()) : std::nullopt;
  // A drop with no usable file is ignored and never reaches m_onDropFile.
  if (!name) return;
  event->acceptProposedAction();
  // The drop is finished (the source released) before the operation and its dialogs run.
  QTimer::singleShot(0, this, [this, file = *name] { m_onDropFile(file); });
}

}  // namespace quorvane
