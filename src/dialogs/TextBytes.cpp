/*
 * Converts between the core's byte strings and Qt text: file names go through QFile's name
 * encoding, everything else through UTF-8. The Take functions give back the earlier bytes whenever
 * those bytes, decoded, still equal the field's text. Bytes that do not decode exactly therefore
 * come back unchanged unless the user actually edited the text.
 */
#include "dialogs/TextBytes.h"

#include <string.h>
#include <QByteArray>
#include <QFile>

namespace quorvane {
namespace {

std::string ToStd(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray ToQt(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QString NameText(const std::string& bytes) {
  return QFile::decodeName(ToQt(bytes));
}

std::string NameBytes(const QString& text) {
  return ToStd(QFile::encodeName(text));
}

// For example, bytes that decode to text which would not encode back to the same bytes are
// returned as they were, as long as the field still shows that decoded text.
std::string TakeNameBytes(const QString& text, const std::string& previous) {
  if (NameText(previous) == text) return previous;
  return NameBytes(text);
}

SecretBuffer PasswordBytes(const QString& typed) {
  QByteArray utf8 = typed.toUtf8();
  SecretBuffer bytes = SecretBuffer::From(std::string_view(utf8.constData(), utf8.size()));
  // The array is this function's alone, so data() writes into the very bytes converted.
  if (!utf8.isEmpty()) explicit_bzero(utf8.data(), static_cast<std::size_t>(utf8.size()));
  return bytes;
}

QString DisplayText(const std::string& bytes) {
  return QString::fromUtf8(ToQt(bytes));
}

std::string TakeTextBytes(const QString& text, const std::string& previous) {
  // The rule is the same as for names, with UTF-8 on both sides.
  if (DisplayText(previous) == text) return previous;
  return ToStd(text.toUtf8());
}

}  // namespace quorvane
