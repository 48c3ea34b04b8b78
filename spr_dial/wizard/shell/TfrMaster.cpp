// The wizard form and its step machine.
#include "TfrMaster.h"

#include "PageTools.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "MaterialLists.h"
#include "TBusyAnimation.h"
#include "THelpWindow.h"
#include "TranslateForm.h"
#include "TfrCreate.h"
#include "TfrSpringKlass.h"
#include "WizardHelp.h"
#include "data_file.h"
#include "engine_abi.h"
#include "exchange_file.h"
#include "engine_interface.h"
#include "library_state.h"
#include "message_service.h"
#include "module_path.h"
#include "text_functions.h"
#include "translation.h"

#include "Report.h"
#include "ReportMenu.h"
#include "TAboutForm.h"
#include "TfrMaterial.h"
#include "TfrProjekt.h"
#include "TfrResulTable.h"
#include "TfrVerify.h"
#include "TfrViewCalc.h"

namespace {

QPointer<TfrMaster> runningForm;
TfrMaster::FolderSource folderSource = nullptr;

std::string T(const char* text) { return spr::Translate(text); }
const std::string kLineBreak = "\r\n";

// The form's own icon: a torsion spring, a coil with two straight legs.
QIcon SpringIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 128), 2.2));
  QPainterPath coil;
  coil.moveTo(2, 6);
  coil.lineTo(8, 12);
  for (int i = 0; i < 5; ++i) {
    const double x = 8 + i * 3.6;
    coil.cubicTo(x - 3, 18, x + 1, 26, x + 3.6, 12);
  }
  coil.lineTo(30, 4);
  painter.drawPath(coil);
  return QIcon(pixmap);
}

void ShowText(const std::string& text, spr::MessageIcon icon) { spr::ShowMessage(text, icon); }

// The engine's figure for a verification that ends with code 8: the smallest number of working turns at
// which the spring carries its loads, a double at offset 1056 of its own bytes (docs/engine.md).
double TurnsNeeded(const spr::SpringResult& spring) {
  static_assert(offsetof(spr::SpringResult, Engine1056) == 1056);
  double needed = 0;
  std::memcpy(&needed, spring.Engine1056, sizeof needed);
  return needed;
}

// The material's diameter range the engine gives with verification code 9: two doubles at offsets 232 and
// 240 of its own bytes (docs/engine.md).
std::pair<double, double> WireRange(const spr::SpringResult& spring) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&spring);
  double low = 0, high = 0;
  std::memcpy(&low, bytes + 232, sizeof low);
  std::memcpy(&high, bytes + 240, sizeof high);
  return {low, high};
}

}  // namespace

// The engine records in its own bytes of every result the kind of calculation that made it (docs/engine.md:
// the block marker "SCR1" at 88, the kind at 96). A record without it keeps the given kind, or the design.
std::int32_t PlacedSpringKind(const spr::SpringResult& spring, std::int32_t fallback) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&spring);
  std::uint32_t marker = 0;
  std::int32_t kind = 0;
  std::memcpy(&marker, bytes + 88, sizeof marker);
  std::memcpy(&kind, bytes + 96, sizeof kind);
  constexpr std::uint32_t kEngineMarker = 0x31524353;
  if (marker == kEngineMarker && (kind == spr::kCalcDesign || kind == spr::kCalcVerify)) return kind;
  if (fallback == spr::kCalcDesign || fallback == spr::kCalcVerify) return fallback;
  return spr::kCalcDesign;
}

WizardFlags& WizardState() {
  static WizardFlags state;
  return state;
}

TfrMaster::TfrMaster(QWidget* owner) : QDialog(owner), flags(WizardState()) {
  setObjectName(QStringLiteral("frMaster"));
  runningForm = this;
  BuildForm();
  FormCreate();
  RestorePlacement();
  qApp->installEventFilter(this);
}

TfrMaster::~TfrMaster() {
  qApp->removeEventFilter(this);
  FormClose();
  if (runningForm == this) runningForm = nullptr;
}

TfrMaster* TfrMaster::instance() { return runningForm; }

void TfrMaster::SetLibraryFolderSource(FolderSource source) { folderSource = source; }

std::string TfrMaster::DefaultLibraryFolder() {
  static const int anchor = 0;
  return spr::ModuleFolderOf(&anchor);
}

namespace {

// The caption and the button strip: white bands of a fixed height above and below the page area.
QWidget* WhitePanel(QWidget* parent, const char* name, int height) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  panel->setPalette(palette);
  panel->setFixedHeight(height);
  return panel;
}

}  // namespace

// The parts are made in the order the focus chain follows: caption, page area, buttons, status bar.
void TfrMaster::BuildForm() {
  setWindowTitle(QStringLiteral("Проектирование и расчет пружин кручения"));
  setWindowIcon(SpringIcon());
  setSizeGripEnabled(false);
  resize(532, 333);
  setMinimumSize(532, 333);

  auto* formLayout = new QVBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->setSpacing(0);

  pnlMedium = new QWidget(this);
  pnlMedium->setObjectName(QStringLiteral("pnlMedium"));
  auto* medium = new QVBoxLayout(pnlMedium);
  medium->setContentsMargins(0, 0, 0, 0);
  medium->setSpacing(0);

  BuildCaptionPanel();
  pnlFramePlace = new QWidget(pnlMedium);
  pnlFramePlace->setObjectName(QStringLiteral("pnlFramePlace"));
  pnlFramePlace->installEventFilter(this);
  BuildButtonPanel();
  medium->addWidget(pnlUp);
  medium->addWidget(pnlFramePlace, 1);
  medium->addWidget(pnlDown);

  BuildStatusBar();
  formLayout->addWidget(pnlMedium, 1);
  formLayout->addWidget(stbMain);

  ConnectButtons();
  BuildReportMenu();
}

void TfrMaster::BuildCaptionPanel() {
  pnlUp = WhitePanel(pnlMedium, "pnlUp", 33);
  lblStepBase = new QLabel(pnlUp);
  lblStepBase->setObjectName(QStringLiteral("lblStepBase"));
  lblStepBase->setGeometry(16, 9, 400, 16);
  // The caption of the kind page, the wizard's first and home page; the class page names the calculation.
  lblStepBase->setText(QStringLiteral("Проектирование и расчет пружин кручения"));
  QFont captionFont = lblStepBase->font();
  captionFont.setPixelSize(13);
  lblStepBase->setFont(captionFont);
  QPalette captionPalette = lblStepBase->palette();
  captionPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  lblStepBase->setPalette(captionPalette);
}

void TfrMaster::BuildButtonPanel() {
  pnlDown = WhitePanel(pnlMedium, "pnlDown", 40);
  auto* buttons = new QHBoxLayout(pnlDown);
  buttons->setContentsMargins(8, 8, 8, 7);
  buttons->setSpacing(6);
  buttons->addStretch(1);
  const auto button = [this](const char* name, const char* text, int width) {
    auto* b = new QPushButton(QString::fromUtf8(text), pnlDown);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(width, 25);
    b->setAutoDefault(false);
    b->installEventFilter(this);
    return b;
  };
  sbnbBack = button("sbnbBack", "Назад", 80);
  sbnbBack->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  sbnbNext = button("sbnbNext", "Далее", 80);
  sbnbNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  sbnbNext->setLayoutDirection(Qt::RightToLeft);  // glyph at the right
  btnCancel = button("btnCancel", "Закрыть", 80);
  btnHelp = button("btnHelp", "Справка", 80);
  btnInfo = button("btnInfo", "", 28);
  btnInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  btnInfo->setToolTip(QStringLiteral("О программе"));
  sbnbBack->setEnabled(false);
  sbnbNext->setEnabled(false);
  buttons->addWidget(sbnbBack, 0, Qt::AlignTop);
  buttons->addWidget(sbnbNext, 0, Qt::AlignTop);
  buttons->addSpacing(10);
  buttons->addWidget(btnCancel, 0, Qt::AlignTop);
  buttons->addWidget(btnHelp, 0, Qt::AlignTop);
  buttons->addWidget(btnInfo, 0, Qt::AlignTop);
}

void TfrMaster::BuildStatusBar() {
  stbMain = new QStatusBar(this);
  stbMain->setObjectName(QStringLiteral("stbMain"));
  stbMain->setSizeGripEnabled(false);
  stbMain->setFixedHeight(22);
  stbMain->setStyleSheet(QStringLiteral("QStatusBar::item { border: 1px solid palette(mid); }"));
  stbPanel0 = new QLabel(stbMain);
  stbPanel0->setObjectName(QStringLiteral("stbPanel0"));
  stbPanel0->setFixedWidth(300);
  stbPanel1 = new QWidget(stbMain);
  stbPanel1->setObjectName(QStringLiteral("stbPanel1"));
  stbPanel1->setFixedWidth(100);
  auto* busyLayout = new QHBoxLayout(stbPanel1);
  busyLayout->setContentsMargins(0, 0, 0, 0);
  gaBusy = new TBusyAnimation(stbPanel1);
  gaBusy->setObjectName(QStringLiteral("gaBusy"));
  busyLayout->addWidget(gaBusy);
  gaBusy->hide();
  stbPanel2 = new QLabel(stbMain);
  stbPanel2->setObjectName(QStringLiteral("stbPanel2"));
  stbPanel2->setMinimumWidth(0);
  stbPanel3 = new QLabel(stbMain);
  stbPanel3->setObjectName(QStringLiteral("stbPanel3"));
  stbPanel3->setFixedWidth(20);
  stbMain->addWidget(stbPanel0);
  stbMain->addWidget(stbPanel1);
  stbMain->addWidget(stbPanel2, 1);
  stbMain->addWidget(stbPanel3);
}

void TfrMaster::ConnectButtons() {
  connect(sbnbNext, &QPushButton::clicked, this, &TfrMaster::sbnbNextClick);
  connect(sbnbBack, &QPushButton::clicked, this, &TfrMaster::sbnbBackClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrMaster::btnCancelClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrMaster::btnHelpClick);
  connect(btnInfo, &QPushButton::clicked, this, &TfrMaster::btnInfoClick);
}

void TfrMaster::BuildReportMenu() {
  frReportCRS = new spr::report::Report(this);
  frReportCRS->setObjectName(QStringLiteral("frReportCRS"));
  pmnReport = new QMenu(this);
  pmnReport->setObjectName(QStringLiteral("pmnReport"));
  new spr::report::ReportMenu(frReportCRS, pmnReport);
}

// FormCreate: the library folder from the module's own file, the dictionary, the help file in its language.
void TfrMaster::FormCreate() {
  spr::LibraryFolder = folderSource ? folderSource() : DefaultLibraryFolder();
  spr::LoadDictionary(spr::LibraryFolder + spr::kDictionaryFile);
  spr::wizard::SetHelpFile(spr::wizard::LibraryHelpFile(QString::fromStdString(spr::LibraryFolder)));
  OpenDialogFile.kind = spr::FileDialogKind::Open;
  OpenDialogFile.filter = "Загрузить исходные данные (*.dat_crs)|*.dat_crs";
  SaveDialogSPR.kind = spr::FileDialogKind::Save;
}

void TfrMaster::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TfrMaster::FormShow() {
  // The form's texts.
  spr::TranslateForm(this);
  // A run starts from an empty input record.
  spr::ClearInput();
  // Pages exist only within a run: no step of a previous run is still open.
  flags.StepCreate = flags.StepSpringKlass = flags.StepMaterial = flags.StepProjekt = 0;
  flags.StepVerify = flags.StepResulTable = flags.StepViewCalc = 0;
  flags.CurrentPage = nullptr;
  flags.PreviousPage = nullptr;
  // The caption as translated, taken before the kind page shows it.
  flags.BaseCaption = lblStepBase->text();
  // The calculation-kind page.
  CreateKindPage();
  // A placed spring: its data back into Input through the engine's text file.
  if (spr::EditMode == 1) {
    // The engine writes the file only for a known kind: the kind the placed spring was calculated with.
    spr::CalcKind = PlacedSpringKind(spr::CurrentSpring, spr::CalcKind);
    spr::prSaveData();
    if (auto* kind = qobject_cast<TfrCreate*>(flags.CurrentPage.data())) {
      kind->SelectKindItem(4);
      spr::SpringKind = TfrCreate::KindOfItem(kind->KindItem());
      spr::Input.KindCode = spr::kTorsionKindCode;
      spr::ReadDataFileBytes(spr::ExchangeBytes(), spr::DataFileMode::File, spr::Input);
      spr::ReadMaterialIdentityOfBytes(spr::ExchangeBytes(), spr::Input);
      spr::Input.CalcKindCopy = spr::CalcKind;  // the report and the help pages go by it
      kind->EnableResultButtons();
    }
  }
  // The class page's material lists.
  spr::wizard::TranslateMaterialLists();
}

void TfrMaster::FormClose() {
  if (closed_) return;
  closed_ = true;
  SavePlacement();
  if (THelpWindow* help = THelpWindow::Current(); help && help->parentWidget() == this) help->close();
  if (flags.CurrentPage) delete flags.CurrentPage.data();
  if (flags.PreviousPage) delete flags.PreviousPage.data();
  flags.CurrentPage = nullptr;
  flags.PreviousPage = nullptr;
}

void TfrMaster::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TfrMaster::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

// Esc does not end the wizard: only "Закрыть" (or the window's close box) does.
void TfrMaster::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The form-state store keeps the position and the window state; the size is the form's own.
void TfrMaster::SavePlacement() {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"),
                     QStringLiteral("spr_dial"));
  settings.setValue(QStringLiteral("TfrMaster/Position"), pos());
  settings.setValue(QStringLiteral("TfrMaster/Maximized"), isMaximized());
  // Closed on the results view: the size it had there is the one the view opens with next time.
  if (sizeBeforeResults_.isValid() && !isMaximized() && !isFullScreen())
    settings.setValue(QStringLiteral("TfrMaster/ResultsSize"), size());
}

void TfrMaster::RestorePlacement() {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"),
                     QStringLiteral("spr_dial"));
  const QVariant position = settings.value(QStringLiteral("TfrMaster/Position"));
  if (position.isValid()) {
    const QPoint point = position.toPoint();
    // A position on no screen (a screen since removed) is not restored.
    for (const QScreen* screen : QGuiApplication::screens()) {
      if (screen->availableGeometry().contains(point)) {
        move(point);
        break;
      }
    }
  }
  if (settings.value(QStringLiteral("TfrMaster/Maximized")).toBool()) setWindowState(Qt::WindowMaximized);
}

void TfrMaster::SetBusy(bool busy) { gaBusy->setVisible(busy); }
void TfrMaster::SetNextEnabled(bool enabled) { sbnbNext->setEnabled(enabled); }
void TfrMaster::FocusNext() { sbnbNext->setFocus(); }
void TfrMaster::FocusCancel() { btnCancel->setFocus(); }
void TfrMaster::SetStepCaption(const QString& caption) { lblStepBase->setText(caption); }
int TfrMaster::ButtonBarHeight() const { return pnlDown ? pnlDown->height() : 40; }
spr::FileDialogRequest& TfrMaster::OpenFileRequest() { return OpenDialogFile; }

void TfrMaster::Open(Step step, QObject* origin) {
  switch (step) {
    case Step::SpringClass:
      flags.StepCreate = 0;
      sbnbNext->setEnabled(true);
      CreateSpringKlass(origin);
      sbnbBack->setEnabled(true);
      break;
    case Step::Material:
      // The class page stays alive beneath the Material page and comes back when it closes.
      flags.StepMaterial = 1;
      flags.PreviousPage = flags.CurrentPage;
      sbnbBack->setEnabled(false);
      sbnbNext->setEnabled(false);
      CreateMaterial(origin);
      break;
    case Step::Report:
      OpenViewCalc(origin);
      break;
  }
  btnCancel->setFocus();
}

// --- pages ---

template <class Page>
Page* TfrMaster::InstallPage() {
  // The kind page is replaced by whatever its buttons open.
  if (auto* kind = qobject_cast<TfrCreate*>(flags.CurrentPage.data())) {
    DestroyPage(kind);
    flags.StepCreate = 0;
  }
  auto* page = new Page(pnlFramePlace);
  PlacePage(page);
  return page;
}

void TfrMaster::PlacePage(QWidget* page) {
  page->setGeometry(pnlFramePlace->rect());
  page->show();
  page->raise();
  flags.CurrentPage = page;
}

void TfrMaster::DestroyPage(QWidget* page) {
  if (!page) return;
  page->hide();
  page->deleteLater();
  if (flags.CurrentPage == page) flags.CurrentPage = nullptr;
  if (flags.PreviousPage == page) flags.PreviousPage = nullptr;
}

void TfrMaster::CreateKindPage() {
  auto* page = new TfrCreate(pnlFramePlace);
  PlacePage(page);
  flags.StepCreate = 1;
  // Whichever way the kind page comes back (Back, a results view left), the last step's caption goes.
  lblStepBase->setText(flags.BaseCaption);
  page->LayoutButtons();
}

// After a results view the kind page offers the results again.
void TfrMaster::ReopenKindPage() {
  CreateKindPage();
  if (auto* kind = qobject_cast<TfrCreate*>(flags.CurrentPage.data())) kind->EnableResultButtons();
}

void TfrMaster::CloseViewCalc(QWidget* page) {
  if (auto* view = qobject_cast<TfrViewCalc*>(page)) view->HidePreview();
  flags.StepViewCalc = 0;
  DestroyPage(page);
  ShrinkAfterResults();
}

void TfrMaster::ReturnFromMaterial(QWidget* page) {
  if (page != flags.PreviousPage) DestroyPage(page);
  flags.CurrentPage = flags.PreviousPage;
  if (flags.CurrentPage) flags.CurrentPage->show();
  flags.StepMaterial = 0;
}

void TfrMaster::CreateInputPage(QObject* sender) {
  if (spr::CalcKind == spr::kCalcDesign)
    CreateProjekt(sender);
  else if (spr::CalcKind == spr::kCalcVerify)
    CreateVerify(sender);
}

void TfrMaster::CreateSpringKlass(QObject* sender) {
  flags.StepSpringKlass = 1;
  InstallPage<TfrSpringKlass>()->prKlassCreate(sender);
}

void TfrMaster::CreateMaterial(QObject* sender) {
  if (flags.PreviousPage) flags.PreviousPage->hide();
  auto* page = new TfrMaterial(pnlFramePlace);
  PlacePage(page);
  page->prMaterialCreate(sender);
}

void TfrMaster::CreateProjekt(QObject* sender) {
  flags.StepProjekt = 1;
  InstallPage<TfrProjekt>()->prProjektShow(sender);
}

void TfrMaster::CreateVerify(QObject* sender) {
  flags.StepVerify = 1;
  InstallPage<TfrVerify>()->prVerifyShow(sender);
}

void TfrMaster::CreateResulTable(QObject* sender) {
  flags.StepResulTable = 1;
  InstallPage<TfrResulTable>()->ResulTableCreate(sender);
}

void TfrMaster::OpenViewCalc(QObject* sender) {
  flags.StepViewCalc = 1;
  GrowForResults();
  InstallPage<TfrViewCalc>()->prViewCalcShow(sender);
}

void TfrMaster::GrowForResults() {
  sizeBeforeResults_ = QSize();
  if (isMaximized() || isFullScreen()) return;
  sizeBeforeResults_ = size();
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"),
                     QStringLiteral("spr_dial"));
  QSize wanted = settings.value(QStringLiteral("TfrMaster/ResultsSize")).toSize();
  if (!wanted.isValid()) {
    // An A4 page (210 mm) at 100 %, beside what the form keeps around its page area and the preview's
    // gaps and scroll bar.
    const int page = qRound(210.0 * logicalDpiX() / 25.4);
    const int around = width() - pnlFramePlace->width() + 60;
    wanted = QSize(page + around, qRound(page * 0.9));
  }
  if (const QScreen* where = screen()) {
    // Within the screen, its window frame included.
    const QSize frame = frameGeometry().size() - geometry().size();
    wanted = wanted.boundedTo(where->availableGeometry().size() - frame);
  }
  wanted = wanted.expandedTo(minimumSize());
  if (wanted == size()) return;
  resize(wanted);
  // Kept inside the screen after growing.
  if (const QScreen* where = screen()) {
    const QRect available = where->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    move(frame.topLeft());
  }
}

void TfrMaster::ShrinkAfterResults() {
  if (!sizeBeforeResults_.isValid()) return;
  if (!isMaximized() && !isFullScreen()) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"),
                       QStringLiteral("spr_dial"));
    settings.setValue(QStringLiteral("TfrMaster/ResultsSize"), size());
    resize(sizeBeforeResults_);
  }
  sizeBeforeResults_ = QSize();
}

void TfrMaster::pnlFramePlaceResize() {
  for (QWidget* page : {flags.CurrentPage.data(), flags.PreviousPage.data()})
    if (page) page->setGeometry(pnlFramePlace->rect());
  if (flags.StepCreate == 1)
    if (auto* kind = qobject_cast<TfrCreate*>(flags.CurrentPage.data())) kind->LayoutButtons();
}

// --- Next ---

void TfrMaster::sbnbNextClick() {
  if (spr::SpringKind == 0) {
    spr::ShowMessage(T("Ошибка!") + kLineBreak + T("Не выбрана пружина для расчета."), spr::MessageIcon::Stop,
                     spr::MessageButtons::Ok, " 1");
  } else if (sbnbNext->isEnabled()) {
    flags.StepCreate = 0;
    sbnbBack->setEnabled(true);
    NextStep(sender());
  }
  // A field a check refused keeps the focus it was given, so the engineer can mend it at once.
  if (!spr::wizard::FieldMarkedFaulty(focusWidget())) btnCancel->setFocus();
}

void TfrMaster::NextStep(QObject* sender) {
  QWidget* page = flags.CurrentPage.data();
  if (flags.StepMaterial == 1) {
    auto* material = qobject_cast<TfrMaterial*>(page);
    if (material && !material->ConfirmPlausibleValues()) {
      sbnbBack->setEnabled(false);  // as long as the material page is open
      return;
    }
    if (material) spr::Input.OtherMaterialName.assign(material->edtNameMaterial->text().toStdString());
    sbnbBack->setEnabled(true);
    sbnbNext->setEnabled(true);
    ReturnFromMaterial(page);
    return;
  }
  if (flags.StepSpringKlass == 1) {
    auto* klass = qobject_cast<TfrSpringKlass*>(page);
    if (!klass || !klass->ListParamSpringKlass()) return;
    flags.StepSpringKlass = 0;
    DestroyPage(klass);
    flags.CalcKindSaved = spr::CalcKind;
    CreateInputPage(sender);
    return;
  }
  if (flags.StepProjekt == 1) {
    auto* projekt = qobject_cast<TfrProjekt*>(page);
    if (!projekt || !projekt->ListParamSpringProjekt()) return;
    spr::wizard::StampSpringKind();
    ActOnDesignResult(spr::fnCalcProjekt(), sender);
    return;
  }
  if (flags.StepResulTable == 1) {
    auto* table = qobject_cast<TfrResulTable*>(page);
    const int record = table ? table->CurrentRecordNumber() : 0;
    if (record < 1 || record > spr::kDesignVariantSlots) {
      // No highlighted row: there is no spring to go on with.
      ShowText(T("Внимание!") + kLineBreak + T("Не выбран вариант пружины."), spr::MessageIcon::Exclamation);
      return;
    }
    spr::SelectedVariant = record - 1;
    const spr::SpringResult& chosen = spr::DesignVariants[spr::SelectedVariant];
    if (!TfrCreate::frReportSaveList(chosen, spr::kCalcDesign)) return;
    flags.StepResulTable = 0;
    DestroyPage(table);
    std::memcpy(&spr::CurrentSpring, &chosen, sizeof(spr::SpringResult));
    OpenViewCalc(sender);
    return;
  }
  if (flags.StepVerify == 1) {
    auto* verify = qobject_cast<TfrVerify*>(page);
    if (!verify || !verify->ListParamSpringVerify()) return;
    if (spr::SpringKind == spr::kTorsionKind) {
      spr::wizard::StampSpringKind();
      ActOnVerifyResult(spr::fnCalcVerify(), sender);
    }
    return;
  }
  if (flags.StepViewCalc == 1) {
    CloseViewCalc(page);
    ReopenKindPage();
    sbnbNext->setEnabled(false);
    sbnbBack->setEnabled(false);
    return;
  }
  // The calculation-kind page with Next enabled: back into the last calculation.
  DestroyPage(page);
  if (flags.CalcKindSaved != 0) {
    spr::CalcKind = flags.CalcKindSaved;
    CreateSpringKlass(sender);
  } else {
    lblStepBase->setText(flags.BaseCaption);
  }
}

void TfrMaster::ActOnDesignResult(std::uint8_t code, QObject* sender) {
  switch (code) {
    case spr::engine::kDesignOk: {
      QWidget* page = flags.CurrentPage.data();
      if (auto* projekt = qobject_cast<TfrProjekt*>(page)) projekt->HideFigureScrollBar();
      flags.StepProjekt = 0;
      DestroyPage(page);
      CreateResulTable(sender);
      return;
    }
    case spr::engine::kDesignImpossible: {
      // The engine hands back the material's range when it alone excluded every wire the outer diameter allows.
      const auto [low, high] = WireRange(spr::DesignVariants[0]);
      std::string text = T("Невозможно рассчитать пружину с такими данными.");
      if (high > 0) {
        const auto comma = [](double value) { return spr::FixedTextComma(10, 2, value); };
        text += kLineBreak + T("Диаметр проволоки вне диапазона, в котором выпускается материал.") + kLineBreak +
                T("Материал выпускается диаметром от") + " " + comma(low) + " " + T("до") + " " + comma(high) + " " +
                T("мм") + "." + kLineBreak + T("Рекомендуется изменить наружный диаметр пружины или выбрать другой материал.");
      }
      ShowText(text, spr::MessageIcon::Information);
      return;
    }
    case spr::engine::kDesignSize:
      ShowText(T("Размер структура принятых данный не соответствует") + kLineBreak +
                   T("отправленным. Обратитесь к разработчикам."),
               spr::MessageIcon::Exclamation);
      return;
    case spr::engine::kDesignStructure:
      ShowText(T("Внимание!") + kLineBreak + T("Неверная структура данных.") + kLineBreak +
                   T("Расчет пружин невозможен.") + kLineBreak + T("Обратитесь к разработчикам."),
               spr::MessageIcon::Exclamation);
      return;
    case spr::engine::kDesignNoAllowStress:
      ShowText(T("Внимание!") + kLineBreak + T("Не задано допускаемое напряжение при изгибе."),
               spr::MessageIcon::Exclamation);
      return;
    default:
      // A call that could not be made (engine missing, entry missing) says so; other codes say nothing.
      if (const std::string failure = spr::EngineFailureText(code); !failure.empty())
        ShowText(failure, spr::MessageIcon::Exclamation);
      return;
  }
}

void TfrMaster::ActOnVerifyResult(std::uint8_t code, QObject* sender) {
  // A comma in Russian, a point in English.
  const auto comma = [](int decimals, double value) { return spr::InterfaceNumber(value, decimals); };
  const spr::SpringResult& spring = spr::CurrentSpring;
  const std::string lfcr = "\n\r";
  switch (code) {
    case spr::engine::kVerifyOk: {
      const std::string text =
          T("Максимальный момент закручивания пружины") + " " + T("M=") + comma(3, spring.TorqueM3) + " " +
          T("Нмм") + ";" + lfcr + T("наружный диаметр") + " " + T("D=") + comma(2, spring.OuterDiameter) + " " +
          T("мм") + ";" + lfcr + T("диаметр проволоки") + " " + T("dпр") + "=" + comma(3, spring.WireDiameter) +
          " " + T("мм") + ";" + lfcr + T("число витков") + " " + T("n=") + comma(3, spring.Turns) + "." + lfcr +
          lfcr + T("Закончить расчет?");
      if (spr::ShowMessage(text, spr::MessageIcon::Information, spr::MessageButtons::YesNo) !=
          spr::MessageAnswer::Yes)
        return;
      TfrCreate::frReportSaveList(spr::CurrentSpring, spr::kCalcVerify);
      flags.StepVerify = 0;
      DestroyPage(flags.CurrentPage.data());
      OpenViewCalc(sender);
      return;
    }
    case spr::engine::kVerifySilent:
      return;
    case spr::engine::kVerifySize:
    case spr::engine::kVerifyStructure:
      ActOnDesignResult(code, sender);
      return;
    case spr::engine::kVerifySlender:
      ShowText(T("Внимание!") + kLineBreak + T("Пружина находится в неустойчивом состоянии.") + kLineBreak +
                   T("Рекомендуется диаметр пружины принять меньше") + " " +
                   comma(2, 11 * spr::Input.WireDiameter) + kLineBreak +
                   T("или диаметр проволоки принять больше") + " " + comma(2, spr::Input.OuterDiameter / 11) +
                   ".",
               spr::MessageIcon::Exclamation);
      return;
    case spr::engine::kVerifyStocky:
      ShowText(T("Внимание!") + kLineBreak + T("Невозможно рассчитать пружину.") + kLineBreak +
                   T("Рекомендуется диаметр пружины принять больше") + " " +
                   comma(2, 4 * spr::Input.WireDiameter) + kLineBreak + T("или диаметр проволоки принять меньше") +
                   " " + comma(2, spr::Input.OuterDiameter / 4) + ".",
               spr::MessageIcon::Exclamation);
      return;
    case spr::engine::kVerifyNoAllowStress:
      ActOnDesignResult(spr::engine::kDesignNoAllowStress, sender);
      return;
    case spr::engine::kVerifyImpossible:
      ShowText(T("Невозможно рассчитать пружину."), spr::MessageIcon::Exclamation);
      return;
    case spr::engine::kVerifyTurns: {
      // The engine names the working turns that carry the loads; an engine without that figure leaves the
      // advice to the older estimate from the largest twist angle.
      if (const double needed = TurnsNeeded(spring); std::isfinite(needed) && needed > 0) {
        ShowText(T("Внимание!") + kLineBreak + T("Пружина находится в неустойчивом состоянии.") + kLineBreak +
                     T("Рекомендуется число витков принять больше ") + " " + comma(2, needed) + kLineBreak +
                     T("или выбрать другой материал."),
                 spr::MessageIcon::Exclamation);
        return;
      }
      const double k = std::pow(123.1 / spring.TwistAngle3, 4);
      if (k * spring.Turns >= 1)
        ShowText(T("Внимание!") + kLineBreak + T("Пружина находится в неустойчивом состоянии.") + kLineBreak +
                     T("Рекомендуется число витков принять больше ") + " " + comma(2, 1 / k) + kLineBreak +
                     T("или выбрать другой материал."),
                 spr::MessageIcon::Exclamation);
      else
        ShowText(T("Внимание!") + kLineBreak + T("Пружина находится в неустойчивом состоянии.") + kLineBreak +
                     T("Рекомендуется уменьшить число витков."),
                 spr::MessageIcon::Exclamation);
      return;
    }
    case spr::engine::kVerifyWireRange: {
      const auto [low, high] = WireRange(spring);
      ShowText(T("Внимание!") + kLineBreak + T("Диаметр проволоки вне диапазона, в котором выпускается материал.") +
                   kLineBreak + T("Рекомендуется диаметр проволоки принять от") + " " + comma(2, low) + " " +
                   T("до") + " " + comma(2, high) + " " + T("мм") + kLineBreak + T("или выбрать другой материал."),
               spr::MessageIcon::Exclamation);
      return;
    }
    default:
      if (const std::string failure = spr::EngineFailureText(code); !failure.empty())
        ShowText(failure, spr::MessageIcon::Exclamation);
      return;
  }
}

// --- Back ---

void TfrMaster::sbnbBackClick() {
  if (spr::SpringKind == 0) {
    spr::ShowMessage(T("Ошибка!") + kLineBreak + T("Не выбрана пружина для расчета."), spr::MessageIcon::Stop,
                     spr::MessageButtons::Ok, " 2");
    btnCancel->setFocus();
    return;
  }
  if (!sbnbBack->isEnabled()) {
    btnCancel->setFocus();
    return;
  }
  QObject* origin = sender();
  QWidget* page = flags.CurrentPage.data();
  if (flags.StepSpringKlass == 1) {
    flags.StepSpringKlass = 0;
    DestroyPage(page);
    CreateKindPage();
    sbnbBack->setEnabled(false);
    sbnbNext->setEnabled(false);
  } else if (flags.StepViewCalc == 1) {
    flags.StepCreate = 0;
    CloseViewCalc(page);
    if (spr::CalcKind == spr::kCalcDesign) {
      CreateResulTable(origin);
    } else if (spr::CalcKind == spr::kCalcVerify) {
      CreateVerify(origin);
    } else {
      // No calculation to go back into: the calculation-kind page rather than an empty page area.
      ReopenKindPage();
      sbnbNext->setEnabled(false);
      sbnbBack->setEnabled(false);
      return;
    }
    sbnbNext->setEnabled(true);
    sbnbBack->setEnabled(true);
  } else if (flags.StepResulTable == 1) {
    flags.StepResulTable = 0;
    DestroyPage(page);
    spr::CalcKind = flags.CalcKindSaved;
    CreateInputPage(origin);
  } else if (flags.StepProjekt == 1 || flags.StepVerify == 1) {
    if (flags.StepProjekt == 1)
      flags.StepProjekt = 0;
    else
      flags.StepVerify = 0;
    DestroyPage(page);
    if (flags.CalcKindSaved != 0) {
      spr::CalcKind = flags.CalcKindSaved;
      CreateSpringKlass(origin);
    }
  } else {
    btnCancel->setFocus();
  }
}

// --- Close ---

void TfrMaster::btnCancelClick() {
  QWidget* page = flags.CurrentPage.data();
  if (flags.StepViewCalc == 1) {
    CloseViewCalc(page);
    ReopenKindPage();
  } else if (flags.StepMaterial == 1) {
    sbnbBack->setEnabled(true);
    ReturnFromMaterial(page);
  } else {
    reject();
  }
}

// --- help ---

QString TfrMaster::HelpTopicName() const {
  const std::int32_t copy = spr::Input.CalcKindCopy;
  if (flags.StepMaterial == 1) return QStringLiteral("Hlp_SpringRolProjekt_materi");
  if (flags.StepSpringKlass == 1) {
    if (copy == spr::kCalcDesign) return QStringLiteral("Hlp_SpringRol_projekt");
    if (copy == spr::kCalcVerify) return QStringLiteral("Hlp_SpringRol_verify");
    return {};
  }
  if (flags.StepProjekt == 1) return QStringLiteral("Hlp_SpringRolProjekt_Param");
  if (flags.StepVerify == 1) return QStringLiteral("Hlp_SpringRolVerify_Param");
  if (flags.StepResulTable == 1) {
    if (auto* table = qobject_cast<TfrResulTable*>(flags.CurrentPage.data()); table && table->UserPanelVisible())
      return QStringLiteral("Hlp_SpringRolProjekt_MyVersion");
    return QStringLiteral("Hlp_SpringRolProjekt_rezult");
  }
  if (flags.StepViewCalc == 1) {
    if (spr::CalcKind == spr::kCalcDesign) return QStringLiteral("Hlp_SpringRolProjekt_View");
    if (spr::CalcKind == spr::kCalcVerify) return QStringLiteral("Hlp_SpringRolVerify_View");
    return {};
  }
  if (flags.StepCreate == 1) return QStringLiteral("Hlp_SprRolProjekt");
  return {};
}

int TfrMaster::HelpContextNumber() const {
  const std::int32_t copy = spr::Input.CalcKindCopy;
  if (flags.StepMaterial == 1) return 310;
  if (flags.StepSpringKlass == 1) return copy == spr::kCalcDesign ? 305 : copy == spr::kCalcVerify ? 335 : 0;
  if (flags.StepProjekt == 1) return 315;
  if (flags.StepVerify == 1) return 340;
  if (flags.StepResulTable == 1) {
    if (auto* table = qobject_cast<TfrResulTable*>(flags.CurrentPage.data()); table && table->UserPanelVisible())
      return 330;
    return 320;
  }
  if (flags.StepViewCalc == 1)
    return spr::CalcKind == spr::kCalcDesign ? 325 : spr::CalcKind == spr::kCalcVerify ? 350 : 0;
  if (flags.StepCreate == 1) return 300;
  return 0;
}

void TfrMaster::btnHelpClick() {
  const QString topic = HelpTopicName();
  if (!topic.isEmpty()) spr::wizard::ShowHelpTopic(this, topic);
}

void TfrMaster::btnInfoKeyDown() {
  if (const int context = HelpContextNumber()) spr::wizard::SetHelpContext(this, context);
}

// The widget that received F1 first is the focused control.
void TfrMaster::ShowHelpFor(QWidget* control) {
  if (!control || control->window() != this) control = this;
  if (const int context = spr::wizard::ResolveHelpContext(control)) spr::wizard::ShowHelpContext(this, context);
}

void TfrMaster::btnInfoClick() { ShowAboutBox(this, QString::fromLatin1(spr::engine_abi::kEngineFile)); }

bool TfrMaster::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlFramePlace && event->type() == QEvent::Resize) {
    pnlFramePlaceResize();
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      btnInfoKeyDown();
      // F1 after the page's own key handlers have set their contexts (once per key press, although the
      // filter sees the event again on every parent it propagates to).
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && !helpQueued_) {
        helpQueued_ = true;
        QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(widget)] {
          helpQueued_ = false;
          ShowHelpFor(target);
        });
      }
    }
    return false;
  }
  // A press on a disabled navigation button still moves the focus to "Закрыть".
  if (event->type() == QEvent::MouseButtonRelease && (watched == sbnbNext || watched == sbnbBack)) {
    auto* button = static_cast<QPushButton*>(watched);
    if (!button->isEnabled()) btnCancel->setFocus();
  }
  return false;
}
