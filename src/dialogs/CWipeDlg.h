#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <string>

#include "platform/ProgressMeter.h"

class QLabel;
class QProgressBar;

namespace quorvane {

// "Wiping Original File": the meter of the wipe, with a pass label and a bar and no button.
// Before the first pass and after each one it lets the window system paint (and only that: user
// input waits until the wipe is over, and the main window takes no drops meanwhile).
class CWipeDlg : public QDialog, public WipeMeter {
  Q_OBJECT

 public:
  // The meter is owned by the main window (nullptr for none).
  explicit CWipeDlg(QWidget* mainWindow = nullptr);

  void Begin() override;
  void SetBar(int position) override;
  void SetPassLabel(const std::string& text) override;
  // Lets the window system and screen readers reach the meter every few hundredths of a second.
  void Working() override;
  void Close() override;

 protected:
  void reject() override {}  // the wipe cannot be interrupted: Esc and the close box do nothing

 private:
  QPointer<QWidget> m_mainWindow;
  bool m_mainAcceptedDrops = false;
  QProgressBar* m_bar;
  QLabel* m_pass;
  QElapsedTimer m_sinceEvents;  // since the window system last had its events
};

}  // namespace quorvane
