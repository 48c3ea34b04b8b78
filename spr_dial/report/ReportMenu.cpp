// The report menu: its items, their icons and handlers. Saving the input data goes through the engine,
// which writes the file; the library only chooses the name.
#include "ReportMenu.h"

#include "LibraryFileDialog.h"
#include "Report.h"
#include "ReportPreview.h"
#include "TfrViewCalc.h"

#include "cp1251.h"
#include "engine_interface.h"
#include "file_dialog_service.h"
#include "library_state.h"
#include "message_service.h"
#include "text_functions.h"
#include "translation.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>

namespace spr::report {
namespace {

QString Tr(const char* text) { return QString::fromStdString(Translate(text)); }

// The shortest name the engine accepts for a data file: a shorter one cannot be a full path.
constexpr std::size_t kShortestDataFileName = 8;

}  // namespace

ReportMenu::ReportMenu(Report* report, QMenu* menu) : QObject(menu), report_(report) {
  setObjectName(QStringLiteral("ReportMenu"));
  QStyle* style = QApplication::style();
  const auto item = [&](QMenu* into, const char* name, const char* caption, QStyle::StandardPixmap icon) {
    QAction* action = into->addAction(style->standardIcon(icon), Tr(caption));
    action->setObjectName(QLatin1String(name));
    return action;
  };
  imSaveData = item(menu, "imSaveData", "Сохранить исходные данные", QStyle::SP_DialogSaveButton);
  menu->addSeparator();
  imReportSave = item(menu, "imReportSave", "Сохранить отчет как...", QStyle::SP_DriveFDIcon);
  imReportLoad = item(menu, "imReportLoad", "Загрузить отчет", QStyle::SP_DialogOpenButton);
  imReportPrint = item(menu, "imReportPrint", "Печатать", QStyle::SP_FileDialogDetailedView);
  menu->addSeparator();
  imReportScale = menu->addMenu(style->standardIcon(QStyle::SP_FileDialogContentsView), Tr("Масштаб"));
  imReportScale->setObjectName(QStringLiteral("imReportScale"));
  imReportScale->menuAction()->setObjectName(QStringLiteral("imReportScaleItem"));
  struct ScaleItem {
    QAction** action;
    const char* name;
    const char* caption;
  };
  const ScaleItem scales[] = {
      {&imScale200, "imScale200", "200%"},
      {&imScale150, "imScale150", "150%"},
      {&imScale100, "imScale100", "100%"},
      {&imScale75, "imScale75", "75%"},
      {&imScale50, "imScale50", "50%"},
      {&imScale25, "imScale25", "25%"},
      {&imScale10, "imScale10", "10%"},
      {&imScaleListAll, "imScaleListAll", "Страница целиком"},
      {&imScaleListWidth, "imScaleListWidth", "По ширине страницы"},
      {&imScaleListTwo, "imScaleListTwo", "Две страницы"},
  };
  int mode = 0;
  for (const ScaleItem& scale : scales) {
    if (mode == 7) imReportScale->addSeparator();
    QAction* action = imReportScale->addAction(Tr(scale.caption));
    action->setObjectName(QLatin1String(scale.name));
    connect(action, &QAction::triggered, this, [this, mode] { ScaleClick(mode); });
    *scale.action = action;
    ++mode;
  }
  imGoList = menu->addMenu(Tr("Перейти к..."));
  imGoList->setObjectName(QStringLiteral("imGoList"));
  imGoList->menuAction()->setObjectName(QStringLiteral("imGoListItem"));
  for (const char* caption : {"первой странице", "предыдущей странице", "следующей странице", "последней странице"})
    imGoList->addAction(Tr(caption));
  imGoList->setEnabled(false);
  imGoList->menuAction()->setEnabled(false);

  connect(imSaveData, &QAction::triggered, this, &ReportMenu::imSaveDataClick);
  connect(imReportSave, &QAction::triggered, this, &ReportMenu::imReportSaveClick);
  connect(imReportLoad, &QAction::triggered, this, &ReportMenu::imReportLoadClick);
  connect(imReportPrint, &QAction::triggered, this, &ReportMenu::imReportPrintClick);
  // Saving and printing need a prepared report.
  connect(menu, &QMenu::aboutToShow, this, [this] {
    const bool ready = report_ && !report_->Prepared().IsEmpty();
    imReportSave->setEnabled(ready);
    imReportPrint->setEnabled(ready);
  });
}

void ReportMenu::imSaveDataClick() {
  if (SpringKind != kTorsionKind) return;
  const auto chosen = ChooseLibraryFile(FileDialogKind::Save, "*.dat_crs",
                                        "Сохранить исходные данные (*.dat_crs)|*.dat_crs");
  if (!chosen) return;
  const std::string& name = *chosen;
  if (CharCount(name) < kShortestDataFileName) return;
  // The engine receives the name as a short string: 255 Windows-1251 characters. A name that does not fit
  // would be cut or altered, and the data written to some other file, so it is refused instead.
  const std::string encoded = cp1251::fromUtf8(name);
  if (encoded.size() > 255 || cp1251::toUtf8(encoded) != name) {
    ShowMessage(Translate("Исходные данные не сохранены: путь к файлу длиннее 255 знаков или содержит знаки,"
                          " недопустимые в имени файла данных.") +
                    "\r\n" + name,
                MessageIcon::Exclamation);
    return;
  }
  bool replaceReadOnly = false;  // the engine replaces what the engineer agreed to
  if (!MayReplace(name, "Не удалось сохранить исходные данные в файл:", replaceReadOnly)) return;
  fnSaveUse(CurrentSpring, CalcKind, name);
  if (!QFileInfo(QString::fromStdString(name)).isFile())
    ShowMessage(Translate("Не удалось сохранить исходные данные в файл:") + "\r\n" + name, MessageIcon::Exclamation);
}

void ReportMenu::imReportSaveClick() {
  if (report_) report_->SaveReportAs();
}

void ReportMenu::imReportLoadClick() {
  if (report_) report_->LoadReport();
}

void ReportMenu::imReportPrintClick() {
  if (report_) report_->PrintReport();
}

void ReportMenu::ScaleClick(int mode) {
  if (!report_) return;
  for (QObject* o = report_->Preview(); o; o = o->parent()) {
    if (auto* page = qobject_cast<TfrViewCalc*>(o)) {
      page->ListForm(mode);
      return;
    }
  }
}

}  // namespace spr::report
