// Variants table page: filling from DesignVariants, the grid, sort marks and the user variant button.
#include "TfrResulTable.h"

#include "WizardShell.h"

#include "PageTools.h"
#include "TfrCreate.h"
#include "UserVariantPanel.h"
#include "engine_interface.h"
#include "message_service.h"
#include "translation.h"
#include "TitleHeaderView.h"
#include "VariantsModel.h"
#include "library_state.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>


using namespace spr::wizard;

namespace {

// DesignVariants has one element more than the table has rows; the table never shows or writes it, and
// whatever it holds is dropped when the table opens.
constexpr int kBeyondTable = spr::kDesignVariantSlots - 1;
static_assert(TfrResulTable::kMaxRows == kBeyondTable);

}  // namespace

TfrResulTable::TfrResulTable(QWidget* parent) : TfrBaseFrame(parent) {
  setObjectName(QStringLiteral("frResulTable"));
  RxMDResult = new VariantsModel(this);
  RxMDResult->setObjectName(QStringLiteral("RxMDResult"));

  pnlGrid = new QFrame(Body);
  pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
  DBGridEh = new QTableView(pnlGrid);
  DBGridEh->setObjectName(QStringLiteral("DBGridEh"));
  titles_ = new TitleHeaderView(DBGridEh);
  DBGridEh->setHorizontalHeader(titles_);
  DBGridEh->setModel(RxMDResult);
  for (int field = VariantsModel::kShownFields; field < VariantsModel::kFieldCount; ++field)
    DBGridEh->setColumnHidden(field, true);
  titles_->setSectionResizeMode(QHeaderView::Stretch);
  DBGridEh->verticalHeader()->hide();
  DBGridEh->verticalHeader()->setDefaultSectionSize(DBGridEh->fontMetrics().height() + 6);
  DBGridEh->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DBGridEh->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridEh->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridEh->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGridEh->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Up to 21 rows do not fit the page area: the rows below scroll in.
  DBGridEh->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  DBGridEh->setWordWrap(false);
  DBGridEh->setProperty("HelpContext", kHelpTable);
  auto* gridLayout = new QVBoxLayout(pnlGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addWidget(DBGridEh);

  pnlUserData = new UserVariantPanel(pnlGrid);
  acEcs = new QAction(this);
  acEcs->setObjectName(QStringLiteral("acEcs"));
  acEcs->setShortcut(QKeySequence(Qt::Key_Escape));
  acEcs->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  acEcs->setEnabled(false);  // Esc belongs to the wizard while the panel is closed
  addAction(acEcs);

  btnUser = new QToolButton(Body);
  btnUser->setObjectName(QStringLiteral("btnUser"));
  btnUser->setToolTip(Caption("Свой вариант"));
  btnUser->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  btnUser->setFixedSize(22, 22);
  btnUser->installEventFilter(this);

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addWidget(btnUser);
  bottom->addStretch(1);
  auto* layout = new QVBoxLayout(Body);
  layout->setContentsMargins(4, 4, 4, 3);
  layout->setSpacing(3);
  layout->addWidget(pnlGrid, 1);
  layout->addLayout(bottom);

  connect(titles_, &QHeaderView::sectionClicked, RxMDResult, &VariantsModel::ToggleSortMark);
  connect(DBGridEh, &QTableView::clicked, this, &TfrResulTable::DBGridEhCellClick);
  connect(btnUser, &QToolButton::clicked, this, &TfrResulTable::btnUserClick);
  connect(acEcs, &QAction::triggered, this, [this] { SetUserPanelVisible(false); });
  connect(pnlUserData, &UserVariantPanel::ApplyRequested, this, &TfrResulTable::ButtonApplyClick);
  connect(pnlUserData, &UserVariantPanel::OkRequested, this, &TfrResulTable::ButtonOKClick);
  SetTitles();
}

void TfrResulTable::SetTitles() {
  RxMDResult->SetTitle(0, Caption("Диаметр сечения витка d, мм"));
  RxMDResult->SetTitle(1, Caption("Максимальный момент сил, Нмм"));
  RxMDResult->SetTitle(2, Caption("Максимальная угловая деформация, градусов"));
  RxMDResult->SetTitle(3, Caption("Число рабочих витков"));
  RxMDResult->SetTitle(4, Caption("Высота пружины в свободном состоянии, мм"));
}

void TfrResulTable::ResulTableCreate(QObject* /*sender*/) {
  lastRow_ = -1;
  RxMDResult->Clear();
  RxMDResult->SetRequiredAngle(spr::Input.WorkAngle);
  spr::DesignVariants[kBeyondTable] = spr::SpringResult{};
  // Row k must show element k, since the shell takes element (row - 1) on Next: variants after an empty
  // element close up first.
  int filled = 0;
  for (int element = 0; element < TfrResulTable::kMaxRows; ++element) {
    if (!(spr::DesignVariants[element].WireDiameter > 0.0001)) continue;
    if (element != filled) {
      spr::DesignVariants[filled] = spr::DesignVariants[element];
      spr::DesignVariants[element] = spr::SpringResult{};
    }
    RxMDResult->Append(spr::DesignVariants[filled]);
    lastRow_ = filled++;
  }
  if (lastRow_ < 0) {
    if (WizardShell* shell = Shell()) shell->SetNextEnabled(false);
  } else {
    // The engine lists its best (lightest) spring first: that row is the one offered.
    MakeCurrent(0);
  }
  SetTitles();
  DBGridEh->setFocus();
}

void TfrResulTable::MakeCurrent(int row) {
  const QModelIndex index = RxMDResult->index(row, 0);
  DBGridEh->setCurrentIndex(index);
  DBGridEh->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  DBGridEh->scrollTo(index);
}

int TfrResulTable::CurrentRecordNumber() const {
  const QModelIndex current = DBGridEh->currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

bool TfrResulTable::UserPanelVisible() const { return pnlUserData && !pnlUserData->isHidden(); }

void TfrResulTable::SetUserPanelVisible(bool visible) {
  if (!visible) pnlUserData->HideDropDowns();
  pnlUserData->setVisible(visible);
  if (visible) pnlUserData->raise();
  acEcs->setEnabled(visible);
}

void TfrResulTable::DBGridEhCellClick() { SetUserPanelVisible(false); }

void TfrResulTable::btnUserClick() {
  SetUserPanelVisible(pnlUserData->isHidden());
  inUserDataClick();
}

void TfrResulTable::inUserDataClick() {
  const int record = CurrentRecordNumber();
  pnlUserData->adjustSize();
  pnlUserData->move(5, pnlGrid->height() - pnlUserData->height() - 5);
  if (record < 1) {  // an empty table has no spring to start from
    pnlUserData->PrepareEmpty();
    return;
  }
  spr::SelectedVariant = record - 1;
  pnlUserData->Prepare(spr::DesignVariants[spr::SelectedVariant]);
}

void TfrResulTable::ButtonApplyClick() {
  // The buttons follow the variant's fields; a request that comes all the same is checked again, so the
  // engine is not asked about a spring the inputs cannot make.
  if (!pnlUserData->VariantValid()) {
    pnlUserData->pclVariantChange();
    ShowCheckFailed();
    return;
  }
  pnlUserData->CopyIntoInput();
  StampSpringKind();
  const std::uint8_t code = spr::fnCalcUser(pnlUserData->ActiveVariant());
  if (const std::string failure = spr::EngineFailureText(code); !failure.empty()) {
    spr::ShowMessage(failure, spr::MessageIcon::Exclamation);
    return;
  }
  const auto lines = [](std::initializer_list<const char*> pieces) {
    std::string text;
    for (const char* piece : pieces) text += (text.empty() ? "" : "\r\n") + spr::Translate(piece);
    return text;
  };
  if (code == 1) {
    spr::ShowMessage(lines({"Внимание!", "Не удалось подобрать пружину", "с заданными параметрами"}),
                     spr::MessageIcon::Exclamation);
    return;
  }
  if (code != 0) {
    spr::ShowMessage(lines({"Внимание!", "Неверная структура данных.", "Расчет пружин невозможен.",
                            "Обратитесь к разработчикам."}),
                     spr::MessageIcon::Exclamation);
    return;
  }
  if (!(spr::CurrentSpring.WireDiameter > 0.0001)) return;
  const bool full = RxMDResult->rowCount() >= kMaxRows;
  if (!full) {
    RxMDResult->Append(spr::CurrentSpring);
    ++lastRow_;
  } else {
    RxMDResult->Replace(lastRow_, spr::CurrentSpring);
  }
  spr::DesignVariants[lastRow_] = spr::CurrentSpring;
  MakeCurrent(lastRow_);
  if (WizardShell* shell = Shell()) shell->SetNextEnabled(true);
  if (full)
    spr::ShowMessage(lines({"Таблица вариантов заполнена.", "Свой вариант записан вместо последней строки."}),
                     spr::MessageIcon::Information);
}

void TfrResulTable::ButtonOKClick() {
  ButtonApplyClick();
  SetUserPanelVisible(false);
}

bool TfrResulTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btnUser && event->type() == QEvent::KeyPress)
    helpContext_ = UserPanelVisible() ? kHelpUserVariant : kHelpTable;
  return TfrBaseFrame::eventFilter(watched, event);
}
