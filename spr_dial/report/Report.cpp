// The report object: template by calculation kind, variables from the exchange file, the preview's
// commands (save, load, print) with their messages.
#include "Report.h"

#include "LibraryFileDialog.h"
#include "ReportLayout.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "ReportVariables.h"
#include "TranslateForm.h"

#include "data_file.h"
#include "exchange_file.h"
#include "file_dialog_service.h"
#include "library_state.h"
#include "message_service.h"
#include "regular_file.h"
#include "translation.h"
#include "whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace spr::report {
namespace {

const char* const kDesignTemplate = "Forms/Report/spr_crs_pr.frf";
const char* const kVerifyTemplate = "Forms/Report/spr_crs_ts.frf";
constexpr qint64 kMaxTemplateSize = 4 * 1024 * 1024;
constexpr qint64 kMaxPreparedSize = 64 * 1024 * 1024;

QString Tr(const char* text) { return QString::fromStdString(Translate(text)); }

void Warn(const QString& text) { ShowMessage(text.toStdString(), MessageIcon::Exclamation); }

const QString kLineBreak = QStringLiteral("\r\n");

QString LibraryPath(const char* relative) {
  return QString::fromStdString(LibraryFolder) + QString::fromLatin1(relative);
}

}  // namespace

Report::Report(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("frReportCRS")); }

Report::~Report() = default;

QString Report::TemplatePath(int calcKind) {
  if (calcKind == kCalcDesign) return LibraryPath(kDesignTemplate);
  if (calcKind == kCalcVerify) return LibraryPath(kVerifyTemplate);
  return {};
}

bool Report::BuildReport(ReportPreview* preview) {
  CalcKind = Input.CalcKindCopy;
  const QString path = TemplatePath(CalcKind);
  SetPreview(preview);
  prepared_ = PreparedReport{};
  if (preview_) preview_->Clear();
  emit preparedChanged();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    Warn(Tr("Не найден файл с шаблонами отчетов по указанному пути:") + kLineBreak + path);
    return false;
  }
  if (!LoadFromFile(path)) {
    Warn(Tr("Шаблон отчета не удалось прочитать:") + kLineBreak + path + kLineBreak + error_);
    return false;
  }
  if (!PrepareReport()) return false;
  ShowPreparedReport();
  return true;
}

void Report::SetPreview(ReportPreview* preview) { preview_ = preview; }

ReportPreview* Report::Preview() const { return preview_.data(); }

bool Report::LoadFromFile(const QString& fileName) {
  template_.reset();
  const RegularFileRead read = ReadRegularFile(QFile::encodeName(fileName).toStdString(), kMaxTemplateSize);
  if (!read.bytes) {
    error_ = read.fault == RegularFileFault::TooLarge ? Tr("файл слишком велик для шаблона отчета")
                                                      : Tr(RegularFileFaultText(read.fault).c_str());
    return false;
  }
  template_ = ParseTemplate(QByteArray::fromStdString(*read.bytes), &error_);
  if (!template_) return false;
  // The sheet speaks the interface's language: its fixed texts pass through the dictionary.
  TranslateTemplate(*template_, [](const QString& text) { return TranslateText(text); });
  template_->decimalSeparator = QLatin1Char(InterfaceDecimalSeparator());
  return true;
}

bool Report::PrepareReport() {
  if (!template_) return false;
  // Each variable is asked for once per preparation; the exchange file does not change meanwhile.
  QHash<QString, QString> values;
  for (const QString& name : template_->Variables()) {
    QString value;
    frReportCRSGetValue(name, value);
    values.insert(name, value);
  }
  prepared_ = LayoutReport(*template_, [&values](const QString& name) { return values.value(name); });
  emit preparedChanged();
  return !prepared_.IsEmpty();
}

void Report::ShowPreparedReport() {
  if (!preview_) return;
  if (prepared_.IsEmpty())
    preview_->Clear();
  else
    preview_->SetPages(std::make_shared<const PreparedReport>(prepared_));
}

void Report::SetPrepared(PreparedReport prepared) {
  prepared_ = std::move(prepared);
  emit preparedChanged();
  ShowPreparedReport();
}

void Report::frReportCRSGetValue(const QString& ParName, QString& ParValue) const {
  const auto fileValue = [](const QString& name) {
    return AnswerVariable(ExchangeBytes(), name, Tr("Другой материал"), WireDiameterText(ReportedWireDiameter()));
  };
  if (const auto derived = DerivedVariable(ParName, fileValue)) {
    ParValue = *derived;
    return;
  }
  if (const auto answer = fileValue(ParName)) ParValue = *answer;
}

bool Report::SaveReportAs() {
  if (prepared_.IsEmpty()) return false;
  const auto chosen = ChooseLibraryFile(
      FileDialogKind::Save, "*.pdf", "Документ PDF (*.pdf)|*.pdf|Подготовленный отчет (*.rep_crs)|*.rep_crs");
  if (!chosen || chosen->empty()) return false;
  QString fileName = QString::fromStdString(*chosen);
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"rep_crs") return SavePrepared(fileName);
  if (suffix != u"pdf") fileName += QStringLiteral(".pdf");
  return ExportPdf(fileName);
}

bool Report::LoadReport() {
  const auto chosen =
      ChooseLibraryFile(FileDialogKind::Open, "*.rep_crs", "Подготовленный отчет (*.rep_crs)|*.rep_crs");
  if (!chosen || chosen->empty()) return false;
  return LoadPrepared(QString::fromStdString(*chosen));
}

bool Report::PrintReport() {
  if (prepared_.IsEmpty()) return false;
  QWidget* parent = preview_ ? preview_->window() : nullptr;
  return Printing().Print(prepared_, parent);
}

bool Report::ExportPdf(const QString& fileName) {
  bool replaceReadOnly = false;
  if (!MayReplace(fileName.toStdString(), "Не удалось сохранить отчет в файл:", replaceReadOnly)) return false;
  QString reason;
  if (!WritePdf(prepared_, fileName, &reason, replaceReadOnly)) {
    Warn(Tr("Не удалось сохранить отчет в файл:") + kLineBreak + fileName + kLineBreak + TranslateText(reason));
    return false;
  }
  return true;
}

bool Report::SavePrepared(const QString& fileName) {
  if (prepared_.IsEmpty()) return false;
  bool replaceReadOnly = false;
  if (!MayReplace(fileName.toStdString(), "Не удалось сохранить отчет в файл:", replaceReadOnly)) return false;
  // Written aside and renamed, so that a failed save never leaves half a report in place of a good one.
  const QByteArray bytes = prepared_.Serialize();
  const WriteResult written =
      WriteWholeFile(QFile::encodeName(fileName).toStdString(),
                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), replaceReadOnly);
  if (!written) {
    Warn(Tr("Не удалось сохранить отчет в файл:") + kLineBreak + fileName + kLineBreak +
         TranslateText(QString::fromStdString(WriteFaultText(written))));
    return false;
  }
  return true;
}

bool Report::LoadPrepared(const QString& fileName) {
  // Read without blocking and only as a regular file: a FIFO under the name would wait for ever.
  const RegularFileRead read = ReadRegularFile(QFile::encodeName(fileName).toStdString(), kMaxPreparedSize);
  QString reason;
  std::optional<PreparedReport> loaded;
  if (!read.bytes)
    reason = QString::fromStdString(RegularFileFaultText(read.fault));
  else
    loaded = PreparedReport::Deserialize(QByteArray::fromStdString(*read.bytes), &reason);
  if (!loaded) {
    Warn(Tr("Не удалось загрузить отчет из файла:") + kLineBreak + fileName + kLineBreak + TranslateText(reason));
    return false;
  }
  SetPrepared(std::move(*loaded));
  return true;
}

}  // namespace spr::report
