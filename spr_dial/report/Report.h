// The report object of the wizard: loads a calculation-sheet template, answers its variables from the
// engine's exchange file, lays the sheet out into pages and shows, prints, exports and saves them.
#pragma once

#include "PreparedReport.h"
#include "ReportTemplate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace spr::report {

class ReportPreview;

class Report : public QObject {
  Q_OBJECT
 public:
  explicit Report(QObject* parent = nullptr);
  ~Report() override;

  // LibraryFolder + "Forms/Report/spr_crs_pr.frf" (1001) or "... spr_crs_ts.frf" (1002); empty otherwise.
  static QString TemplatePath(int calcKind);

  // The build of the results page: CalcKind := Input.CalcKindCopy, template by kind, load, prepare, show in
  // `preview`. A missing or unreadable template shows its message and leaves the preview empty (false).
  bool BuildReport(ReportPreview* preview);

  // The preview in which the prepared pages are shown (not owned; may be destroyed at any time).
  void SetPreview(ReportPreview* preview);
  ReportPreview* Preview() const;

  // Loads and parses a template; false with ErrorText() set when the file is missing or malformed.
  bool LoadFromFile(const QString& fileName);
  const ReportTemplate* Template() const { return template_.get(); }
  // Answers the template's variables through frReportCRSGetValue and lays the sheet out into pages.
  bool PrepareReport();
  // Hands the prepared pages to the preview.
  void ShowPreparedReport();
  const PreparedReport& Prepared() const { return prepared_; }
  // Replaces the prepared pages (a loaded prepared report) and shows them.
  void SetPrepared(PreparedReport prepared);
  QString ErrorText() const { return error_; }

  // The variable event: fills `ParValue` for the variable `ParName` from LibraryFolder + "spr_crs.tmp" as
  // this run had it written (the copy kept in memory); leaves it untouched when the file holds no answer.
  void frReportCRSGetValue(const QString& ParName, QString& ParValue) const;

  // The preview's commands behind the report menu. Each reports its own failures with a message.
  bool SaveReportAs();               // asks for a file: PDF or a prepared-report file by extension
  bool LoadReport();                 // asks for a prepared-report file and shows it
  bool PrintReport();                // through the print service (the system's print dialog)
  bool ExportPdf(const QString& fileName);
  bool SavePrepared(const QString& fileName);
  bool LoadPrepared(const QString& fileName);

 signals:
  // The prepared pages changed (built, loaded or cleared).
  void preparedChanged();

 private:
  std::unique_ptr<ReportTemplate> template_;
  PreparedReport prepared_;
  QPointer<ReportPreview> preview_;
  QString error_;
};

}  // namespace spr::report
