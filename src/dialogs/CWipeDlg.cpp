#include "dialogs/CWipeDlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QWindow>

#include "dialogs/CoreText.h"
#include "dialogs/MeterPlacement.h"
#include "dialogs/TextBytes.h"
#include "dialogs/TextFit.h"
#include "dialogs/Widgets.h"

namespace quorvane {
namespace {

// How long Begin waits at most for the window system to show the new meter.
constexpr int kExposeWaitMilliseconds = 1000;
// How often a pass lets the window system and screen readers in.
constexpr int kEventsEveryMilliseconds = 40;

// Lets the window system draw: paint, expose and timer events run, user input waits until the
// wipe is over, so nothing can be clicked while it runs. Two rounds: the first paints, the
// second sends what it painted to the display.
void LetTheWindowSystemPaint() {
  for (int round = 0; round < 2; ++round)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

CWipeDlg::CWipeDlg(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_mainWindow(mainWindow) {
  setModal(false);
  const DialogUnits units(font());
  SetUpDialog(this, units, 189, 38, tr("Wiping Original File"));
  m_bar = new QProgressBar(this);
  Place(m_bar, units, "progress1023", 10, 17, 170, 14);
  m_bar->setTextVisible(false);
  m_bar->setAccessibleName(windowTitle());
  m_pass = AddLabel(this, units, "static1024", tr("Pass X"), 83, 7, 23, 8);
}

void CWipeDlg::Begin() {
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  m_pass->setText(CoreText("Pass 1"));
  FitWidthToText(m_pass, DialogUnits(font()));
  m_bar->setAccessibleDescription(m_pass->text());
  // The events the meter lets run must not start another command over the file being wiped.
  if (m_mainWindow) {
    m_mainAcceptedDrops = m_mainWindow->acceptDrops();
    m_mainWindow->setAcceptDrops(false);
  }
  ShowMeter(this, m_mainWindow);
  // A window is drawn only once the window system has shown it (its expose event), which
  // comes some time after show(); the first pass must not start before that.
  QElapsedTimer waited;
  waited.start();
  while (windowHandle() && !windowHandle()->isExposed() &&
         waited.elapsed() < kExposeWaitMilliseconds) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(2);
  }
  LetTheWindowSystemPaint();
  m_sinceEvents.start();
}

void CWipeDlg::SetBar(int position) {
  m_bar->setValue(position);
  LetTheWindowSystemPaint();
  m_sinceEvents.start();
}

void CWipeDlg::Working() {
  if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMilliseconds) return;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  m_sinceEvents.start();
}

void CWipeDlg::SetPassLabel(const std::string& text) {
  m_pass->setText(CoreText(text));
  FitWidthToText(m_pass, DialogUnits(font()));
  // The bar is read with the pass it belongs to.
  m_bar->setAccessibleDescription(m_pass->text());
  LetTheWindowSystemPaint();
  m_sinceEvents.start();
}

void CWipeDlg::Close() {
  hide();
  if (m_mainWindow) m_mainWindow->setAcceptDrops(m_mainAcceptedDrops);
}

}  // namespace quorvane
