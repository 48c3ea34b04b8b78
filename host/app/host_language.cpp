// The host's English texts, the switch of Qt's translation and of the library's dictionary, the menu.
#include "host_language.h"

#include "host_control.h"
#include "host_dialogs.h"
#include "qt_translation.h"
#include "scene.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLocale>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QSettings>
#include <QTableWidget>
#include <QTranslator>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tvhost::app {
namespace {

// The host's own texts; %1, %2 stand for texts given at run time (file names, reasons, numbers).
const std::vector<std::pair<QString, QString>>& Table() {
  static const std::vector<std::pair<QString, QString>> table = {
      {QStringLiteral("Хост САПР"), QStringLiteral("CAD Host")},
      {QStringLiteral("&Файл"), QStringLiteral("&File")},
      {QStringLiteral("Новый чертёж"), QStringLiteral("New drawing")},
      {QStringLiteral("Новая деталь"), QStringLiteral("New part")},
      {QStringLiteral("Открыть..."), QStringLiteral("Open...")},
      {QStringLiteral("Сохранить"), QStringLiteral("Save")},
      {QStringLiteral("Сохранить как..."), QStringLiteral("Save as...")},
      {QStringLiteral("Экспорт..."), QStringLiteral("Export...")},
      {QStringLiteral("Закрыть"), QStringLiteral("Close")},
      {QStringLiteral("Выход"), QStringLiteral("Exit")},
      {QStringLiteral("&Вид"), QStringLiteral("&View")},
      {QStringLiteral("Показать всё"), QStringLiteral("Zoom to fit")},
      {QStringLiteral("Крупнее"), QStringLiteral("Zoom in")},
      {QStringLiteral("Мельче"), QStringLiteral("Zoom out")},
      {QStringLiteral("&Библиотеки"), QStringLiteral("&Libraries")},
      {QStringLiteral("Пружины кручения"), QStringLiteral("Torsion springs")},
      {QStringLiteral("Редактировать объект библиотеки"), QStringLiteral("Edit library object")},
      {QStringLiteral("Загрузить библиотеку..."), QStringLiteral("Load library...")},
      {QStringLiteral("&Язык"), QStringLiteral("&Language")},
      {QStringLiteral("Чертёж %1"), QStringLiteral("Drawing %1")},
      {QStringLiteral("Деталь %1"), QStringLiteral("Part %1")},
      {QStringLiteral("чертёж.tvd"), QStringLiteral("drawing.tvd")},
      {QStringLiteral("чертёж"), QStringLiteral("drawing")},
      {QStringLiteral("Документы хоста (*.tvd);;Все файлы (*)"), QStringLiteral("Host documents (*.tvd);;All files (*)")},
      {QStringLiteral("Библиотеки (*.so);;Все файлы (*)"), QStringLiteral("Libraries (*.so);;All files (*)")},
      {QStringLiteral("Открыть документ"), QStringLiteral("Open document")},
      {QStringLiteral("Сохранить документ"), QStringLiteral("Save document")},
      {QStringLiteral("Загрузить библиотеку"), QStringLiteral("Load library")},
      {QStringLiteral("Экспорт"), QStringLiteral("Export")},
      {QStringLiteral("Документ не открыт."), QStringLiteral("The document was not opened.")},
      {QStringLiteral("Документ не сохранён."), QStringLiteral("The document was not saved.")},
      {QStringLiteral("Документ не сохранён: файл %1 открыт в другой вкладке."),
       QStringLiteral("The document was not saved: the file %1 is open in another tab.")},
      {QStringLiteral("Закройте его или выберите другое имя."), QStringLiteral("Close it or choose another name.")},
      {QStringLiteral("Экспорт не выполнен."), QStringLiteral("The export failed.")},
      {QStringLiteral("Сохранить изменения документа?"), QStringLiteral("Save the changes to the document?")},
      {QStringLiteral("Сохранить изменения документа «%1»?"), QStringLiteral("Save the changes to the document “%1”?")},
      {QStringLiteral("Последние документы"), QStringLiteral("Recent documents")},
      {QStringLiteral(" (только чтение)"), QStringLiteral(" (read-only)")},
      {QStringLiteral("&Правка"), QStringLiteral("&Edit")},
      {QStringLiteral("Отменить"), QStringLiteral("Undo")},
      {QStringLiteral("Повторить"), QStringLiteral("Redo")},
      {QStringLiteral("Удалить"), QStringLiteral("Delete")},
      {QStringLiteral("&Справка"), QStringLiteral("&Help")},
      {QStringLiteral("Справка библиотеки"), QStringLiteral("Library help")},
      {QStringLiteral("О программе"), QStringLiteral("About")},
      {QStringLiteral("Нет справки библиотеки: %1"), QStringLiteral("The library has no help: %1")},
      {QStringLiteral("Хост САПР %1"), QStringLiteral("CAD Host %1")},
      {QStringLiteral("Библиотека: %1"), QStringLiteral("Library: %1")},
      {QStringLiteral("Папка библиотеки: %1"), QStringLiteral("Library folder: %1")},
      {QStringLiteral("Документ занят библиотекой"), QStringLiteral("A library is working in the document")},
      {QStringLiteral("Документ не найден"), QStringLiteral("Document not found")},
      {QStringLiteral("Библиотека недоступна."), QStringLiteral("The library is not available.")},
      {QStringLiteral("Объект создан другой библиотекой (код %1)."),
       QStringLiteral("The object was created by another library (code %1).")},
      {QStringLiteral("Библиотеке %1 нужна функция %2, которой нет в хосте или в её зависимостях"),
       QStringLiteral("The library %1 needs the function %2, which neither the host nor its dependencies have")},
      {QStringLiteral("Не найдена библиотека %1, нужная библиотеке %2"),
       QStringLiteral("The library %1 needed by the library %2 was not found")},
      {QStringLiteral("Файл библиотеки не открывается: %1"), QStringLiteral("The library file cannot be opened: %1")},
      {QStringLiteral("Библиотека %1 собрана для другой разрядности"),
       QStringLiteral("The library %1 was built for another word size")},
      {QStringLiteral("Файл не является библиотекой: %1"), QStringLiteral("The file is not a library: %1")},
      {QStringLiteral("Библиотека не загружается: %1"), QStringLiteral("The library does not load: %1")},
      {QStringLiteral("Файл библиотеки не найден: %1"), QStringLiteral("The library file was not found: %1")},
      {QStringLiteral("В библиотеке %1 нет точки входа ECCRS"), QStringLiteral("The library %1 has no entry ECCRS")},
      {QStringLiteral("Объект спецификации"), QStringLiteral("Bill of materials entry")},
      {QStringLiteral("Раздел спецификации: Документация"), QStringLiteral("Bill of materials section: Documents")},
      {QStringLiteral("Раздел спецификации: Комплексы"), QStringLiteral("Bill of materials section: Complexes")},
      {QStringLiteral("Раздел спецификации: Сборочные единицы"), QStringLiteral("Bill of materials section: Assemblies")},
      {QStringLiteral("Раздел спецификации: Детали"), QStringLiteral("Bill of materials section: Parts")},
      {QStringLiteral("Раздел спецификации: Стандартные изделия"), QStringLiteral("Bill of materials section: Standard items")},
      {QStringLiteral("Раздел спецификации: Прочие изделия"), QStringLiteral("Bill of materials section: Other items")},
      {QStringLiteral("Раздел спецификации: Материалы"), QStringLiteral("Bill of materials section: Materials")},
      {QStringLiteral("Раздел спецификации: Комплекты"), QStringLiteral("Bill of materials section: Kits")},
      {QStringLiteral("Раздел спецификации: %1"), QStringLiteral("Bill of materials section: %1")},
      {QStringLiteral("Графа"), QStringLiteral("Column")},
      {QStringLiteral("Строка"), QStringLiteral("Line")},
      {QStringLiteral("Значение"), QStringLiteral("Value")},
      {QStringLiteral("Спецификация документа..."), QStringLiteral("Bill of materials...")},
      {QStringLiteral("Спецификация документа"), QStringLiteral("Bill of materials")},
      {QStringLiteral("Спецификация CSV (*.csv)"), QStringLiteral("Bill of materials CSV (*.csv)")},
      {QStringLiteral("Изменить..."), QStringLiteral("Edit...")},
      {QStringLiteral("Поз."), QStringLiteral("Item")},
      {QStringLiteral("Позиция"), QStringLiteral("Item")},
      {QStringLiteral("Формат"), QStringLiteral("Size")},
      {QStringLiteral("Зона"), QStringLiteral("Zone")},
      {QStringLiteral("Обозначение"), QStringLiteral("Designation")},
      {QStringLiteral("Наименование"), QStringLiteral("Name")},
      {QStringLiteral("Кол."), QStringLiteral("Qty")},
      {QStringLiteral("Количество"), QStringLiteral("Quantity")},
      {QStringLiteral("Примечание"), QStringLiteral("Note")},
      {QStringLiteral("деталь"), QStringLiteral("part")},
      // The part's feature list: its title, the base planes, the names of features the library left unnamed.
      {QStringLiteral("Дерево построения"), QStringLiteral("Feature tree")},
      {QStringLiteral("Плоскость XY"), QStringLiteral("XY plane")},
      {QStringLiteral("Плоскость ZX"), QStringLiteral("ZX plane")},
      {QStringLiteral("Плоскость ZY"), QStringLiteral("ZY plane")},
      {QStringLiteral("Базовая плоскость"), QStringLiteral("Base plane")},
      {QStringLiteral("Эскиз"), QStringLiteral("Sketch")},
      {QStringLiteral("Ось"), QStringLiteral("Axis")},
      {QStringLiteral("Смещённая плоскость"), QStringLiteral("Offset plane")},
      {QStringLiteral("Плоскость под углом"), QStringLiteral("Angled plane")},
      {QStringLiteral("Протяжка"), QStringLiteral("Sweep")},
      {QStringLiteral("Спираль"), QStringLiteral("Helix")},
      {QStringLiteral("Элемент"), QStringLiteral("Feature")},
      {QStringLiteral("Скрыт"), QStringLiteral("Hidden")},
      {QStringLiteral("Показан"), QStringLiteral("Shown")},
      {QStringLiteral("Нет тела для показа: %1"), QStringLiteral("No body to show: %1")},
      {QStringLiteral("Построение изображения..."), QStringLiteral("Making the picture...")},
      {QStringLiteral("Язык библиотеки не изменён."), QStringLiteral("The library's language was not changed.")},
      {QStringLiteral("Нет словаря %1"), QStringLiteral("There is no dictionary %1")},
      {QStringLiteral("Файл %1 не записан: %2"), QStringLiteral("The file %1 was not written: %2")},
      {QStringLiteral("Файл %1 не удалён: %2"), QStringLiteral("The file %1 was not removed: %2")},
      // The printed labels of the sheet's form.
      {QStringLiteral("Изм."), QStringLiteral("Rev.")},
      {QStringLiteral("Лист"), QStringLiteral("Sheet")},
      {QStringLiteral("№ докум."), QStringLiteral("Doc. No.")},
      {QStringLiteral("Подп."), QStringLiteral("Sign.")},
      {QStringLiteral("Дата"), QStringLiteral("Date")},
      {QStringLiteral("Лит."), QStringLiteral("Lit.")},
      {QStringLiteral("Масса"), QStringLiteral("Mass")},
      {QStringLiteral("Масштаб"), QStringLiteral("Scale")},
      {QStringLiteral("Листов"), QStringLiteral("Sheets")},
      {QStringLiteral("Инв. № подл."), QStringLiteral("Orig. inv. No.")},
      {QStringLiteral("Подп. и дата"), QStringLiteral("Sign. and date")},
      {QStringLiteral("Взам. инв. №"), QStringLiteral("Repl. inv. No.")},
      {QStringLiteral("Инв. № дубл."), QStringLiteral("Dupl. inv. No.")},
      {QStringLiteral("Справ. №"), QStringLiteral("Ref. No.")},
      {QStringLiteral("Перв. примен."), QStringLiteral("First used in")},
      {QStringLiteral("Разраб."), QStringLiteral("Drawn")},
      {QStringLiteral("Пров."), QStringLiteral("Checked")},
      {QStringLiteral("Т.контр."), QStringLiteral("Tech. check")},
      {QStringLiteral("Н.контр."), QStringLiteral("Std. check")},
      {QStringLiteral("Утв."), QStringLiteral("Approved")},
      // The command line.
      {QStringLiteral("Использование: tvhost [ДОКУМЕНТ.tvd]"), QStringLiteral("Usage: tvhost [DOCUMENT.tvd]")},
      {QStringLiteral("  или: tvhost --export ДОКУМЕНТ.tvd ФАЙЛ(.dxf|.svg|.pdf)"), QStringLiteral("   or: tvhost --export DOCUMENT.tvd FILE(.dxf|.svg|.pdf)")},
      {QStringLiteral("  или: tvhost --spring ФАЙЛ.dat_crs ВИД ВЫХОД [КЛЮЧИ]"), QStringLiteral("   or: tvhost --spring FILE.dat_crs KIND OUTPUT [OPTIONS]")},
      {QStringLiteral("  или: tvhost --rebuild ДОКУМЕНТ.tvd [--spring ФАЙЛ.dat_crs [--variant K]] ВЫХОД"), QStringLiteral("   or: tvhost --rebuild DOCUMENT.tvd [--spring FILE.dat_crs [--variant K]] OUTPUT")},
      {QStringLiteral("использование: tvhost --rebuild ДОКУМЕНТ.tvd [--spring ФАЙЛ.dat_crs [--variant K]] ФАЙЛ(.tvd|.dxf|.svg|.pdf)"), QStringLiteral("usage: tvhost --rebuild DOCUMENT.tvd [--spring FILE.dat_crs [--variant K]] FILE(.tvd|.dxf|.svg|.pdf)")},
      {QStringLiteral("Без ключей открывает окно хоста, с документом — и этот документ."), QStringLiteral("Without options opens the host's window, with a document that document too.")},
      {QStringLiteral("Вид и выход построения пружины без окна:"), QStringLiteral("Kind and output of a spring built without a window:")},
      {QStringLiteral("  --detail ФАЙЛ(.tvd|.dxf|.svg|.pdf)    чертёж детали"), QStringLiteral("  --detail FILE(.tvd|.dxf|.svg|.pdf)    detail drawing")},
      {QStringLiteral("  --assembly ФАЙЛ(.tvd|.dxf|.svg|.pdf)  пружина на сборочном чертеже"), QStringLiteral("  --assembly FILE(.tvd|.dxf|.svg|.pdf)  the spring on an assembly drawing")},
      {QStringLiteral("  --model ФАЙЛ(.step|.stl|.tvd)         модель детали"), QStringLiteral("  --model FILE(.step|.stl|.tvd)         part model")},
      {QStringLiteral("  --report ФАЙЛ.pdf                     расчётный отчёт"), QStringLiteral("  --report FILE.pdf                     calculation sheet")},
      {QStringLiteral("Ключи построения:"), QStringLiteral("Build options:")},
      {QStringLiteral("  --variant K          вариант проектного расчёта (1 — первый)"), QStringLiteral("  --variant K          variant of the design (1: the first)")},
      {QStringLiteral("  --hook-left S        вид левого зацепа"), QStringLiteral("  --hook-left S        kind of the left hook")},
      {QStringLiteral("  --hook-right S       вид правого зацепа"), QStringLiteral("  --hook-right S       kind of the right hook")},
      {QStringLiteral("  --orientation O      ориентация зацепов"), QStringLiteral("  --orientation O      orientation of the hooks")},
      {QStringLiteral("  --scale M:N          масштаб чертежа"), QStringLiteral("  --scale M:N          scale of the drawing")},
      {QStringLiteral("  --no-stamp           без основной надписи"), QStringLiteral("  --no-stamp           without the title block")},
      {QStringLiteral("  --no-requirements    без технических требований"), QStringLiteral("  --no-requirements    without the technical requirements")},
      {QStringLiteral("  --no-diagram         без диаграммы нагружения"), QStringLiteral("  --no-diagram         without the load diagram")},
      {QStringLiteral("  --bom                с объектом спецификации"), QStringLiteral("  --bom                with a bill of materials entry")},
      {QStringLiteral("  или: tvhost --spring-list СПИСОК|- [--jobs N] [--line-timeout СЕКУНДЫ]"), QStringLiteral("   or: tvhost --spring-list LIST|- [--jobs N] [--line-timeout SECONDS]")},
      {QStringLiteral("Список пружин, по строке ФАЙЛ.dat_crs detail|assembly|report|model ВЫХОД [КЛЮЧИ]:"), QStringLiteral("A list of springs, a line FILE.dat_crs detail|assembly|report|model OUTPUT [OPTIONS] each:")},
      {QStringLiteral("  --jobs N             рабочих процессов (по умолчанию по числу процессоров)"), QStringLiteral("  --jobs N             worker processes (by default one per processor)")},
      {QStringLiteral("  --line-timeout С     предел времени строки в секундах (по умолчанию 600)"), QStringLiteral("  --line-timeout S     time limit of a line in seconds (600 by default)")},
      {QStringLiteral("Общие ключи:"), QStringLiteral("General options:")},
      {QStringLiteral("  --library ФАЙЛ       библиотека пружин вместо установленной"), QStringLiteral("  --library FILE       a spring library instead of the installed one")},
      {QStringLiteral("  -h, --help           эта справка"), QStringLiteral("  -h, --help           this help")},
      {QStringLiteral("  --version            версия программы"), QStringLiteral("  --version            the program's version")},
      {QStringLiteral("Подробнее: tvhost --help"), QStringLiteral("More: tvhost --help")},
      {QStringLiteral("неизвестный ключ: %1"), QStringLiteral("unknown option: %1")},
      {QStringLiteral("использование: tvhost --library ФАЙЛ_БИБЛИОТЕКИ"), QStringLiteral("usage: tvhost --library LIBRARY_FILE")},
      {QStringLiteral("использование: tvhost --export ДОКУМЕНТ ФАЙЛ(.dxf|.svg|.pdf)"), QStringLiteral("usage: tvhost --export DOCUMENT FILE(.dxf|.svg|.pdf)")},
      {QStringLiteral("неизвестный тип выходного файла: %1"), QStringLiteral("unknown type of output file: %1")},
      {QStringLiteral("не указано значение ключа %1"), QStringLiteral("no value given for the option %1")},
      {QStringLiteral("библиотека не умеет строить пружину без окна: %1"), QStringLiteral("the library cannot build a spring without a window: %1")},
      {QStringLiteral("чертеж пружины не построен"), QStringLiteral("the spring's drawing was not built")},
      {QStringLiteral("использование: tvhost --spring ФАЙЛ.dat_crs --detail|--assembly ФАЙЛ(.tvd|.dxf|.svg|.pdf) | --report ФАЙЛ.pdf | --model ФАЙЛ(.step|.stl|.tvd) [--variant K] [--hook-left S] [--hook-right S] [--leg-left L] [--leg-right L] [--orientation O] [--hand left|right] [--scale M:N] [--accuracy 1..3] [--tolerance torque|angle] [--no-stamp] [--no-requirements] [--no-diagram] [--bom]"),
       QStringLiteral("usage: tvhost --spring FILE.dat_crs --detail|--assembly FILE(.tvd|.dxf|.svg|.pdf) | --report FILE.pdf | --model FILE(.step|.stl|.tvd) [--variant K] [--hook-left S] [--hook-right S] [--leg-left L] [--leg-right L] [--orientation O] [--hand left|right] [--scale M:N] [--accuracy 1..3] [--tolerance torque|angle] [--no-stamp] [--no-requirements] [--no-diagram] [--bom]")},
      // Reasons of failed file operations, as the host's files report them.
      {QStringLiteral("Файл не найден"), QStringLiteral("File not found")},
      {QStringLiteral("Папка не найдена"), QStringLiteral("Folder not found")},
      {QStringLiteral("Нет доступа к файлу"), QStringLiteral("Access to the file denied")},
      {QStringLiteral("Нет прав на запись"), QStringLiteral("No permission to write")},
      {QStringLiteral("Это папка, а не файл"), QStringLiteral("This is a folder, not a file")},
      {QStringLiteral("Путь неверен: часть его не является папкой"),
       QStringLiteral("Invalid path: a part of it is not a folder")},
      {QStringLiteral("Нет места на диске"), QStringLiteral("No space left on the disk")},
      {QStringLiteral("Диск доступен только для чтения"), QStringLiteral("The disk is read-only")},
      {QStringLiteral("Слишком длинное имя файла"), QStringLiteral("File name too long")},
      {QStringLiteral("Слишком много символических ссылок в пути"),
       QStringLiteral("Too many symbolic links in the path")},
      {QStringLiteral("Открыто слишком много файлов"), QStringLiteral("Too many open files")},
      {QStringLiteral("Файл уже существует"), QStringLiteral("The file already exists")},
      {QStringLiteral("Файл нельзя перенести на другой диск"), QStringLiteral("The file cannot be moved to another disk")},
      {QStringLiteral("Файл занят другой программой"), QStringLiteral("The file is in use by another program")},
      {QStringLiteral("Файл слишком велик"), QStringLiteral("The file is too large")},
      {QStringLiteral("Не хватает памяти"), QStringLiteral("Out of memory")},
      {QStringLiteral("Недопустимое имя файла"), QStringLiteral("Invalid file name")},
      {QStringLiteral("Ошибка записи на диск"), QStringLiteral("Disk write error")},
      {QStringLiteral("Ошибка чтения с диска"), QStringLiteral("Disk read error")},
      // The spring list: its own arguments, its lines and each line's result.
      {QStringLiteral("использование: tvhost --spring-list СПИСОК|- [--jobs N] [--line-timeout СЕКУНДЫ] [--library ФАЙЛ]"), QStringLiteral("usage: tvhost --spring-list LIST|- [--jobs N] [--line-timeout SECONDS] [--library FILE]")},
      {QStringLiteral("число процессов --jobs: целое от 1 до %1"), QStringLiteral("number of processes --jobs: a whole number from 1 to %1")},
      {QStringLiteral("время строки --line-timeout: число секунд больше 0 и не больше %1"), QStringLiteral("time of a line --line-timeout: a number of seconds above 0 and at most %1")},
      {QStringLiteral("ключи --jobs и --line-timeout действуют только со списком --spring-list"), QStringLiteral("the options --jobs and --line-timeout work only with a list, --spring-list")},
      {QStringLiteral("ключ --spring-list не сочетается с --spring и --export"), QStringLiteral("the option --spring-list does not go with --spring or --export")},
      {QStringLiteral("список не прочитан со стандартного ввода"), QStringLiteral("the list was not read from standard input")},
      {QStringLiteral("список не прочитан: %1"), QStringLiteral("the list was not read: %1")},
      {QStringLiteral("обратная косая черта в конце строки"), QStringLiteral("a backslash at the end of the line")},
      {QStringLiteral("не закрыта кавычка"), QStringLiteral("a quote is not closed")},
      {QStringLiteral("строка списка: ФАЙЛ.dat_crs detail|assembly|report|model ФАЙЛ [ключи]"), QStringLiteral("a line of the list: FILE.dat_crs detail|assembly|report|model FILE [options]")},
      {QStringLiteral("неизвестный вид построения: %1 (detail, assembly, report, model)"), QStringLiteral("unknown kind of build: %1 (detail, assembly, report, model)")},
      {QStringLiteral("ключ --library не допускается в строке списка"), QStringLiteral("the option --library is not allowed in a line of the list")},
      {QStringLiteral("строка содержит нулевой байт"), QStringLiteral("the line holds a zero byte")},
      {QStringLiteral("файл %1 уже строится в строке %2"), QStringLiteral("the file %1 is built by line %2 already")},
      {QStringLiteral("рабочий процесс построения прерван сигналом %1"), QStringLiteral("the build worker was ended by signal %1")},
      {QStringLiteral("рабочий процесс построения завершился с кодом %1"), QStringLiteral("the build worker exited with code %1")},
      {QStringLiteral("рабочий процесс построения не запущен (ошибка %1)"), QStringLiteral("the build worker was not started (error %1)")},
      {QStringLiteral("рабочий процесс построения ответил непонятно"), QStringLiteral("the build worker's answer could not be read")},
      {QStringLiteral("построение не закончено за %1 с (предел --line-timeout): рабочий процесс остановлен"), QStringLiteral("the build did not end within %1 s (the limit --line-timeout): the worker was stopped")},
      {QStringLiteral("строка не построена"), QStringLiteral("the line was not built")},
      {QStringLiteral("ошибка %1: строка %2:"), QStringLiteral("error %1: line %2:")},
      {QStringLiteral("строка %1:"), QStringLiteral("line %1:")},
  };
  return table;
}

Language& Current() {
  static Language language = StoredLanguage();
  return language;
}

QTranslator*& QtTranslator() {
  static QTranslator* translator = nullptr;
  return translator;
}

// A text of the table read as a pattern: %1..%9 stand for "anything", each as much of the line as leaves
// the rest matching (as the greedy groups of an expression would). Plain pieces compared as they stand:
// compiling expressions for the table cost a run's first sheet about 2 ms.
struct Pattern {
  qsizetype entry = 0;  // index in Table()
  QStringList pieces;   // the texts around the markers: one more than the markers
  QList<int> order;     // the marker's number of each group
};

// The markers of a text: their positions and numbers.
struct Marker {
  qsizetype at = 0;
  int number = 0;
};

std::vector<Marker> Markers(const QString& text) {
  std::vector<Marker> markers;
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'%' && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      markers.push_back(Marker{i, text[i + 1].unicode() - u'0'});
      ++i;
    }
  return markers;
}

// Group `k` (from 1) begins at `at`: the longest span for it that lets the pieces after it match the rest
// of the line; the spans in `groups`.
bool MatchGroups(QStringView line, const QStringList& pieces, qsizetype k, qsizetype at, std::vector<QStringView>& groups) {
  const QString& next = pieces[k];
  if (k + 1 == pieces.size()) {
    if (line.size() - at < next.size() || !line.endsWith(next)) return false;
    groups[static_cast<std::size_t>(k - 1)] = line.sliced(at, line.size() - next.size() - at);
    return true;
  }
  for (qsizetype end = line.size() - next.size(); end >= at; --end) {
    if (!line.sliced(end).startsWith(next)) continue;
    if (MatchGroups(line, pieces, k + 1, end + next.size(), groups)) {
      groups[static_cast<std::size_t>(k - 1)] = line.sliced(at, end - at);
      return true;
    }
  }
  return false;
}

// The table seen from one language: its plain texts by value (the first entry of each), its patterns in
// the table's order.
struct Direction {
  QHash<QString, qsizetype> plain;
  std::vector<Pattern> patterns;
};

Direction MakeDirection(bool fromRussian) {
  Direction d;
  const auto& table = Table();
  for (qsizetype i = 0; i < static_cast<qsizetype>(table.size()); ++i) {
    const QString& from = fromRussian ? table[static_cast<std::size_t>(i)].first : table[static_cast<std::size_t>(i)].second;
    const std::vector<Marker> markers = Markers(from);
    if (markers.empty()) {
      if (!d.plain.contains(from)) d.plain.insert(from, i);
      continue;
    }
    Pattern p;
    p.entry = i;
    qsizetype at = 0;
    for (const Marker& m : markers) {
      p.pieces << from.mid(at, m.at - at);
      p.order << m.number;
      at = m.at + 2;
    }
    p.pieces << from.mid(at);
    d.patterns.push_back(std::move(p));
  }
  return d;
}

const Direction& FromRussian() {
  static const Direction d = MakeDirection(true);
  return d;
}

const Direction& FromEnglish() {
  static const Direction d = MakeDirection(false);
  return d;
}

// The translation of one line: the first entry of the table that matches it, with the matched pieces in
// the places of their markers. The pieces are inserted as they stand, never read as a format.
QString TranslateLine(const QString& line, bool toEnglish) {
  const Direction& d = toEnglish ? FromRussian() : FromEnglish();
  const auto& table = Table();
  const qsizetype plain = d.plain.value(line, static_cast<qsizetype>(table.size()));
  std::vector<QStringView> groups;
  for (const Pattern& p : d.patterns) {
    if (p.entry > plain) break;
    if (!line.startsWith(p.pieces.front())) continue;
    groups.assign(static_cast<std::size_t>(p.order.size()), QStringView());
    if (!MatchGroups(line, p.pieces, 1, p.pieces.front().size(), groups)) continue;
    const QString& target = toEnglish ? table[static_cast<std::size_t>(p.entry)].second
                                      : table[static_cast<std::size_t>(p.entry)].first;
    QString result;
    qsizetype from = 0;
    for (const Marker& t : Markers(target)) {
      result += QStringView(target).sliced(from, t.at - from);
      const qsizetype index = p.order.indexOf(t.number);
      result += index >= 0 ? groups[static_cast<std::size_t>(index)] : QStringView(target).sliced(t.at, 2);
      from = t.at + 2;
    }
    result += QStringView(target).sliced(from);
    return result;
  }
  if (plain == static_cast<qsizetype>(table.size())) return line;
  const auto& entry = table[static_cast<std::size_t>(plain)];
  return toEnglish ? entry.second : entry.first;
}

QString TranslateLines(const QString& text, bool toEnglish) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) line = TranslateLine(line, toEnglish);
  return lines.join(u'\n');
}

void TranslateAction(QAction* action) {
  const QString text = action->text();
  const QString translated = HostText(RussianHostText(text));
  if (translated != text) action->setText(translated);
}

}  // namespace

Language SystemLanguage() {
  return QLocale::system().language() == QLocale::Russian ? Language::Russian : Language::English;
}

Language StoredLanguage() {
  QSettings settings(QStringLiteral("tvhost"), QStringLiteral("tvhost"));
  const QString stored = settings.value(QStringLiteral("language")).toString();
  if (stored == QLatin1String("en")) return Language::English;
  if (stored == QLatin1String("ru")) return Language::Russian;
  return SystemLanguage();
}

Language CurrentLanguage() { return Current(); }

void SetCurrentLanguage(Language language) {
  Current() = language;
  QSettings settings(QStringLiteral("tvhost"), QStringLiteral("tvhost"));
  settings.setValue(QStringLiteral("language"),
                    language == Language::English ? QStringLiteral("en") : QStringLiteral("ru"));
  ApplyQtLanguage(language);
}

bool ApplyQtLanguage(Language language) {
  QTranslator*& translator = QtTranslator();
  if (language == Language::English) {
    if (translator) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
      translator = nullptr;
    }
    return true;
  }
  if (!translator) translator = InstallQtTranslation();
  return translator != nullptr;
}

QString HostText(const QString& text) {
  return Current() == Language::English ? TranslateLines(text, true) : text;
}

QString RussianHostText(const QString& text) { return TranslateLines(text, false); }

QString EnglishHostText(const QString& text) { return TranslateLines(text, true); }

void ApplyDocumentLanguage() {
  scene::SetFormLabels([](const std::string& label) {
    // The form's labels are a few fixed texts asked for on every sheet: each translated once per thread.
    thread_local std::unordered_map<std::string, std::string> translated;
    if (const auto found = translated.find(label); found != translated.end()) return found->second;
    if (translated.size() >= 1024) translated.clear();
    return translated.emplace(label, EnglishHostText(QString::fromStdString(label)).toStdString()).first->second;
  });
  control::SetDocumentLanguage(CurrentLanguage() == Language::English ? "en" : "ru");
}

void TranslateWindow(QWidget* window) {
  if (!window) return;
  const auto again = [](const QString& text) { return HostText(RussianHostText(text)); };
  window->setWindowTitle(again(window->windowTitle()));
  for (QMenu* menu : window->findChildren<QMenu*>()) {
    menu->setTitle(again(menu->title()));
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && !action->menu()) TranslateAction(action);
  }
  for (QLabel* label : window->findChildren<QLabel*>()) label->setText(again(label->text()));
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) button->setText(again(button->text()));
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) box->setTitle(again(box->title()));
  for (QTableWidget* table : window->findChildren<QTableWidget*>())
    for (int c = 0; c < table->columnCount(); ++c)
      if (QTableWidgetItem* item = table->horizontalHeaderItem(c)) item->setText(again(item->text()));
}

bool InstallLibraryLanguage(const QString& libraryFolder, Language language, QString& error) {
  const QDir folder(libraryFolder);
  const QString target = folder.filePath(QStringLiteral("spring.dic"));
  if (language == Language::Russian) {
    QFile existing(target);
    if (existing.exists() && !existing.remove()) {
      error = HostText(QStringLiteral("Файл %1 не удалён: %2").arg(target, existing.errorString()));
      return false;
    }
    return true;
  }
  const QString source = folder.filePath(QStringLiteral("Lang/spring.en.dic"));
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    error = HostText(QStringLiteral("Нет словаря %1").arg(source));
    return false;
  }
  const QByteArray bytes = in.readAll();
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    error = HostText(QStringLiteral("Файл %1 не записан: %2").arg(target, out.errorString()));
    return false;
  }
  return true;
}

bool FollowHostLanguage(const QString& libraryFolder, QString& error) {
  if (libraryFolder.isEmpty() || !QFileInfo(libraryFolder).isDir()) return false;
  return InstallLibraryLanguage(libraryFolder, CurrentLanguage(), error);
}

void AddLanguageMenu(QMainWindow* window, std::function<QString()> libraryFolder, std::function<void()> changed) {
  ApplyDocumentLanguage();
  {
    QString ignored;
    FollowHostLanguage(libraryFolder(), ignored);
  }
  QMenu* menu = window->menuBar()->addMenu(HostText(QStringLiteral("&Язык")));
  menu->setObjectName(QStringLiteral("mnuLanguage"));
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  // Each language is named in itself, so the menu reads the same in both.
  const std::pair<const char*, QString> entries[] = {{"actLanguageRussian", QStringLiteral("Русский")},
                                                     {"actLanguageEnglish", QStringLiteral("English")}};
  for (int i = 0; i < 2; ++i) {
    const auto language = static_cast<Language>(i);
    QAction* action = menu->addAction(entries[i].second);
    action->setObjectName(QString::fromLatin1(entries[i].first));
    action->setCheckable(true);
    action->setChecked(CurrentLanguage() == language);
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, window, [=] {
      QString error;
      if (!InstallLibraryLanguage(libraryFolder(), language, error)) {
        // The library keeps its language; so does the host, and the menu says which it is.
        for (QAction* a : group->actions()) a->setChecked(a->objectName() == QLatin1String(
                                                         CurrentLanguage() == Language::English
                                                             ? "actLanguageEnglish" : "actLanguageRussian"));
        Dialogs().Message(window, QMessageBox::Warning, HostText(QStringLiteral("Хост САПР")),
                          HostText(QStringLiteral("Язык библиотеки не изменён.")) + u'\n' + error);
        return;
      }
      SetCurrentLanguage(language);
      ApplyDocumentLanguage();
      TranslateWindow(window);
      if (changed) changed();
    });
  }
}

}  // namespace tvhost::app
