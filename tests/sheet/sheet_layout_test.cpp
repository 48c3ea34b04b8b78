// The detail sheet as a drawing checker reads it, for springs from the smallest to the largest diameter and
// from 2.5 to 30 turns at the scales of the dialog's list: `tvhost --spring F --detail OUT.dxf --scale M:N`
// builds it with the real engine, ezdxf reads the files back (tests/sheet/data/check_sheet_layout.py) and
// every entity must lie inside the frame, nothing but the title block's own texts inside the title block,
// no two texts overlap, no text crosses a line, and every linear dimension measures what it states. A scale
// the sheet cannot hold exits 2 with a message that proposes a scale, and that one must then fit. The
// assembly drawing stands in the frame at the scale asked for, or is refused the same way.
#include "DrawingDocument.h"
#include "SheetLayout.h"
#include "SheetSupport.h"
#include "SpringBody.h"
#include "sheet_fixture.h"
#include "host_run.h"
#include "text_functions.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
namespace sd = spr::drawing;

namespace {

const fs::path kOut = fs::path(SHEET_ACTUAL_DIR) / "layout";

struct SpringCase {
  double d, D;
  int workTurns;
  double fraction;  // the turns' fractional part
  std::string Name() const {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << "d" << d << "_D" << D << "_n" << workTurns + fraction;
    return s.str();
  }
};

// The engine's verification input: the example data file with the spring's sizes, turns and loads set;
// torques grow with d^3, so every wire carries the same stress.
fs::path WriteSpring(const SpringCase& k) {
  std::ifstream in(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs", std::ios::binary);
  std::ostringstream text;
  std::string line;
  const std::map<std::string, std::string> values{
      {"typCalc", "1002"},
      {"WireDiameter", QString::number(k.d).toStdString()},
      {"OuterDiameter", QString::number(k.D).toStdString()},
      {"WorkTurns", QString::number(k.workTurns).toStdString()},
      {"TurnsChange", QString::number(k.fraction).toStdString()},
      {"TorqueM1", QString::number(10 * std::pow(k.d / 2, 3)).toStdString()},
      {"WorkAngle", "10"},
      // A steel whose wire range holds every diameter tried.
      {"Mat_Spring", sd::HostText("60С2А")}};
  while (std::getline(in, line)) {
    const std::string key = line.substr(0, line.find(' '));
    if (auto it = values.find(key); it != values.end()) line = key + " " + it->second + "\r";
    text << line << "\n";
  }
  const fs::path file = kOut / (k.Name() + ".dat_crs");
  std::ofstream(file, std::ios::binary) << text.str();
  return file;
}

spring_test::HostRun Tvhost(const QStringList& arguments) { return spring_test::RunHost(arguments, 60000); }

// The scale a refusal proposes ("... помещается: 2:1."), empty when it names none.
QString ProposedScale(const std::string& message) {
  const QRegularExpression re(QStringLiteral("помещается: ([0-9.]+:[0-9.]+)\\."));
  const auto m = re.match(QString::fromStdString(message));
  return m.hasMatch() ? m.captured(1) : QString();
}

QJsonObject CheckSheets(const std::vector<std::string>& files) {
  std::string command = "/usr/bin/python3 " SPRING_SOURCE_DIR "tests/sheet/data/check_sheet_layout.py";
  for (const std::string& f : files) command += " " + f;
  return QJsonDocument::fromJson(QByteArray::fromStdString(Shell(command))).object();
}

// The nominal a dimension states, read from its text ("⌀20,00±0,80", "R2,75", "22,5*"); NaN for an angle.
double Nominal(const QString& text) {
  const QRegularExpression re(QStringLiteral("^[⌀R]?([0-9]+(?:[.,][0-9]+)?)"));
  const auto m = re.match(text);
  return m.hasMatch() ? m.captured(1).replace(',', '.').toDouble() : std::nan("");
}

// What the checker found wrong in one sheet, one line per finding; empty for a sheet a checker signs.
std::string Findings(const QJsonObject& sheet, double freeLength) {
  std::string out;
  for (const char* key : {"outside", "in_title_block", "text_overlaps", "text_crossings"})
    for (const auto& v : sheet[key].toArray())
      out += std::string(key) + ": " + QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString() + "\n";
  bool lengthFound = false;
  for (const auto& v : sheet["dimensions"].toArray()) {
    const QJsonObject d = v.toObject();
    const QString text = d["text"].toString();
    const double nominal = Nominal(text), measured = d["span"].toDouble() * d["factor"].toDouble();
    if (std::isnan(nominal)) continue;
    // Texts carry two decimals at most.
    if (std::fabs(nominal - measured) > 0.006)
      out += "dimension " + text.toStdString() + " measures " + QString::number(measured).toStdString() + "\n";
    lengthFound = lengthFound || (text.endsWith('*') && std::fabs(nominal - freeLength) < 0.006 &&
                                  std::fabs(measured - freeLength) < 0.006);
  }
  if (!lengthFound) out += "no free-length dimension measuring " + QString::number(freeLength).toStdString() + "\n";
  return out;
}

class SheetLayoutMatrix : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(kOut);
    if (Shell("/usr/bin/python3 -c 'import ezdxf; print(1)'").find('1') == std::string::npos)
      GTEST_SKIP() << "python3-ezdxf is not installed";
  }
};

// The free length the engine gives: n t + d, close wound.
double FreeLength(const SpringCase& k) { return (k.workTurns + k.fraction) * k.d + k.d; }

// Each spring at the largest scale of the list, or refused there and built at the scale the refusal
// proposes, at 1:1 and at 1:5, each built sheet checked.
void CheckAtTheScalesOfTheList(const std::vector<SpringCase>& springs) {
  std::vector<std::string> files;
  std::map<std::string, double> freeLength;
  for (const SpringCase& k : springs) {
    const QString data = QString::fromStdString(WriteSpring(k).string());
    // The largest scale of the list first: built, or refused with the largest that fits, which is built.
    std::vector<QString> scales{QStringLiteral("10:1"), QStringLiteral("1:1"), QStringLiteral("1:5")};
    for (std::size_t i = 0; i < scales.size(); ++i) {
      const QString scale = scales[i];
      const std::string name = k.Name() + "_" + scale.toStdString();
      const std::string dxf = (kOut / (name + ".dxf")).string();
      fs::remove(dxf);
      const spring_test::HostRun r = Tvhost({"--spring", data, "--detail", QString::fromStdString(dxf), "--scale", scale});
      if (r.code == 2) {
        EXPECT_NE(r.err.find("не помещается на листе"), std::string::npos) << name << ": " << r.err;
        const QString proposed = ProposedScale(r.err);
        // 1:5 is the smallest the list is tried at; a refusal there proposes a smaller one or none.
        if (scale == QStringLiteral("10:1")) {
          ASSERT_FALSE(proposed.isEmpty()) << name << ": " << r.err;
          scales.push_back(proposed);
        }
        EXPECT_FALSE(fs::exists(dxf)) << name;
        continue;
      }
      ASSERT_EQ(r.code, 0) << name << ": " << r.err;
      files.push_back(dxf);
      freeLength[dxf] = FreeLength(k);
    }
  }
  ASSERT_GE(files.size(), springs.size() * 2);
  const QJsonObject report = CheckSheets(files);
  ASSERT_TRUE(report["ezdxf"].toBool());
  const QJsonObject sheets = report["sheets"].toObject();
  for (const std::string& f : files) {
    ASSERT_TRUE(sheets.contains(QString::fromStdString(f))) << f;
    EXPECT_EQ(Findings(sheets[QString::fromStdString(f)].toObject(), freeLength[f]), "") << f;
  }
}

TEST_F(SheetLayoutMatrix, SmallSpringsAtTheSmallestTheLargestAndTheNaturalScale) {
  CheckAtTheScalesOfTheList({{0.5, 3, 2, 0.5}, {0.5, 3, 30, 0}, {2, 20, 2, 0.5}, {2, 20, 4, 0}, {2, 20, 10, 0.25}});
}

TEST_F(SheetLayoutMatrix, LargeSpringsAtTheSmallestTheLargestAndTheNaturalScale) {
  CheckAtTheScalesOfTheList({{4, 44, 4, 0}, {4, 44, 10, 0.25}, {8, 88, 2, 0.5}, {8, 88, 30, 0}, {8, 88, 10, 0.25}});
}

// Other hooks and orientations move the legs, their dimensions and the scheme's angle: the same checks.
TEST_F(SheetLayoutMatrix, HookShapesAndOrientations) {
  struct HookCase {
    SpringCase spring;
    const char *left, *right, *orientation, *scale;
  };
  const std::vector<HookCase> cases{{{2, 20, 10, 0.25}, "1", "1", "1", "2:1"},
                                    {{4, 44, 4, 0}, "2", "2", "2", "1:1"},
                                    {{2, 20, 2, 0.5}, "0", "1", "3", "2.5:1"},
                                    {{8, 88, 30, 0}, "1", "0", "2", "1:2"}};
  std::vector<std::string> files;
  std::map<std::string, double> freeLength;
  for (const HookCase& c : cases) {
    const QString data = QString::fromStdString(WriteSpring(c.spring).string());
    const std::string dxf = (kOut / (c.spring.Name() + "_hooks" + c.left + c.right + c.orientation + ".dxf")).string();
    const spring_test::HostRun r = Tvhost({"--spring", data, "--detail", QString::fromStdString(dxf), "--scale", c.scale,
                          "--hook-left", c.left, "--hook-right", c.right, "--orientation", c.orientation});
    ASSERT_EQ(r.code, 0) << dxf << ": " << r.err;
    files.push_back(dxf);
    freeLength[dxf] = FreeLength(c.spring);
  }
  const QJsonObject sheets = CheckSheets(files)["sheets"].toObject();
  for (const std::string& f : files)
    EXPECT_EQ(Findings(sheets[QString::fromStdString(f)].toObject(), freeLength[f]), "") << f;
}

TEST_F(SheetLayoutMatrix, AssemblyStandsInTheFrameAtItsScaleOrIsRefused) {
  const SpringCase spring{4, 44, 10, 0.25};
  const QString data = QString::fromStdString(WriteSpring(spring).string());
  std::vector<std::string> files;
  const spring_test::HostRun refused = Tvhost({"--spring", data, "--assembly", QString::fromStdString((kOut / "big.dxf").string()),
                                  "--scale", "10:1"});
  EXPECT_EQ(refused.code, 2);
  const QString proposed = ProposedScale(refused.err);
  ASSERT_FALSE(proposed.isEmpty()) << refused.err;
  const std::vector<QString> scales{QStringLiteral("1:1"), proposed};
  for (std::size_t i = 0; i < scales.size(); ++i) {
    const std::string dxf = (kOut / ("assembly_" + spr::IntText(i, 0) + ".dxf")).string();
    const spring_test::HostRun r = Tvhost({"--spring", data, "--assembly", QString::fromStdString(dxf), "--scale", scales[i]});
    ASSERT_EQ(r.code, 0) << r.err;
    files.push_back(dxf);
  }
  const QJsonObject sheets = CheckSheets(files)["sheets"].toObject();
  double widths[2] = {};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QJsonObject sheet = sheets[QString::fromStdString(files[i])].toObject();
    EXPECT_TRUE(sheet["outside"].toArray().isEmpty()) << files[i];
    const QJsonArray extent = sheet["extent"].toArray(), frame = sheet["frame"].toArray();
    widths[i] = extent[2].toDouble() - extent[0].toDouble();
    // At the centre of the drawing field above the title block (centred by the bound of its hooks, which
    // the drawn hooks fill only in part).
    const double width = widths[i], height = extent[3].toDouble() - extent[1].toDouble();
    EXPECT_NEAR((extent[0].toDouble() + extent[2].toDouble()) / 2, (frame[0].toDouble() + frame[2].toDouble()) / 2,
                0.1 * width + 1)
        << files[i];
    EXPECT_NEAR((extent[1].toDouble() + extent[3].toDouble()) / 2, (60 + frame[3].toDouble()) / 2, 0.1 * height + 1)
        << files[i];
  }
  double numerator = 0, denominator = 0;
  ASSERT_TRUE(sd::ParseScale(proposed.toStdString(), numerator, denominator));
  EXPECT_NEAR(widths[1] / widths[0], numerator / denominator, 0.01);
}

// The body as drawn is L0 long at any number of turns; a short spring has every coil and no break.
TEST(SpringBodyLayout, DrawnLengthIsTheFreeLength) {
  struct Case {
    double turns, d, gap;
    bool everyCoil;
  };
  for (const Case& k : {Case{2.5, 2, 0, true}, Case{4, 2, 0, true}, Case{4.25, 2, 0, false}, Case{10.25, 2, 0.3, false},
                        Case{30, 8, 0, false}}) {
    spr::SpringResult spring{};
    spring.WireDiameter = k.d;
    spring.OuterDiameter = 10 * k.d;
    spring.HookGap = k.gap;
    spring.Turns = k.turns;
    const double pitch = k.d + k.gap;
    spring.BodyLength = 1.5 * pitch;
    spring.AssemblyLength = k.turns * pitch + k.d;
    const sd::BodyLayout body = sd::LayoutOfBody(spring);
    EXPECT_EQ(body.everyCoil, k.everyCoil) << k.turns;
    EXPECT_NEAR(2 * (body.lb + k.d) + body.gap, spring.AssemblyLength, 1e-9) << k.turns;
    EXPECT_GE(body.gap, 0) << k.turns;
  }
}

}  // namespace
