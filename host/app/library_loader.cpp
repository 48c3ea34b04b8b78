// dlopen of an application library and look-up of its exports by their names.
#include "library_loader.h"

#include "text_codec.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace tvhost::app {

ApplicationLibrary::~ApplicationLibrary() { Unload(); }

bool ApplicationLibrary::Load(const QString& path, QString& error) {
  Unload();
  QFileInfo info(path);
  if (!info.exists()) {
    error = QStringLiteral("Файл библиотеки не найден: %1").arg(path);
    return false;
  }
  QByteArray file = QFile::encodeName(info.absoluteFilePath());
  // RTLD_LOCAL: the library's own symbols stay its own; it finds tvAPI2D5 already loaded by the host.
  void* h = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = ::dlerror();
    error = QStringLiteral("Библиотека не загружается: %1").arg(QString::fromLocal8Bit(why ? why : "?"));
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

}  // namespace tvhost::app
