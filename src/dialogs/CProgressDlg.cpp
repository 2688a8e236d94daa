/*
 * Builds the meter once and reuses it. Begin fills the four labels and zeroes the bar. SetPercent
 * moves the bar and runs pending events. ShowProgress swaps the source label for the current file
 * and puts byte counts on the bar. DestroyWindow only hides it. Running events in SetPercent is
 * what lets a Cancel click reach reject, whose flag the operation reads back through IsCancelled.
 */
#include "dialogs/CProgressDlg.h"

#include <QFile>

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include "dialogs/CoreText.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/MeterPlacement.h"
#include "dialogs/TextBytes.h"
#include "dialogs/TextFit.h"
#include "dialogs/Widgets.h"

namespace quorvane {

// Made with no parent, so it is a top-level window; the main window is kept only in a QPointer,
// which becomes null if that window is deleted.
CProgressDlg::CProgressDlg(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
  setModal(false);
  const DialogUnits units(font());
  SetUpDialog(this, units, 255, 88, tr("Operation Progress Meter"));

  m_cancel = AddButton(this, units, "IDCANCEL", tr("Cancel"), 210, 5, 36, 14);
  m_caption = AddLabel(this, units, "static1017", tr("Encrypting/Decrypting File:"), 10, 5, 86, 8);
  m_source = AddLabel(this, units, "static1018", QStringLiteral("$$$INFILENAME"), 10, 15, 190, 8);
  AddLabel(this, units, "toFileLabel", tr("To File:"), 10, 30, 24, 8);
  m_target = AddLabel(this, units, "static1021", QStringLiteral("$$$OUTFILENAME"), 10, 40, 190, 8);
  m_bar = new QProgressBar(this);
  Place(m_bar, units, "progress1019", 10, 70, 235, 10);
  m_bar->setTextVisible(false);
  m_bar->setAccessibleName(windowTitle());
  m_method = AddLabel(this, units, "static1020", tr("Using *Crypt* Method"), 10, 55, 235, 8);
  m_method->setAlignment(Qt::AlignCenter);
  m_method->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FitHeightToFont(m_method);
  for (QLabel* label : {m_source, m_target})
    label->setMaximumSize(label->size());  // long paths are clipped, never widen the meter

  AddHelpKey(this, QStringLiteral("progress"));
  m_cancel->setDefault(true);
  m_cancel->setFocus(Qt::OtherFocusReason);
  connect(m_cancel, &QPushButton::clicked, this, &CProgressDlg::reject);
}

void CProgressDlg::Begin(const std::string& caption, const std::string& sourcePath,
                         const std::string& targetPath, const std::string& methodLine) {
  m_caption->setText(CoreText(caption));
  m_source->setText(NameText(sourcePath));
  m_target->setText(NameText(targetPath));
  m_method->setText(CoreText(methodLine));
  // Range and value are reset on every Begin, so a meter reused for a second file starts again at
  // 0.
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  // Fitted only after the new texts are in, so the dialog is sized for them.
  FitDialogToTexts(this, DialogUnits(font()));
  ShowMeter(this, m_mainWindow);
  emit Begun(QString::fromStdString(caption), QFile::decodeName(sourcePath.c_str()));
}

void CProgressDlg::SetPercent(int percent) {
  m_bar->setValue(percent);
  // One bounded pass over pending events, so the copy always resumes.
  QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpMilliseconds);
}

void CProgressDlg::ShowProgress(const std::string& currentPath, std::uint64_t bytesDone,
                                std::uint64_t bytesTotal) {
  m_source->setText(NameText(currentPath));
  const QLocale locale;
  const QString done = locale.formattedDataSize(static_cast<qint64>(bytesDone));
  // With a total of 0 the bar shows only the bytes done; otherwise it shows "done of total", both
  // sizes formatted by the default locale.
  m_bar->setFormat(
      bytesTotal == 0
          ? done
          : tr("%1 of %2").arg(done, locale.formattedDataSize(static_cast<qint64>(bytesTotal))));
  m_bar->setTextVisible(true);
}

void CProgressDlg::DestroyWindow() {
  hide();
}

// QDialog::reject is not called, so the dialog neither hides nor finishes; IsCancelled turns true
// once this has run.
void CProgressDlg::reject() {
  m_bCancel = 1;
}

}  // namespace quorvane
