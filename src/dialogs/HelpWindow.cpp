#include "dialogs/HelpWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QUrl>
#include <algorithm>

#include "dialogs/HelpAccessible.h"

namespace quorvane {
namespace {

constexpr int kGap = 8;
constexpr int kReadableWidth = 360;
const char kHelpWindowName[] = "helpWindow";

// The outermost window above a widget: the main window for a dialog it owns.
QWidget* MainWindowOf(QWidget* widget) {
  QWidget* top = widget ? widget->window() : nullptr;
  while (top && top->parentWidget()) top = top->parentWidget()->window();
  return top;
}

}  // namespace

QString HelpFileUrl() {
  const QString installed =
      QCoreApplication::applicationDirPath() + "/../share/quorvane/help/index.html";
  if (QFileInfo(installed).isFile()) {
    return QUrl::fromLocalFile(QFileInfo(installed).canonicalFilePath()).toString();
  }
  return QStringLiteral("qrc:/quorvane/help/index.html");
}

QRect BesideRect(const QRect& mainFrame, const QSize& helpFrame, const QRect& screen) {
  const int roomRight = screen.right() - mainFrame.right() - kGap;
  const int roomLeft = mainFrame.left() - kGap - screen.left();
  const bool right = roomRight >= roomLeft;
  const int room = std::max(right ? roomRight : roomLeft, 0);
  const int width = std::min({helpFrame.width(), std::max(room, kReadableWidth), screen.width()});
  const int height = std::min(helpFrame.height(), screen.height());
  int x = right ? mainFrame.right() + 1 + kGap : mainFrame.left() - kGap - width;
  x = std::clamp(x, screen.left(), screen.right() + 1 - width);
  const int y = std::clamp(mainFrame.top(), screen.top(), screen.bottom() + 1 - height);
  return QRect(x, y, width, height);
}

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent) {
  InstallHelpAccessibility();
  setObjectName(kHelpWindowName);
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Quorvane Help"));
  setOpenExternalLinks(true);
  resize(640, 560);
  setSource(QUrl(HelpFileUrl()));
  verticalScrollBar()->setAccessibleName(tr("Scroll up and down"));
  horizontalScrollBar()->setAccessibleName(tr("Scroll left and right"));
  auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
  closeKey->setContext(Qt::WindowShortcut);
  connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  // The text view takes Esc for itself before any shortcut sees it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QTextBrowser::keyPressEvent(event);
}

void HelpWindow::ShowSection(const QString& section) {
  if (section.isEmpty()) {
    verticalScrollBar()->setValue(0);
  } else {
    scrollToAnchor(section);
  }
}

HelpWindow* ShowHelp(QWidget* from, const QString& section) {
  QWidget* owner = from ? from->window() : nullptr;
  // A modal dialog blocks every window but its own.
  if (owner && !owner->isModal()) owner = MainWindowOf(owner);
  HelpWindow* help = nullptr;
  if (owner) {
    for (HelpWindow* child : owner->findChildren<HelpWindow*>(Qt::FindDirectChildrenOnly))
      help = child;
  }
  const bool fresh = !help;
  if (fresh) help = new HelpWindow(owner);
  help->show();
  if (fresh) {
    QWidget* main = MainWindowOf(owner);
    if (main && main != help) {
      const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
      const QSize extra = help->frameGeometry().size() - help->size();
      const QRect frame = BesideRect(main->frameGeometry(), help->frameGeometry().size(),
                                     screen->availableGeometry());
      help->resize(frame.size() - extra);
      help->move(frame.topLeft());
    }
  }
  help->ShowSection(section);
  help->raise();
  help->activateWindow();
  return help;
}

void AddHelpKey(QWidget* dialog, const QString& section) {
  dialog->setProperty("helpSection", section);
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, dialog,
                   [dialog, section] { ShowHelp(dialog, section); });
}

}  // namespace quorvane
