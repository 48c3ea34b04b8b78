// The drawing dialog: its controls, menus and actions, and the form-state store of its hook fields.
#include "TfrDialogDraw.h"

#include "DrawFlags.h"
#include "DrawOptions.h"
#include "DrawingState.h"
#include "NumericKeyFilter.h"
#include "PlacedOptions.h"
#include "host_records.h"
#include "TranslateForm.h"
#include "WizardHelp.h"
#include "library_state.h"
#include "module_path.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <QAction>
#include <QBitmap>
#include <QGridLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace spr::drawing {

namespace {

constexpr int kLeftWidth = 280;
constexpr int kRightWidth = 265;

QString Q(const char* text) { return QString::fromUtf8(text); }

QGroupBox* RadioGroup(QWidget* parent, const char* name, const char* title, std::initializer_list<const char*> items) {
  auto* box = new QGroupBox(Q(title), parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(6, 4, 6, 4);
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* item : items) {
    auto* b = new QRadioButton(Q(item), box);
    group->addButton(b, id++);
    layout->addWidget(b);
  }
  group->button(0)->setChecked(true);
  return box;
}

QButtonGroup* ButtonsOf(QGroupBox* box) { return box->findChild<QButtonGroup*>(); }

QCheckBox* Check(QWidget* parent, const char* name, const char* text, bool checked = false) {
  auto* c = new QCheckBox(Q(text), parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setChecked(checked);
  return c;
}

QString NumberText(double value) { return QString::fromStdString(FixedTextPoint(0, 2, value)); }

// Icons that show their command, drawn here: the platform's standard pixmaps have none for help that reads
// as help everywhere, and none for a spring's hooks.
QIcon HelpIcon() {
  QPixmap pixmap(40, 40);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(37, 99, 235));
  p.drawEllipse(QRectF(2, 2, 36, 36));
  QFont font = p.font();
  font.setPixelSize(28);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(2, 2, 36, 36), Qt::AlignCenter, QStringLiteral("?"));
  return QIcon(pixmap);
}

QIcon HookIcon() {
  // A coil seen from the side with a leg bent into a hook.
  QPixmap pixmap(40, 40);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(55, 65, 81), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(6 + 7 * i, 34), QPointF(12 + 7 * i, 20));
  QPainterPath leg(QPointF(26, 20));
  leg.lineTo(26, 10);
  leg.arcTo(QRectF(26, 2, 10, 12), 180, -180);
  leg.lineTo(36, 14);
  p.drawPath(leg);
  return QIcon(pixmap);
}

}  // namespace

TfrDialogDraw::TfrDialogDraw(QWidget* parent) : QDialog(parent) {
  BuildControls();
  ConnectSignals();
  OpenWithKeptState();
}

void TfrDialogDraw::BuildControls() {
  setObjectName(QStringLiteral("TfrDialogDraw"));
  setWindowTitle(Q("Построение пружины"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* outer = new QHBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetFixedSize);  // fixed size, as large as its contents
  outer->setContentsMargins(4, 4, 4, 4);
  auto* leftColumn = new QWidget(this);
  leftColumn->setObjectName(QStringLiteral("pnlLeft"));
  leftColumn->setFixedWidth(kLeftWidth);
  auto* left = new QVBoxLayout(leftColumn);
  left->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(leftColumn, 0, Qt::AlignTop);

  BuildToolBar();
  left->addWidget(tlbDraw);

  cmbTypDrawSPR = new QComboBox(leftColumn);
  cmbTypDrawSPR->setObjectName(QStringLiteral("cmbTypDrawSPR"));
  cmbTypDrawSPR->addItems({Q("Деталировочный чертеж"), Q("Сборочный чертеж"), Q("Твердотельная модель")});
  left->addWidget(cmbTypDrawSPR);
  // The hand of coiling, which every kind of build follows.
  rgHand = RadioGroup(leftColumn, "rgHand", "Направление навивки", {"Правое", "Левое"});
  left->addWidget(rgHand);

  // One panel of options for each kind of build, then the scale and the twist in the same place.
  left->addWidget(BuildDetailPanel(leftColumn));
  left->addWidget(BuildAssemblyPanel(leftColumn));
  left->addWidget(BuildModelPanel(leftColumn));
  left->addWidget(BuildScalePanel(leftColumn));
  left->addWidget(BuildTwistPanel(leftColumn));

  chaScale = Check(leftColumn, "chaScale", "", true);
  chaScale->hide();
  chaDiagramm = Check(leftColumn, "chaDiagramm", "");
  chaDiagramm->hide();
  left->addStretch(1);

  // The right-hand panels: at most one shows.
  auto* right = new QVBoxLayout();
  right->setContentsMargins(0, 0, 0, 0);
  pnlZazepParamL = BuildHookPanel(true);
  pnlZazepParamR = BuildHookPanel(false);
  BuildOrientationPanel();
  BuildTolerancePanel();
  for (QWidget* p : {pnlZazepParamL, pnlZazepParamR, pnlOrientationZazep, pnlDiagramm}) {
    right->addWidget(p);
    p->hide();
  }
  right->addStretch(1);
  outer->addLayout(right);

  // Help contexts: the form, the hook panels, the orientation panel, the tolerance panel.
  wizard::SetHelpContext(this, 360);
  wizard::SetHelpContext(pnlZazepParamL, 385);
  wizard::SetHelpContext(pnlZazepParamR, 385);
  wizard::SetHelpContext(pnlOrientationZazep, 380);
  wizard::SetHelpContext(pnlDiagramm, 390);
}

QWidget* TfrDialogDraw::BuildDetailPanel(QWidget* parent) {
  pnlDetali = new QWidget(parent);
  pnlDetali->setObjectName(QStringLiteral("pnlDetali"));
  auto* detail = new QVBoxLayout(pnlDetali);
  detail->setContentsMargins(0, 0, 0, 0);
  rgpTypDocument2D = RadioGroup(pnlDetali, "rgpTypDocument2D", "Документ", {"Создать новый документ", "В текущем  документе"});
  cbnDrawStamp = Check(pnlDetali, "cbnDrawStamp", "Заполнить штамп", true);
  cbnDrawTexnish = Check(pnlDetali, "cbnDrawTexnish", "Технические требования", true);
  cbnDrawDiagramm = Check(pnlDetali, "cbnDrawDiagramm", "Отрисовка диаграммы", true);
  cbxPredDrawSpr = Check(pnlDetali, "cbxPredDrawSpr", "Предварительное построение");
  for (QWidget* w : std::initializer_list<QWidget*>{rgpTypDocument2D, cbnDrawStamp, cbnDrawTexnish, cbnDrawDiagramm, cbxPredDrawSpr})
    detail->addWidget(w);
  return pnlDetali;
}

QWidget* TfrDialogDraw::BuildAssemblyPanel(QWidget* parent) {
  pnlSborka = new QWidget(parent);
  pnlSborka->setObjectName(QStringLiteral("pnlSborka"));
  auto* assembly = new QVBoxLayout(pnlSborka);
  assembly->setContentsMargins(0, 0, 0, 0);
  rgpTypDocument2DS = RadioGroup(pnlSborka, "rgpTypDocument2DS", "Документ", {"Создать новый документ", "В текущем  документе"});
  rgpViewSPR = RadioGroup(pnlSborka, "rgpViewSPR", "Изображение", {"Вид", "Сечение", "Разрез"});
  rgpViewSPR->hide();
  cbnDrawRazmer = Check(pnlSborka, "cbnDrawRazmer", "Отрисовать с размерами");
  cbnDrawRazmer->hide();
  cbnDrawOsi = Check(pnlSborka, "cbnDrawOsi", "Отрисовка осевой линии", true);
  cbnDrawSpecification2D = Check(pnlSborka, "cbnDrawSpecification2D", "Создать объект спецификации");
  cbxPredDrawSpr1 = Check(pnlSborka, "cbxPredDrawSpr1", "Предварительное построение");
  for (QWidget* w : std::initializer_list<QWidget*>{rgpTypDocument2DS, rgpViewSPR, cbnDrawRazmer, cbnDrawOsi,
                                                    cbnDrawSpecification2D, cbxPredDrawSpr1})
    assembly->addWidget(w);
  return pnlSborka;
}

QWidget* TfrDialogDraw::BuildModelPanel(QWidget* parent) {
  pnl3DDetal = new QWidget(parent);
  pnl3DDetal->setObjectName(QStringLiteral("pnl3DDetal"));
  auto* model = new QVBoxLayout(pnl3DDetal);
  model->setContentsMargins(0, 0, 0, 0);
  rgpTypDocument3D = RadioGroup(pnl3DDetal, "rgpTypDocument3D", "Документ", {"Создать новый документ", "В текущем  документе"});
  rbn3DModelNew = new QRadioButton(Q("Создание твердотельной модели"), pnl3DDetal);
  rbn3DModelNew->setObjectName(QStringLiteral("rbn3DModelNew"));
  rbn3DModelNew->setChecked(true);
  rbn3DModelNew->hide();
  cbnDrawSpecification3D = Check(pnl3DDetal, "cbnDrawSpecification3D", "Создать объект спецификации", true);
  cbnDrawSpecification3D->hide();
  cbnViewDraw = Check(pnl3DDetal, "cbnViewDraw", "Раздать угол закручивания");
  cbnViewDraw->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{rgpTypDocument3D, rbn3DModelNew, cbnDrawSpecification3D, cbnViewDraw})
    model->addWidget(w);
  return pnl3DDetal;
}

QWidget* TfrDialogDraw::BuildScalePanel(QWidget* parent) {
  pnlScale = new QWidget(parent);
  pnlScale->setObjectName(QStringLiteral("pnlScale"));
  auto* scale = new QHBoxLayout(pnlScale);
  scale->setContentsMargins(0, 0, 0, 0);
  auto* scaleLabel = new QLabel(Q("Масштаб"), pnlScale);
  scaleLabel->setObjectName(QStringLiteral("lblScale"));
  cbxScale = new QComboBox(pnlScale);
  cbxScale->setObjectName(QStringLiteral("cbxScale"));
  for (const char* s : kScaleItems) cbxScale->addItem(Q(s));
  scale->addWidget(scaleLabel);
  scale->addWidget(cbxScale, 1);
  return pnlScale;
}

QWidget* TfrDialogDraw::BuildTwistPanel(QWidget* parent) {
  pnlXodSring = new QWidget(parent);
  pnlXodSring->setObjectName(QStringLiteral("pnlXodSring"));
  auto* twist = new QHBoxLayout(pnlXodSring);
  twist->setContentsMargins(0, 0, 0, 0);
  auto* twistLabel = new QLabel(Q("Ход пружины,\nмм"), pnlXodSring);
  twistLabel->setObjectName(QStringLiteral("lblXod"));
  ScrollBarXod = new QScrollBar(Qt::Horizontal, pnlXodSring);
  ScrollBarXod->setObjectName(QStringLiteral("ScrollBarXod"));
  ScrollBarXod->setRange(1, 250);
  edtXod = new QLineEdit(pnlXodSring);
  edtXod->setObjectName(QStringLiteral("edtXod"));
  edtXod->setFixedWidth(60);
  wizard::NumericKeyFilter::Install(edtXod, 8);
  twist->addWidget(twistLabel);
  twist->addWidget(ScrollBarXod, 1);
  twist->addWidget(edtXod);
  pnlXodSring->hide();
  return pnlXodSring;
}

void TfrDialogDraw::BuildOrientationPanel() {
  pnlOrientationZazep = new QWidget(this);
  pnlOrientationZazep->setObjectName(QStringLiteral("pnlOrientationZazep"));
  pnlOrientationZazep->setFixedWidth(kRightWidth);
  auto* l = new QVBoxLayout(pnlOrientationZazep);
  auto* caption = new QLabel(Q("Ориентация зацепов"), pnlOrientationZazep);
  caption->setObjectName(QStringLiteral("lblOrientation"));
  imgOrientation = new QLabel(pnlOrientationZazep);
  imgOrientation->setObjectName(QStringLiteral("imgOrientation"));
  imgOrientation->setFixedSize(141, 97);
  sbrOrientation = new QScrollBar(Qt::Horizontal, pnlOrientationZazep);
  sbrOrientation->setObjectName(QStringLiteral("sbrOrientation"));
  sbrOrientation->setRange(0, 3);
  sbrOrientation->setPageStep(1);
  l->addWidget(caption);
  l->addWidget(imgOrientation, 0, Qt::AlignHCenter);
  l->addWidget(sbrOrientation);
  l->addStretch(1);
}

void TfrDialogDraw::BuildTolerancePanel() {
  pnlDiagramm = new QWidget(this);
  pnlDiagramm->setObjectName(QStringLiteral("pnlDiagramm"));
  pnlDiagramm->setFixedWidth(kRightWidth);
  auto* l = new QVBoxLayout(pnlDiagramm);
  auto spin = [this](const char* name) {
    auto* s = new QSpinBox(pnlDiagramm);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(1, 3);
    s->setValue(1);
    return s;
  };
  spnGeomt_Prec = spin("spnGeomt_Prec");
  spnForce_Prec = spin("spnForce_Prec");
  auto* g = new QLabel(Q("Группа точности по геометрическим параметрам"), pnlDiagramm);
  g->setObjectName(QStringLiteral("lblGeomt_Prec"));
  g->setWordWrap(true);
  auto* f = new QLabel(Q("Группа точности по силовым параметрам и деформациям"), pnlDiagramm);
  f->setObjectName(QStringLiteral("lblForce_Prec"));
  f->setWordWrap(true);
  rgDopusk = RadioGroup(pnlDiagramm, "rgDopusk", "Задание допусков", {"На усилия", "На деформации"});
  rgDefor = RadioGroup(pnlDiagramm, "rgDefor", "Задание деформаций", {"Деформации пружины", "Длины пружины"});
  rgDefor->hide();
  rgDeviation = RadioGroup(pnlDiagramm, "rgDeviation", "Отклонение от перпендикулярности",
                           {"В долях диаметра пружины", "В долях длины пружины"});
  rgDeviation->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{g, spnGeomt_Prec, f, spnForce_Prec, rgDopusk, rgDefor, rgDeviation})
    l->addWidget(w);
  l->addStretch(1);
}

void TfrDialogDraw::ConnectSignals() {
  connect(cmbTypDrawSPR, &QComboBox::currentIndexChanged, this, [this] { cmbTypDrawSPRChange(); });
  connect(sbrLeft, &QScrollBar::valueChanged, this, [this] { sbrLeftChange(); });
  connect(sbrRight, &QScrollBar::valueChanged, this, [this] { sbrRightChange(); });
  connect(sbrOrientation, &QScrollBar::valueChanged, this, [this] { sbrOrientationChange(); });
  for (QLineEdit* e : {EditParamRL, EditParamR1L, EditParamAL, EditParamLL, EditParamL1L, EditParamRR, EditParamR1R,
                       EditParamAR, EditParamLR, EditParamL1R})
    connect(e, &QLineEdit::textChanged, this, [this, e] { HookParamChange(e); });
  connect(cbxPredDrawSpr, &QCheckBox::toggled, this, [this] { cbxPredDrawSprClick(); });
  connect(cbxPredDrawSpr1, &QCheckBox::toggled, this, [this](bool on) { cbxPredDrawSpr->setChecked(on); });
  connect(ScrollBarXod, &QScrollBar::valueChanged, this, [this] { ScrollBarXodChange(); });
  connect(edtXod, &QLineEdit::textChanged, this, [this] { edtXodChange(); });
  connect(cbxScale, &QComboBox::currentIndexChanged, this, [this] {
    cbxScaleChange();
    RunPreviewIfWanted();  // the preview follows the scale like every other option
  });
  connect(cbnViewDraw, &QCheckBox::toggled, this, [this] { cbnViewDrawClick(); });
  connect(spnGeomt_Prec, &QSpinBox::valueChanged, this, [this] { RunPreviewIfWanted(); });
  connect(spnForce_Prec, &QSpinBox::valueChanged, this, [this] { RunPreviewIfWanted(); });
  connect(ButtonsOf(rgDopusk), &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) RunPreviewIfWanted();
  });
  connect(ButtonsOf(rgHand), &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) RunPreviewIfWanted();
  });
  // The preview follows every option of the picture, the document it goes to among them.
  // Only once the dialog is up: its opening sets these from the kept state and from an edited spring.
  for (QGroupBox* group : {rgpTypDocument2D, rgpTypDocument2DS, rgpViewSPR})
    connect(ButtonsOf(group), &QButtonGroup::idToggled, this, [this](int, bool on) {
      if (on && isVisible()) RunPreviewIfWanted();
    });
  for (QCheckBox* box : {cbnDrawRazmer, cbnDrawOsi})
    connect(box, &QCheckBox::toggled, this, [this] {
      if (isVisible()) RunPreviewIfWanted();
    });
}

// The options, hooks and pictures as the library kept them, or as the placed spring being edited has them.
void TfrDialogDraw::OpenWithKeptState() {
  // The library's folder, from its own file (kept when the wizard has set it already: the same module).
  static const int anchor = 0;
  if (LibraryFolder.empty()) LibraryFolder = ModuleFolderOf(&anchor);
  DrawOptions& o = drawing_.options;
  o.ScaleNumerator = o.ScaleDenominator = 1.0;
  {
    const QSignalBlocker blockScale(cbxScale);
    cbxScale->setCurrentIndex(12);
  }
  cmbTypDrawSPR->setCurrentIndex(0);
  ScrollBarXod->setMinimum(0);
  imScaleView->setChecked(true);
  cbnViewDraw->setEnabled(true);
  {
    // Until the engineer sets them, the hook parameters follow the wire of the spring being drawn.
    if (!drawing_.flags.HookParamsEdited && SpringKind == kTorsionKind)
      drawing_.left = drawing_.right = DefaultHookParams(CurrentSpring.WireDiameter);
    {
      const QSignalBlocker blockHand(ButtonsOf(rgHand));
      ButtonsOf(rgHand)->button(o.Hand == static_cast<std::uint8_t>(CoilHand::Left) ? 1 : 0)->setChecked(true);
    }
    // The hook fields from the parameters kept while the library is loaded (no preview meanwhile).
    const HookParams& l = drawing_.left;
    const HookParams& r = drawing_.right;
    const std::pair<QLineEdit*, double> fields[] = {
        {EditParamRL, l.R}, {EditParamR1L, l.R1}, {EditParamAL, l.A}, {EditParamLL, l.L}, {EditParamL1L, l.L1},
        {EditParamRR, r.R}, {EditParamR1R, r.R1}, {EditParamAR, r.A}, {EditParamLR, r.L}, {EditParamL1R, r.L1}};
    restoring_ = true;
    for (const auto& [edit, value] : fields) edit->setText(NumberText(value));
    restoring_ = false;
  }
  if (SpringKind == kTorsionKind) {
    ScrollBarXod->setMaximum(static_cast<int>(CurrentSpring.TwistAngle3));
    ScrollBarXod->setValue(static_cast<int>(CurrentSpring.TwistAngle2));
    edtXod->setText(QString::fromStdString(GeneralText(CurrentSpring.TwistAngle2, '.')));
    drawing_.flags.FixedHook = 0;
  }
  RestoreFormState();
  // Editing a placed spring rebuilds it where it stands: the build goes into the current document, where
  // the host replaces the edited macro object with the new one. The dialog starts from how that spring was
  // drawn, not from its own last use.
  bool placed = false;
  placedAtOpen_ = drawing_.state.LastPlaced;
  if (EditMode == 1) {
    for (QGroupBox* documents : {rgpTypDocument2D, rgpTypDocument2DS}) ButtonsOf(documents)->button(1)->setChecked(true);
    placed = StartFromPlacedSpring();
    // An edit left without a build gives back the view that was active (done()).
    const std::int32_t views = CreateIterator(tvhost::kObjectView, 0);
    for (std::int32_t v = MoveIterator(views, 'F'); v != 0 && activeViewAtOpen_ == 0; v = MoveIterator(views, 'N')) {
      tvhost::ViewRecord record{};
      if (GetObjParam(v, &record, sizeof record, tvhost::kObjectView) == sizeof record &&
          record.State == tvhost::kViewActive)
        activeViewAtOpen_ = v;
    }
  }
  TranslateForm(this);
  cmbTypDrawSPRChange();
  LoadPictures();
  if (!OrientationPictures.empty() && (drawing_.flags.OrientationTouched || placed)) {
    restoring_ = true;  // the pictures and hook types of the stored choice, without a preview
    sbrOrientationChange();
    restoring_ = false;
  }
}

bool TfrDialogDraw::StartFromPlacedSpring() {
  PlacedOptions stored;
  if (!ReadPlacedOptions(EditedBlock, stored)) {
    // A spring placed before its options were kept: only the kind and the scale are known.
    const PlacedOptions earlier = EarlierPlacedOptions();
    const QSignalBlocker quietKind(cmbTypDrawSPR), quietScale(cbxScale);
    cmbTypDrawSPR->setCurrentIndex(earlier.options.Kind);
    cbxScale->setCurrentIndex(earlier.options.ScaleIndex);
    DrawOptions& o = drawing_.options;
    o.ScaleIndex = earlier.options.ScaleIndex;
    o.ScaleNumerator = earlier.options.ScaleNumerator;
    o.ScaleDenominator = earlier.options.ScaleDenominator;
    o.ScaleFactor = earlier.options.ScaleFactor;
    return false;
  }
  ApplyPlacedOptions(drawing_, stored, CurrentSpring.TurnsFraction);
  const DrawOptions& o = stored.options;
  restoring_ = true;
  {
    const QSignalBlocker quietKind(cmbTypDrawSPR), quietScale(cbxScale), quietLeft(sbrLeft),
        quietRight(sbrRight), quietOrientation(sbrOrientation), quietGeometry(spnGeomt_Prec),
        quietForce(spnForce_Prec);
    cmbTypDrawSPR->setCurrentIndex(o.Kind);
    cbxScale->setCurrentIndex(o.ScaleIndex);
    sbrLeft->setValue(o.HookShapeLeft);
    sbrRight->setValue(o.HookShapeRight);
    sbrOrientation->setValue(o.Orientation);
    spnGeomt_Prec->setValue(o.GeometryAccuracy);
    spnForce_Prec->setValue(o.ForceAccuracy);
  }
  ButtonsOf(rgDopusk)->button(o.ToleranceOn)->setChecked(true);
  ButtonsOf(rgDefor)->button(o.DeformationAs)->setChecked(true);
  ButtonsOf(rgDeviation)->button(o.SquarenessAs)->setChecked(true);
  const std::pair<QCheckBox*, std::uint8_t> checks[] = {{cbnDrawStamp, o.DrawStamp},
                                                         {cbnDrawTexnish, o.DrawTechDemand},
                                                         {cbnDrawDiagramm, o.DrawDiagram},
                                                         {cbnDrawOsi, o.DrawAxis},
                                                         {cbnDrawSpecification2D, o.Specification2D}};
  for (const auto& [box, on] : checks) box->setChecked(on == 1);
  const std::pair<QLineEdit*, double> fields[] = {
      {EditParamRL, stored.left.R},  {EditParamR1L, stored.left.R1},  {EditParamAL, stored.left.A},
      {EditParamLL, stored.left.L},  {EditParamL1L, stored.left.L1},  {EditParamRR, stored.right.R},
      {EditParamR1R, stored.right.R1}, {EditParamAR, stored.right.A}, {EditParamLR, stored.right.L},
      {EditParamL1R, stored.right.L1}};
  for (const auto& [edit, value] : fields) edit->setText(NumberText(value));
  restoring_ = false;
  // The fields show two decimals; the build uses the values as stored.
  drawing_.left = stored.left;
  drawing_.right = stored.right;
  return true;
}

TfrDialogDraw::~TfrDialogDraw() = default;

void TfrDialogDraw::BuildToolBar() {
  tlbDraw = new QToolBar(this);
  tlbDraw->setObjectName(QStringLiteral("tlbDraw"));
  tlbDraw->setIconSize(QSize(20, 20));
  auto action = [this](const char* name, const char* text, QStyle::StandardPixmap glyph, const QKeySequence& key,
                       void (TfrDialogDraw::*handler)()) {
    auto* a = new QAction(style()->standardIcon(glyph), Q(text), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(Q(text));
    if (!key.isEmpty()) a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    if (handler) connect(a, &QAction::triggered, this, handler);
    return a;
  };
  // Where two commands share a key, the first of them takes it.
  imActivCursor = action("imActivCursor", "Активизировать курсор", QStyle::SP_ArrowUp, QKeySequence(Qt::CTRL | Qt::Key_F5),
                         &TfrDialogDraw::imActivCursorClick);
  imListUndo = action("imListUndo", "Обновить изображение", QStyle::SP_BrowserReload, QKeySequence(Qt::CTRL | Qt::Key_F10),
                      &TfrDialogDraw::imListUndoClick);
  imListZoom = action("imListZoom", "Увеличить масштабной рамкой", QStyle::SP_FileDialogContentsView,
                      QKeySequence(Qt::SHIFT | Qt::Key_F6), &TfrDialogDraw::imListZoomClick);
  imListAll = action("imListAll", "Показать все", QStyle::SP_TitleBarMaxButton, QKeySequence(Qt::Key_F9),
                     &TfrDialogDraw::imListAllClick);
  imNewDoc2D = action("imNewDoc2D", "Новый документ-чертеж", QStyle::SP_FileIcon, QKeySequence(Qt::SHIFT | Qt::Key_F2),
                      &TfrDialogDraw::imNewDoc2DClick);
  imNewDoc3D = action("imNewDoc3D", "Новый документ-деталь", QStyle::SP_FileDialogNewFolder, QKeySequence(),
                      &TfrDialogDraw::imNewDoc3DClick);
  inDrawSpring = action("inDrawSpring", "Построение пружины", QStyle::SP_DialogApplyButton, QKeySequence(),
                        &TfrDialogDraw::inDrawSpringClick);
  inOrientation = action("inOrientation", "Ориентация зацепов", QStyle::SP_BrowserReload, QKeySequence(),
                         &TfrDialogDraw::inOrientationClick);
  inZazepLeft = action("inZazepLeft", "Левый зацеп", QStyle::SP_ArrowLeft, QKeySequence(Qt::SHIFT | Qt::Key_F7),
                       &TfrDialogDraw::inZazepLeftClick);
  inZazepRight = action("inZazepRight", "Правый зацеп", QStyle::SP_ArrowRight, QKeySequence(Qt::SHIFT | Qt::Key_F8),
                        &TfrDialogDraw::inZazepRightClick);
  imScaleView = action("imScaleView", "Масштаб вида", QStyle::SP_DesktopIcon, QKeySequence(Qt::SHIFT | Qt::Key_F4),
                       &TfrDialogDraw::imScaleViewClick);
  imParamDiagramm = action("imParamDiagramm", "Параметры размеров и диаграммы", QStyle::SP_FileDialogDetailedView,
                           QKeySequence(Qt::SHIFT | Qt::Key_F5), &TfrDialogDraw::imParamDiagrammClick);
  actRefresh = action("actRefresh", "Обновить изображение", QStyle::SP_BrowserReload, QKeySequence(Qt::CTRL | Qt::Key_F9),
                      &TfrDialogDraw::imListUndoClick);
  disconnect(actRefresh, &QAction::triggered, this, nullptr);
  connect(actRefresh, &QAction::triggered, this, [] { tvRefreshActiveWindow(); });
  imHelp = action("imHelp", "Справка", QStyle::SP_DialogHelpButton, QKeySequence(), &TfrDialogDraw::imHelpClick);
  imHelp->setIcon(HelpIcon());
  imExit = action("imExit", "Выход", QStyle::SP_DialogCloseButton, QKeySequence(), nullptr);
  connect(imExit, &QAction::triggered, this, &QDialog::close);
  for (QAction* a : {inOrientation, inZazepLeft, inZazepRight, imScaleView, imParamDiagramm}) a->setCheckable(true);

  ppmViewParam = new QMenu(this);
  ppmViewParam->setObjectName(QStringLiteral("ppmViewParam"));
  ppmViewParam->addActions({imActivCursor, imListUndo, imListZoom, imListAll});
  ppmViewParam->addSeparator();
  ppmViewParam->addActions({imNewDoc2D, imNewDoc3D});
  itmViewParam = new QToolButton(tlbDraw);
  itmViewParam->setObjectName(QStringLiteral("itmViewParam"));
  itmViewParam->setText(Q("Вид"));
  itmViewParam->setToolTip(Q("Вид"));
  itmViewParam->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  itmViewParam->setMenu(ppmViewParam);
  itmViewParam->setPopupMode(QToolButton::InstantPopup);

  ppmParamZazep = new QMenu(this);
  ppmParamZazep->setObjectName(QStringLiteral("ppmParamZazep"));
  ppmParamZazep->addActions({inOrientation, inZazepLeft, inZazepRight});
  itmParamZazep = new QToolButton(tlbDraw);
  itmParamZazep->setObjectName(QStringLiteral("itmParamZazep"));
  itmParamZazep->setText(Q("Параметры зацепов"));
  itmParamZazep->setToolTip(Q("Параметры зацепов"));
  itmParamZazep->setIcon(HookIcon());
  itmParamZazep->setMenu(ppmParamZazep);
  itmParamZazep->setPopupMode(QToolButton::InstantPopup);

  tlbDraw->addWidget(itmViewParam);
  tlbDraw->addAction(inDrawSpring);
  tlbDraw->addWidget(itmParamZazep);
  tlbDraw->addAction(imScaleView);
  tlbDraw->addAction(imParamDiagramm);
  tlbDraw->addSeparator();
  tlbDraw->addAction(imHelp);
  tlbDraw->addAction(imExit);
}

QWidget* TfrDialogDraw::BuildHookPanel(bool left) {
  const char* side = left ? "L" : "R";
  auto name = [side](const char* stem) { return QString::fromLatin1(stem) + QString::fromLatin1(side); };
  auto* panel = new QWidget(this);
  panel->setObjectName(left ? QStringLiteral("pnlZazepParamL") : QStringLiteral("pnlZazepParamR"));
  panel->setFixedWidth(kRightWidth);
  auto* l = new QVBoxLayout(panel);
  auto* caption = new QLabel(left ? Q("Левый зацеп") : Q("Правый зацеп"), panel);
  caption->setObjectName(name("lblZazep"));
  auto* picture = new QLabel(panel);
  picture->setObjectName(left ? QStringLiteral("imgZazepL") : QStringLiteral("imgZazepR"));
  picture->setFixedSize(141, 97);
  picture->setAlignment(Qt::AlignCenter);
  auto* shape = new QScrollBar(Qt::Horizontal, panel);
  shape->setObjectName(left ? QStringLiteral("sbrLeft") : QStringLiteral("sbrRight"));
  shape->setRange(0, 2);
  shape->setPageStep(1);
  l->addWidget(caption);
  l->addWidget(picture, 0, Qt::AlignHCenter);
  l->addWidget(shape);
  auto* grid = new QGridLayout();
  std::vector<QWidget*>& disabled = left ? leftDisabled_ : rightDisabled_;
  auto field = [&](const char* stem, const char* label, int row, bool dependsOnShape) {
    auto* lab = new QLabel(Q(label), panel);
    lab->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(stem + 4) + QString::fromLatin1(side));
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(name(stem));
    wizard::NumericKeyFilter::Install(edit, 8);
    grid->addWidget(lab, row, 0);
    grid->addWidget(edit, row, 1);
    if (dependsOnShape) {
      disabled.push_back(lab);
      disabled.push_back(edit);
    }
    return edit;
  };
  QLineEdit* R = field("EditParamR", "R, мм", 0, false);
  QLineEdit* R1 = field("EditParamR1", "R1, мм", 1, true);
  QLineEdit* A = field("EditParamA", "A, град", 2, true);
  QLineEdit* L = field("EditParamL", "L, мм", 3, false);
  QLineEdit* L1 = field("EditParamL1", "L1, мм", 4, true);
  auto readOnly = [&](const char* objectName, const char* label, int row) {
    auto* lab = new QLabel(Q(label), panel);
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QString::fromLatin1(objectName) + QString::fromLatin1(side));
    edit->setReadOnly(true);
    grid->addWidget(lab, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  QLineEdit* diameter = readOnly("edtDiameter", "Диаметр пружины", 5);
  QLineEdit* wire = readOnly("edtWire", "Диаметр проволоки", 6);
  l->addLayout(grid);
  l->addStretch(1);
  if (left) {
    sbrLeft = shape;
    imgZazepL = picture;
    EditParamRL = R, EditParamR1L = R1, EditParamAL = A, EditParamLL = L, EditParamL1L = L1;
    edtDiameterL = diameter, edtWireL = wire;
  } else {
    sbrRight = shape;
    imgZazepR = picture;
    EditParamRR = R, EditParamR1R = R1, EditParamAR = A, EditParamLR = L, EditParamL1R = L1;
    edtDiameterR = diameter, edtWireR = wire;
  }
  return panel;
}

// Each file is one strip of pictures of the list's width; its bottom-left pixel is the transparent colour.
void TfrDialogDraw::LoadPictures() {
  auto load = [](const char* file, int width, std::vector<QPixmap>& list) {
    list.clear();
    QImage strip(QString::fromStdString(LibraryFolder + file));
    if (strip.isNull() || strip.width() < width) return;
    const QRgb transparent = strip.pixel(0, strip.height() - 1);
    for (int x = 0; x + width <= strip.width(); x += width) {
      const QImage piece = strip.copy(x, 0, width, strip.height());
      QPixmap pixmap = QPixmap::fromImage(piece);
      pixmap.setMask(QBitmap::fromImage(piece.createMaskFromColor(transparent, Qt::MaskInColor)));
      list.push_back(pixmap);
    }
  };
  load("Forms/Plus/spr_crsl0.bmp", 141, HookPicturesLeft0);
  load("Forms/Plus/spr_crsl1.bmp", 79, HookPicturesLeft1);
  load("Forms/Plus/spr_crsr0.bmp", 141, HookPicturesRight0);
  load("Forms/Plus/spr_crsr1.bmp", 79, HookPicturesRight1);
  load("Forms/Plus/spr_crso.bmp", 141, OrientationPictures);
}

void TfrDialogDraw::SetPicture(QLabel* label, const std::vector<QPixmap>& list, int index, int& shown) {
  if (index >= 0 && index < static_cast<int>(list.size())) {
    label->setPixmap(list[static_cast<std::size_t>(index)]);
    shown = index;
  } else {
    label->clear();
    shown = -1;
  }
}

// ---- the form-state store ----

namespace {
QSettings Store() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"), QStringLiteral("spr_dial"));
}
}  // namespace

void TfrDialogDraw::SaveFormState() {
  QSettings settings = Store();
  settings.beginGroup(QStringLiteral("TfrDialogDraw"));
  // The hook fields are kept only as the engineer's own values; untouched they follow the next wire.
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    if (!e->objectName().startsWith(QLatin1String("EditParam"))) continue;
    if (drawing_.flags.HookParamsEdited) settings.setValue(e->objectName(), e->text());
    else settings.remove(e->objectName());
  }
  for (QCheckBox* c : {cbnDrawDiagramm, cbnDrawOsi, cbnDrawRazmer, cbnDrawSpecification2D, cbnDrawSpecification3D,
                       cbnDrawStamp, cbnDrawTexnish, cbnViewDraw, cbxPredDrawSpr, cbxPredDrawSpr1})
    settings.setValue(c->objectName(), c->isChecked());
  settings.endGroup();
}

void TfrDialogDraw::RestoreFormState() {
  QSettings settings = Store();
  settings.beginGroup(QStringLiteral("TfrDialogDraw"));
  restoring_ = true;
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    if (!e->objectName().startsWith(QLatin1String("EditParam"))) continue;
    const QVariant v = settings.value(e->objectName());
    if (v.isValid()) {
      e->setText(v.toString());
      drawing_.flags.HookParamsEdited = true;
    }
    HookParamChange(e);
  }
  for (QCheckBox* c : {cbnDrawDiagramm, cbnDrawOsi, cbnDrawRazmer, cbnDrawSpecification2D, cbnDrawSpecification3D,
                       cbnDrawStamp, cbnDrawTexnish, cbnViewDraw, cbxPredDrawSpr, cbxPredDrawSpr1}) {
    const QVariant v = settings.value(c->objectName());
    if (v.isValid()) c->setChecked(v.toBool());
  }
  restoring_ = false;
  settings.endGroup();
  drawing_.flags.PreviewEnabled = cbxPredDrawSpr->isChecked();
}

void TfrDialogDraw::done(int result) {
  DrawingState& state = drawing_.state;
  if (EditMode == 1 && state.LastPlaced == placedAtOpen_ && (state.SpringGroup != 0 || state.View != 0)) {
    if (state.SpringGroup != 0) DeleteObj(state.SpringGroup);
    if (state.View != 0) DeleteObj(state.View);
    state.SpringGroup = state.View = 0;
    if (activeViewAtOpen_ != 0) {
      std::int32_t active = tvhost::kViewActive;
      SetObjParam(activeViewAtOpen_, &active, sizeof active, tvhost::kObjectView);
    }
  }
  QDialog::done(result);
}

void TfrDialogDraw::closeEvent(QCloseEvent* event) {
  SaveFormState();
  QDialog::closeEvent(event);
}

void TfrDialogDraw::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    wizard::SetHelpContext(this, 360);
    QWidget* focus = focusWidget() ? focusWidget() : this;
    wizard::ShowHelpContext(this, wizard::ResolveHelpContext(focus));
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    SaveFormState();
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace spr::drawing
