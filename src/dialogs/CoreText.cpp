#include "dialogs/CoreText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <vector>

#include "dialogs/TextBytes.h"

namespace quorvane {
namespace {

constexpr char kContext[] = "Core";

// The texts of the operations with a hole for a name or a number, for the translations to
// know them; the fixed ones are listed in kFixedTexts below.
constexpr const char* kTemplates[] = {
    QT_TRANSLATE_NOOP("Core", "%1 was not found."),
    QT_TRANSLATE_NOOP("Core", "%1 contains an invalid path."),
    QT_TRANSLATE_NOOP("Core", "%1 could not be opened because there are too many open files."),
    QT_TRANSLATE_NOOP("Core", "Access to %1 was denied."),
    QT_TRANSLATE_NOOP("Core", "An unsupported or invalid file handle was associated with %1."),
    QT_TRANSLATE_NOOP("Core", "%1 could not be removed because it is the current directory."),
    QT_TRANSLATE_NOOP("Core", "%1 could not be created because the directory is full."),
    QT_TRANSLATE_NOOP("Core", "Seek failed on %1"),
    QT_TRANSLATE_NOOP("Core", "A hardware I/O error was reported while accessing %1."),
    QT_TRANSLATE_NOOP("Core", "A sharing violation occurred while accessing %1."),
    QT_TRANSLATE_NOOP("Core", "A locking violation occurred while accessing %1."),
    QT_TRANSLATE_NOOP("Core", "Disk full while accessing %1."),
    QT_TRANSLATE_NOOP("Core", "An attempt was made to access %1 past its end."),
    QT_TRANSLATE_NOOP("Core", "An unspecified error occurred while accessing %1."),
    QT_TRANSLATE_NOOP("Core", "Pass %1"),
    QT_TRANSLATE_NOOP("Core", "Please enter no more than %1 characters."),
    QT_TRANSLATE_NOOP("Core",
                      "The options were not saved. %1 The new options apply until the program "
                      "ends."),
    QT_TRANSLATE_NOOP("Core",
                      "%1 is no longer the file that was encrypted: it was changed or replaced "
                      "meanwhile. It was neither wiped nor deleted, and the encrypted file was "
                      "kept."),
    QT_TRANSLATE_NOOP("Core",
                      "%1 has other hard links, and wiping it would also zero the files they "
                      "name. It was neither wiped nor deleted, and the encrypted file was kept."),
    QT_TRANSLATE_NOOP("Core",
                      "%1 was wiped, but another file was put under its name meanwhile; that "
                      "file was not deleted."),
    QT_TRANSLATE_NOOP("Core",
                      "Reading back %1 did not give back %2 byte for byte, so %2 was neither "
                      "wiped nor deleted."),
    QT_TRANSLATE_NOOP("Core",
                      "System registry entries have been removed and the INI file (if any) was "
                      "deleted.\n\nLeft in place:%1"),
    QT_TRANSLATE_NOOP("Core",
                      "Not all of the system registry entries (or INI file) were removed.\n\nLeft "
                      "in place:%1"),
};

// The fixed texts of the operations; listed so that the translation tools extract them.
[[maybe_unused]] constexpr const char* kFixedTexts[] = {
    QT_TRANSLATE_NOOP("Core", "Cancelling Decryption."),
    QT_TRANSLATE_NOOP("Core", "Cancelling Encryption"),
    QT_TRANSLATE_NOOP("Core", "Cancelling Encryption Operation"),
    QT_TRANSLATE_NOOP("Core", "Cancelling Encryption Operation."),
    QT_TRANSLATE_NOOP("Core", "Cannot create encrypted file. Process aborted."),
    QT_TRANSLATE_NOOP("Core", "Cannot open file selected for encryption. Process aborted."),
    QT_TRANSLATE_NOOP("Core", "Decrypting File:"),
    QT_TRANSLATE_NOOP("Core", "Decryption Operation Cancelled."),
    QT_TRANSLATE_NOOP("Core", "Decryption Process Completed."),
    QT_TRANSLATE_NOOP("Core", "Encrypting File:"),
    QT_TRANSLATE_NOOP("Core", "Encryption Process Completed."),
    QT_TRANSLATE_NOOP("Core", "Invalid Encrypted File Name"),
    QT_TRANSLATE_NOOP("Core", "Not enough memory to complete the operation."),
    QT_TRANSLATE_NOOP("Core", "Password Check Cancelled."),
    QT_TRANSLATE_NOOP("Core",
                      "The file selected for encryption is too large (4 GB or more). Process "
                      "aborted."),
    QT_TRANSLATE_NOOP("Core", "The file you selected is not a Quorvane encrypted file."),
    QT_TRANSLATE_NOOP("Core",
                      "The password is correct, but the crypt is damaged: its contents are not "
                      "those that were encrypted."),
    QT_TRANSLATE_NOOP("Core", "The password you gave for this file is correct."),
    QT_TRANSLATE_NOOP("Core", "The password you gave for this file is incorrect."),
    QT_TRANSLATE_NOOP("Core",
                      "There is not enough memory to derive the key of this crypt. Close other "
                      "programs and try again."),
    QT_TRANSLATE_NOOP("Core",
                      "This crypt is damaged or has been altered, so it cannot be decrypted. "
                      "Nothing was written, and the crypt is kept."),
    QT_TRANSLATE_NOOP("Core",
                      "This crypt was made by a later version of Quorvane and cannot be "
                      "decrypted by this one."),
    QT_TRANSLATE_NOOP("Core",
                      "This file was encrypted using the 'Trashed' method and cannot be "
                      "decrypted."),
    QT_TRANSLATE_NOOP("Core",
                      "This password cannot be recorded in a crypt: its characters take too "
                      "many bytes. Use fewer characters, or characters of a Western European "
                      "keyboard."),
    QT_TRANSLATE_NOOP("Core", "Unable to create unencrypted file."),
    QT_TRANSLATE_NOOP("Core", "You Must Type A Password."),
    QT_TRANSLATE_NOOP("Core", "Passwords Do Not Match."),
    QT_TRANSLATE_NOOP("Core", "Unable to open dragged-and-dropped file for processing."),
    QT_TRANSLATE_NOOP("Core", "Unable to open file for decryption."),
    QT_TRANSLATE_NOOP("Core", "Unable to open file to read statistics from."),
    QT_TRANSLATE_NOOP("Core", "Unable to open original file to wipe."),
    QT_TRANSLATE_NOOP("Core", "Using Maximum Encryption Method"),
    QT_TRANSLATE_NOOP("Core", "Using Quick Decryption Method"),
    QT_TRANSLATE_NOOP("Core", "Using Quick Encryption Method"),
    QT_TRANSLATE_NOOP("Core", "Using Secure Decryption Method"),
    QT_TRANSLATE_NOOP("Core", "Using Secure Encryption Method"),
    QT_TRANSLATE_NOOP("Core", "Using Strong Decryption Method"),
    QT_TRANSLATE_NOOP("Core", "Using Strong Encryption Method"),
    QT_TRANSLATE_NOOP("Core", "Using Trashed Encryption Method"),
    QT_TRANSLATE_NOOP("Core",
                      "WARNING: A file encrypted using the TRASHED method can NEVER BE "
                      "DECRYPTED. Are you SURE?"),
    QT_TRANSLATE_NOOP("Core",
                      "WARNING: Decrypted file length does not match the length of the "
                      "original file stored in the encrypted header. The decrypted file may "
                      "have errors."),
    QT_TRANSLATE_NOOP("Core", "Quick (Method 1)"),
    QT_TRANSLATE_NOOP("Core", "Secure (Method 2)"),
    QT_TRANSLATE_NOOP("Core", "Maximum (Method 3)"),
    QT_TRANSLATE_NOOP("Core", "Trashed (Method 4)"),
    QT_TRANSLATE_NOOP("Core", "Strong (Method 5)"),
    QT_TRANSLATE_NOOP("Core", "Corrupt Header"),
    QT_TRANSLATE_NOOP("Core", "(kept inside the crypt)"),
    QT_TRANSLATE_NOOP("Core",
                      "System registry entries have been removed and the INI file (if any) was "
                      "deleted."),
    QT_TRANSLATE_NOOP("Core", "Not all of the system registry entries (or INI file) were removed."),
    QT_TRANSLATE_NOOP("Core", "Unable to open file for upgrade."),
    QT_TRANSLATE_NOOP("Core", "This crypt is already Strong."),
    QT_TRANSLATE_NOOP("Core",
                      "This file was encrypted using the 'Trashed' method and cannot be "
                      "upgraded."),
    QT_TRANSLATE_NOOP("Core", "Upgrade Cancelled."),
    QT_TRANSLATE_NOOP("Core",
                      "The length of this crypt does not match the length of the original file "
                      "stored in its header, so it cannot be upgraded. The crypt is kept."),
    QT_TRANSLATE_NOOP("Core",
                      "The original name recorded in this crypt is too long to be kept in a "
                      "Strong crypt, so it cannot be upgraded. The crypt is kept."),
    QT_TRANSLATE_NOOP("Core",
                      "The new password must differ from the old one, which the classic crypt "
                      "gives away."),
    QT_TRANSLATE_NOOP("Core", "Upgrade Process Completed."),
    QT_TRANSLATE_NOOP("Core",
                      "The old password is given away by the classic crypt's signature, so the "
                      "Strong crypt needs a new one."),
    QT_TRANSLATE_NOOP("Core",
                      "This crypt is damaged or has been altered, so it cannot be decrypted. The "
                      "output stops where the damage was found: what was written before it is "
                      "authentic but incomplete. The crypt is kept."),
};

// A template as a pattern: each hole matches a name (the same name where a hole repeats).
struct TemplatePattern {
  const char* source;
  QRegularExpression pattern;
};

std::vector<TemplatePattern> MakePatterns() {
  std::vector<TemplatePattern> patterns;
  for (const char* source : kTemplates) {
    const QString text = QString::fromUtf8(source);
    QString regex = QStringLiteral("^");
    bool seen[10] = {};
    qsizetype from = 0;
    for (;;) {
      const qsizetype hole = text.indexOf(u'%', from);
      if (hole < 0 || hole + 1 >= text.size() || !text[hole + 1].isDigit()) {
        regex += QRegularExpression::escape(text.mid(from));
        break;
      }
      regex += QRegularExpression::escape(text.mid(from, hole - from));
      const int n = text[hole + 1].digitValue();
      regex += seen[n] ? QStringLiteral("\\k<h%1>").arg(n) : QStringLiteral("(?<h%1>.+)").arg(n);
      seen[n] = true;
      from = hole + 2;
    }
    regex += u'$';
    patterns.push_back(
        {source, QRegularExpression(regex, QRegularExpression::DotMatchesEverythingOption)});
  }
  return patterns;
}

QString Translate(const char* source) {
  return QCoreApplication::translate(kContext, source);
}

QString TranslateText(const QString& text, bool inner) {
  const QByteArray key = text.toUtf8();
  const QString translated = Translate(key.constData());
  if (translated != text) return translated;
  static const std::vector<TemplatePattern> patterns = MakePatterns();
  for (const TemplatePattern& entry : patterns) {
    const QRegularExpressionMatch match = entry.pattern.match(text);
    if (!match.hasMatch()) continue;
    QString result = Translate(entry.source);
    // A hole may hold another text of the operations (the cause of a failure).
    QString first = match.captured(QStringLiteral("h1"));
    if (!inner) first = TranslateText(first, true);
    const QString second = match.captured(QStringLiteral("h2"));
    // Both holes at once, so that a name holding "%2" stays as it is.
    return second.isNull() ? result.arg(first) : result.arg(first, second);
  }
  return text;
}

}  // namespace

QString CoreText(const std::string& text) {
  return TranslateText(DisplayText(text), false);
}

}  // namespace quorvane
