// The calculation-kind page.
#include "TfrCreate.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "TfrDialogDraw.h"
#include "WizardShell.h"
#include "file_dialog_service.h"
#include "WizardHelp.h"
#include "cp1251.h"
#include "data_file.h"
#include "engine_interface.h"
#include "library_state.h"
#include "message_service.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"

namespace spr::wizard {

std::uint8_t DataLoaded = 0;

int ReadDataFileKind(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return 0;
  int kind = 0;
  std::string raw;
  for (int line = 0; line < 49 && std::getline(in, raw); ++line) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string rest = TrimBlanks(cp1251::toUtf8(raw));
    const std::string key = SplitAt(rest, U' ');
    if (RemoveBlanks(key) == "typCalc") kind = static_cast<int>(std::nearbyint(ReadNumber(rest)));
    if (RemoveBlanks(rest) == "#" || RemoveBlanks(key) == "#") break;
  }
  return kind > 0 ? kind : 0;
}

void StampSpringKind() {
  if (SpringKind == kTorsionKind) Input.KindCode = kTorsionKindCode;
}

double TurnsFractionOf(double turns) {
  double f = std::trunc(turns);
  if (f > turns) f = std::fabs(f - turns);
  if (f < turns) f = std::fabs(turns - f);
  if (f == turns) f = 0;
  return f;
}

}  // namespace spr::wizard

namespace {

const char* const kKindItems[] = {"SPR_CCS", "SPR_CES", "SPR_CPS", "SPR_CKN", "SPR_CRS"};
constexpr char kKindChars[] = {'e', 'f', 'g', 'h', 'i'};

std::string T(const char* text) { return spr::Translate(text); }

}  // namespace

TfrCreate::TfrCreate(QWidget* parent) : TfrBaseFrame(parent) {
  setObjectName(QStringLiteral("frCreate"));

  RadioGroup = new QGroupBox(Body);
  RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
  RadioItems = new QButtonGroup(RadioGroup);
  auto* radioLayout = new QVBoxLayout(RadioGroup);
  for (int i = 0; i < 5; ++i) {
    auto* item = new QRadioButton(QString::fromLatin1(kKindItems[i]), RadioGroup);
    RadioItems->addButton(item, i);
    radioLayout->addWidget(item);
  }
  RadioItems->button(4)->setChecked(true);
  RadioGroup->hide();
  connect(RadioItems, &QButtonGroup::idClicked, this, [this] { RadioGroupClick(); });

  pnlStartM = new QWidget(Body);
  pnlStartM->setObjectName(QStringLiteral("pnlStartM"));
  auto* buttons = new QVBoxLayout(pnlStartM);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(4);
  const auto button = [this, buttons](const char* name, const char* text, QStyle::StandardPixmap glyph) {
    auto* b = new QToolButton(pnlStartM);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromStdString(spr::Translate(text)));
    b->setIcon(style()->standardIcon(glyph));
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFixedSize(250, 28);
    b->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding-left: 6px; }"));
    buttons->addWidget(b);
    return b;
  };
  sbnCalcProjekt = button("sbnCalcProjekt", "Проектный расчет", QStyle::SP_FileDialogNewFolder);
  sbnCalcVerify = button("sbnCalcVerify", "Проверочный расчет", QStyle::SP_DialogApplyButton);
  sbnCalcLoad = button("sbnCalcLoad", "Загрузить данные для расчета", QStyle::SP_DialogOpenButton);
  sbnCalcReport = button("sbnCalcReport", "Результаты расчета", QStyle::SP_FileDialogContentsView);
  sbnDrawSpring = button("sbnDrawSpring", "Построение пружины", QStyle::SP_DesktopIcon);
  for (QToolButton* b : {sbnCalcProjekt, sbnCalcVerify, sbnCalcLoad, sbnDrawSpring})
    spr::wizard::SetHelpContext(b, 300);
  sbnCalcReport->setEnabled(false);
  sbnDrawSpring->setEnabled(false);
  pnlStartM->adjustSize();

  connect(sbnCalcProjekt, &QToolButton::clicked, this, &TfrCreate::sbnCalcProjektClick);
  connect(sbnCalcVerify, &QToolButton::clicked, this, &TfrCreate::sbnCalcVerifyClick);
  connect(sbnCalcLoad, &QToolButton::clicked, this, &TfrCreate::sbnCalcLoadClick);
  connect(sbnCalcReport, &QToolButton::clicked, this, &TfrCreate::sbnCalcReportClick);
  connect(sbnDrawSpring, &QToolButton::clicked, this, &TfrCreate::sbnDrawSpringClick);
}

void TfrCreate::resizeEvent(QResizeEvent* event) {
  TfrBaseFrame::resizeEvent(event);
  LayoutButtons();
}

void TfrCreate::LayoutButtons() {
  const WizardShell* shell = Shell();
  const int down = shell ? shell->ButtonBarHeight() : 40;
  const QSize panel = pnlStartM->sizeHint();
  const int left = static_cast<int>(std::lround(width() / 2.0 - panel.width() / 2.0));
  int top = static_cast<int>(std::lround(height() / 2.0 - panel.height() / 2.0 - 2.0 * down - 10));
  // The upward shift is meant for a taller page; the buttons are never pushed out of the page.
  const QPoint inBody = Body->mapFrom(this, QPoint(left, top));
  const int maxTop = std::max(4, Body->height() - panel.height() - 4);
  pnlStartM->setGeometry(std::max(0, inBody.x()), std::clamp(inBody.y(), 4, maxTop), panel.width(),
                         panel.height());
}

void TfrCreate::EnableResultButtons() {
  sbnCalcReport->setEnabled(true);
  sbnDrawSpring->setEnabled(true);
}

void TfrCreate::SelectKindItem(int item) {
  if (QAbstractButton* b = RadioItems->button(item)) b->setChecked(true);
}

int TfrCreate::KindItem() const { return RadioItems->checkedId(); }

char TfrCreate::KindOfItem(int item) { return item >= 0 && item < 5 ? kKindChars[item] : '\0'; }

bool TfrCreate::frReportSaveList(const spr::SpringResult& spring, int calcKind) {
  if (spr::SpringKind != spr::kTorsionKind) return false;
  return spr::fnSaveTmp(spring, calcKind);
}

void TfrCreate::RadioGroupClick() {
  if (spr::EditMode == 1) {
    const int code = spr::Input.KindCode;
    spr::SpringKind = static_cast<char>(code);
    if (code >= 'e' && code <= 'i') SelectKindItem(code - 'e');
    return;
  }
  spr::SpringKind = KindOfItem(KindItem());
  spr::Input.KindCode = static_cast<unsigned char>(spr::SpringKind);
  spr::fnNamPath(spr::LibraryFolder);
}

void TfrCreate::FocusClose() {
  if (WizardShell* shell = Shell()) shell->FocusCancel();
}

void TfrCreate::StartCalculation(std::int32_t kind, const char* captionSuffix) {
  // The inputs of a loaded file serve the one calculation their loading starts.
  if (spr::wizard::DataLoaded == 0) RadioGroupClick();
  spr::wizard::DataLoaded = 0;
  WizardShell* shell = Shell();
  if (spr::SpringKind == 0) {
    spr::ShowMessage(T("Ошибка!") + "\r\n" + T("Не выбрана пружина для расчета."), spr::MessageIcon::Stop,
                     spr::MessageButtons::Ok, captionSuffix);
  } else if (shell) {
    spr::Input.CalcKindCopy = kind;
    spr::CalcKind = kind;
    shell->Open(WizardShell::Step::SpringClass, sender());  // replaces this page
    return;
  }
  FocusClose();
}

void TfrCreate::sbnCalcProjektClick() { StartCalculation(spr::kCalcDesign, " 3"); }
void TfrCreate::sbnCalcVerifyClick() { StartCalculation(spr::kCalcVerify, " 4"); }

void TfrCreate::sbnCalcLoadClick() {
  if (spr::wizard::DataLoaded == 0) RadioGroupClick();
  if (spr::SpringKind == 0) {
    spr::ShowMessage(T("Ошибка!") + "\r\n" + T("Не выбрана пружина для расчета."), spr::MessageIcon::Stop,
                     spr::MessageButtons::Ok, " 5");
    FocusClose();
    return;
  }
  WizardShell* shell = Shell();
  if (!shell) return;
  spr::FileDialogRequest& dialog = shell->OpenFileRequest();
  dialog.kind = spr::FileDialogKind::Open;
  dialog.initialFolder = spr::LibraryFolder;
  dialog.filter = T("Загрузить исходные данные (*.dat_crs)|*.dat_crs");
  const std::optional<std::string> chosen = spr::FileDialogs().choose(dialog);
  if (!chosen) {
    FocusClose();
    return;
  }
  // The whole file is checked first: a damaged one changes nothing of the input and says where it fails.
  const spr::UserDataFile loaded = spr::LoadUserDataFile(*chosen, spr::Input);
  if (!loaded.ok) {
    std::string text = T("Внимание!") + "\r\n" + T("Файл исходных данных поврежден и не загружен:") + "\r\n" +
                       *chosen + "\r\n";
    if (loaded.line > 0) text += T("строка") + " " + std::to_string(loaded.line) + ". ";
    text += T(loaded.reason.c_str());
    if (!loaded.detail.empty()) text += " \"" + loaded.detail + "\"";
    spr::ShowMessage(text, spr::MessageIcon::Exclamation);
    FocusClose();
    return;
  }
  spr::wizard::DataLoaded = 1;
  spr::Input.CalcKindCopy = loaded.kind;
  StartCalculation(loaded.kind, loaded.kind == spr::kCalcDesign ? " 3" : " 4");  // replaces this page
}

void TfrCreate::sbnCalcReportClick() {
  WizardShell* shell = Shell();
  if (spr::SpringKind == 0) {
    spr::ShowMessage(T("Ошибка!") + "\r\n" + T("Не выбрана пружина для расчета."), spr::MessageIcon::Stop,
                     spr::MessageButtons::Ok, " 6");
  } else if (spr::SpringKind == spr::kTorsionKind && shell) {
    shell->Open(WizardShell::Step::Report, sender());  // replaces this page
    return;
  }
  FocusClose();
}

void TfrCreate::sbnDrawSpringClick() {
  spr::CurrentSpring.TurnsFraction = spr::wizard::TurnsFractionOf(spr::CurrentSpring.Turns);
  // The wizard steps aside while the drawing dialog works in the host's document.
  QWidget* wizard = window();
  wizard->showMinimized();
  auto* host = static_cast<QWidget*>(GetHWindow());
  spr::drawing::ShowDrawingDialog(host ? host : wizard);
  wizard->showNormal();
  FocusClose();
}
