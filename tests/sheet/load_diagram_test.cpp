// The loading diagram read back from the host: lines, torque labels and angle dimensions for the usual
// spring, without preliminary torque, without working torque, with tolerances on torques and on angles.
#include "LoadDiagram.h"
#include "SheetSupport.h"
#include "sheet_fixture.h"

#include "host_records.h"
#include "tvAPI2D5.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <string>

using namespace tvhost;

namespace {

struct DiagramCase {
  const char* golden;
  double m1, a1, m2;  // the working angle follows M2 on the spring's straight characteristic
  int accuracy, toleranceOn;
};

// Named by its golden file in test listings.
void PrintTo(const DiagramCase& c, std::ostream* os) { *os << c.golden; }

class LoadDiagram : public SheetTest, public ::testing::WithParamInterface<DiagramCase> {};

TEST_P(LoadDiagram, DrawsLinesLabelsAndDimensions) {
  const DiagramCase& c = GetParam();
  spr::SpringResult spring = SampleSpring();
  spring.TorqueM1 = c.m1;
  spring.TwistAngle1 = c.a1;
  spring.TorqueM2 = c.m2;
  if (c.m2 > 0) spring.TwistAngle2 = spring.TwistAngle3 * c.m2 / spring.TorqueM3;
  spr::drawing::DrawLoadDiagram(spring, c.accuracy, c.toleranceOn);
  ExpectGolden(Describe(), c.golden);
  EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadDiagram,
    ::testing::Values(DiagramCase{"diagram_torque_tolerances.txt", 100, 30, 300, 2, 0},
                      DiagramCase{"diagram_angle_tolerances.txt", 100, 30, 300, 1, 1},
                      DiagramCase{"diagram_no_preload.txt", 0, 0, 300, 3, 0},
                      DiagramCase{"diagram_no_working_torque.txt", 100, 30, 0, 2, 1},
                      // Points 2 and 3 close together: label 3 moves up over label 2.
                      DiagramCase{"diagram_close_points.txt", 100, 30, 380, 2, 0}),
    [](const ::testing::TestParamInfo<DiagramCase>& param) {
      std::string name = param.param.golden;
      name = name.substr(0, name.find('.'));
      name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
      return name;
    });

TEST_F(SheetTest, AccuracyGroupWithoutTolerancesKeepsValuesAndUnits) {
  for (int toleranceOn : {0, 1}) {
    control::Reset();
    doc = control::CreateDocument(DocumentKind::Drawing);
    spr::drawing::DrawLoadDiagram(SampleSpring(), 0, toleranceOn);
    for (const std::string& line : Describe(kObjectParagraph))
      EXPECT_NE(line.find("Н·мм/6"), std::string::npos) << line;
    for (const std::string& line : Describe(kObjectLinearDimension))
      EXPECT_NE(line.find("flags132"), std::string::npos) << line;
    EXPECT_EQ(Describe(kObjectParagraph).size(), 3u);
  }
}

TEST_F(SheetTest, DiagramFaultIsReportedAndLeavesTheBuildGoing) {
  spr::SpringResult spring = SampleSpring();
  spring.TorqueM3 = 0;  // nothing to scale the torque axis by
  spr::drawing::DrawLoadDiagram(spring, 1, 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Внимание!\r\nПроизошло исключение в момент\r\nсоздания диаграммы нагружения пружины.\r\n"
            "Обратитесь к разработчикам.");
  EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Exclamation);
  // Without a document the host refuses the first line: reported the same way, nothing thrown.
  control::Reset();
  spr::drawing::DrawLoadDiagram(SampleSpring(), 1, 0);
  EXPECT_EQ(messages.shown.size(), 2u);
}

// The calculation sheets give the torques' and angles' limits of accuracy group 1, the group the drawing
// dialog starts with, as products "[M2*1.015:1]": their factors must be the diagram's coefficients.
TEST(SheetTolerances, CalculationSheetsUseTheDiagramsCoefficientsOfGroupOne) {
  double upper = 0, lower = 0;
  ASSERT_TRUE(spr::drawing::ToleranceCoefficients(1, upper, lower));
  for (const char* sheet : {"spr_crs_pr.frf", "spr_crs_ts.frf"}) {
    QFile file(QStringLiteral(SPRING_SOURCE_DIR "install/Forms/Report/") + QLatin1String(sheet));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sheet;
    const QString content = QString::fromUtf8(file.readAll());
    std::set<std::string> limited;
    std::set<double> factors;
    static const QRegularExpression product(QStringLiteral(R"(\[(\w+)\*([0-9.]+):\d\])"));
    for (auto it = product.globalMatch(content); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      limited.insert(match.captured(1).toStdString());
      bool ok = false;
      factors.insert(match.captured(2).toDouble(&ok));  // QString reads a decimal point in any locale
      EXPECT_TRUE(ok) << match.captured(0).toStdString();
    }
    EXPECT_EQ(limited, (std::set<std::string>{"TorqueM1", "M2", "M3", "Alpha1", "Alpha2", "Alpha3"})) << sheet;
    ASSERT_EQ(factors.size(), 2u) << sheet;
    EXPECT_NEAR(*factors.begin(), 1 + lower, 1e-12) << sheet;
    EXPECT_NEAR(*factors.rbegin(), 1 + upper, 1e-12) << sheet;
  }
}

}  // namespace
