// Editing window of a bill-of-materials entry.
#include "bom_entry_dialog.h"

#include "host_language.h"
#include "bom_table.h"
#include "text_codec.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tvhost::app {

QString BomSectionName(std::int32_t section) {
  // The sections of a bill of materials in their order, numbered in fives as the style library does.
  switch (section) {
    case 5: return QStringLiteral("Документация");
    case 10: return QStringLiteral("Комплексы");
    case 15: return QStringLiteral("Сборочные единицы");
    case 20: return QStringLiteral("Детали");
    case 25: return QStringLiteral("Стандартные изделия");
    case 30: return QStringLiteral("Прочие изделия");
    case 35: return QStringLiteral("Материалы");
    case 40: return QStringLiteral("Комплекты");
    default: return QString();
  }
}

BomEntryDialog::BomEntryDialog(const SpecificationData& entry, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgBomEntry"));
  setWindowTitle(QStringLiteral("Объект спецификации"));
  auto* layout = new QVBoxLayout(this);
  // The section of the bill of materials the entry stands in, by its name (the style library and its
  // number are the program's business, not the user's).
  auto* source = new QLabel(QStringLiteral("Раздел спецификации: %1").arg(BomSectionName(entry.section)), this);
  source->setObjectName(QStringLiteral("lblSpecificationSource"));
  source->setVisible(!BomSectionName(entry.section).isEmpty());
  layout->addWidget(source);
  auto* form = new QFormLayout;
  static const char* const kCaptions[] = {"Формат", "Зона", "Позиция", "Обозначение", "Наименование",
                                          "Количество", "Примечание"};
  for (int column = 1; column <= bom::kColumnCount; ++column) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edtSpcColumn%1").arg(column));
    if (auto it = entry.values.find({column, 1}); it != entry.values.end())
      edit->setText(QString::fromStdString(Win1251ToUtf8(it->second.text)));
    form->addRow(QString::fromUtf8(kCaptions[column - 1]), edit);
    fields_[static_cast<std::size_t>(column - 1)] = edit;
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("btnSpecification"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(520, sizeHint().height());
  TranslateWindow(this);
}

void BomEntryDialog::Apply(SpecificationData& entry) const {
  for (int column = 1; column <= bom::kColumnCount; ++column) {
    const std::string text = Utf8ToWin1251(field(column)->text().toStdString());
    auto it = entry.values.find({column, 1});
    if (it != entry.values.end()) it->second.text = text;
    else if (!text.empty()) entry.values[{column, 1}] = SpecificationValue{8, text};
  }
}

}  // namespace tvhost::app
