/*
 * Renders each dialog, filled with sample values, to a PNG in the build folder's screenshots
 * directory. A table pairs each file name with a factory that builds, fills and usually shows one
 * dialog. For each factory, the loop lets pending events run, grabs the window, checks the
 * picture's size against the widget's and saves it. It then hides the window before the unique_ptr
 * destroys it.
 */
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <functional>
#include <memory>

#include "GuiTest.h"
#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CProgressDlg.h"
#include "dialogs/CStatsDlg.h"
#include "dialogs/CWipeDlg.h"
#include "dialogs/MessageBoxes.h"

namespace quorvane::test {
namespace {

using Screenshots = GuiTest;

// Renders every dialog as a person would see it and writes one PNG per dialog into
// <build>/screenshots, for looking at them beside their templates.
TEST_F(Screenshots, EveryDialogIsWrittenAsAPicture) {
  // QUORVANE_BINARY_DIR is a string literal joined at compile time, so the folder is fixed when
  // the test is built.
  const QString folder = QStringLiteral(QUORVANE_BINARY_DIR "/screenshots");
  // mkpath also succeeds when the folder already exists, so reruns overwrite the old pictures.
  ASSERT_TRUE(QDir().mkpath(folder));
  struct Shot {
    const char* file;
    // Returning a unique_ptr to QWidget lets one table hold every dialog type as well as a plain
    // QMessageBox.
    std::function<std::unique_ptr<QWidget>()> make;
  };
  const Shot shots[] = {
      {"encrypt-names",
       [] {
         auto d = std::make_unique<CEncryptNamesDlg>();
         d->m_strSource = "/home/ada/Documents/report.txt";
         d->show();
         // m_strSource is set before show and the target field after it, so the picture carries
         // both names.
         d->TargetField()->setText("/home/ada/Documents/report.crp");
         return d;
       }},
      {"decrypt-names",
       [] {
         auto d = std::make_unique<CDecryptNamesDlg>(false);
         d->show();
         d->SourceField()->setText("/home/ada/Documents/report.crp");
         return d;
       }},
      {"encrypt-password",
       [] {
         auto d = std::make_unique<CEncryptPasswordDlg>();
         d->show();
         TypeInto(d.get(), "edit1015", "secret");
         return d;
       }},
      {"encrypt-password-strong",
       [] {
         // The Strong kind adds the strength meter, which the Classic dialog lacks.
         auto d = std::make_unique<CEncryptPasswordDlg>(nullptr, PasswordKind::Strong);
         d->show();
         TypeInto(d.get(), "edit1015", "password1");
         return d;
       }},
      {"upgrade-password",
       [] {
         auto d = std::make_unique<CEncryptPasswordDlg>(nullptr, PasswordKind::Strong);
         // The reason text is set before showing, so it is laid out with the rest of the dialog.
         d->ShowReason(
             QStringLiteral("The old password is given away by the classic crypt's "
                            "signature, so the Strong crypt needs a new one."));
         d->show();
         TypeInto(d.get(), "edit1015", "secret");
         return d;
       }},
      {"decrypt-password",
       [] {
         auto d = std::make_unique<CDecryptPasswordDlg>();
         d->show();
         return d;
       }},
      {"progress-meter",
       [] {
         auto d = std::make_unique<CProgressDlg>();
         d->Begin("Encrypting File:", "/home/ada/Documents/report.txt",
                  "/home/ada/Documents/report.crp", "Using Secure Encryption Method");
         // 42 percent fills part of the bar, so the picture shows both its filled and empty parts.
         d->SetPercent(42);
         return d;
       }},
      {"wipe-meter",
       [] {
         auto d = std::make_unique<CWipeDlg>();
         d->Begin();
         d->SetBar(33);
         d->SetPassLabel("Pass 2");
         return d;
       }},
      {"statistics",
       [] {
         auto d = std::make_unique<CStatsDlg>();
         d->m_strCryptName = "/home/ada/Documents/report.crp";
         d->m_strCryptSize = "4147";
         d->m_strOriginalName = "/home/ada/Documents/report.txt";
         d->m_strOriginalSize = "4096";
         d->m_strMethod = "Secure (Method 2)";
         d->m_strHeaderSize = "51";
         d->m_strVersion = "1.0, 32-Bit (Win95/NT)";
         d->show();
         return d;
       }},
      {"options",
       [] {
         auto d = std::make_unique<COptionsDlg>();
         // Default-constructed options give the picture of the dialog as first opened;
         // options-secure below shows it with a method chosen.
         d->SetOptions(AppOptions{});
         d->show();
         return d;
       }},
      {"statistics-strong",
       [] {
         auto d = std::make_unique<CStatsDlg>();
         d->m_strCryptName = "/home/ada/Documents/report.crp";
         d->m_strCryptSize = "8835";
         d->m_strOriginalName = "(kept inside the crypt)";
         d->m_strOriginalSize = "4096";
         d->m_strMethod = "Strong (Method 5)";
         d->m_strHeaderSize = "76";
         d->m_strVersion = "1.0, 32-Bit (Win95/NT)";
         d->show();
         return d;
       }},
      {"options-secure",
       [] {
         auto d = std::make_unique<COptionsDlg>();
         AppOptions options;
         options.EncryptionMethod = "Secure";
         d->SetOptions(options);
         d->show();
         return d;
       }},
      {"progress-meter-strong",
       [] {
         auto d = std::make_unique<CProgressDlg>();
         d->Begin("Decrypting File:", "/home/ada/Documents/report.crp",
                  "/home/ada/Documents/report.txt", "Using Strong Decryption Method");
         d->SetPercent(64);
         return d;
       }},
      {"message-box",
       [] {
         // A plain box under the application title, as a reference for how the program's messages
         // look.
         auto d = std::make_unique<QMessageBox>(
             QMessageBox::Information, QString::fromLatin1(kApplicationTitle),
             QStringLiteral("Encryption Process Completed."), QMessageBox::Ok);
         d->show();
         return d;
       }},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.file);
    const auto window = shot.make();
    // Lets layout and pending paints finish before the grab.
    QCoreApplication::processEvents();
    const QImage image = window->grab().toImage();
    // The picture is in device pixels: a 400x300 window on a screen with ratio 2 must give an
    // 800x600 image.
    EXPECT_EQ(image.size(), window->size() * image.devicePixelRatio());
    EXPECT_TRUE(image.save(folder + "/" + shot.file + ".png"));
    // Hidden before the next shot, so earlier windows do not pile up on screen.
    window->hide();
  }
}

}  // namespace
}  // namespace quorvane::test
