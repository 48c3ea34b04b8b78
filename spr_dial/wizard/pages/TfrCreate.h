// The calculation-kind page: design or verification calculation, loading input data from a file, the
// results of the current spring and its building in the host. It fixes the spring kind and loads the
// default inputs before the first calculation.
#pragma once

#include "TfrBaseFrame.h"
#include "records.h"

#include <QList>

#include <cstdint>
#include <string>

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class QToolButton;

namespace spr::wizard {
// 1 while Input holds the inputs of a data file for the calculation that its loading starts. That start
// takes it back to 0, so every later start (in this run or the next) reads the default inputs again.
extern std::uint8_t DataLoaded;
// Input.KindCode := the code of SpringKind while the kind is the torsion spring. The engine refuses an
// input record without its kind, and a run may have cleared Input since the kind was chosen: every call
// that hands Input to the engine runs this first.
void StampSpringKind();
// The calculation kind of a data file: the "typCalc" value among its first 49 lines (up to a "#" line),
// taken to the nearest integer, ties to even; 0 when the file is missing, holds none, or it is not above 0.
int ReadDataFileKind(const std::string& fileName);
// TurnsFraction as the drawing dialog needs it: the fractional part of a positive number of turns.
double TurnsFractionOf(double turns);
}  // namespace spr::wizard

class TfrCreate : public TfrBaseFrame {
  Q_OBJECT
 public:
  explicit TfrCreate(QWidget* parent = nullptr);

  // The shell's temporary save of a chosen spring: "ECCRSPSAVETMP" with the record and the kind when the
  // spring kind is the torsion spring; false otherwise. Uses no state of the page.
  static bool frReportSaveList(const spr::SpringResult& spring, int calcKind);
  // FrameResize: centres pnlStartM in the page.
  void LayoutButtons();
  // Enables "Результаты расчета" and "Построение пружины".
  void EnableResultButtons();

  // The hidden kind selector: items "SPR_CCS" .. "SPR_CRS" stand for the kinds 'e' .. 'i'.
  void SelectKindItem(int item);
  int KindItem() const;
  static char KindOfItem(int item);

  void RadioGroupClick();
  void sbnCalcProjektClick();
  void sbnCalcVerifyClick();
  void sbnCalcLoadClick();
  void sbnCalcReportClick();
  void sbnDrawSpringClick();

  QGroupBox* RadioGroup = nullptr;
  QButtonGroup* RadioItems = nullptr;
  QWidget* pnlStartM = nullptr;
  QToolButton* sbnCalcProjekt = nullptr;
  QToolButton* sbnCalcVerify = nullptr;
  QToolButton* sbnCalcLoad = nullptr;
  QToolButton* sbnCalcReport = nullptr;
  QToolButton* sbnDrawSpring = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StartCalculation(std::int32_t kind, const char* captionSuffix);
  void FocusClose();
};
