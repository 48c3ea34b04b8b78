// What leaves the report: the PDF (its text read back with pdftotext), the prepared-report file loaded
// again into the preview, printing through its seam, and the pages rendered for a look.
#include "report_fixture.h"

#include "Report.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <sys/stat.h>

#include <chrono>

using namespace report_test;
using spr::report::PreparedReport;
using spr::report::Report;
using spr::report::ReportPreview;

namespace {

QString PdfText(const QString& fileName) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& fileName) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {fileName});
  EXPECT_TRUE(process.waitForFinished(30000));
  const QString info = QString::fromUtf8(process.readAllStandardOutput());
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

QImage Render(const PreparedReport& report, int page, double dpi) {
  const QSizeF size = report.pages[static_cast<std::size_t>(page)].size;
  QImage image(static_cast<int>(size.width() / 25.4 * dpi), static_cast<int>(size.height() / 25.4 * dpi),
               QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
  image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
  image.fill(Qt::red);
  QPainter painter(&image);
  report.RenderPage(painter, page, QRectF(0, 0, image.width(), image.height()));
  return image;
}

class ReportOutput : public ReportFixture {};

TEST_F(ReportOutput, PdfCarriesTheSheetText) {
  Design();
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  const QString pdf = Library("sheet.pdf");
  ASSERT_TRUE(report.ExportPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), report.Prepared().PageCount());
  const QString text = PdfText(pdf);
  for (const char* expected : {"Проектный расчет пружины кручения", "Исходные данные", "60С2А-2", "824,2", "736,7",
                               "Н·мм", "Эскиз пружины", "Лист 1 из"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// The torque-angle diagram is drawn in lines and texts: the characteristic from the free state to point 3,
// the projections of the points, the axes; its captions and values come back from the PDF.
TEST_F(ReportOutput, TorqueAngleDiagramIsAVectorFigureOfTheSheet) {
  Design();
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  // The characteristic: a thick line from the origin of the plot to point 3 (158.1 degrees, 526.3 N*mm).
  int characteristic = 0, lines = 0;
  for (int p = 0; p < report.Prepared().PageCount(); ++p)
    for (const spr::report::PageItem& item : report.Prepared().pages[static_cast<std::size_t>(p)].items) {
      if (item.kind != spr::report::PageItem::Kind::Line) continue;
      ++lines;
      const QRectF r = item.rect.normalized();
      if (item.penWidth > 0.3 && r.width() > 50 && r.height() > 20) ++characteristic;
    }
  EXPECT_EQ(characteristic, 1);
  EXPECT_GT(lines, 8);
  const QString pdf = Library("diagram.pdf");
  ASSERT_TRUE(report.ExportPdf(pdf));
  const QString text = PdfText(pdf);
  for (const char* expected : {"φ, град", "M, Н·мм", "526,3", "500,0", "200,0", "60,1", "150,2", "158,1"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(ReportOutput, PdfToAnUnwritablePlaceIsReported) {
  Design();
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  EXPECT_FALSE(report.ExportPdf(Library("no/such/folder/sheet.pdf")));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("Не удалось сохранить отчет в файл:"), std::string::npos);
}

// The PDF and the prepared report are written whole and never over what is not a regular file: a FIFO
// (directly or through a link) stays a FIFO, with a message; a write-protected file is replaced only when
// the engineer agrees. Loading a FIFO named as a prepared report returns at once with a message.
TEST_F(ReportOutput, SpecialAndWriteProtectedTargets) {
  Design();
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  const std::string fifo = Library("pipe.pdf").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const QString link = Library("link.rep_crs");
  ASSERT_TRUE(QFile::link(QString::fromStdString(fifo), link));
  EXPECT_FALSE(report.ExportPdf(QString::fromStdString(fifo)));
  EXPECT_FALSE(report.SavePrepared(link));
  ASSERT_EQ(messages.shown.size(), 2u);
  for (const auto& shown : messages.shown) {
    EXPECT_NE(shown.text.find("Не удалось сохранить отчет в файл:"), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find("не обычный файл"), std::string::npos) << shown.text;
  }
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(QFileInfo(link).isSymLink());

  messages.shown.clear();
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(report.LoadPrepared(link));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("не обычный файл"), std::string::npos) << messages.shown[0].text;

  const QString kept = Library("kept.pdf");
  Write(kept, "old");
  const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(kept, readOnly));
  for (const spr::MessageAnswer answer : {spr::MessageAnswer::No, spr::MessageAnswer::Yes}) {
    messages.shown.clear();
    messages.answers = {answer};
    EXPECT_EQ(report.ExportPdf(kept), answer == spr::MessageAnswer::Yes);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("Заменить его?"), std::string::npos) << messages.shown[0].text;
    EXPECT_EQ(QFileInfo(kept).size() == 3, answer == spr::MessageAnswer::No);
  }
  EXPECT_EQ(PdfPages(kept), report.Prepared().PageCount());
  EXPECT_EQ(QFile::permissions(kept) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            readOnly);
}

// Saved through the menu's file dialog, loaded again into another preview: the same pages.
TEST_F(ReportOutput, SavedPreparedReportLoadsAgain) {
  Design();
  Report report;
  ReportPreview preview;
  ASSERT_TRUE(report.BuildReport(&preview));
  const QString saved = Library("sheet.rep_crs");
  dialogs.answers.push_back(saved.toStdString());
  ASSERT_TRUE(report.SaveReportAs());
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].kind, spr::FileDialogKind::Save);
  EXPECT_EQ(dialogs.requests[0].initialFolder, spr::LibraryFolder);

  Report other;
  ReportPreview otherPreview;
  other.SetPreview(&otherPreview);
  dialogs.answers.push_back(saved.toStdString());
  ASSERT_TRUE(other.LoadReport());
  EXPECT_EQ(dialogs.requests.back().kind, spr::FileDialogKind::Open);
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(otherPreview.PageCount(), report.Prepared().PageCount());
  EXPECT_EQ(other.Prepared().Serialize(), report.Prepared().Serialize());
  for (int i = 0; i < report.Prepared().PageCount(); ++i)
    EXPECT_EQ(Render(other.Prepared(), i, 60), Render(report.Prepared(), i, 60)) << "page " << i + 1;
}

TEST_F(ReportOutput, SaveAsPdfByDefault) {
  Design();
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  dialogs.answers.push_back(Library("sheet").toStdString());  // no extension: a PDF
  ASSERT_TRUE(report.SaveReportAs());
  EXPECT_TRUE(QFileInfo(Library("sheet.pdf")).isFile());
  EXPECT_EQ(PdfPages(Library("sheet.pdf")), report.Prepared().PageCount());
  dialogs.answers.push_back(std::nullopt);  // cancelled: nothing written, nothing said
  EXPECT_FALSE(report.SaveReportAs());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReportOutput, BrokenPreparedReportIsRefused) {
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"not JSON", "not a report"},
      {"another format", R"({"format":"other","version":1,"pages":[]})"},
      {"no pages", R"({"format":"spring-prepared-report","version":1,"pages":[]})"},
      {"bad number",
       R"({"format":"spring-prepared-report","version":1,"pages":[{"width":210,"height":297,"items":[{"k":"text","x":1e9}]}]})"},
      {"unknown item",
       R"({"format":"spring-prepared-report","version":1,"pages":[{"width":210,"height":297,"items":[{"k":"blob"}]}]})"},
      // Read as size 0 it loaded, and then saved a file that never loaded again.
      {"text without its size",
       R"({"format":"spring-prepared-report","version":1,"pages":[{"width":210,"height":297,"items":[{"k":"text","text":"a"}]}]})"},
  };
  Design();
  Report report;
  ReportPreview preview;
  ASSERT_TRUE(report.BuildReport(&preview));
  const int pages = preview.PageCount();
  for (const auto& c : cases) {
    messages.shown.clear();
    Write(Library("broken.rep_crs"), c.bytes);
    EXPECT_FALSE(report.LoadPrepared(Library("broken.rep_crs"))) << c.what;
    ASSERT_EQ(messages.shown.size(), 1u) << c.what;
    EXPECT_NE(messages.shown[0].text.find("Не удалось загрузить отчет из файла:"), std::string::npos) << c.what;
    EXPECT_EQ(preview.PageCount(), pages) << c.what << ": the shown report stays";
  }
  messages.shown.clear();
  EXPECT_FALSE(report.LoadPrepared(Library("absent.rep_crs")));
  EXPECT_EQ(messages.shown.size(), 1u);
}

// What the print dialog's service does after the dialog: the pages painted onto a printer, one sheet each.
TEST_F(ReportOutput, PagesPaintOntoAPrinter) {
  Verification();
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString file = Library("printed.pdf");
  printer.setOutputFileName(file);
  ASSERT_TRUE(spr::report::PaintReport(report.Prepared(), printer));
  EXPECT_EQ(PdfPages(file), report.Prepared().PageCount());
  EXPECT_TRUE(PdfText(file).contains(QStringLiteral("Проверочный расчет пружины кручения")));
}

TEST_F(ReportOutput, PrintingGoesThroughTheService) {
  spr::report::RecordingPrintService printer;
  spr::report::SetPrintService(&printer);
  Report report;
  EXPECT_FALSE(report.PrintReport());  // nothing prepared: nothing to print
  EXPECT_EQ(printer.calls, 0);
  Design();
  ASSERT_TRUE(report.BuildReport(nullptr));
  EXPECT_TRUE(report.PrintReport());
  EXPECT_EQ(printer.calls, 1);
  EXPECT_EQ(printer.lastPageCount, report.Prepared().PageCount());
  printer.confirm = false;
  EXPECT_FALSE(report.PrintReport());
  spr::report::SetPrintService(nullptr);
}

// The pages rendered at 150 dpi paint the whole sheet (no background left), ink only inside the margins, a
// body between header and footer on every page, and are kept under /tmp/report_pages for a look.
TEST_F(ReportOutput, RenderedPagesStayWithinTheSheet) {
  QDir().mkpath(QStringLiteral("/tmp/report_pages"));
  for (int kind : {spr::kCalcDesign, spr::kCalcVerify}) {
    kind == spr::kCalcDesign ? Design() : Verification();
    Report report;
    ASSERT_TRUE(report.BuildReport(nullptr));
    const auto& t = *report.Template();
    for (int p = 0; p < report.Prepared().PageCount(); ++p) {
      const double dpi = 150;
      const QImage image = Render(report.Prepared(), p, dpi);
      image.save(QStringLiteral("/tmp/report_pages/%1_%2.png").arg(kind).arg(p + 1));
      const auto px = [&](double mm) { return static_cast<int>(mm / 25.4 * dpi); };
      // The running header and footer ink every page; what is between them shows that the page has a body.
      const int bodyTop = px(t.marginTop + 12), bodyBottom = px(t.pageHeight - t.marginBottom - 12);
      int outside = 0, red = 0, ink = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QRgb c = image.pixel(x, y);
          if (c == qRgb(255, 0, 0)) ++red;
          const bool dark = qGray(c) < 200;
          ink += dark && y > bodyTop && y < bodyBottom;
          const bool inside = x >= px(t.marginLeft) - 2 && x <= px(t.pageWidth - t.marginRight) + 2 &&
                              y >= px(t.marginTop) - 2 && y <= px(t.pageHeight - t.marginBottom) + 2;
          if (dark && !inside) ++outside;
        }
      }
      EXPECT_EQ(red, 0) << "page " << p + 1;
      EXPECT_EQ(outside, 0) << "kind " << kind << " page " << p + 1;
      EXPECT_GT(ink, image.width() * image.height() / 1000) << "page " << p + 1;
    }
  }
}

}  // namespace
