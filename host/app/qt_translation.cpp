// Loading of Qt's Russian translation from the folder Qt was built to look in.
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tvhost::app {

QTranslator* InstallQtTranslation() {
  auto* app = QCoreApplication::instance();
  if (!app) return nullptr;
  auto* translator = new QTranslator(app);
  // Qt's own folder first; a copy laid beside the program serves a Qt without its translations.
  const QString name = QStringLiteral("qtbase_ru");
  bool loaded = translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
                translator->load(name, QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
  if (!loaded || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace tvhost::app
