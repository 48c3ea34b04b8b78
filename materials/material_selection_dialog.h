// The catalogue's selection dialog: material classes, the materials of the chosen class narrowed by a
// search field, and the properties of the highlighted material with their units and sources.
#pragma once

#include <QDialog>

#include <string>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace materials {

class Catalogue;

class MaterialSelectionDialog : public QDialog {
  Q_OBJECT
 public:
  // `kind` -1 offers every class, another value the classes of that kind. Catalogue failures while the
  // dialog fills itself are thrown as CatalogueError.
  MaterialSelectionDialog(const Catalogue& catalogue, int kind, QWidget* parent = nullptr);

  // The highlighted material and its class; empty when none is highlighted.
  std::string SelectedObjectId() const;
  std::string SelectedClassId() const;

 private:
  void FillClasses(int kind);
  void FillMaterials();
  void ShowProperties();
  void ShowFailure(const std::string& text);
  void FitClassTree();

  const Catalogue& catalogue_;
  QLineEdit* edtSearch = nullptr;
  QSplitter* splitter = nullptr;
  QTreeWidget* trvClasses = nullptr;
  QTreeWidget* lvMaterials = nullptr;
  QTableWidget* tblProperties = nullptr;
  QDialogButtonBox* buttons = nullptr;
  QPushButton* btnSelect = nullptr;
  QLabel* lblStatus = nullptr;
};

}  // namespace materials
