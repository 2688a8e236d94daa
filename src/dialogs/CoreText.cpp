#include "dialogs/CoreText.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <vector>

#include "dialogs/TextBytes.h"

namespace quorvane {
namespace {

constexpr char kContext[] = "Core";

// The texts of the operations with a hole for a name or a number ("Access to %1 was denied."),
// read from the template of every translatable text that the build writes from the code's
// marks and carries in the resources.
std::vector<QString> HoledTexts() {
  std::vector<QString> texts;
  QFile file(QStringLiteral(":/quorvane/i18n/quorvane.ts"));
  if (!file.open(QIODevice::ReadOnly)) return texts;
  static const QRegularExpression hole(QStringLiteral("%[1-9]"));
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("source")) {
      const QString source = xml.readElementText();
      if (context == QLatin1String(kContext) && source.contains(hole)) texts.push_back(source);
    }
  }
  return texts;
}

// A template as a pattern: each hole matches a name (the same name where a hole repeats).
struct TemplatePattern {
  QByteArray source;
  QRegularExpression pattern;
};

std::vector<TemplatePattern> MakePatterns() {
  std::vector<TemplatePattern> patterns;
  for (const QString& text : HoledTexts()) {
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
        {text.toUtf8(), QRegularExpression(regex, QRegularExpression::DotMatchesEverythingOption)});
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
    QString result = Translate(entry.source.constData());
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
