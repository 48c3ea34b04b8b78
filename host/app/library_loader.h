// An application library loaded by the host: its display name, identifier and entry.
#pragma once

#include <QString>

#include <cstdint>

namespace tvhost::app {

// The reason of a failed dlopen in the host's words: the dynamic loader's own text (English) is read for what
// went wrong and the names it gives.
QString LoadErrorText(const QString& file, const QString& loaderText);

class ApplicationLibrary {
 public:
  ApplicationLibrary() = default;
  ~ApplicationLibrary();
  ApplicationLibrary(const ApplicationLibrary&) = delete;
  ApplicationLibrary& operator=(const ApplicationLibrary&) = delete;

  // Loads the file (an absolute path is used as given); false with `error` set when it cannot be loaded or
  // lacks its entry ECCRS. LIBRARYNAME and LIBRARYID are optional.
  bool Load(const QString& path, QString& error);
  void Unload();
  bool loaded() const { return handle_ != nullptr; }
  QString path() const { return path_; }
  QString name() const { return name_; }        // from LIBRARYNAME (Windows-1251), else the file name
  std::int32_t id() const { return id_; }       // from LIBRARYID, else 0
  // Runs the entry; the host's edit-macro mode and input source are set up by the caller.
  void RunEntry() const;
  // A further export of the library by name, or null.
  void* Symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
  void (*entry_)() = nullptr;
  QString path_, name_;
  std::int32_t id_ = 0;
};

}  // namespace tvhost::app
