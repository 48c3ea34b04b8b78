// The wizard form: the page area with its step caption, the navigation buttons, help, the status bar with
// the busy animation, the shared file dialogs and report objects, and the step machine of Next, Back, Close.
#pragma once

#include "WizardShell.h"
#include "file_dialog_service.h"
#include "records.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class TBusyAnimation;

namespace spr::report {
class Report;
}  // namespace spr::report

// The shell's state. Module-level like the spring records: zero when the library is loaded; the step flags
// are reset each time the form is shown, `CalcKindSaved` and `BaseCaption` carry over to the next run.
struct WizardFlags {
  std::uint8_t StepCreate = 0;       // calculation-kind page shown
  std::uint8_t StepSpringKlass = 0;  // spring class page shown
  std::uint8_t StepMaterial = 0;     // Material page covers the class page
  std::uint8_t StepProjekt = 0;      // design input page shown
  std::uint8_t StepVerify = 0;       // verification input page shown
  std::uint8_t StepResulTable = 0;   // variants table page shown
  std::uint8_t StepViewCalc = 0;     // results view shown
  std::int32_t CalcKindSaved = 0;    // CalcKind when the class page was left with Next
  QString BaseCaption;               // lblStepBase when the form was shown
  QPointer<QWidget> CurrentPage;     // the page shown in pnlFramePlace
  QPointer<QWidget> PreviousPage;    // the class page, alive beneath the Material page
};

// The one instance of the shell state.
WizardFlags& WizardState();

// The calculation kind of a placed spring as the engine recorded it in the record, else `fallback` when
// that is a kind, else the design calculation.
std::int32_t PlacedSpringKind(const spr::SpringResult& spring, std::int32_t fallback);

class TfrMaster : public QDialog, public WizardShell {
  Q_OBJECT
 public:
  explicit TfrMaster(QWidget* owner = nullptr);
  ~TfrMaster() override;

  // The form of the running wizard, or nullptr.
  static TfrMaster* instance();
  // Where FormCreate takes LibraryFolder from: by default the folder of the module that holds this code
  // (spr_dial.so); tests point it at an installation folder of their own.
  using FolderSource = std::string (*)();
  static void SetLibraryFolderSource(FolderSource source);
  static std::string DefaultLibraryFolder();

  // --- components ---
  QWidget* pnlMedium = nullptr;
  QWidget* pnlUp = nullptr;
  QLabel* lblStepBase = nullptr;
  QWidget* pnlFramePlace = nullptr;
  QWidget* pnlDown = nullptr;
  QPushButton* sbnbBack = nullptr;
  QPushButton* sbnbNext = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnInfo = nullptr;
  QStatusBar* stbMain = nullptr;
  QLabel* stbPanel0 = nullptr;   // text, 300 pixels
  QWidget* stbPanel1 = nullptr;  // holds gaBusy, 100 pixels
  QLabel* stbPanel2 = nullptr;   // text, takes the remaining width
  QLabel* stbPanel3 = nullptr;   // text, 20 pixels
  TBusyAnimation* gaBusy = nullptr;
  // The file dialogs the pages prepare and run through spr::FileDialogs().
  spr::FileDialogRequest OpenDialogFile;
  spr::FileDialogRequest SaveDialogSPR;
  spr::report::Report* frReportCRS = nullptr;  // child "frReportCRS"
  QMenu* pmnReport = nullptr;                  // child "pmnReport", filled by the report menu
  WizardFlags& flags;

  // What the pages ask of the shell.
  void SetNextEnabled(bool enabled) override;
  void FocusNext() override;
  void FocusCancel() override;
  void SetBusy(bool busy) override;
  void SetStepCaption(const QString& caption) override;
  int ButtonBarHeight() const override;
  void Open(Step step, QObject* origin) override;
  spr::FileDialogRequest& OpenFileRequest() override;

  // Page creation: a new page in pnlFramePlace becomes CurrentPage, then its opening operation runs.
  void CreateSpringKlass(QObject* sender);
  void CreateMaterial(QObject* sender);
  void CreateProjekt(QObject* sender);
  void CreateVerify(QObject* sender);
  void CreateResulTable(QObject* sender);
  void OpenViewCalc(QObject* sender);
  // The calculation-kind page as CurrentPage with StepCreate set.
  void CreateKindPage();

  // --- event handlers ---
  void FormShow();
  void FormClose();
  void sbnbNextClick();
  void sbnbBackClick();
  void btnCancelClick();
  void btnHelpClick();
  void btnInfoClick();
  void btnInfoKeyDown();
  void pnlFramePlaceResize();

  // The help table: the topic of the help button and the context of F1 for the current step
  // (empty / 0 when the table gives none).
  QString HelpTopicName() const;
  int HelpContextNumber() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void BuildForm();
  // The caption band with the step's title.
  void BuildCaptionPanel();
  // Back, Next, Close, Help and About, in their band.
  void BuildButtonPanel();
  // The status bar and its four panels, the busy animation in the second.
  void BuildStatusBar();
  void ConnectButtons();
  void BuildReportMenu();
  template <class Page>
  Page* InstallPage();
  // Lays a new page over the page area, on top, as CurrentPage.
  void PlacePage(QWidget* page);
  void DestroyPage(QWidget* page);
  // Leaving the results view: its preview closed, its page destroyed, StepViewCalc cleared.
  void CloseViewCalc(QWidget* page);
  // The calculation-kind page after a results view, its result buttons enabled.
  void ReopenKindPage();
  // Leaving the Material page: the class page beneath it is CurrentPage again.
  void ReturnFromMaterial(QWidget* page);
  // The input page of CalcKind: the design or the verification page (none for another kind).
  void CreateInputPage(QObject* sender);
  void NextStep(QObject* sender);
  void ActOnDesignResult(std::uint8_t code, QObject* sender);
  void ActOnVerifyResult(std::uint8_t code, QObject* sender);
  void ShowHelpFor(QWidget* control);
  void SavePlacement();
  void RestorePlacement();
  // The results view needs room for a readable page width: the form grows to the size it had there last
  // time (kept in the form-state store), or to an A4 page width at 100 %, within the screen; leaving the
  // view gives the form its earlier size back.
  void GrowForResults();
  void ShrinkAfterResults();

  QSize sizeBeforeResults_;
  bool shown_ = false;
  bool closed_ = false;
  bool helpQueued_ = false;
};
