// Key filter of the wizard's numeric edits: digits, Backspace and one decimal point pass, a comma becomes a
// point, and once the text holds the field's length only Backspace passes.
//
// Reusable by every page (the class page too): `NumericKeyFilter::Install(edit, 10)`. Paste (keys, context
// menu, middle button), input-method commits and drops go through the same rule character by character, so
// they cannot bring into the edit what typing could not. Text set by the program is not filtered.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QLineEdit;

namespace spr::wizard {

class NumericKeyFilter : public QObject {
  Q_OBJECT
 public:
  // maxLength: from this many characters on only Backspace passes.
  explicit NumericKeyFilter(int maxLength, QObject* parent = nullptr);

  // Installs a filter on the edit (the filter is a child of the edit) and refuses drops on it.
  static NumericKeyFilter* Install(QLineEdit* edit, int maxLength = 10);

  int maxLength() const { return maxLength_; }

  // The character typing `typed` puts into a text that keeps `remaining` (the text without its selection):
  // the character itself, a point for a comma, or a null QChar when it is refused. A comma already in the
  // text (numbers shown with a decimal comma) counts as the one decimal separator.
  static QChar Accepted(const QString& remaining, QChar typed, int maxLength);

  // Whether an entry of a line edit's standard context menu is its Paste entry.
  static bool IsPasteAction(const QAction* action);

  // Inserts `text` at the cursor of `edit` as if it were typed key by key (what the paste paths use).
  void InsertTyped(QLineEdit* edit, const QString& text) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PasteFrom(QLineEdit* edit, bool selectionClipboard) const;
  bool ContextMenu(QLineEdit* edit, QEvent* event);

  int maxLength_;
};

}  // namespace spr::wizard
