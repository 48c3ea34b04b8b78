// tvhost --spring-list with the real library and engine: a list of twenty different springs, two of them
// damaged, built by four workers, and every line's file (or message and code) compared with what the single
// command makes of the same line.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QString kHost = QStringLiteral(SPRING_HOST_FOLDER "tvhost");

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The only bytes that differ between two runs: the moment a PDF or a STEP file was made.
QByteArray WithoutTimes(QByteArray bytes) {
  static const QRegularExpression pdfDate(QStringLiteral(R"(/CreationDate \(D:\d{14}Z\))"));
  static const QRegularExpression stepTime(QStringLiteral(R"(FILE_NAME\('([^']*)','\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d')"));
  QString text = QString::fromLatin1(bytes);
  text.replace(pdfDate, QStringLiteral("/CreationDate (D:00000000000000Z)"));
  text.replace(stepTime, QStringLiteral("FILE_NAME('\\1','0000-00-00T00:00:00'"));
  return text.toLatin1();
}

QString OneLine(QString text) {
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text.trimmed();
}

struct Line {
  QString input;
  QString kind;
  QString output;  // file name inside the run's folder
  QStringList options;
};

TEST(SpringListEndToEnd, EveryLineAsTheSingleCommandMakesIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QStringLiteral("/with blank/");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QByteArray example = ReadAll(QStringLiteral(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs"));
  ASSERT_FALSE(example.isEmpty());

  // Eighteen springs of the product line: the torques change, so does every drawing.
  std::vector<Line> lines;
  const QStringList kinds[] = {{"detail", "pdf"},
                               {"detail", "dxf", "--hook-left", "1", "--hook-right", "2", "--orientation", "1"},
                               {"assembly", "svg", "--orientation", "2", "--bom"},
                               {"report", "pdf"},
                               {"detail", "tvd", "--no-stamp", "--scale", "2:1", "--orientation", "3"},
                               {"model", "step", "--hook-left", "1", "--hook-right", "1"},
                               {"detail", "dxf", "--hook-left", "2"}};
  for (int i = 0; i < 18; ++i) {
    QByteArray changed = example;
    changed.replace("\nTorqueM1 300\r", "\nTorqueM1 " + QByteArray::number(200 + 10 * i) + "\r");
    changed.replace("\nTorqueM2 900\r", "\nTorqueM2 " + QByteArray::number(800 + 25 * i) + "\r");
    ASSERT_NE(changed, example);
    const QString input = folder + QStringLiteral("spring %1.dat_crs").arg(i);
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(changed);
    file.close();
    const QStringList& k = kinds[i % std::size(kinds)];
    lines.push_back({input, k[0], QStringLiteral("out %1.%2").arg(i).arg(k[1]), k.mid(2)});
  }
  // Two damaged inputs: bytes that are no data file, and a spring the engine cannot make.
  {
    QFile garbage(folder + QStringLiteral("garbage.dat_crs"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray("\x00\xff\x13typCalc", 10) + QByteArray(300, '\x7f'));
    QByteArray impossible = example;
    impossible.replace("\nOuterDiameter 20\r", "\nOuterDiameter 0.5\r");
    ASSERT_NE(impossible, example);
    QFile bad(folder + QStringLiteral("impossible.dat_crs"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(impossible);
  }
  lines.insert(lines.begin() + 3, {folder + QStringLiteral("garbage.dat_crs"), "detail", "garbage.pdf", {}});
  lines.insert(lines.begin() + 11, {folder + QStringLiteral("impossible.dat_crs"), "detail", "impossible.dxf", {}});
  ASSERT_EQ(lines.size(), 20u);

  // What the single command makes of each line: the file, or the code and the message on one line.
  struct Single {
    int code = 0;
    QByteArray file;
    QString message;
  };
  std::vector<Single> singles;
  for (const Line& l : lines) {
    const QString single = folder + QStringLiteral("single ") + l.output;
    QProcess alone;
    alone.start(kHost, QStringList{QStringLiteral("--spring"), l.input, QStringLiteral("--") + l.kind, single} + l.options);
    ASSERT_TRUE(alone.waitForFinished(60000));
    Single s{alone.exitCode(), ReadAll(single), QString::fromUtf8(alone.readAllStandardError())};
    if (s.code == 0) {
      EXPECT_GT(s.file.size(), 1000) << l.output.toStdString();
    } else {
      ASSERT_TRUE(s.message.startsWith(QStringLiteral("tvhost: "))) << s.message.toStdString();
      s.message = OneLine(s.message.mid(8));
    }
    singles.push_back(s);
  }
  EXPECT_EQ(singles[3].code, 2);
  EXPECT_EQ(singles[11].code, 2);

  // Four workers, as asked; one worker as well, which builds every spring after another in one process and
  // so shows anything a spring leaves behind for the next.
  for (const char* jobs : {"4", "1"}) {
    const QString prefix = QStringLiteral("list%1 ").arg(QLatin1String(jobs));
    QByteArray list = "# twenty springs\n";
    for (const Line& l : lines) {
      list += '"' + l.input.toUtf8() + "\" " + l.kind.toUtf8() + " \"" + (folder + prefix + l.output).toUtf8() + '"';
      for (const QString& o : l.options) list += ' ' + o.toUtf8();
      list += '\n';
    }
    QProcess run;
    run.start(kHost, {QStringLiteral("--spring-list"), QStringLiteral("-"), QStringLiteral("--jobs"), QLatin1String(jobs)});
    ASSERT_TRUE(run.waitForStarted());
    run.write(list);
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(120000));
    const QStringList results = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(results.size(), 20) << run.readAllStandardError().toStdString();
    int worst = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const QString listed = folder + prefix + lines[i].output;
      const Single& s = singles[i];
      worst = std::max(worst, s.code);
      const QString result = results[static_cast<qsizetype>(i)];
      if (s.code == 0) {
        EXPECT_EQ(result, QStringLiteral("ok ") + listed);
        EXPECT_TRUE(WithoutTimes(ReadAll(listed)) == WithoutTimes(s.file))
            << jobs << " jobs: " << lines[i].output.toStdString() << " differs from the single command's file";
      } else {
        EXPECT_EQ(result, QStringLiteral("ошибка %1: строка %2: %3: %4").arg(s.code).arg(i + 2).arg(listed, s.message));
        EXPECT_FALSE(QFile::exists(listed));
      }
    }
    EXPECT_EQ(run.exitCode(), worst) << jobs;
  }
}

}  // namespace
