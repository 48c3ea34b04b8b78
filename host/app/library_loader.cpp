// dlopen of an application library and look-up of its exports by their names.
#include "library_loader.h"

#include "text_codec.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <dlfcn.h>
#include <sys/stat.h>
#include <locale.h>

namespace tvhost::app {

QString LoadErrorText(const QString& file, const QString& loaderText) {
  static const QRegularExpression undefined(QStringLiteral("undefined symbol: ([^\\s,]+)"));
  static const QRegularExpression missing(QStringLiteral("^([^:]+): cannot open shared object file"));
  const QString name = QFileInfo(file).fileName();
  if (auto m = undefined.match(loaderText); m.hasMatch())
    return QStringLiteral("Библиотеке %1 нужна функция %2, которой нет в хосте или в её зависимостях")
        .arg(name, m.captured(1));
  if (auto m = missing.match(loaderText); m.hasMatch()) {
    if (QFileInfo(m.captured(1)).fileName() != name)
      return QStringLiteral("Не найдена библиотека %1, нужная библиотеке %2").arg(m.captured(1), name);
    return QStringLiteral("Файл библиотеки не открывается: %1").arg(file);
  }
  if (loaderText.contains(QLatin1String("wrong ELF class")))
    return QStringLiteral("Библиотека %1 собрана для другой разрядности").arg(name);
  if (loaderText.contains(QLatin1String("invalid ELF header")) || loaderText.contains(QLatin1String("file too short")) ||
      loaderText.contains(QLatin1String("not in ELF format")))
    return QStringLiteral("Файл не является библиотекой: %1").arg(file);
  return QStringLiteral("Библиотека не загружается: %1").arg(file);
}

ApplicationLibrary::~ApplicationLibrary() { Unload(); }

bool ApplicationLibrary::Load(const QString& path, QString& error) {
  Unload();
  QFileInfo info(path);
  if (!info.exists()) {
    error = QStringLiteral("Файл библиотеки не найден: %1").arg(path);
    return false;
  }
  // A library (or a folder it is loaded from, its links followed) that other users may write could be
  // replaced by any of them and would then run as us: it is not loaded.
  for (const QString& place : {info.absolutePath(), QFileInfo(info.canonicalFilePath()).absolutePath(),
                               info.canonicalFilePath()}) {
    struct stat st {};
    if (::stat(QFile::encodeName(place).constData(), &st) == 0 && (st.st_mode & S_IWOTH) != 0) {
      error = QStringLiteral("Библиотека не загружена: %1 открыт для записи всем пользователям").arg(place);
      return false;
    }
  }
  QByteArray file = QFile::encodeName(info.absoluteFilePath());
  // The loader's reasons are read for their English words: this thread asks for them in the C locale,
  // whatever language the desktop's messages are in (uselocale changes this thread only).
  const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  const locale_t previous = cLocale ? ::uselocale(cLocale) : locale_t{};
  // RTLD_LOCAL: the library's own symbols stay its own; it finds tvAPI2D5 already loaded by the host.
  void* h = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
  const char* why = h ? nullptr : ::dlerror();
  const QString reason = QString::fromLocal8Bit(why ? why : "");
  if (cLocale) {
    ::uselocale(previous);
    ::freelocale(cLocale);
  }
  if (!h) {
    error = LoadErrorText(info.absoluteFilePath(), reason);
    return false;
  }
  auto entry = reinterpret_cast<void (*)()>(::dlsym(h, "ECCRS"));
  if (!entry) {
    ::dlclose(h);
    error = QStringLiteral("В библиотеке %1 нет точки входа ECCRS").arg(info.fileName());
    return false;
  }
  handle_ = h;
  entry_ = entry;
  path_ = info.absoluteFilePath();
  name_ = info.completeBaseName();
  if (auto nameFn = reinterpret_cast<const char* (*)()>(::dlsym(h, "LIBRARYNAME"))) {
    if (const char* n = nameFn()) name_ = QString::fromStdString(Win1251ToUtf8(n));
  }
  if (auto idFn = reinterpret_cast<std::int32_t (*)()>(::dlsym(h, "LIBRARYID"))) id_ = idFn();
  return true;
}

void ApplicationLibrary::Unload() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
  entry_ = nullptr;
  id_ = 0;
  name_.clear();
  path_.clear();
}

void ApplicationLibrary::RunEntry() const {
  if (entry_) entry_();
}

void* ApplicationLibrary::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace tvhost::app
