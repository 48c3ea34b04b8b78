// The bill of materials of the current document in a table (position,
// designation, name, quantity); a double click or "Изменить..." opens the entry's editing window.
#pragma once

#include "document.h"

#include <QDialog>

class QTableWidget;

namespace tvhost::app {

class BomWindow : public QDialog {
  Q_OBJECT
 public:
  BomWindow(Document& document, QWidget* parent = nullptr);
  // Fills the table again from the document.
  void Reload();
  QTableWidget* table() const { return table_; }

 private:
  void EditRow(int row);

  Document& document_;
  QTableWidget* table_ = nullptr;
  std::vector<Ref> entries_;
};

}  // namespace tvhost::app
