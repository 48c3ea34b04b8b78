// Speed of the report: building a sheet (template, variables from the exchange file, layout) should stay
// under 100 ms, exporting it as PDF under 300 ms; painting a preview page and one variable scan beside.
#include "Report.h"
#include "ReportPrinting.h"
#include "ReportVariables.h"

#include "exchange_file.h"
#include "library_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A library folder with the shipped templates and the exchange files of the report tests.
struct Library {
  QTemporaryDir folder;
  Library() {
    static int argc = 1;
    static char name[] = "report_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    QDir().mkpath(folder.path() + QStringLiteral("/Forms/Report"));
    const QString source = QStringLiteral(SPRING_SOURCE_DIR);
    for (const char* t : {"spr_crs_pr.frf", "spr_crs_ts.frf"})
      QFile::copy(source + QStringLiteral("install/Forms/Report/") + QLatin1String(t),
                  folder.path() + QStringLiteral("/Forms/Report/") + QLatin1String(t));
    spr::LibraryFolder = (folder.path() + QLatin1Char('/')).toStdString();
    spr::SpringKind = spr::kTorsionKind;
  }
  void Use(const char* kind) {
    const QString tmp = folder.path() + QStringLiteral("/spr_crs.tmp");
    QFile::remove(tmp);
    QFile::copy(QStringLiteral(SPRING_SOURCE_DIR) + QStringLiteral("tests/report/data/") + QLatin1String(kind) +
                    QStringLiteral("/spr_crs.tmp"),
                tmp);
    spr::LoadExchangeFile();
    spr::Input.CalcKindCopy = QLatin1String(kind) == u"design" ? spr::kCalcDesign : spr::kCalcVerify;
    spr::DesignVariants[0].WireDiameter = 2;
    spr::CurrentSpring.WireDiameter = 3;
  }
};

Library& Lib() {
  static Library library;
  return library;
}

void BuildReport(benchmark::State& state, const char* kind) {
  Lib().Use(kind);
  spr::report::Report report;
  for (auto _ : state) {
    const bool built = report.BuildReport(nullptr);
    if (!built) state.SkipWithError("report not built");
    benchmark::DoNotOptimize(report.Prepared().pages.data());
  }
  state.counters["pages"] = report.Prepared().PageCount();
}
BENCHMARK_CAPTURE(BuildReport, design, "design")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildReport, verification, "verify")->Unit(benchmark::kMillisecond);

void ExportPdf(benchmark::State& state) {
  Lib().Use("design");
  spr::report::Report report;
  report.BuildReport(nullptr);
  const QString file = Lib().folder.path() + QStringLiteral("/bench.pdf");
  for (auto _ : state) {
    QString error;
    if (!spr::report::WritePdf(report.Prepared(), file, &error)) state.SkipWithError("PDF not written");
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(ExportPdf)->Unit(benchmark::kMillisecond);

// One page painted as the preview paints it at page width in the wizard (about 500 pixels wide).
void PaintPreviewPage(benchmark::State& state) {
  Lib().Use("design");
  spr::report::Report report;
  report.BuildReport(nullptr);
  QImage image(500, 707, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    report.Prepared().RenderPage(painter, 0, QRectF(0, 0, 500, 707));
  }
}
BENCHMARK(PaintPreviewPage)->Unit(benchmark::kMillisecond);

void AnswerOneVariable(benchmark::State& state) {
  Lib().Use("design");
  for (auto _ : state)
    benchmark::DoNotOptimize(spr::report::AnswerVariable(spr::ExchangeBytes(), QStringLiteral("Mass"),
                                                         QStringLiteral("Другой материал"), QStringLiteral("2")));
}
BENCHMARK(AnswerOneVariable)->Unit(benchmark::kMicrosecond);

}  // namespace
