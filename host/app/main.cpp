// tvhost: the substitute CAD host. Opens documents, runs the spring library, exports from the command line.
#include "command_line.h"
#include "host_language.h"
#include "library_folder.h"
#include "main_window.h"
#include "model_progress.h"
#include "qt_translation.h"
#include "spring_batch.h"
#include "spring_list_run.h"
#include "spring_worker.h"
#include "spring_rebuild.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHashFunctions>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  tvhost::app::CommandLine line = tvhost::app::ParseCommandLine(args);
  if (line.help) {
    std::fputs(tvhost::app::UsageText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (line.error.isEmpty() && line.springListRun && (line.springBatch || line.exportOnly))
    line.error = QStringLiteral("ключ --spring-list не сочетается с --spring и --export");
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(tvhost::app::HostText(line.error)));
    // The way to the usage, as command-line programs say it.
    std::fprintf(stderr, "%s\n", qPrintable(tvhost::app::HostText(QStringLiteral("Подробнее: tvhost --help"))));
    return line.springBatch || line.springListRun ? 2 : 1;
  }
  if (line.version) {
    std::printf("tvhost %s\n", TVHOST_VERSION);
    return 0;
  }
  // The files written without a window are the same bytes for the same input, run alone or in a list: Qt
  // otherwise seeds its hashes at random, and the PDF writer lays out its fonts in hash order.
  if (line.springBatch || line.springListRun || line.exportOnly)
    QHashSeed::setDeterministicGlobalSeed();
  // The library as in a window: a read-only installation runs from the user's mirror, where it may write.
  // The program's folder is asked of the system, so that no Qt application need exist yet.
  const auto libraryPath = [&line] {
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir::cleanPath(line.library.isEmpty()
                               ? tvhost::app::UsableLibraryPath(
                                     QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral("../spring/spr_dial.so"))),
                                     tvhost::app::UserLibraryFolder())
                               : line.library);
  };
  // The spring library needs widgets; no window is shown.
  const auto windowless = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
    });
  };
  if (line.springListRun) {
    // The list run only hands out the lines; its workers, forked from it, build (the library is resolved
    // once, here). No Qt application is made in this process: each worker makes its own.
    return tvhost::app::RunSpringList(line, libraryPath(), [&](const QString& library) {
      windowless();
      QApplication app(argc, argv);
      // Each line speaks and draws as the single command would.
      QString ignored;
      tvhost::app::FollowHostLanguage(QFileInfo(library).absolutePath(), ignored);
      tvhost::app::ApplyDocumentLanguage();
      return tvhost::app::RunSpringWorker(library);
    });
  }
  if (line.springBatch) {
    windowless();
    QApplication app(argc, argv);
    const QString library = libraryPath();
    // The library's messages and drawings in the host's language, as in a window; so is the drawing's form.
    QString ignored;
    tvhost::app::FollowHostLanguage(QFileInfo(library).absolutePath(), ignored);
    tvhost::app::ApplyDocumentLanguage();
    return line.springRebuild ? tvhost::app::RunSpringRebuild(line, library)
                              : tvhost::app::RunSpringBatch(line, library);
  }
  if (line.exportOnly) {
    // A document's form is drawn in the language it was made in.
    tvhost::app::ApplyDocumentLanguage();
    // A batch run reports in the host's own words only: Qt's notes for developers (in English) stay out of
    // its output; Qt's critical errors still come through.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    // No window is opened: without a display the offscreen platform serves the fonts.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    return tvhost::app::RunExport(line);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tvhost"));
  // The host and its libraries speak Russian; Qt's own buttons and dialogs should too. Installed before any
  // widget exists, since standard buttons take their texts when they are made.
  // English keeps Qt's own texts.
  const tvhost::app::Language language = tvhost::app::CurrentLanguage();
  if (language == tvhost::app::Language::Russian && !tvhost::app::ApplyQtLanguage(language))
    std::fprintf(stderr, "tvhost: перевод Qt (qtbase_ru.qm) не найден, кнопки Qt останутся английскими\n");
  // The spring library of this installation, run from the user's mirror when the installation is read-only.
  QString library = line.library.isEmpty()
                        ? tvhost::app::UsableLibraryPath(
                              QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                                  .filePath(QStringLiteral("../spring/spr_dial.so"))),
                              tvhost::app::UserLibraryFolder())
                        : line.library;
  auto window = std::make_unique<tvhost::app::MainWindow>(QDir::cleanPath(library));
  window->show();
  // A model that builds for longer than half a second shows a progress window.
  tvhost::app::ModelProgress progress(window.get());
  // After show: a refused document's message then stands over the window, not alone on the screen.
  if (!line.document.isEmpty()) window->OpenFile(line.document);
  return app.exec();
}
