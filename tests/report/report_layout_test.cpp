// Page breaks of the layout: a heading is never left alone at a page foot, a split table starts with its
// header and two rows and repeats its header on every page it continues on.
#include "report_fixture.h"

#include "ReportLayout.h"
#include "ReportTemplate.h"

using namespace report_test;
using spr::report::LayoutReport;
using spr::report::ParseTemplate;

namespace {

QStringList PageLines(const spr::report::PreparedReport& report, int page) {
  return report.PageText(page).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int RowsOn(const QStringList& lines) {
  int rows = 0;
  for (const QString& line : lines) rows += line.startsWith(QStringLiteral("строка ")) ? 1 : 0;
  return rows;
}

// A section (heading, a label line, a long table) pushed down the first page in steps of 1.5 mm, so that
// the break falls before, inside and after each of its parts in turn.
TEST(LayoutBreaks, HeadingStaysWithItsTableAndTheHeaderRepeats) {
  App();
  QByteArray rows;
  for (int r = 1; r <= 40; ++r) rows += "<row>строка " + QByteArray::number(r) + "|" + QByteArray::number(r * 10) + "</row>\n";
  for (double push = 200; push <= 275; push += 1.5) {
    const QByteArray text = "<report margins=\"20,10,10,10\"><space height=\"1\"/><text>начало</text><space height=\"" +
                            QByteArray::number(push) +
                            "\"/>\n<heading>4. Раздел</heading>\n<fields widths=\"1,1\"><row>Материал:|сталь</row></fields>\n"
                            "<table widths=\"3,1\"><head>Параметр|Значение</head>\n" + rows + "</table></report>";
    QString error;
    const auto parsed = ParseTemplate(text, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    const auto report = LayoutReport(*parsed, [](const QString&) { return QString(); });
    ASSERT_GE(report.PageCount(), 2) << push;
    bool started = false;
    for (int p = 0; p < report.PageCount(); ++p) {
      const QStringList lines = PageLines(report, p);
      if (lines.contains(QStringLiteral("4. Раздел"))) {
        EXPECT_TRUE(lines.contains(QStringLiteral("Материал:"))) << "push " << push << ": label apart from its heading";
        EXPECT_GE(RowsOn(lines), 2) << "push " << push << ": heading at the page foot without its table";
      }
      const int onPage = RowsOn(lines);
      if (onPage == 0) continue;
      EXPECT_TRUE(lines.contains(QStringLiteral("Параметр"))) << "push " << push << ": page " << p + 1 << " without the header";
      if (!started) {
        EXPECT_GE(onPage, 2) << "push " << push << ": a single row left at the foot";
      }
      started = true;
    }
    int total = 0;
    for (int p = 0; p < report.PageCount(); ++p) total += RowsOn(PageLines(report, p));
    EXPECT_EQ(total, 40) << push;
  }
}

}  // namespace
