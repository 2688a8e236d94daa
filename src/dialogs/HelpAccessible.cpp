#include "dialogs/HelpAccessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <vector>

#include "dialogs/HelpWindow.h"

namespace quorvane {
namespace {

// One heading, paragraph or link of the guide.
class HelpPart : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  HelpPart(HelpWindow* window, QAccessible::Role role, QString text, QRectF place, QString href)
      : m_window(window),
        m_role(role),
        m_text(std::move(text)),
        m_place(place),
        m_href(std::move(href)) {}

  bool isValid() const override { return !m_window.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return m_window ? m_window->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(m_window.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return m_text;
    if (kind == QAccessible::Description && m_role == QAccessible::Link) return m_href;
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!m_window) return {};
    const QPoint scrolled(m_window->horizontalScrollBar()->value(),
                          m_window->verticalScrollBar()->value());
    const QRect inView = m_place.toAlignedRect().translated(-scrolled);
    return QRect(m_window->viewport()->mapToGlobal(inView.topLeft()), inView.size());
  }
  QAccessible::Role role() const override { return m_role; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.linked = m_role == QAccessible::Link;
    state.focusable = m_role == QAccessible::Link;
    if (m_window && !m_window->viewport()->rect().intersects(QRect(
                        m_window->viewport()->mapFromGlobal(rect().topLeft()), rect().size())))
      state.offscreen = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && m_role == QAccessible::Link)
      return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // A link is followed as a click follows it.
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (!m_window || name != pressAction()) return;
    const QUrl target = m_window->source().resolved(QUrl(m_href));
    if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https") ||
        target.scheme() == QLatin1String("mailto")) {
      QDesktopServices::openUrl(target);
    } else {
      m_window->setSource(target);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<HelpWindow> m_window;
  QAccessible::Role m_role;
  QString m_text;
  QRectF m_place;  // in the document
  QString m_href;
};

// The guide's window: its parts, then its scroll bars.
class HelpDocument : public QAccessibleWidget {
 public:
  explicit HelpDocument(HelpWindow* window)
      : QAccessibleWidget(window, QAccessible::Document), m_window(window) {}
  ~HelpDocument() override { DropParts(); }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return m_window->windowTitle();
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override {
    Refresh();
    return static_cast<int>(m_parts.size() + ScrollBars().size());
  }
  QAccessibleInterface* child(int index) const override {
    Refresh();
    if (index < 0) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    if (at < m_parts.size()) return m_parts[at];
    const std::vector<QWidget*> bars = ScrollBars();
    return at - m_parts.size() < bars.size()
               ? QAccessible::queryAccessibleInterface(bars[at - m_parts.size()])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    Refresh();
    for (std::size_t index = 0; index < m_parts.size(); ++index)
      if (m_parts[index] == child) return static_cast<int>(index);
    const std::vector<QWidget*> bars = ScrollBars();
    for (std::size_t index = 0; index < bars.size(); ++index)
      if (child && child->object() == bars[index]) return static_cast<int>(m_parts.size() + index);
    return -1;
  }

 private:
  std::vector<QWidget*> ScrollBars() const {
    std::vector<QWidget*> bars;
    for (QScrollBar* bar : {m_window->verticalScrollBar(), m_window->horizontalScrollBar()})
      if (bar->isVisible()) bars.push_back(bar);
    return bars;
  }

  // The parts of the document now shown, made again when it changed.
  void Refresh() const {
    const QTextDocument* document = m_window->document();
    if (document == m_document && document->revision() == m_revision && !m_parts.empty()) return;
    DropParts();
    m_document = document;
    m_revision = document->revision();
    const QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      const QString text = block.text().trimmed();
      if (text.isEmpty()) continue;
      const QRectF place = layout->blockBoundingRect(block);
      const bool heading = block.blockFormat().headingLevel() > 0;
      Add(new HelpPart(m_window, heading ? QAccessible::Heading : QAccessible::Paragraph, text,
                       place, {}));
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment piece = fragment.fragment();
        if (piece.isValid() && piece.charFormat().isAnchor() &&
            !piece.charFormat().anchorHref().isEmpty())
          Add(new HelpPart(m_window, QAccessible::Link, piece.text().trimmed(), place,
                           piece.charFormat().anchorHref()));
      }
    }
  }
  void Add(HelpPart* part) const {
    QAccessible::registerAccessibleInterface(part);
    m_parts.push_back(part);
  }
  void DropParts() const {
    for (HelpPart* part : m_parts)
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
    m_parts.clear();
  }

  HelpWindow* m_window;
  mutable const QTextDocument* m_document = nullptr;
  mutable int m_revision = -1;
  mutable std::vector<HelpPart*> m_parts;
};

QAccessibleInterface* HelpFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("quorvane::HelpWindow")) return nullptr;
  auto* window = qobject_cast<HelpWindow*>(object);
  return window ? new HelpDocument(window) : nullptr;
}

}  // namespace

void InstallHelpAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&HelpFactory);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace quorvane
