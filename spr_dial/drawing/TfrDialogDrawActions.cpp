// The drawing dialog's commands: panels, hook choice, option edits, preview and final builds, cursor and
// zoom commands, new documents.
#include "TfrDialogDraw.h"

#include "DrawFlags.h"
#include "DrawOptions.h"
#include "DrawSpring.h"
#include "DrawingDocument.h"
#include "DrawingState.h"
#include "HookTables.h"
#include "HostInputWindow.h"
#include "SheetSupport.h"
#include "SpringModel.h"
#include "WizardHelp.h"
#include "build_fault.h"
#include "host_records.h"
#include "library_state.h"
#include "message_service.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace spr::drawing {

namespace {

constexpr int kCurrentScale = 25;

int RadioIndex(QGroupBox* box) {
  auto* group = box->findChild<QButtonGroup*>();
  return group ? std::max(0, group->checkedId()) : 0;
}

std::uint8_t Bit(const QCheckBox* c) { return c->isChecked() ? 1 : 0; }

double FieldValue(const QLineEdit* edit) {
  const std::string text = TrimBlanks(edit->text().toStdString());
  return text.empty() ? 0.0 : ReadNumber(text);
}

void CursorBusyMessage() {
  ShowMessage(Translate("Завершите текущую операцию, отмените команду \"Активизировать курсор\"."), MessageIcon::Stop);
}

}  // namespace

void TfrDialogDraw::cmbTypDrawSPRChange() {
  for (QWidget* p : {pnlDetali, pnlSborka, pnl3DDetal, pnlXodSring}) p->hide();
  imScaleView->setEnabled(true);
  imParamDiagramm->setEnabled(true);
  switch (cmbTypDrawSPR->currentIndex()) {
    case 0:
      pnlDetali->show();
      itmViewParam->setEnabled(true);
      pnlScale->setVisible(chaScale->isChecked());
      pnlDiagramm->setVisible(chaDiagramm->isChecked());
      break;
    case 1:
      pnlSborka->show();
      pnlDiagramm->hide();
      itmViewParam->setEnabled(true);
      imScaleView->setEnabled(false);
      imParamDiagramm->setEnabled(false);
      pnlScale->setVisible(chaScale->isChecked());
      break;
    default:
      pnlScale->hide();
      pnl3DDetal->show();
      itmViewParam->setEnabled(false);
      imScaleView->setEnabled(false);
      imParamDiagramm->setEnabled(false);
      pnlXodSring->setVisible(cbnViewDraw->isChecked());
      break;
  }
}

void TfrDialogDraw::imScaleViewClick() {
  chaScale->setChecked(!chaScale->isChecked());
  imScaleView->setChecked(chaScale->isChecked());
  pnlXodSring->hide();
  pnlScale->setVisible(chaScale->isChecked() && cmbTypDrawSPR->currentIndex() != 2);
}

void TfrDialogDraw::imParamDiagrammClick() {
  chaDiagramm->setChecked(!chaDiagramm->isChecked());
  imParamDiagramm->setChecked(chaDiagramm->isChecked());
  inOrientation->setChecked(false);
  for (QWidget* p : {pnlOrientationZazep, pnlZazepParamL, pnlZazepParamR}) p->hide();
  inZazepLeft->setChecked(false);
  inZazepRight->setChecked(false);
  pnlDiagramm->setVisible(chaDiagramm->isChecked());
}

void TfrDialogDraw::inOrientationClick() {
  drawing_.flags.OrientationTouched = true;
  inZazepLeft->setChecked(false);
  inZazepRight->setChecked(false);
  chaDiagramm->setChecked(false);
  imParamDiagramm->setChecked(false);
  for (QWidget* p : {pnlZazepParamL, pnlZazepParamR, pnlDiagramm}) p->hide();
  pnlOrientationZazep->setVisible(inOrientation->isChecked());
  sbrOrientationChange();
}

void TfrDialogDraw::FillDiameterFields() {
  if (SpringKind != kTorsionKind) return;
  const QString D = QString::fromStdString(TrimBlanks(FixedText(5, 3, CurrentSpring.OuterDiameter)));
  const QString d = QString::fromStdString(TrimBlanks(FixedText(5, 3, CurrentSpring.WireDiameter)));
  edtDiameterL->setText(D);
  edtDiameterR->setText(D);
  edtWireL->setText(d);
  edtWireR->setText(d);
}

void TfrDialogDraw::inZazepLeftClick() {
  drawing_.flags.OrientationTouched = true;
  inOrientation->setChecked(false);
  inZazepRight->setChecked(false);
  chaDiagramm->setChecked(false);
  imParamDiagramm->setChecked(false);
  for (QWidget* p : {pnlOrientationZazep, pnlDiagramm, pnlZazepParamR}) p->hide();
  FillDiameterFields();
  pnlZazepParamL->setVisible(inZazepLeft->isChecked());
  sbrLeftChange();
}

void TfrDialogDraw::inZazepRightClick() {
  drawing_.flags.OrientationTouched = true;
  inOrientation->setChecked(false);
  inZazepLeft->setChecked(false);
  chaDiagramm->setChecked(false);
  imParamDiagramm->setChecked(false);
  for (QWidget* p : {pnlOrientationZazep, pnlDiagramm, pnlZazepParamL}) p->hide();
  FillDiameterFields();
  pnlZazepParamR->setVisible(inZazepRight->isChecked());
  sbrRightChange();
}

void TfrDialogDraw::cbnViewDrawClick() {
  pnlXodSring->setVisible(cbnViewDraw->isChecked());
  pnlScale->hide();
  pnlOrientationZazep->hide();
}

void TfrDialogDraw::HookChange(bool left) {
  DrawOptions& o = drawing_.options;
  DrawFlags& flags = drawing_.flags;
  const double f = CurrentSpring.TurnsFraction;
  const int orientation = sbrOrientation->value();
  o.Orientation = static_cast<std::uint8_t>(orientation);
  const int shape = (left ? sbrLeft : sbrRight)->value();
  std::uint8_t picture = 0;
  if (left) {
    o.HookShapeLeft = static_cast<std::uint8_t>(shape);
    flags.HookSideLeft = HookSideLeftOf(f, orientation, flags.HookSideLeft);
    flags.HookPictureLeft = picture = HookPictureLeftOf(f, orientation);
  } else {
    o.HookShapeRight = static_cast<std::uint8_t>(shape);
    flags.HookSideRight = HookSideRightOf(f, orientation, flags.HookSideRight);
    flags.HookPictureRight = picture = HookPictureRightOf(f, orientation);
  }
  // R1, L1 and A belong to the end loop of shape 0 only.
  for (QWidget* w : left ? leftDisabled_ : rightDisabled_) w->setEnabled(shape == 0);
  const std::uint8_t type = HookTypeOf(shape, picture);
  if (left) o.HookTypeLeft = type;
  else o.HookTypeRight = type;
  const std::vector<QPixmap>& list = shape == 0 ? (left ? HookPicturesLeft0 : HookPicturesRight0)
                                                : (left ? HookPicturesLeft1 : HookPicturesRight1);
  SetPicture(left ? imgZazepL : imgZazepR, list, HookPictureIndex(shape, picture), left ? ShownLeft : ShownRight);
  if (restoring_) return;
  if (cbxPredDrawSpr->isChecked() && cmbTypDrawSPR->currentIndex() != 2 && !pnlOrientationZazep->isVisible())
    prDrawSpringClick();
}

void TfrDialogDraw::sbrLeftChange() { HookChange(true); }
void TfrDialogDraw::sbrRightChange() { HookChange(false); }

void TfrDialogDraw::sbrOrientationChange() {
  const int orientation = sbrOrientation->value();
  drawing_.options.Orientation = static_cast<std::uint8_t>(orientation);
  if (drawing_.flags.FixedHook == 0)
    SetPicture(imgOrientation, OrientationPictures, OrientationPictureIndex(CurrentSpring.TurnsFraction, orientation),
               ShownOrientation);
  HookChange(false);
  HookChange(true);
  if (restoring_) return;
  if (cbxPredDrawSpr->isChecked() && cmbTypDrawSPR->currentIndex() != 2 && pnlOrientationZazep->isVisible())
    prDrawSpringClick();
}

void TfrDialogDraw::HookParamChange(QLineEdit* edit) {
  double value = FieldValue(edit);
  const bool angle = edit == EditParamAL || edit == EditParamAR;
  if (angle && value > 180) {
    edit->setText(QStringLiteral("180.00"));  // comes back here with 180
    return;
  }
  const bool left = edit->objectName().endsWith(QLatin1Char('L'));
  HookParams& p = left ? drawing_.left : drawing_.right;
  const QString stem = edit->objectName().mid(9, edit->objectName().size() - 10);  // "EditParam" .. side
  if (!restoring_) drawing_.flags.HookParamsEdited = true;
  if (stem == QLatin1String("R")) p.R = value;
  else if (stem == QLatin1String("R1")) p.R1 = value;
  else if (stem == QLatin1String("A")) p.A = value;
  else if (stem == QLatin1String("L")) p.L = value;
  else if (stem == QLatin1String("L1")) p.L1 = value;
  if (!restoring_) RunPreviewIfWanted();
}

void TfrDialogDraw::RunPreviewIfWanted() {
  if (restoring_) return;
  if (cbxPredDrawSpr->isChecked() && cmbTypDrawSPR->currentIndex() != 2) prDrawSpringClick();
}

void TfrDialogDraw::cbxPredDrawSprClick() {
  drawing_.flags.PreviewEnabled = cbxPredDrawSpr->isChecked();
  if (restoring_) return;
  if (cbxPredDrawSpr->isChecked() && cmbTypDrawSPR->currentIndex() == 0) prDrawSpringClick();
}

void TfrDialogDraw::ScrollBarXodChange() { edtXod->setText(QString::number(ScrollBarXod->value())); }

void TfrDialogDraw::edtXodChange() {
  {
    const QSignalBlocker keepText(ScrollBarXod);
    ScrollBarXod->setValue(static_cast<int>(std::lround(FieldValue(edtXod))));
  }
  // At the largest twist angle the build is shown in red.
  const bool atLimit = CurrentSpring.TwistAngle3 - ScrollBarXod->value() < 1e-4;
  DrawButtonImage = atLimit ? 11 : 10;
  inDrawSpring->setProperty("imageIndex", DrawButtonImage);
  QPalette palette = edtXod->palette();
  palette.setColor(QPalette::Text, atLimit ? QColor(255, 0, 0) : QColor(0, 0, 0));
  edtXod->setPalette(palette);
}

void TfrDialogDraw::cbxScaleChange() {
  DrawOptions& o = drawing_.options;
  o.ScaleIndex = cbxScale->currentIndex();
  if (o.ScaleIndex == kCurrentScale) return;  // the last numerator, denominator and factor stay
  double numerator = o.ScaleNumerator, denominator = o.ScaleDenominator;
  if (ParseScale(cbxScale->currentText().toStdString(), numerator, denominator)) {
    o.ScaleNumerator = numerator;
    o.ScaleDenominator = denominator;
    o.ScaleFactor = numerator / denominator;
  }
}

bool TfrDialogDraw::CollectOptions() {
  DrawOptions& o = drawing_.options;
  DrawFlags& flags = drawing_.flags;
  flags.PreviewEnabled = flags.BuildRunning ? true : cbxPredDrawSpr->isChecked();
  o.Kind = static_cast<std::uint8_t>(cmbTypDrawSPR->currentIndex());
  o.Hand = static_cast<std::uint8_t>(RadioIndex(rgHand) == 1 ? CoilHand::Left : CoilHand::Right);
  switch (o.Kind) {
    case 0:
      o.NewDocument2D = static_cast<std::uint8_t>(RadioIndex(rgpTypDocument2D));
      o.DrawStamp = Bit(cbnDrawStamp);
      o.DrawTechDemand = Bit(cbnDrawTexnish);
      o.DrawDiagram = Bit(cbnDrawDiagramm);
      cbxScaleChange();
      o.GeometryAccuracy = static_cast<std::uint8_t>(std::lround(spnGeomt_Prec->value()));
      o.ForceAccuracy = static_cast<std::uint8_t>(std::lround(spnForce_Prec->value()));
      o.ToleranceOn = static_cast<std::uint8_t>(RadioIndex(rgDopusk));
      o.DeformationAs = static_cast<std::uint8_t>(RadioIndex(rgDefor));
      o.SquarenessAs = static_cast<std::uint8_t>(RadioIndex(rgDeviation));
      break;
    case 1:
      o.NewDocumentAssembly = static_cast<std::uint8_t>(RadioIndex(rgpTypDocument2DS));
      o.ViewKind = static_cast<std::uint8_t>(RadioIndex(rgpViewSPR));
      o.DrawDimensions = Bit(cbnDrawRazmer);
      o.DrawAxis = Bit(cbnDrawOsi);
      o.Specification2D = Bit(cbnDrawSpecification2D);
      cbxScaleChange();
      break;
    default:
      o.ModelDocument = static_cast<std::uint8_t>(RadioIndex(rgpTypDocument3D));
      o.PasteIntoAssembly = rbn3DModelNew->isChecked() ? 0 : 1;
      o.Specification3D = Bit(cbnDrawSpecification3D);
      o.TwistModel = Bit(cbnViewDraw);
      o.TwistPosition = ScrollBarXod->value();
      o.TwistValue = FieldValue(edtXod);
      o.Orientation = flags.FixedHook;
      break;
  }
  return true;
}

void TfrDialogDraw::prDrawSpringClick() {
  if (!CollectOptions() || SpringKind != kTorsionKind) return;
  const std::uint8_t kind = drawing_.options.Kind;
  if (kind == 0 || kind == 1) {
    try {
      DrawSpring(drawing_, drawing_.options, CurrentSpring, Material());
    } catch (...) {
      ReportBuildFault("создания чертежа модели пружины.");
    }
    return;
  }
  if (drawing_.options.HookShapeLeft == 0 || drawing_.options.HookShapeRight == 0) return;
  try {
    DrawingState& state = drawing_.state;
    if (state.SpringGroup != 0) DeleteObj(state.SpringGroup);
    if (state.View != 0) DeleteObj(state.View);
    state.SpringGroup = state.View = 0;
    BuildSpringModel(drawing_.options, CurrentSpring, drawing_.left, drawing_.right);
  } catch (...) {
    ReportBuildFault("создания твердотельной модели пружины.");
  }
}

const SpringMaterial& TfrDialogDraw::Material() {
  if (!material_) material_ = EngineSpringMaterial(CurrentSpring);
  return *material_;
}

bool TfrDialogDraw::fnMess() {
  if (cmbTypDrawSPR->currentIndex() != 2) return true;
  std::string text;
  const bool left = sbrLeft->value() == 0, right = sbrRight->value() == 0;
  if (left) text = "Измените тип зацепа слева.";
  if (right) text = "Измените тип зацепа справа.";
  if (left && right) text = "Измените тип зацепа слева и справа.";
  if (text.empty()) return true;
  ShowMessage(Translate("Внимание!") + "\r\n" + Translate("Невозможно создать пружину c указанными зацепами.") + "\r\n" +
                  Translate(text),
              MessageIcon::Exclamation);
  return false;
}

bool TfrDialogDraw::SheetHoldsSpring() {
  CollectOptions();
  const DrawOptions& o = drawing_.options;
  if (o.Kind != static_cast<std::uint8_t>(DrawKind::Detail)) return true;
  // "В текущий масштаб" keeps the user's view: its scale is the one checked.
  const double scale = o.ScaleIndex == 25 ? CurrentViewScale() : o.ScaleNumerator / o.ScaleDenominator;
  const std::string refusal = DetailScaleRefusal(drawing_, CurrentSpring, Material(), o, scale);
  if (refusal.empty()) return true;
  ShowMessage(refusal, MessageIcon::Exclamation);
  return false;
}

void TfrDialogDraw::inDrawSpringClick() {
  DrawFlags& flags = drawing_.flags;
  if (!flags.CursorFree) {
    CursorBusyMessage();
    return;
  }
  if (!fnMess()) return;
  if (!SheetHoldsSpring()) return;
  showMinimized();
  flags.BuildRunning = flags.FinalBuild = true;
  prDrawSpringClick();
  flags.FinalBuild = flags.BuildRunning = false;
  flags.PreviewEnabled = cbxPredDrawSpr->isChecked();
  showNormal();
}

bool TfrDialogDraw::CursorCommandAllowed() {
  if (tvGetCurrentDocument(tvhost::kDocumentPart) != 0) {
    ShowMessage(Translate("Недопустимая команда"), MessageIcon::Stop);
    return false;
  }
  if (tvGetCurrentDocument(tvhost::kDocumentDrawing) == 0) return false;
  if (!drawing_.flags.CursorFree) {
    CursorBusyMessage();
    return false;
  }
  return true;
}

void TfrDialogDraw::imActivCursorClick() {
  if (!CursorCommandAllowed()) return;
  drawing_.flags.CursorFree = false;
  if (IsEnableTaskAccess() != 0) {
    showMinimized();
    const std::string prompt = HostText(Translate("Активизирован курсор"));
    tvhost::CursorRequest request;
    std::memset(&request, 0, sizeof request);
    request.Prompt = prompt.c_str();
    double x = 0, y = 0;
    std::int32_t result = 0;
    const HostInputWindow input(static_cast<QWidget*>(GetHWindow()));
    do {
      tvSetCriticalProcess(1);
      result = Cursor(&request, &x, &y, nullptr);
    } while (result != tvhost::kCursorCancelled);
    showNormal();
  }
  drawing_.flags.CursorFree = true;
}

void TfrDialogDraw::imListZoomClick() {
  if (!CursorCommandAllowed()) return;
  drawing_.flags.OrientationTouched = true;
  drawing_.flags.CursorFree = false;
  if (IsEnableTaskAccess() != 0) {
    const HostInputWindow input(static_cast<QWidget*>(GetHWindow()));
    const std::string first = HostText(Translate("Укажите верхнюю левую точку окна"));
    const std::string second = HostText(Translate("Укажите нижнюю правую точку окна"));
    tvhost::CursorRequest request;
    std::memset(&request, 0, sizeof request);
    request.Prompt = first.c_str();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t result = tvhost::kCursorRepeat;
    while (result == tvhost::kCursorRepeat) result = Cursor(&request, &x1, &y1, nullptr);
    if (result == tvhost::kCursorFixed) {
      tvhost::PhantomRecord frame;
      std::memset(&frame, 0, sizeof frame);
      frame.Type = tvhost::kPhantomRectangle;
      frame.X = x1;
      frame.Y = y1;
      frame.Scale = 1.0;
      request.Prompt = second.c_str();
      result = tvhost::kCursorRepeat;
      while (result == tvhost::kCursorRepeat) result = Cursor(&request, &x2, &y2, &frame);
      if (result == tvhost::kCursorFixed)
        tvZoom(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }
  }
  drawing_.flags.CursorFree = true;
}

void TfrDialogDraw::imListUndoClick() {
  drawing_.flags.OrientationTouched = true;
  tvRefreshActiveWindow();
}

void TfrDialogDraw::imListAllClick() {
  drawing_.flags.OrientationTouched = true;
  tvZoomPrevNextOrAll(2);
}

void TfrDialogDraw::imNewDoc2DClick() {
  if (!drawing_.flags.CursorFree) {
    CursorBusyMessage();
    return;
  }
  // The build that follows takes this sheet, not yet another new document.
  drawing_.state.DialogDocument = CreateDrawingDocument(drawing_.state, "", "", false, false);
}

void TfrDialogDraw::imNewDoc3DClick() {
  if (!drawing_.flags.CursorFree) {
    CursorBusyMessage();
    return;
  }
  CreateModelDocument("", "", false, false);
}

void TfrDialogDraw::imHelpClick() { wizard::ShowHelpTopic(this, QStringLiteral("Hlp_SprRol_constr")); }

void ShowDrawingDialog(QWidget* owner) {
  // Modal: the host's window takes no input while the dialog is open, except during point requests
  // (HostInputWindow). Disabling the host's window instead would disable its child windows too, this one
  // and the wizard among them.
  TfrDialogDraw dialog(owner);
  dialog.exec();
}

}  // namespace spr::drawing
