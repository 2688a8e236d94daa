#pragma once

#include <QDialog>
#include <string>

#include "services/CryptStatistics.h"

class QLabel;

namespace quorvane {

// "Encrypted File Information": the seven values of a crypt, filled by the caller before the
// dialog is shown (SetStatistics formats a reading) and copied into their controls when it
// opens. Long values are clipped.
class CStatsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CStatsDlg(QWidget* parent = nullptr);

  std::string m_strCryptName;
  std::string m_strCryptSize;
  std::string m_strOriginalName;
  std::string m_strOriginalSize;
  std::string m_strMethod;
  std::string m_strHeaderSize;
  std::string m_strVersion;

  // The seven values of a crypt's statistics as the dialog shows them: the sizes in decimal, a
  // name in a Windows code page converted, the method and version as their labels.
  void SetStatistics(const CryptStatistics& statistics);

  int exec() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();

  QLabel* m_values[7];
};

}  // namespace quorvane
