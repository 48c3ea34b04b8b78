// The texts a window shows or can show, for the tests of the interface languages: every text property of
// every object of a widget tree (captions, titles, hints, values), combo box items, tabs, menu actions, and
// the titles and cells of item views.
#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTabBar>

#include <vector>

namespace shown_texts {

struct Shown {
  QString where;  // the object's name, else its class
  QString text;
};

inline void Collect(const QObject* root, std::vector<Shown>& into) {
  QList<const QObject*> objects{root};
  for (const QObject* child : root->findChildren<const QObject*>()) objects << child;
  for (const QObject* o : objects) {
    const QString where =
        o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
    auto add = [&](const QString& text) {
      if (!text.trimmed().isEmpty()) into.push_back({where, text});
    };
    const QMetaObject* meta = o->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      const QByteArray name = property.name();
      if (property.typeId() != QMetaType::QString || name == "objectName" || name == "styleSheet") continue;
      add(property.read(o).toString());
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(o))
      for (int i = 0; i < combo->count(); ++i) add(combo->itemText(i));
    if (const auto* tabs = qobject_cast<const QTabBar*>(o))
      for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i));
    if (const auto* view = qobject_cast<const QAbstractItemView*>(o); view && view->model()) {
      const QAbstractItemModel* model = view->model();
      for (int c = 0; c < model->columnCount(); ++c) add(model->headerData(c, Qt::Horizontal).toString());
      for (int r = 0; r < model->rowCount(); ++r) {
        add(model->headerData(r, Qt::Vertical).toString());
        for (int c = 0; c < model->columnCount(); ++c) add(model->index(r, c).data().toString());
      }
    }
    if (const auto* menu = qobject_cast<const QMenu*>(o))
      for (const QAction* action : menu->actions()) add(action->text());
  }
}

inline bool HasCyrillic(const QString& text) {
  static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  return text.contains(cyrillic);
}

}  // namespace shown_texts
