// The drawing dialog: the tool window from which the chosen spring is built in the host as a detail
// drawing, an assembly drawing or a solid model. It collects the options into the library's drawing
// session, lets the user choose the shape and orientation of both hooks, previews every change in the host
// document and hands the final build, with the session's context, to the drawing or the model code.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include "DrawingContext.h"
#include "spring_material.h"

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QToolBar;
class QToolButton;
class QWidget;

namespace spr::drawing {

class TfrDialogDraw : public QDialog {
  Q_OBJECT
 public:
  explicit TfrDialogDraw(QWidget* parent = nullptr);
  ~TfrDialogDraw() override;

  // Fills the session's options from the controls; true.
  bool CollectOptions();
  // The preview build (prDrawSpringClick), a final build while FinalBuild is set.
  void prDrawSpringClick();

  // Handlers, named after their controls.
  void cmbTypDrawSPRChange();
  void imScaleViewClick();
  void imParamDiagrammClick();
  void inOrientationClick();
  void inZazepLeftClick();
  void inZazepRightClick();
  void cbnViewDrawClick();
  void sbrLeftChange();
  void sbrRightChange();
  void sbrOrientationChange();
  void HookParamChange(QLineEdit* edit);
  void cbxPredDrawSprClick();
  void ScrollBarXodChange();
  void edtXodChange();
  void cbxScaleChange();
  void inDrawSpringClick();
  void imActivCursorClick();
  void imListZoomClick();
  void imListUndoClick();
  void imListAllClick();
  void imNewDoc2DClick();
  void imNewDoc3DClick();
  void imHelpClick();
  // The hook check of a model build: false (and the message shown) when a hook has shape 0.
  bool fnMess();
  // False, with the message proposing the largest listed scale that fits, when the sheet cannot hold the
  // detail drawing at the chosen scale.
  bool SheetHoldsSpring();

  // The hook pictures as loaded (empty lists when a file is missing).
  std::vector<QPixmap> HookPicturesLeft0, HookPicturesLeft1, HookPicturesRight0, HookPicturesRight1;
  std::vector<QPixmap> OrientationPictures;
  // Index of the picture shown in each picture label (-1 none), for tests and the build button's image.
  int ShownLeft = -1, ShownRight = -1, ShownOrientation = -1, DrawButtonImage = 10;

  QToolBar* tlbDraw = nullptr;
  QToolButton* itmViewParam = nullptr;
  QMenu* ppmViewParam = nullptr;
  QToolButton* itmParamZazep = nullptr;
  QMenu* ppmParamZazep = nullptr;
  QAction* imActivCursor = nullptr;
  QAction* imListUndo = nullptr;
  QAction* imListZoom = nullptr;
  QAction* imListAll = nullptr;
  QAction* imNewDoc2D = nullptr;
  QAction* imNewDoc3D = nullptr;
  QAction* inDrawSpring = nullptr;
  QAction* inOrientation = nullptr;
  QAction* inZazepLeft = nullptr;
  QAction* inZazepRight = nullptr;
  QAction* imScaleView = nullptr;
  QAction* imParamDiagramm = nullptr;
  QAction* actRefresh = nullptr;
  QAction* imHelp = nullptr;
  QAction* imExit = nullptr;

  QComboBox* cmbTypDrawSPR = nullptr;
  QGroupBox* rgHand = nullptr;  // "Направление навивки": 0 right, 1 left
  QWidget* pnlDetali = nullptr;
  QGroupBox* rgpTypDocument2D = nullptr;
  QCheckBox* cbnDrawStamp = nullptr;
  QCheckBox* cbnDrawTexnish = nullptr;
  QCheckBox* cbnDrawDiagramm = nullptr;
  QCheckBox* cbxPredDrawSpr = nullptr;
  QWidget* pnlSborka = nullptr;
  QGroupBox* rgpTypDocument2DS = nullptr;
  QGroupBox* rgpViewSPR = nullptr;
  QCheckBox* cbnDrawRazmer = nullptr;
  QCheckBox* cbnDrawOsi = nullptr;
  QCheckBox* cbnDrawSpecification2D = nullptr;
  QCheckBox* cbxPredDrawSpr1 = nullptr;
  QWidget* pnl3DDetal = nullptr;
  QGroupBox* rgpTypDocument3D = nullptr;
  QRadioButton* rbn3DModelNew = nullptr;
  QCheckBox* cbnDrawSpecification3D = nullptr;
  QCheckBox* cbnViewDraw = nullptr;
  QWidget* pnlScale = nullptr;
  QComboBox* cbxScale = nullptr;
  QWidget* pnlXodSring = nullptr;
  QScrollBar* ScrollBarXod = nullptr;
  QLineEdit* edtXod = nullptr;
  QCheckBox* chaScale = nullptr;
  QCheckBox* chaDiagramm = nullptr;

  QWidget* pnlZazepParamL = nullptr;
  QScrollBar* sbrLeft = nullptr;
  QLabel* imgZazepL = nullptr;
  QLineEdit* EditParamRL = nullptr;
  QLineEdit* EditParamR1L = nullptr;
  QLineEdit* EditParamAL = nullptr;
  QLineEdit* EditParamLL = nullptr;
  QLineEdit* EditParamL1L = nullptr;
  QLineEdit* edtDiameterL = nullptr;
  QLineEdit* edtWireL = nullptr;
  QWidget* pnlZazepParamR = nullptr;
  QScrollBar* sbrRight = nullptr;
  QLabel* imgZazepR = nullptr;
  QLineEdit* EditParamRR = nullptr;
  QLineEdit* EditParamR1R = nullptr;
  QLineEdit* EditParamAR = nullptr;
  QLineEdit* EditParamLR = nullptr;
  QLineEdit* EditParamL1R = nullptr;
  QLineEdit* edtDiameterR = nullptr;
  QLineEdit* edtWireR = nullptr;
  QWidget* pnlOrientationZazep = nullptr;
  QScrollBar* sbrOrientation = nullptr;
  QLabel* imgOrientation = nullptr;
  QWidget* pnlDiagramm = nullptr;
  QSpinBox* spnGeomt_Prec = nullptr;
  QSpinBox* spnForce_Prec = nullptr;
  QGroupBox* rgDopusk = nullptr;
  QGroupBox* rgDefor = nullptr;
  QGroupBox* rgDeviation = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // An edit left without a build takes its previews back, so the edited document is as it was.
  void done(int result) override;

 private:
  // The constructor's steps: the controls and their layout, their signals, the opening state.
  void BuildControls();
  void ConnectSignals();
  void OpenWithKeptState();
  void BuildToolBar();
  // The panels of the left column, one for each kind of build, then scale and twist; each made into
  // `parent` and returned for its layout.
  QWidget* BuildDetailPanel(QWidget* parent);
  QWidget* BuildAssemblyPanel(QWidget* parent);
  QWidget* BuildModelPanel(QWidget* parent);
  QWidget* BuildScalePanel(QWidget* parent);
  QWidget* BuildTwistPanel(QWidget* parent);
  // The right-hand panels beside the hook ones: the hooks' orientation, the tolerances.
  void BuildOrientationPanel();
  void BuildTolerancePanel();
  QWidget* BuildHookPanel(bool left);
  void LoadPictures();
  void HookChange(bool left);
  void FillDiameterFields();
  void RunPreviewIfWanted();
  void SaveFormState();
  void RestoreFormState();
  bool CursorCommandAllowed();
  void SetPicture(QLabel* label, const std::vector<QPixmap>& list, int index, int& shown);
  // In an edit: the controls and options from what the placed spring keeps; false when it keeps none.
  bool StartFromPlacedSpring();
  // What the engine writes of the spring's material, asked for once: the spring stays while the dialog is open.
  const SpringMaterial& Material();

  std::vector<QWidget*> leftDisabled_, rightDisabled_;  // R1, L1, A and their labels
  bool restoring_ = false;
  std::int32_t activeViewAtOpen_ = 0;  // the document's active view when the dialog opened
  std::int32_t placedAtOpen_ = 0;      // the state's LastPlaced when the dialog opened
  std::optional<SpringMaterial> material_;
  // The library's session: the dialog reopens with what its last use left.
  DrawingContext drawing_ = LibraryDrawing().Context();
};

// Opens the dialog modally for the chosen spring, as the calculation kind page does.
void ShowDrawingDialog(QWidget* owner);

}  // namespace spr::drawing
