// Walks a form's widgets and replaces their shown texts by the dictionary's, each kind by its own texts.
#include "TranslateForm.h"

#include "translation.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace spr {
namespace {

bool IsBlank(const QString& text) {
  for (const QChar c : text)
    if (c != u' ' && c != QChar(0)) return false;
  return true;
}

// A text property of the object: translated and written back when it is not blank and the translation
// differs (writing an unchanged tool tip would fix an implicit one, e.g. an action's).
void TranslateProperty(QObject* object, const char* name) {
  const int index = object->metaObject()->indexOfProperty(name);
  if (index < 0) return;
  const QMetaProperty property = object->metaObject()->property(index);
  if (property.typeId() != QMetaType::QString || !property.isWritable()) return;
  const QString text = property.read(object).toString();
  if (IsBlank(text)) return;
  const QString translated = TranslateText(text);
  if (translated != text) property.write(object, translated);
}

void TranslateHint(QObject* object) { TranslateProperty(object, "toolTip"); }

bool IsRadioGroup(const QObject* object) {
  const auto* group = qobject_cast<const QGroupBox*>(object);
  return group && !group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

void TranslateStringLists(QObject* view, const char* name) {
  const QVariant value = view->property(name);
  if (!value.isValid()) return;
  QVariantList columns = value.toList();
  for (QVariant& column : columns) {
    QStringList entries = column.toStringList();
    for (QString& entry : entries) entry = TranslateText(entry);
    column = entries;
  }
  view->setProperty(name, columns);
}

void TranslateColumns(QAbstractItemView* view) {
  if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
    QTreeWidgetItem* header = tree->headerItem();
    for (int i = 0; header && i < header->columnCount(); ++i) header->setText(i, TranslateText(header->text(i)));
  } else if (auto* table = qobject_cast<QTableWidget*>(view)) {
    for (int i = 0; i < table->columnCount(); ++i)
      if (QTableWidgetItem* item = table->horizontalHeaderItem(i)) item->setText(TranslateText(item->text()));
  } else if (QAbstractItemModel* model = view->model()) {
    for (int i = 0; i < model->columnCount(); ++i) {
      const QString title = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
      const QString translated = TranslateText(title);
      if (translated != title) model->setHeaderData(i, Qt::Horizontal, translated, Qt::DisplayRole);
    }
  }
  TranslateStringLists(view, "pickLists");
  TranslateStringLists(view, "keyLists");
}

void TranslateTabs(QTabBar* bar) {
  for (int i = 0; i < bar->count(); ++i) bar->setTabText(i, TranslateText(bar->tabText(i)));
}

void TranslateMemo(QObject* memo, const QString& text, void (*write)(QObject*, const QString&)) {
  if (IsBlank(text)) return;
  const QString joined = text.split(u'\n').join(QStringLiteral("||"));
  const QString translated = TranslateText(joined);
  if (translated != text) write(memo, translated);
}

// An input field's "text" is what the user typed, not a caption.
bool HoldsTypedText(const QObject* object) {
  return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

void TranslateCaption(QObject* object) {
  if (object->metaObject()->indexOfProperty("title") >= 0)
    TranslateProperty(object, "title");
  else if (!HoldsTypedText(object))
    TranslateProperty(object, "text");
}

// Parts that their owner translates, or inner parts of a composite widget, are not visited on their own.
bool IsTranslatedWithItsOwner(QObject* object, const QObject* form) {
  if (object->objectName().startsWith(QStringLiteral("qt_"))) return true;
  QObject* parent = object->parent();
  if (qobject_cast<QRadioButton*>(object) && IsRadioGroup(parent)) return true;
  if (qobject_cast<QLabel*>(object) && qobject_cast<QStatusBar*>(parent)) return true;
  if (auto* button = qobject_cast<QToolButton*>(object); button && button->defaultAction()) return true;
  if (auto* action = qobject_cast<QAction*>(object)) {
    auto* menu = qobject_cast<QMenu*>(parent);
    if (menu && menu->menuAction() == action) return true;  // the menu's title
  }
  for (QObject* above = parent; above && above != form; above = above->parent()) {
    if (qobject_cast<QComboBox*>(above) || qobject_cast<QAbstractSpinBox*>(above) ||
        qobject_cast<QTabBar*>(above) || qobject_cast<QAbstractItemView*>(above) ||
        qobject_cast<QLineEdit*>(above) || qobject_cast<QPlainTextEdit*>(above) ||
        qobject_cast<QTextEdit*>(above) || qobject_cast<QScrollBar*>(above))
      return true;
  }
  return false;
}

}  // namespace

QString TranslateText(const QString& text) {
  QString lookedUp = text;
  lookedUp.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  QString translated = QString::fromStdString(Translate(lookedUp.toStdString()));
  return translated.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void TranslateComponent(QObject* component) {
  if (component == nullptr) return;
  if (auto* view = qobject_cast<QAbstractItemView*>(component);
      view && (qobject_cast<QTreeView*>(view) || qobject_cast<QTableView*>(view))) {
    TranslateColumns(view);
  } else if (auto* tabs = qobject_cast<QTabWidget*>(component)) {
    for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, TranslateText(tabs->tabText(i)));
  } else if (auto* bar = qobject_cast<QTabBar*>(component)) {
    TranslateTabs(bar);  // a tab set: its tabs only
    return;
  } else if (auto* combo = qobject_cast<QComboBox*>(component)) {
    const QSignalBlocker blocker(combo);  // the page's handlers see no change of the selection
    const int current = combo->currentIndex();
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, TranslateText(combo->itemText(i)));
    combo->setCurrentIndex(current);
  } else if (IsRadioGroup(component)) {
    for (QRadioButton* item : component->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
      item->setText(TranslateText(item->text()));
    TranslateProperty(component, "title");
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(component)) {
    TranslateMemo(plain, plain->toPlainText(),
                  [](QObject* o, const QString& t) { static_cast<QPlainTextEdit*>(o)->setPlainText(t); });
  } else if (auto* rich = qobject_cast<QTextEdit*>(component)) {
    TranslateMemo(rich, rich->toPlainText(),
                  [](QObject* o, const QString& t) { static_cast<QTextEdit*>(o)->setPlainText(t); });
  } else if (auto* status = qobject_cast<QStatusBar*>(component)) {
    for (QLabel* panel : status->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      panel->setText(TranslateText(panel->text()));
  } else {
    TranslateCaption(component);
  }
  TranslateHint(component);
}

void TranslateForm(QWidget* form) {
  if (form == nullptr) return;
  TranslateProperty(form, "windowTitle");
  TranslateHint(form);
  QList<QPointer<QObject>> components;
  for (QObject* child : form->findChildren<QObject*>())
    if (!IsTranslatedWithItsOwner(child, form)) components.append(child);
  for (const QPointer<QObject>& component : components)
    if (component) TranslateComponent(component);
}

}  // namespace spr
