#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QTextBrowser>

namespace quorvane {

// The installed user guide, share/quorvane/help/index.html beside the program's bin folder;
// the copy built into the program when no guide is installed there.
QString HelpFileUrl();

// Where the help window's frame goes beside the main window's frame on a screen's free area:
// on the side with more room, a small gap apart, narrowed to the room there but not below a
// readable width (it then lies partly over the main window), and always on the screen.
QRect BesideRect(const QRect& mainFrame, const QSize& helpFrame, const QRect& screen);

// A window that shows the user guide; links to other sites open in the desktop's browser. Esc
// and Ctrl+W close it.
class HelpWindow : public QTextBrowser {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Scrolls to a section of the guide (an anchor in it); the top for an empty name.
  void ShowSection(const QString& section);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Opens the guide at a section, for the window from which it was asked (the main window or one
// of the dialogs), beside the main window. From a modal dialog the guide is that dialog's own
// window, so that it takes clicks and keys while the dialog is open.
HelpWindow* ShowHelp(QWidget* from, const QString& section);

// F1 in a dialog opens the guide at the dialog's section.
void AddHelpKey(QWidget* dialog, const QString& section);

}  // namespace quorvane
