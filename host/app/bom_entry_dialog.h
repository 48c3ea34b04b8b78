// The host's editing window of a bill-of-materials entry: the columns of the parts list (format, zone,
// position, designation, name, quantity, note) as fields the user changes before confirming.
#pragma once

#include "document.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace tvhost::app {

// The name of a bill-of-materials section by the style library's number (20: "Детали"); empty for a number
// of no section.
QString BomSectionName(std::int32_t section);

class BomEntryDialog : public QDialog {
  Q_OBJECT
 public:
  // Shows the entry's first-line values of columns 1..7; other values of the entry are kept as they are.
  BomEntryDialog(const SpecificationData& entry, QWidget* parent = nullptr);
  // Writes the fields back into the entry (Windows-1251, value type text for a column it lacked).
  void Apply(SpecificationData& entry) const;
  QLineEdit* field(int column) const { return fields_[static_cast<std::size_t>(column - 1)]; }

 private:
  std::array<QLineEdit*, 7> fields_{};
};

}  // namespace tvhost::app
