// The document's bill of materials table.
#include "bom_window.h"

#include "host_control.h"
#include "host_language.h"
#include "bom_table.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tvhost::app {

BomWindow::BomWindow(Document& document, QWidget* parent)
    : QDialog(parent), document_(document) {
  setObjectName(QStringLiteral("dlgDocumentSpecification"));
  setWindowTitle(QStringLiteral("Спецификация документа"));
  auto* layout = new QVBoxLayout(this);
  table_ = new QTableWidget(0, 4, this);
  table_->setObjectName(QStringLiteral("tblBillOfMaterials"));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Поз."), QStringLiteral("Обозначение"), QStringLiteral("Наименование"), QStringLiteral("Кол.")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  table_->verticalHeader()->hide();
  layout->addWidget(table_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  auto* edit = buttons->addButton(QStringLiteral("Изменить..."), QDialogButtonBox::ActionRole);
  edit->setObjectName(QStringLiteral("btnEditSpecification"));
  connect(edit, &QPushButton::clicked, this, [this] { EditRow(table_->currentRow()); });
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(560, 320);
  Reload();
  TranslateWindow(this);
}

void BomWindow::Reload() {
  const std::vector<bom::Row> rows = bom::Rows(document_);
  entries_.clear();
  table_->setRowCount(static_cast<int>(rows.size()));
  int r = 0;
  for (const bom::Row& row : rows) {
    entries_.push_back(row.entry);
    const std::string cells[] = {row.position, row.designation, row.name, row.quantity};
    for (int c = 0; c < 4; ++c) table_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cells[c])));
    ++r;
  }
}

void BomWindow::EditRow(int row) {
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  // The same editing window as for a library's entry, through the host's input source.
  if (InputSource* input = control::GetInputSource()) input->EditSpecification(document_, entries_[row]);
  Reload();
}

}  // namespace tvhost::app
