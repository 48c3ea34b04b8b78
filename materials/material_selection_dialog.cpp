// The selection dialog. The material list is queried again for every class or search change (the search
// text is a bound parameter); the properties table follows the highlighted row.
#include "material_selection_dialog.h"

#include "catalogue.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace materials {

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kClassRole = Qt::UserRole + 1;

QString Q(const std::string& s) { return QString::fromStdString(s); }
// Texts shown go through Qt's translation: a host or library that speaks another language installs a
// translator for them (the dialog's own texts and the catalogue's class, property and unit names).
QString T(const char* text) { return QCoreApplication::translate("materials", text); }
QString T(const std::string& text) { return text.empty() ? QString() : T(text.c_str()); }

}  // namespace

MaterialSelectionDialog::MaterialSelectionDialog(const Catalogue& catalogue, int kind, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue) {
  setObjectName(QStringLiteral("MaterialSelectionDialog"));
  setWindowTitle(T("Материалы и сортаменты"));
  resize(1000, 560);

  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  edtSearch->setPlaceholderText(T("Поиск по наименованию, обозначению или стандарту"));
  edtSearch->setClearButtonEnabled(true);

  trvClasses = new QTreeWidget(this);
  trvClasses->setObjectName(QStringLiteral("trvClasses"));
  trvClasses->setHeaderLabel(T("Классы материалов"));
  // The column takes its longest class name; a narrow window scrolls rather than cutting names off.
  trvClasses->header()->setStretchLastSection(false);
  trvClasses->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

  lvMaterials = new QTreeWidget(this);
  lvMaterials->setObjectName(QStringLiteral("lvMaterials"));
  lvMaterials->setRootIsDecorated(false);
  lvMaterials->setUniformRowHeights(true);
  lvMaterials->setHeaderLabels({T("Наименование"), T("Обозначение"),
                                T("Стандарт")});
  lvMaterials->header()->setSectionResizeMode(QHeaderView::Interactive);
  lvMaterials->setColumnWidth(0, 190);
  lvMaterials->setColumnWidth(1, 130);

  tblProperties = new QTableWidget(0, 4, this);
  tblProperties->setObjectName(QStringLiteral("tblProperties"));
  tblProperties->setHorizontalHeaderLabels({T("Свойство"), T("Значение"),
                                            T("Единица"), T("Источник")});
  tblProperties->verticalHeader()->hide();
  tblProperties->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblProperties->setSelectionMode(QAbstractItemView::NoSelection);
  tblProperties->horizontalHeader()->setStretchLastSection(true);
  tblProperties->setColumnWidth(0, 190);
  tblProperties->setColumnWidth(1, 110);
  tblProperties->setColumnWidth(2, 80);

  splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(trvClasses);
  splitter->addWidget(lvMaterials);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);

  buttons = new QDialogButtonBox(this);
  btnSelect = buttons->addButton(T("Выбрать"), QDialogButtonBox::AcceptRole);
  btnSelect->setObjectName(QStringLiteral("btnSelect"));
  QPushButton* cancel = buttons->addButton(T("Отмена"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancelSelect"));
  btnSelect->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edtSearch);
  layout->addWidget(splitter, 3);
  auto* propertiesCaption = new QLabel(T("Свойства материала"), this);
  layout->addWidget(propertiesCaption);
  layout->addWidget(tblProperties, 2);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setWordWrap(true);
  lblStatus->hide();
  layout->addWidget(lblStatus);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(edtSearch, &QLineEdit::textChanged, this, [this] { FillMaterials(); });
  connect(trvClasses, &QTreeWidget::currentItemChanged, this, [this] { FillMaterials(); });
  connect(lvMaterials, &QTreeWidget::currentItemChanged, this, [this] { ShowProperties(); });
  connect(lvMaterials, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item) accept();
  });

  FillClasses(kind);
  FitClassTree();
  edtSearch->setFocus();
}

void MaterialSelectionDialog::FitClassTree() {
  // The tree as wide as its widest class name with its indentation, up to three fifths of the window.
  const int total = width() - 2 * layout()->contentsMargins().left() - splitter->handleWidth();
  trvClasses->resizeColumnToContents(0);
  const int wanted = trvClasses->columnWidth(0) + 2 * trvClasses->frameWidth() +
                     trvClasses->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  const int tree = std::min(wanted, total * 3 / 5);
  splitter->setSizes({tree, total - tree});
}

void MaterialSelectionDialog::FillClasses(int kind) {
  const QSignalBlocker blocker(trvClasses);
  trvClasses->clear();
  auto* all = new QTreeWidgetItem(trvClasses, {T("Все материалы")});
  all->setData(0, kIdRole, QString());
  std::map<std::string, QTreeWidgetItem*> items;
  for (const MaterialClass& c : catalogue_.Classes(kind)) {
    const auto parent = items.find(c.parentId);
    auto* item = parent != items.end() ? new QTreeWidgetItem(parent->second, {T(c.name)})
                                       : new QTreeWidgetItem(trvClasses, {T(c.name)});
    item->setData(0, kIdRole, Q(c.id));
    item->setToolTip(0, T(c.name));
    items[c.id] = item;
  }
  trvClasses->expandAll();
  trvClasses->setCurrentItem(all);
  FillMaterials();
}

void MaterialSelectionDialog::FillMaterials() {
  const QTreeWidgetItem* cls = trvClasses->currentItem();
  const std::string classId = cls ? cls->data(0, kIdRole).toString().toStdString() : std::string();
  const QSignalBlocker blocker(lvMaterials);
  lvMaterials->clear();
  std::vector<MaterialRow> materials;
  try {
    materials = catalogue_.Materials(classId, edtSearch->text().trimmed().toStdString());
  } catch (const CatalogueError& e) {
    ShowFailure(e.what());
  }
  QList<QTreeWidgetItem*> rows;
  for (const MaterialRow& m : materials) {
    auto* row = new QTreeWidgetItem({Q(m.name), Q(m.designation), Q(m.standard)});
    row->setData(0, kIdRole, Q(m.id));
    row->setData(0, kClassRole, Q(m.classId));
    row->setToolTip(0, Q(m.description));
    rows.push_back(row);
  }
  lvMaterials->addTopLevelItems(rows);
  ShowProperties();
}

void MaterialSelectionDialog::ShowProperties() {
  const QTreeWidgetItem* row = lvMaterials->currentItem();
  btnSelect->setEnabled(row != nullptr);
  tblProperties->setRowCount(0);
  if (!row) return;
  std::vector<PropertyRow> properties;
  try {
    properties = catalogue_.Properties(row->data(0, kIdRole).toString().toStdString());
  } catch (const CatalogueError& e) {
    ShowFailure(e.what());
  }
  tblProperties->setRowCount(static_cast<int>(properties.size()));
  int r = 0;
  for (const PropertyRow& p : properties) {
    tblProperties->setItem(r, 0, new QTableWidgetItem(T(p.name)));
    tblProperties->setItem(r, 1, new QTableWidgetItem(Q(p.value)));
    tblProperties->setItem(r, 2, new QTableWidgetItem(T(p.unit)));
    auto* source = new QTableWidgetItem(Q(p.source));
    source->setToolTip(Q(p.source));
    tblProperties->setItem(r, 3, source);
    ++r;
  }
}

void MaterialSelectionDialog::ShowFailure(const std::string& text) {
  // A catalogue that fails while the dialog is open leaves it usable: the reason is shown, nothing thrown
  // through the event loop.
  lblStatus->setText(T("Каталог недоступен:") + QLatin1Char(' ') + Q(text));
  lblStatus->show();
}

std::string MaterialSelectionDialog::SelectedObjectId() const {
  const QTreeWidgetItem* row = lvMaterials->currentItem();
  return row ? row->data(0, kIdRole).toString().toStdString() : std::string();
}

std::string MaterialSelectionDialog::SelectedClassId() const {
  const QTreeWidgetItem* row = lvMaterials->currentItem();
  return row ? row->data(0, kClassRole).toString().toStdString() : std::string();
}

}  // namespace materials
