// Translation of the texts that Qt widgets show, through the library's dictionary.
#pragma once

#include <QString>

class QObject;
class QWidget;

namespace spr {

// Translate() for a Qt text: its "\n" line breaks are looked up as CR LF and come back as "\n".
QString TranslateText(const QString& text);

// Translates one component's texts in place, by kind:
//   QTreeWidget, QTableView, QTableWidget, QTreeView: every column title (blank ones too); pick and key lists
//     given as the view's dynamic properties "pickLists" / "keyLists" (one QStringList per column); hint
//   QTabWidget: every tab, then the hint; a QTabBar of its own: every tab
//   QComboBox: every item, the current index kept; then the hint
//   QGroupBox holding QRadioButtons (a radio group): every item, then the title, then the hint
//   QPlainTextEdit, QTextEdit (memo): all lines as one text with "||" between them; then the hint
//   QStatusBar: the text of every QLabel panel; then the hint
//   anything else: the "title" or else the "text" property (not the typed text of an input field), then
//     the hint ("toolTip")
// Blank captions and hints (empty, blanks and zero characters only) are left alone.
void TranslateComponent(QObject* component);

// The form's caption (window title) and hint, then every component it holds.
void TranslateForm(QWidget* form);

}  // namespace spr
