#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace quorvane::test {

// Drives the modal windows a test opens, by a script of the windows expected in order and what
// to do with each. Each step waits, polling, until the active modal window is the one it
// expects, then acts on it from the event loop (so a window the act opens can be handled by the
// next step). A window that is not expected, a step still waiting after a few seconds, or a
// modal window still open when the script ends fails the test, and the windows are closed so
// that no test hangs.
class ModalScript {
 public:
  using Act = std::function<void(QWidget*)>;

  // patience: how long a step waits for its window, and a window stays open after the last step.
  explicit ModalScript(std::chrono::milliseconds patience = std::chrono::seconds(5));
  ~ModalScript();  // fails the test when steps are left unused or a modal window is left open

  // The next modal window is a dialog with this title.
  ModalScript& Dialog(const QString& title, Act act);
  // The next modal window is any window that match accepts (for windows of Qt's own, such as
  // the file dialog and its questions, or for titles that depend on the language).
  ModalScript& Window(std::function<bool(QWidget*)> match, Act act, std::string what);
  // The next modal window is a message box: records "<icon>: <text>", checks the caption, and
  // presses the button.
  ModalScript& Message(QMessageBox::StandardButton button = QMessageBox::Ok);
  // The next modal window is a message box; act on it after recording it.
  ModalScript& MessageThen(std::function<void(QMessageBox*)> act);

  // Starts polling; call before the first exec().
  void Start();
  bool Done() const { return m_steps.empty(); }
  // What the message boxes said, in order: "critical|warning|information|question: <text>".
  const std::vector<std::string>& Messages() const { return m_messages; }

 private:
  struct Step {
    std::function<bool(QWidget*)> match;
    Act act;
    std::string what;
  };
  void Poll();
  void GiveUp(QWidget* active, const std::string& why);

  std::deque<Step> m_steps;
  std::vector<std::string> m_messages;
  QTimer m_timer;
  QElapsedTimer m_sinceLastAct;
  std::chrono::milliseconds m_patience;
  bool m_pending = false;      // an act is queued and has not begun
  QPointer<QWidget> m_acting;  // the window an act is running on: no step takes it meanwhile
};

// Closes a modal window as Escape or the title bar's close button would: a dialog or message
// box is rejected, any other window closed.
void CloseModal(QWidget* window);

}  // namespace quorvane::test
