// User variant panel: its three input variants, the check, the diameter list and the turns strip.
#include "UserVariantPanel.h"

#include "DiameterGrid.h"
#include "DropDownEdit.h"
#include "NumericKeyFilter.h"
#include "PageTools.h"
#include "TightCellDelegate.h"
#include "TurnsStrip.h"
#include "TurnsStripRules.h"
#include "standard_diameters.h"
#include "library_state.h"
#include "text_functions.h"
#include "translation.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace spr::wizard {
namespace {

constexpr int kEditWidth = 96;

DropDownEdit* MakeVariantDropDown(QWidget* parent, const char* name) {
  DropDownEdit* edit = MakeDropDown(parent, name);
  edit->setFixedWidth(kEditWidth);
  return edit;
}

QLineEdit* MakeVariantEdit(QWidget* parent, const char* name) {
  QLineEdit* edit = MakeNumericEdit(parent, name, 10);
  edit->setFixedWidth(kEditWidth);
  return edit;
}

QWidget* MakeVariantPage(const char* name, std::initializer_list<std::pair<QLabel*, QWidget*>> rows) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(name));
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 2, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int row = 0;
  for (const auto& [label, edit] : rows) {
    label->setParent(page);
    edit->setParent(page);
    grid->addWidget(label, row, 0, Qt::AlignVCenter);
    grid->addWidget(edit, row, 1, Qt::AlignVCenter);
    ++row;
  }
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(0, 1);
  return page;
}

}  // namespace

UserVariantPanel::UserVariantPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("pnlUserData"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);

  cmbVariantUser = new QComboBox(this);
  cmbVariantUser->setObjectName(QStringLiteral("cmbVariantUser"));
  for (const char* item : {"Вариант ввода I", "Вариант ввода II", "Вариант ввода III"})
    cmbVariantUser->addItem(Caption(item));
  const auto makeButton = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setIcon(style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setFixedSize(22, 22);
    return button;
  };
  ButtonApply = makeButton("ButtonApply", QStyle::SP_BrowserReload,
                           Caption("Рассчитать пружину,") + QLatin1Char('\n') + Caption("не выходя из диалога"));
  ButtonOK = makeButton("ButtonOK", QStyle::SP_DialogApplyButton, Caption("Рассчитать пружину"));

  lblDpr = MakeLabel(this, "lblDpr", "Диаметр проволоки, мм");
  EditDpr = MakeVariantDropDown(this, "EditDpr");
  lblN_Spire = MakeLabel(this, "lblN_Spire", "Число рабочих витков");
  EditNs = MakeVariantDropDown(this, "EditNs");
  lblT = MakeLabel(this, "lblT", "Шаг пружины, мм");
  edtStep = MakeVariantEdit(this, "edtStep");
  lblN_Spire1 = MakeLabel(this, "lblN_Spire1", "Число рабочих витков");
  EditNs_ = MakeVariantDropDown(this, "EditNs_");
  lblDpr1 = MakeLabel(this, "lblDpr1", "Диаметр проволоки, мм");
  EditDpr1 = MakeVariantDropDown(this, "EditDpr1");
  lblF3 = MakeLabel(this, "lblF3", "Момент силы пружины при||максимальной деформации, Нмм");
  edtF3 = MakeVariantEdit(this, "edtF3");
  lblS3 = MakeLabel(this, "lblS3", "Максимальный угол||закручивания пружины, градус");
  edtL3 = MakeVariantEdit(this, "edtL3");
  for (DropDownEdit* edit : {EditDpr, EditDpr1}) NumericKeyFilter::Install(edit, 10);
  // The turn counts come from the strip only; EditNs and EditNs_ always show the same text.
  for (DropDownEdit* edit : {EditNs, EditNs_}) edit->setReadOnly(true);

  pclVariant = new QStackedWidget(this);
  pclVariant->setObjectName(QStringLiteral("pclVariant"));
  tstVar1 = MakeVariantPage("tstVar1", {{lblDpr, EditDpr}, {lblN_Spire, EditNs}});
  tstVar2 = MakeVariantPage("tstVar2", {{lblT, edtStep}, {lblN_Spire1, EditNs_}});
  tstVar3 = MakeVariantPage("tstVar3", {{lblDpr1, EditDpr1}, {lblF3, edtF3}, {lblS3, edtL3}});
  for (QWidget* page : {tstVar1, tstVar2, tstVar3}) pclVariant->addWidget(page);

  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  top->addWidget(cmbVariantUser);
  top->addStretch(1);
  top->addWidget(ButtonApply);
  top->addWidget(ButtonOK);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 5, 6, 5);
  layout->setSpacing(4);
  layout->addLayout(top);
  layout->addWidget(pclVariant);

  // The diameter list.
  pnlDpr = new QFrame(this);
  pnlDpr->setObjectName(QStringLiteral("pnlDpr"));
  pnlDpr->setFrameShape(QFrame::NoFrame);
  StringGrid = new QTableWidget(pnlDpr);
  StringGrid->setObjectName(QStringLiteral("StringGrid"));
  SetUpDiameterGrid(StringGrid);
  QFont small = StringGrid->font();
  small.setPixelSize(11);
  StringGrid->setFont(small);
  StringGrid->setItemDelegate(new TightCellDelegate(StringGrid));
  StringGrid->viewport()->installEventFilter(this);
  StringGrid->installEventFilter(this);
  auto* listLayout = new QVBoxLayout(pnlDpr);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(StringGrid);
  EditDpr->SetPopup(pnlDpr);
  EditDpr1->SetPopup(pnlDpr);

  // The turns strip.
  pnlNSPI = new TurnsStrip(QStringLiteral("pnlNSPI"), QStringLiteral("ButtonLeft"), QStringLiteral("StringGridN"),
                           QStringLiteral("ButtonRight"), this);
  pnlNSPI->SetRules({FillTurnsStrip, StepTurnsDown, StepTurnsUp});
  EditNs->SetPopup(pnlNSPI, Qt::AlignRight);
  EditNs_->SetPopup(pnlNSPI, Qt::AlignRight);

  connect(cmbVariantUser, &QComboBox::currentIndexChanged, this, &UserVariantPanel::cmbVariantUserPropertiesChange);
  connect(pclVariant, &QStackedWidget::currentChanged, this, [this] { pclVariantChange(); });
  connect(ButtonApply, &QToolButton::clicked, this, &UserVariantPanel::ApplyRequested);
  connect(ButtonOK, &QToolButton::clicked, this, &UserVariantPanel::OkRequested);
  for (DropDownEdit* edit : {EditDpr, EditDpr1}) {
    connect(edit, &DropDownEdit::InitPopup, this, [this, edit] { EditDprPropertiesInitPopup(edit); });
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditDprPropertiesChange(edit); });
    edit->installEventFilter(this);
  }
  for (DropDownEdit* edit : {EditNs, EditNs_})
    connect(edit, &DropDownEdit::InitPopup, this, [this, edit] { EditNsPropertiesInitPopup(edit); });
  connect(pnlNSPI, &TurnsStrip::CellPicked, this, &UserVariantPanel::StringGridNClick);
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{EditDpr, EditDpr1, EditNs, EditNs_, edtStep, edtF3, edtL3})
    connect(edit, &QLineEdit::textChanged, this, &UserVariantPanel::UpdateCalculateButtons);
  hide();
}

void UserVariantPanel::Prepare(const SpringResult& spring) {
  standardRead_ = false;
  {
    // Both diameter fields are filled together; their colours follow below.
    selectedDiameter_ = spring.WireDiameter;
    EditDpr->setText(GeneralEditText(spring.WireDiameter));
    EditDpr1->setText(GeneralEditText(spring.WireDiameter));
  }
  Input.WireDiameter = spring.WireDiameter;
  Input.WorkTurns = spring.Turns;
  EditNs->setText(GeneralEditText(spring.Turns));
  EditNs_->setText(GeneralEditText(spring.Turns));
  // The chosen spring's own pitch d + a (close wound: d); the relative clearance is no length.
  const double gap = std::isfinite(spring.HookGap) && spring.HookGap > 0 ? spring.HookGap : 0.0;
  edtStep->setText(GeneralEditText(spring.WireDiameter + gap));
  // Written with the interface's separator (a comma in Russian); either reads back.
  edtF3->setText(FromStd(InterfaceNumber(spring.TorqueM3, 3)));
  edtL3->setText(FromStd(InterfaceNumber(spring.TwistAngle3, 3)));
  MarkStandard();
  if (cmbVariantUser->currentIndex() == 0) pclVariantChange();
  else cmbVariantUser->setCurrentIndex(0);
}

void UserVariantPanel::PrepareEmpty() {
  standardRead_ = false;
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{EditDpr, EditDpr1, EditNs, EditNs_, edtStep, edtF3, edtL3})
    edit->clear();
  if (cmbVariantUser->currentIndex() == 0) pclVariantChange();
  else cmbVariantUser->setCurrentIndex(0);
}

int UserVariantPanel::ActiveVariant() const { return pclVariant->currentIndex(); }

bool UserVariantPanel::VariantValid() const {
  switch (ActiveVariant()) {
    case 0:
      return ReadEdit(EditDpr->text()) > 0.01 && ReadEdit(EditNs->text()) > 1;
    case 1:
      return ReadEdit(edtStep->text()) > Input.Clearance && ReadEdit(EditNs_->text()) > 1;
    case 2:
      return ReadEdit(EditDpr1->text()) > 0.01 && ReadEdit(edtF3->text()) > Input.TorqueM2 &&
             ReadEdit(edtL3->text()) > Input.WorkAngle;
    default:
      return false;
  }
}

void UserVariantPanel::cmbVariantUserPropertiesChange(int index) {
  if (index >= 0 && index != pclVariant->currentIndex()) pclVariant->setCurrentIndex(index);
  else pclVariantChange();
}

void UserVariantPanel::pclVariantChange() {
  UpdateCalculateButtons();
  HideDropDowns();
}

void UserVariantPanel::UpdateCalculateButtons() {
  const bool valid = VariantValid();
  ButtonApply->setEnabled(valid);
  ButtonOK->setEnabled(valid);
}

void UserVariantPanel::CopyIntoInput() const {
  switch (ActiveVariant()) {
    case 0:
      Input.WireDiameter = ReadEdit(EditDpr->text());
      Input.WorkTurns = ReadEdit(EditNs->text());
      break;
    case 1:
      Input.EngineValue936 = ReadEdit(edtStep->text());
      Input.WorkTurns = ReadEdit(EditNs->text());
      break;
    case 2:
      Input.WireDiameter = ReadEdit(EditDpr1->text());
      Input.EngineValue984 = ReadEdit(edtF3->text());
      Input.EngineValue1016 = ReadEdit(edtL3->text());
      break;
    default:
      break;
  }
}

void UserVariantPanel::HideDropDowns() {
  pnlNSPI->hide();
  pnlDpr->hide();
}

// --- wire diameters ---

bool UserVariantPanel::IsStandard(double diameter) {
  if (!standardRead_) {
    standard_ = ReadAllStandardDiameters(LibraryFolder);  // no message: the list reports a missing base
    standardRead_ = true;
  }
  if (!standard_) return true;  // without the base nothing can be called non-standard
  return std::any_of(standard_->begin(), standard_->end(),
                     [diameter](double v) { return std::fabs(v - diameter) < 1e-9; });
}

// Each diameter field is red exactly while its own value is not a standard diameter.
void UserVariantPanel::MarkStandard() {
  for (QLineEdit* edit : {static_cast<QLineEdit*>(EditDpr), static_cast<QLineEdit*>(EditDpr1)}) {
    const double value = ReadNumberChecked(TrimNumberTail(ToStd(edit->text())));
    SetRedFont(edit, value > 0 && !IsStandard(value));
  }
}

void UserVariantPanel::EditDprPropertiesChange(QLineEdit* edit) {
  if (Input.OuterDiameter > 0 && !pnlDpr->isVisible()) {
    const double value = ReadNumberChecked(TrimNumberTail(ToStd(edit->text())));
    if (value > 0) {
      Input.WireDiameter = value;
      selectedDiameter_ = value;
      MarkStandard();
    }
  }
  pnlDpr->hide();
}

void UserVariantPanel::EditDprPropertiesInitPopup(DropDownEdit* edit) {
  if (!(Input.OuterDiameter > 0)) {
    ShowSpringDiameterMissing();
    edit->RejectPopup();
    return;
  }
  selectedDiameter_ = ReadEdit(edit->text());
  Input.WireDiameter = selectedDiameter_;
  StringGrid->clearContents();
  StringGrid->setRowCount(0);
  // The list reports a missing base ("База SPCES000.DBF не доступна") once.
  const auto diameters = ListStandardDiameters(LibraryFolder, Input.OuterDiameter);
  if (!diameters || diameters->empty()) {
    edit->RejectPopup();
    return;
  }
  selectedDiameter_ = NearestStandardDiameter(LibraryFolder, selectedDiameter_);
  const int count = static_cast<int>(diameters->size());
  // Every row holding a diameter is shown, the last partly filled one too.
  const int rows = DiameterGridRows(count);
  StringGrid->setRowCount(rows);
  int marked = -1;
  for (int i = 0; i < rows * kDiameterColumns; ++i) {
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (i < count) {
      const double v = (*diameters)[static_cast<std::size_t>(i)];
      item->setText(DiameterCellText(v));
      item->setData(Qt::UserRole, v);
      if (std::fabs(v - selectedDiameter_) < 1e-9) marked = i;
    } else {
      item->setFlags(Qt::NoItemFlags);
    }
    StringGrid->setItem(i / kDiameterColumns, i % kDiameterColumns, item);
  }
  if (marked >= 0) StringGrid->setCurrentCell(marked / kDiameterColumns, marked % kDiameterColumns);
  const int height = DiameterGridHeight(rows);
  StringGrid->setFixedSize(kDiameterColumns * kDiameterCellWidth, height);
  pnlDpr->setFixedSize(kDiameterColumns * kDiameterCellWidth, height);
  StringGrid->show();
}

void UserVariantPanel::SelectDiameterCell(const QPoint& position) {
  const int rows = StringGrid->rowCount();
  if (rows == 0) return;
  const int column = std::min(kDiameterColumns - 1, std::max(0, position.x() / kDiameterCellWidth));
  const int row = std::min(rows - 1, std::max(0, position.y() / kDiameterRowHeight));
  StringGrid->setCurrentCell(row, column);
}

// Writes the selected diameter into both fields and closes the list; an empty cell picks nothing.
void UserVariantPanel::StringGridDblClick() {
  if (!pnlDpr->isVisible()) return;
  const QTableWidgetItem* item = StringGrid->currentItem();
  if (!item || !item->data(Qt::UserRole).isValid()) return;
  selectedDiameter_ = item->data(Qt::UserRole).toDouble();
  pnlDpr->hide();  // first, so the fields' change handler takes the new value
  const QString text = FromStd(TrimPrintable(FixedText(6, 3, selectedDiameter_)));
  EditDpr->setText(text);
  EditDpr1->setText(text);
  cmbVariantUser->setFocus(Qt::PopupFocusReason);
}

// --- turns ---

void UserVariantPanel::EditNsPropertiesInitPopup(DropDownEdit* /*edit*/) {
  pnlNSPI->Open(ReadEdit(EditNs_->text()));
}

void UserVariantPanel::StringGridNClick(const QString& text) {
  pnlNSPI->hide();
  EditNs->setText(text);
  EditNs_->setText(text);
  cmbVariantUser->setFocus(Qt::PopupFocusReason);
}

bool UserVariantPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGrid->viewport()) {
    switch (event->type()) {
      case QEvent::MouseMove:
        SelectDiameterCell(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        SelectDiameterCell(static_cast<QMouseEvent*>(event)->position().toPoint());
        StringGridDblClick();
        return true;
      default:
        return false;
    }
  }
  if (watched == StringGrid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      pnlDpr->hide();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      StringGridDblClick();
      return true;
    }
    return false;
  }
  if ((watched == EditDpr || watched == EditDpr1) && event->type() == QEvent::FocusOut) {
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      EditDprPropertiesChange(static_cast<QLineEdit*>(watched));
    return false;
  }
  if ((watched == EditDpr || watched == EditDpr1) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    pnlDpr->hide();
    return false;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace spr::wizard
