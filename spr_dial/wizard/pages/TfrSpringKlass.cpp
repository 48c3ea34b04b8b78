// The spring class page.
#include "TfrSpringKlass.h"

#include "DropDownEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include <charconv>
#include <cmath>

#include "DiameterGrid.h"
#include "DropDownEdit.h"
#include "MaterialLists.h"
#include "NumericKeyFilter.h"
#include "PageTools.h"
#include "TSpinEdit.h"
#include "WizardShell.h"
#include "WizardHelp.h"
#include "standard_diameters.h"
#include "library_state.h"
#include "message_service.h"
#include "text_functions.h"
#include "translation.h"

namespace {

using spr::wizard::kDiameterCellWidth;
using spr::wizard::kDiameterColumns;
using spr::wizard::kDiameterRowHeight;
const QColor kRed(255, 0, 0);  // colour value 255

QString Tr(const char* text) { return QString::fromStdString(spr::Translate(text)); }
std::string T(const char* text) { return spr::Translate(text); }

// Edits show a point whatever the locale: the key filter turns a typed comma into one too.
QString General(double value) { return QString::fromStdString(spr::GeneralText(value, '.')); }

int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

// The value of a class or grade edit; one above the edit's maximum is cut to it, in the edit too.
int CutToMaximum(TSpinEdit* edit) {
  int value = edit->Value();
  if (value > edit->MaxValue()) {
    value = edit->MaxValue();
    edit->setText(QString::fromStdString(spr::IntText(value, 1)));
  }
  return value;
}

// A strict conversion: the whole text is one decimal number (a comma counts as the point).
bool Convert(const std::string& text, double& value) {
  std::string s = text;
  for (char& c : s)
    if (c == ',') c = '.';
  std::size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  if (start == s.size()) return false;
  const char* first = s.data() + start;
  const char* last = s.data() + s.size();
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

}  // namespace

TfrSpringKlass::TfrSpringKlass(QWidget* parent) : TfrBaseFrame(parent) {
  setObjectName(QStringLiteral("frSpringKlass"));
  const int labelX = 24;
  const int labelWidth = 260;
  const int editX = 300;
  const auto label = [this](QWidget* owner, const char* name, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, owner);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, 22);
    return l;
  };
  // Class and grade: one digit from 1 up to `maxValue`, starting at 1.
  const auto spin = [this](const char* name, int y, int maxValue) {
    auto* edit = new TSpinEdit(Body);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(editX, y, 64, 22);
    edit->SetMinValue(1);
    edit->SetMaxValue(maxValue);
    edit->setText(QStringLiteral("1"));
    spr::wizard::NumericKeyFilter::Install(edit, 1);
    return edit;
  };

  lblKlass = label(Body, "lblKlass", Tr("Класс пружины"), labelX, 14, labelWidth);
  EditKlass = spin("EditKlass", 14, 2);

  lblType = label(Body, "lblType", Tr("Разряд пружины"), labelX, 42, labelWidth);
  EditType = spin("EditType", 42, 4);
  spr::wizard::SetHelpContext(EditType, 39);

  LabelMat = label(Body, "LabelMat", Tr("Материал пружины"), labelX, 70, labelWidth);
  ComboBoxMat = new QComboBox(Body);
  ComboBoxMat->setObjectName(QStringLiteral("ComboBoxMat"));
  ComboBoxMat->setEditable(false);
  ComboBoxMat->setGeometry(editX, 70, 170, 22);
  BitBtnOth_Mat = new QToolButton(Body);
  BitBtnOth_Mat->setObjectName(QStringLiteral("BitBtnOth_Mat"));
  BitBtnOth_Mat->setGeometry(editX + 174, 70, 24, 22);
  BitBtnOth_Mat->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  BitBtnOth_Mat->setToolTip(Tr("Ввод свойств другого  материала"));
  BitBtnOth_Mat->hide();

  lblDiam1 = label(Body, "lblDiam1", QString(), labelX, 98, labelWidth);
  EditDiam1 = new QLineEdit(Body);
  EditDiam1->setObjectName(QStringLiteral("EditDiam1"));
  EditDiam1->setGeometry(editX, 98, 100, 22);
  EditDiam1->setMaxLength(10);
  spr::wizard::NumericKeyFilter::Install(EditDiam1, 6);

  pnlAddParam = new QWidget(Body);
  pnlAddParam->setObjectName(QStringLiteral("pnlAddParam"));
  pnlAddParam->setGeometry(0, EditDiam1->geometry().bottom() + 1 + 3, 532, 24);
  lblDpr1 = label(pnlAddParam, "lblDpr1", QString(), labelX, 0, labelWidth);
  EditDpr1 = new QLineEdit(pnlAddParam);
  EditDpr1->setObjectName(QStringLiteral("EditDpr1"));
  EditDpr1->setGeometry(editX, 0, 100, 22);
  EditDpr1->setTextMargins(0, 0, 18, 0);
  spr::wizard::NumericKeyFilter::Install(EditDpr1, 10);
  btnDpr1DropDown = new QToolButton(EditDpr1);
  btnDpr1DropDown->setObjectName(QStringLiteral("btnDpr1DropDown"));
  btnDpr1DropDown->setArrowType(Qt::DownArrow);
  btnDpr1DropDown->setFocusPolicy(Qt::NoFocus);
  btnDpr1DropDown->setCursor(Qt::ArrowCursor);
  btnDpr1DropDown->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
  btnDpr1DropDown->setGeometry(100 - 18, 2, 16, 18);

  // The drop-down panel with the grid of standard diameters.
  pnlDpr = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
  pnlDpr->setObjectName(QStringLiteral("pnlDpr"));
  pnlDpr->setFrameShape(QFrame::Box);
  pnlDpr->setLineWidth(1);
  StringGrid = new QTableWidget(pnlDpr);
  StringGrid->setObjectName(QStringLiteral("StringGrid"));
  spr::wizard::SetUpDiameterGrid(StringGrid);
  StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid->setShowGrid(true);
  QFont gridFont = StringGrid->font();
  gridFont.setPixelSize(10);
  StringGrid->setFont(gridFont);
  StringGrid->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px; }"));
  StringGrid->setTextElideMode(Qt::ElideNone);
  StringGrid->setWordWrap(false);
  StringGrid->setGeometry(1, 1, kDiameterColumns * kDiameterCellWidth, 5);
  pnlDpr->resize(kDiameterColumns * kDiameterCellWidth + 2, 7);

  for (QObject* watched : std::initializer_list<QObject*>{EditKlass, EditType, EditDiam1, ComboBoxMat, EditDpr1,
                                                          BitBtnOth_Mat, pnlDpr, StringGrid,
                                                          StringGrid->viewport()})
    watched->installEventFilter(this);

  connect(EditKlass, &QLineEdit::textChanged, this, [this] { EditKlassPropertiesChange(); });
  connect(EditType, &QLineEdit::textChanged, this, [this] { EditTypePropertiesChange(); });
  connect(ComboBoxMat, &QComboBox::currentIndexChanged, this, [this] { ComboBoxMatPropertiesChange(); });
  connect(BitBtnOth_Mat, &QToolButton::clicked, this, &TfrSpringKlass::BitBtnOth_MatClick);
  connect(EditDpr1, &QLineEdit::textChanged, this, [this] { EditDpr1Exit(); });
  connect(btnDpr1DropDown, &QToolButton::clicked, this, &TfrSpringKlass::EditDpr1PropertiesInitPopup);
  connect(StringGrid, &QTableWidget::cellClicked, this, &TfrSpringKlass::StringGridClick);
}

TfrSpringKlass::~TfrSpringKlass() = default;

int TfrSpringKlass::CalcKind() const { return spr::CalcKind; }

void TfrSpringKlass::SetNextEnabled(bool enabled) {
  if (WizardShell* shell = Shell()) shell->SetNextEnabled(enabled);
}

bool TfrSpringKlass::NextAllowedByMaterial() const {
  return !(spr::Input.OtherMaterial == 1 && spr::Input.OtherAllowStress == 0);
}

void TfrSpringKlass::prKlassCreate(QObject*) {
  spr::SpringInput& in = spr::Input;
  updating_ = true;
  // Step caption and the wire diameter of a verification.
  WizardShell* shell = Shell();
  const bool verify = CalcKind() == spr::kCalcVerify;
  if (shell) {
    if (CalcKind() == spr::kCalcDesign) shell->SetStepCaption(Tr("Проектный расчет"));
    if (verify) shell->SetStepCaption(Tr("Проверочный расчет"));
  }
  lblDpr1->setVisible(verify);
  EditDpr1->setVisible(verify);
  EditKlass->setText(QString::fromStdString(spr::IntText(in.SpringClass, 1)));
  EditType->setText(QString::fromStdString(spr::IntText(in.SpringGrade, 1)));
  updating_ = false;
  EditKlassPropertiesChange();
  EditTypePropertiesChange();
  if (spr::RemoveBlanks(in.MaterialName.text()).empty()) in.MaterialName.assign("Проволока Б-2");
  RebuildMaterialList();
  in.OtherMaterialName.assign(T(spr::wizard::kOtherMaterial));
  in.OtherMaterial = 0;
  EditDiam1->setText(General(in.OuterDiameter));
  {
    const QSignalBlocker block(EditDpr1);
    EditDpr1->setText(General(in.WireDiameter));
  }
  EditDiam1->show();
  pnlAddParam->show();
  EditType->SetMaxValue(3);
  lblDiam1->setText(Tr("Наружный") + QLatin1Char(' ') + Tr("диаметр") + QLatin1Char(' ') + Tr("пружины, мм"));
  lblDpr1->setText(Tr("Диаметр") + QLatin1Char(' ') + Tr("сечения") + QLatin1Char(' ') + Tr("проволоки, мм"));
  // Material defaults.
  if (!(in.Density > 0.0001)) in.Density = 8000;
  if (!(in.ShearModulus > 0.0001)) in.ShearModulus = 78500;
  if (!(in.ElasticModulus > 0.0001)) in.ElasticModulus = 206000;
  if (!(in.PoissonRatio > 0.0001)) in.PoissonRatio = in.ElasticModulus / (2 * in.ShearModulus) - 1;
  if (!(in.AllowStress > 0.0001)) in.AllowStress = 912;
  if (!(in.AllowStress2 > 0.0001)) in.AllowStress2 = 684;
  const auto exact =
      spr::wizard::MaterialListSource(materialList_).indexOf(QString::fromStdString(in.MaterialName.text()));
  if (exact >= 0 && exact < ComboBoxMat->count()) ComboBoxMat->setCurrentIndex(static_cast<int>(exact));
  if (verify) EditDpr1Exit();
}

void TfrSpringKlass::RebuildMaterialList() {
  spr::SpringInput& in = spr::Input;
  in.SpringClass = Nearest(spr::ReadNumber(EditKlass->text().toStdString()));
  in.SpringGrade = Nearest(spr::ReadNumber(EditType->text().toStdString()));
  int remembered = 0;
  {
    const QSignalBlocker block(ComboBoxMat);
    ComboBoxMat->clear();
    if (in.OtherMaterial) in.MaterialName.assign(spr::wizard::kOtherMaterial);
    // The stored name is the untranslated entry; a name stored by an older run in its translated form finds
    // its entry too.
    const QString wanted = QString::fromStdString(spr::TrimBlanks(in.MaterialName.text()));
    materialList_ = spr::wizard::MaterialListFor(in.SpringClass, in.SpringGrade);
    const QStringList& entries = spr::wizard::MaterialList(materialList_);
    const QStringList& sources = spr::wizard::MaterialListSource(materialList_);
    for (int i = 0; i < entries.size(); ++i) {
      ComboBoxMat->addItem(entries[i]);
      const auto same = [&](const QString& entry) {
        return QString::fromStdString(spr::TrimBlanks(entry.toStdString())) == wanted;
      };
      if ((i < sources.size() && same(sources[i])) || same(entries[i])) remembered = i;
    }
    ComboBoxMat->setCurrentIndex(remembered);
  }
  ComboBoxMatPropertiesChange();
  in.MaterialName.assign(spr::TrimBlanks(CurrentMaterialName()));
  if (in.OtherMaterial) in.MaterialName = in.OtherMaterialName;
}

std::string TfrSpringKlass::CurrentMaterialName() const {
  const QStringList& sources = spr::wizard::MaterialListSource(materialList_);
  const int index = ComboBoxMat->currentIndex();
  if (index >= 0 && index < sources.size()) return sources[index].toStdString();
  return ComboBoxMat->currentText().toStdString();
}

void TfrSpringKlass::ComboBoxMatPropertiesChange() {
  spr::SpringInput& in = spr::Input;
  const std::string text = CurrentMaterialName();
  in.MaterialName.assign(text);
  in.OtherMaterial = spr::TrimBlanks(text) == spr::wizard::kOtherMaterial ? 1 : 0;
  if (in.OtherMaterial == 1) {
    BitBtnOth_Mat->show();
    if (in.AllowStress != 0) in.OtherAllowStress = in.AllowStress;
    if (in.OtherAllowStress == 0) SetNextEnabled(false);
  } else {
    // A list material is rated from the engine's table: a catalogue identity left from before goes.
    in.MaterialId = spr::ShortString{};
    BitBtnOth_Mat->hide();
    SetNextEnabled(true);
  }
}

void TfrSpringKlass::EditKlassPropertiesChange() {
  if (updating_) return;
  spr::Input.SpringClass = CutToMaximum(EditKlass);
}

void TfrSpringKlass::EditTypePropertiesChange() {
  if (updating_) return;
  spr::Input.SpringGrade = CutToMaximum(EditType);
}

void TfrSpringKlass::EditKlassExit() { RebuildMaterialList(); }
void TfrSpringKlass::EditTypeExit() { RebuildMaterialList(); }

void TfrSpringKlass::BitBtnOth_MatClick() {
  if (WizardShell* shell = Shell()) shell->Open(WizardShell::Step::Material, sender());
}

void TfrSpringKlass::EditKlassKeyDown() {
  if (spr::Input.CalcKindCopy == spr::kCalcDesign) spr::wizard::SetHelpContext(this, 305);
  if (spr::Input.CalcKindCopy == spr::kCalcVerify) spr::wizard::SetHelpContext(this, 335);
}

bool TfrSpringKlass::DropDownVisible() const { return pnlDpr->isVisible(); }

void TfrSpringKlass::EditDpr1PropertiesInitPopup() {
  if (DropDownVisible()) {
    CloseDropDown();
    return;
  }
  const double outer = spr::ReadNumber(EditDiam1->text().toStdString());
  if (!(outer > 0)) {
    spr::wizard::ShowSpringDiameterMissing();
    return;
  }
  gridFilled_ = false;
  chosenFromGrid_ = false;
  selectedWire_ = spr::ReadNumber(EditDpr1->text().toStdString());
  FillGrid();
  SetNextEnabled(false);
  // Placed within the screen: a wizard near its right edge must not cut the last columns off.
  pnlDpr->move(spr::wizard::DropDownPlace(EditDpr1, pnlDpr->size(), Qt::AlignLeft));
  pnlDpr->show();
  StringGrid->setFocus(Qt::PopupFocusReason);
}

void TfrSpringKlass::FillGrid() {
  if (gridFilled_) return;
  gridFilled_ = true;
  const double outer = spr::ReadNumber(EditDiam1->text().toStdString());
  selectedWire_ = spr::NearestStandardDiameter(spr::LibraryFolder, selectedWire_);
  const std::vector<double> diameters =
      spr::ListStandardDiameters(spr::LibraryFolder, outer).value_or(std::vector<double>{});
  const int count = static_cast<int>(diameters.size());
  // Every row that holds a diameter is shown, the last one too when it is only partly filled.
  const int rows = spr::wizard::DiameterGridRows(count);
  const int previousRow = StringGrid->currentRow();
  const int previousColumn = StringGrid->currentColumn();
  StringGrid->clearContents();
  StringGrid->setRowCount(rows);
  bool matched = false;
  for (int i = 0; i < count; ++i) {
    const double v = diameters[static_cast<std::size_t>(i)];
    const int row = i / kDiameterColumns;
    const int column = i % kDiameterColumns;
    if (v == selectedWire_) {
      preselectColumn_ = column;
      preselectRow_ = row;
      matched = true;
    }
    auto* item = new QTableWidgetItem(spr::wizard::DiameterCellText(v));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StringGrid->setItem(row, column, item);
  }
  if (matched)
    StringGrid->setCurrentCell(preselectRow_, preselectColumn_);
  else if (previousRow >= 0 && previousRow < rows && previousColumn >= 0)
    StringGrid->setCurrentCell(previousRow, previousColumn);
  const int height = spr::wizard::DiameterGridHeight(rows);
  StringGrid->setFixedHeight(height);
  pnlDpr->setFixedSize(kDiameterColumns * kDiameterCellWidth + 2, height + 2);
}

void TfrSpringKlass::StringGridMouseMove(const QPoint& position) {
  if (StringGrid->rowCount() == 0) return;
  const int column = std::min(kDiameterColumns - 1, position.x() / kDiameterCellWidth);
  const int row = std::min(StringGrid->rowCount() - 1, position.y() / kDiameterRowHeight);
  if (row >= 0 && column >= 0) StringGrid->setCurrentCell(row, column);
}

void TfrSpringKlass::StringGridClick(int row, int column) {
  const QTableWidgetItem* item = StringGrid->item(row, column);
  if (!item || item->text().trimmed().isEmpty()) return;  // an empty cell of the last row offers nothing
  selectedWire_ = spr::ReadNumber(item->text().toStdString());
  StringGridDblClick();
}

void TfrSpringKlass::StringGridDblClick() {
  chosenFromGrid_ = true;
  EditDpr1->setText(QString::fromStdString(spr::TrimBlanks(spr::FixedText(6, 3, selectedWire_))));
  spr::Input.WireDiameter = selectedWire_;
  if (WizardShell* shell = Shell()) {
    shell->SetNextEnabled(true);
    CloseDropDown();
    shell->FocusNext();
  } else {
    CloseDropDown();
  }
}

void TfrSpringKlass::CloseDropDown() {
  if (pnlDpr->isVisible()) pnlDpr->hide();
}

void TfrSpringKlass::SetEditColour(QLineEdit* edit, bool red) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, red ? kRed : QColor(Qt::black));
  edit->setPalette(palette);
}

void TfrSpringKlass::EditDpr1Exit() {
  const double outer = spr::ReadNumber(EditDiam1->text().toStdString());
  if (outer > 0 && !DropDownVisible()) {
    double value = 0;
    if (Convert(spr::TrimNumberTail(EditDpr1->text().toStdString()), value) && value > 0) {
      spr::Input.WireDiameter = value;
      selectedWire_ = value;
      SetEditColour(EditDpr1, spr::NearestStandardDiameter(spr::LibraryFolder, value) != value);
    } else {
      SetEditColour(EditDpr1, true);  // not a diameter at all
    }
  }
  CloseDropDown();
}

bool TfrSpringKlass::ListParamSpringKlass() {
  spr::SpringInput& in = spr::Input;
  in.MaterialName.assign(CurrentMaterialName());
  const double springClass = spr::ReadNumber(EditKlass->text().toStdString());
  const double grade = spr::ReadNumber(EditType->text().toStdString());
  const double outer = spr::ReadNumber(EditDiam1->text().toStdString());
  const bool verify = CalcKind() == spr::kCalcVerify;
  const double wire = verify ? spr::ReadNumber(EditDpr1->text().toStdString()) : 0;
  in.SpringClass = Nearest(springClass);
  in.SpringGrade = Nearest(grade);
  in.OuterDiameter = outer;
  if (verify) in.WireDiameter = wire;
  // The first field missing is named, with what it allows, and gets the focus.
  struct Missing {
    bool missing;
    QWidget* field;
    const QLabel* caption;
    std::string allowed;
  };
  const std::string mm = " " + T("мм");
  const Missing checks[] = {
      {!(springClass > 0.0001), EditKlass, lblKlass, "1 \u2026 " + spr::IntText(EditKlass->MaxValue(), 0)},
      {!(grade > 0.0001), EditType, lblType, "1 \u2026 " + spr::IntText(EditType->MaxValue(), 0)},
      {!(outer > 0.0001), EditDiam1, lblDiam1, "> 0" + mm},
      {verify && !(wire > 0.0001), EditDpr1, lblDpr1, "> 0" + mm},
      // A material without its data: the material page has them.
      {!(in.Density > 0.0001 && in.ShearModulus > 0.0001), ComboBoxMat, LabelMat, std::string()},
  };
  for (const Missing& check : checks) {
    if (!check.missing) continue;
    spr::wizard::ShowFieldMessage(T("Не задан") + " " + T("один из необходимых параметров для расчета.") + "\r\n" +
                                      T("Проверьте правильность ввода исходных данных."),
                                  check.field, check.caption->text(), check.allowed);
    return false;
  }
  return true;
}

bool TfrSpringKlass::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == pnlDpr && type == QEvent::Hide) {
    // Closed without a choice: the wire diameter typed in the edit stands, so Next is offered again
    // unless the material forbids it.
    if (!chosenFromGrid_) SetNextEnabled(NextAllowedByMaterial());
    chosenFromGrid_ = false;
    return false;
  }
  if (watched == StringGrid->viewport() && type == QEvent::MouseMove) {
    StringGridMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    return false;
  }
  if ((watched == StringGrid || watched == pnlDpr) && type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      CloseDropDown();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      StringGridClick(StringGrid->currentRow(), StringGrid->currentColumn());
      return true;
    }
    return false;
  }
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == EditKlass || watched == EditDiam1 || watched == ComboBoxMat || watched == EditDpr1 ||
        watched == BitBtnOth_Mat)
      EditKlassKeyDown();
    if (watched == EditDpr1) {
      const bool open = key->key() == Qt::Key_F4 ||
                        (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
      if (open) {
        EditDpr1PropertiesInitPopup();
        return true;
      }
      if (key->key() == Qt::Key_Escape && DropDownVisible()) {
        CloseDropDown();
        return true;
      }
    }
    return false;
  }
  if (type == QEvent::FocusOut) {
    // Opening the drop-down moves the focus into it; that is no leaving of the edit.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
    if (watched == EditKlass) EditKlassExit();
    if (watched == EditType) EditTypeExit();
    if (watched == EditDpr1) EditDpr1Exit();
  }
  return false;
}
