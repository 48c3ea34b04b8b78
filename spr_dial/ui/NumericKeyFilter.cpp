// Key filter of the numeric edits: the per-key rule and every other way text can enter a line edit.
#include "NumericKeyFilter.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

namespace spr::wizard {
namespace {

QString TextWithoutSelection(const QLineEdit* edit) {
  QString text = edit->text();
  if (edit->hasSelectedText()) text.remove(edit->selectionStart(), edit->selectedText().size());
  return text;
}

bool IsControlText(const QString& text) {
  for (const QChar c : text)
    if (c.isPrint()) return false;
  return true;
}

}  // namespace

NumericKeyFilter::NumericKeyFilter(int maxLength, QObject* parent) : QObject(parent), maxLength_(maxLength) {}

NumericKeyFilter* NumericKeyFilter::Install(QLineEdit* edit, int maxLength) {
  auto* filter = new NumericKeyFilter(maxLength, edit);
  edit->installEventFilter(filter);
  edit->setAcceptDrops(false);
  return filter;
}

QChar NumericKeyFilter::Accepted(const QString& remaining, QChar typed, int maxLength) {
  if (remaining.size() >= maxLength) return {};
  if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) return typed;
  if (typed == QLatin1Char('.') || typed == QLatin1Char(',')) {
    if (remaining.contains(QLatin1Char('.')) || remaining.contains(QLatin1Char(','))) return {};
    return QLatin1Char('.');
  }
  return {};
}

void NumericKeyFilter::InsertTyped(QLineEdit* edit, const QString& text) const {
  if (edit->isReadOnly() || !edit->isEnabled()) return;
  for (const QChar c : text) {
    const QChar accepted = Accepted(TextWithoutSelection(edit), c, maxLength_);
    if (!accepted.isNull()) edit->insert(QString(accepted));
  }
}

void NumericKeyFilter::PasteFrom(QLineEdit* edit, bool selectionClipboard) const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  if (selectionClipboard && !clipboard->supportsSelection()) return;
  InsertTyped(edit, clipboard->text(selectionClipboard ? QClipboard::Selection : QClipboard::Clipboard));
}

// Newer Qt names the entry "edit-paste"; older Qt is known by the Paste shortcut behind the tab of its text.
bool NumericKeyFilter::IsPasteAction(const QAction* action) {
  if (action->objectName() == QLatin1String("edit-paste")) return true;
  const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  return !shortcut.isEmpty() && action->text().endsWith(QLatin1Char('\t') + shortcut);
}

// The standard menu, with its Paste entry routed through the filter.
bool NumericKeyFilter::ContextMenu(QLineEdit* edit, QEvent* event) {
  std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  if (!menu) return false;
  for (QAction* action : menu->actions()) {
    if (!IsPasteAction(action)) continue;
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, [this, edit] { PasteFrom(edit, false); });
  }
  menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
  return true;
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Paste)) {
        PasteFrom(edit, false);
        return true;
      }
      if (key->key() == Qt::Key_Backspace || key->text().isEmpty() || IsControlText(key->text()))
        return false;  // Backspace, navigation, Delete
      // Ctrl (without Alt, which makes AltGr) and Meta combinations are shortcuts; a line edit types none.
      const Qt::KeyboardModifiers modifiers = key->modifiers();
      if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier))
        return false;
      if (edit->isReadOnly()) return false;
      if (key->text().size() == 1) {
        const QChar accepted = Accepted(TextWithoutSelection(edit), key->text().front(), maxLength_);
        if (accepted.isNull()) return true;
        if (accepted == key->text().front()) return false;  // the edit types it itself
      }
      InsertTyped(edit, key->text());
      return true;
    }
    case QEvent::InputMethod: {
      auto* method = static_cast<QInputMethodEvent*>(event);
      if (method->commitString().isEmpty()) return false;
      InsertTyped(edit, method->commitString());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) return false;
      PasteFrom(edit, true);
      return true;
    case QEvent::ContextMenu:
      return ContextMenu(edit, event);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      event->ignore();
      return true;
    default:
      return false;
  }
}

}  // namespace spr::wizard
