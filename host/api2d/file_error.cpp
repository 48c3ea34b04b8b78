// errno codes of file operations (POSIX) mapped onto the host's own Russian texts.
#include "file_error.h"

#include <cerrno>

namespace tvhost::file {

std::string FileErrorReason(int errnoValue, FileAction action) {
  const bool reading = action == FileAction::Read;
  switch (errnoValue) {
    case ENOENT: return reading ? "Файл не найден" : "Папка не найдена";
    case EACCES:
    case EPERM: return reading ? "Нет доступа к файлу" : "Нет прав на запись";
    case EISDIR: return "Это папка, а не файл";
    case ENOTDIR: return "Путь неверен: часть его не является папкой";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "Нет места на диске";
    case EROFS: return "Диск доступен только для чтения";
    case ENAMETOOLONG: return "Слишком длинное имя файла";
    case ELOOP: return "Слишком много символических ссылок в пути";
    case EMFILE:
    case ENFILE: return "Открыто слишком много файлов";
    case EEXIST: return "Файл уже существует";
    case EXDEV: return "Файл нельзя перенести на другой диск";
    case EBUSY:
    case ETXTBSY: return "Файл занят другой программой";
    case EFBIG: return "Файл слишком велик";
    case ENOMEM: return "Не хватает памяти";
    case EINVAL: return "Недопустимое имя файла";
    case EIO: return reading ? "Ошибка чтения с диска" : "Ошибка записи на диск";
    default:
      return (reading ? "Ошибка чтения файла (код " : "Ошибка записи файла (код ") + std::to_string(errnoValue) + ")";
  }
}

std::string FileErrorText(int errnoValue, FileAction action, const std::string& path) {
  return FileErrorReason(errnoValue, action) + ": " + path;
}

}  // namespace tvhost::file
