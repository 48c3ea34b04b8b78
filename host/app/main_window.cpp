// The host's main window: menus, document tabs, saving and exporting, and running application libraries.
#include "main_window.h"

#include "document_file.h"

#include "canvas.h"
#include "canvas_input_source.h"
#include "export.h"
#include "host_dialogs.h"
#include "part_view.h"
#include "solid_view.h"
#include "host_language.h"
#include "bom_window.h"
#include "help_viewer.h"
#include "tvAPI2D5.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <optional>

namespace tvhost::app {

namespace {
const QString kTitle = QStringLiteral("Хост САПР");
const QString kDocumentFilter = QStringLiteral("Документы хоста (*.tvd);;Все файлы (*)");
// The export types; ExportDocument picks the format by the same suffixes. DXF is R2007 (UTF-8) unless the
// older R2000 type is chosen; the bill of materials table goes to CSV.
const QStringList kExportTypes = {QStringLiteral("DXF R2007 (*.dxf)"), QStringLiteral("SVG (*.svg)"),
                                  QStringLiteral("PDF (*.pdf)"), QStringLiteral("DXF R2000 (*.dxf)"),
                                  QStringLiteral("Спецификация CSV (*.csv)")};
const QStringList kExportSuffixes = {QStringLiteral("dxf"), QStringLiteral("svg"), QStringLiteral("pdf"),
                                     QStringLiteral("dxf"), QStringLiteral("csv")};
constexpr int kExportDxfR2000 = 3;
// Part documents export their solid.
const QStringList kPartExportTypes = {QStringLiteral("STEP AP214 (*.step)"), QStringLiteral("STL (*.stl)")};
const QStringList kPartExportSuffixes = {QStringLiteral("step"), QStringLiteral("stl")};

constexpr int kRecentFiles = 8;

QSettings HostSettings() { return QSettings(QStringLiteral("tvhost"), QStringLiteral("tvhost")); }

// One file reached by another spelling ("..", a relative path, a symbolic link) is one document.
QString CanonicalPath(const QString& path) {
  QFileInfo info(path);
  QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
}  // namespace

MainWindow::MainWindow(const QString& libraryPath, QWidget* parent)
    : QMainWindow(parent), defaultLibrary_(libraryPath) {
  setObjectName(QStringLiteral("TvHostMainWindow"));
  setWindowTitle(kTitle);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabDocuments"));
  tabs_->setDocumentMode(true);
  tabs_->setTabsClosable(true);
  setCentralWidget(tabs_);
  prompt_ = new QLabel(this);
  prompt_->setObjectName(QStringLiteral("lblPrompt"));
  coordinates_ = new QLabel(this);
  coordinates_->setObjectName(QStringLiteral("lblCoordinates"));
  statusBar()->addWidget(prompt_, 1);
  statusBar()->addPermanentWidget(coordinates_);

  auto action = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                       auto slot) {
    auto* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
  file->setObjectName(QStringLiteral("mnuFile"));
  action(file, "actNewDrawing", QStringLiteral("Новый чертёж"), QKeySequence::New, &MainWindow::NewDrawing);
  action(file, "actNewPart", QStringLiteral("Новая деталь"), QKeySequence(), &MainWindow::NewPart);
  action(file, "actOpen", QStringLiteral("Открыть..."), QKeySequence::Open, &MainWindow::Open);
  recentMenu_ = file->addMenu(QStringLiteral("Последние документы"));
  recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
  actSave_ = action(file, "actSave", QStringLiteral("Сохранить"), QKeySequence::Save, &MainWindow::Save);
  actSaveAs_ = action(file, "actSaveAs", QStringLiteral("Сохранить как..."), QKeySequence::SaveAs, &MainWindow::SaveAs);
  actExport_ = action(file, "actExport", QStringLiteral("Экспорт..."), QKeySequence(), &MainWindow::Export);
  actClose_ = action(file, "actClose", QStringLiteral("Закрыть"), QKeySequence::Close, &MainWindow::CloseCurrent);
  file->addSeparator();
  action(file, "actExit", QStringLiteral("Выход"), QKeySequence::Quit, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
  edit->setObjectName(QStringLiteral("mnuEdit"));
  actUndo_ = action(edit, "actUndo", QStringLiteral("Отменить"), QKeySequence::Undo, &MainWindow::Undo);
  actRedo_ = action(edit, "actRedo", QStringLiteral("Повторить"), QKeySequence(Qt::CTRL | Qt::Key_Y), &MainWindow::Redo);
  actRedo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addSeparator();
  actDelete_ = action(edit, "actDelete", QStringLiteral("Удалить"), QKeySequence::Delete, &MainWindow::DeleteSelected);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
  view->setObjectName(QStringLiteral("mnuView"));
  action(view, "actZoomAll", QStringLiteral("Показать всё"), QKeySequence(Qt::Key_F9), [this] {
    if (Document* d = control::CurrentDocument()) d->zoom = Box{};
    if (Canvas* c = CurrentCanvas()) c->ShowAll();
    if (auto* p = qobject_cast<PartView*>(tabs_->currentWidget())) p->view()->FitAll();
  });
  action(view, "actZoomIn", QStringLiteral("Крупнее"), QKeySequence::ZoomIn, [this] {
    if (Canvas* c = CurrentCanvas()) c->ZoomBy(1.25, c->rect().center());
  });
  action(view, "actZoomOut", QStringLiteral("Мельче"), QKeySequence::ZoomOut, [this] {
    if (Canvas* c = CurrentCanvas()) c->ZoomBy(0.8, c->rect().center());
  });

  action(view, "actSpecification", QStringLiteral("Спецификация документа..."), QKeySequence(), [this] {
    if (Document* d = control::CurrentDocument()) BomWindow(*d, this).exec();
    CommitChanges();
  });

  QMenu* libraries = menuBar()->addMenu(QStringLiteral("&Библиотеки"));
  libraries->setObjectName(QStringLiteral("mnuLibrary"));
  actRunLibrary_ = action(libraries, "actRunLibrary", QStringLiteral("Пружины кручения"), QKeySequence(),
                          &MainWindow::RunLibrary);
  actEditMacro_ = action(libraries, "actEditMacro", QStringLiteral("Редактировать объект библиотеки"),
                         QKeySequence(Qt::CTRL | Qt::Key_E), &MainWindow::EditSelected);
  libraries->addSeparator();
  action(libraries, "actLoadLibrary", QStringLiteral("Загрузить библиотеку..."), QKeySequence(),
         &MainWindow::LoadLibrary);

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Справка"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  action(help, "actLibraryHelp", QStringLiteral("Справка библиотеки"), QKeySequence::HelpContents,
         &MainWindow::ShowLibraryHelp);
  action(help, "actAbout", QStringLiteral("О программе"), QKeySequence(), &MainWindow::ShowAbout);

  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (syncing_ || index < 0) return;
    if (Ref document = DocumentOfTab(tabs_->widget(index))) control::SetCurrentDocument(document);
    UpdateActions();
  });
  connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
    if (Ref document = DocumentOfTab(tabs_->widget(index))) {
      if (ConfirmClose(document)) control::CloseDocument(document);
    }
  });

  input_ = new CanvasInputSource(*this);
  control::SetListener(this);
  control::SetInputSource(input_);
  control::SetMainWindow(static_cast<QWidget*>(this));
  // The library's own name goes into the menu once it is loaded; until then its file name stands there.
  actRunLibrary_->setText(QFileInfo(defaultLibrary_).fileName());
  QString ignored;
  // The library reads its dictionary when it loads and runs: it speaks the host's language from the start.
  FollowHostLanguage(QFileInfo(defaultLibrary_).absolutePath(), ignored);
  library_.Load(defaultLibrary_, ignored);
  AddLanguageMenu(this, [this] { return QFileInfo(library_.loaded() ? library_.path() : defaultLibrary_).absolutePath(); },
                  [this] { UpdateTitles(); UpdateActions(); });
  TranslateWindow(this);
  UpdateRecentMenu();
  DocumentsChanged();
  // The usual size, smaller on a small screen: the window with its frame stays on the screen, and with it
  // the status bar that shows the library's prompts.
  QSize size(1200, 820);
  if (const QScreen* where = screen()) size = size.boundedTo(where->availableGeometry().size() * 0.9);
  resize(size);
}

MainWindow::~MainWindow() {
  control::SetListener(nullptr);
  if (control::GetInputSource() == input_) control::SetInputSource(nullptr);
  control::SetMainWindow(nullptr);
  delete input_;
}

Canvas* MainWindow::CanvasFor(Ref document) const {
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* c = qobject_cast<Canvas*>(tabs_->widget(i)); c && c->document() == document) return c;
  return nullptr;
}

Canvas* MainWindow::CurrentCanvas() const { return qobject_cast<Canvas*>(tabs_->currentWidget()); }

void MainWindow::ShowPrompt(const QString& prompt) { prompt_->setText(prompt); }

void MainWindow::DocumentsChanged() {
  syncing_ = true;
  std::vector<Document*> docs = control::Documents();
  // Tabs of closed documents go, new documents get a tab.
  for (int i = tabs_->count() - 1; i >= 0; --i) {
    QWidget* tab = tabs_->widget(i);
    if (Ref document = DocumentOfTab(tab); document && !control::FindDocument(document)) {
      history_.Forget(document);
      tabs_->removeTab(i);
      tab->deleteLater();
    }
  }
  for (Document* d : docs) {
    if (TabOfDocument(tabs_, d->ref())) continue;
    history_.Reset(*d);
    if (d->kind() == DocumentKind::Part) {
      tabs_->addTab(new PartView(d->ref(), tabs_), QString());
      continue;
    }
    auto* c = new Canvas(d->ref(), tabs_);
    connect(c, &Canvas::selectionChanged, this, [this](Ref) { UpdateActions(); });
    connect(c, &Canvas::editRequested, this, [this](Ref) { EditSelected(); });
    connect(c, &Canvas::contextMenuWanted, this, [this, c](QPoint at) { ShowContextMenu(c, at); });
    connect(c, &Canvas::pointerMoved, this, [this](double x, double y) {
      coordinates_->setText(QStringLiteral("X %1  Y %2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
    });
    tabs_->addTab(c, QString());
  }
  syncing_ = false;
  // A closed document's file is free for others again.
  std::erase_if(locks_, [](const auto& entry) { return !control::FindDocument(entry.first); });
  std::erase_if(readOnlyCopies_, [](Ref document) { return !control::FindDocument(document); });
  if (Document* d = control::CurrentDocument())
    if (QWidget* tab = TabOfDocument(tabs_, d->ref())) tabs_->setCurrentWidget(tab);
  UpdateTitles();
  UpdateActions();
}

void MainWindow::CurrentDocumentChanged(Ref document) {
  if (QWidget* tab = TabOfDocument(tabs_, document)) {
    syncing_ = true;
    tabs_->setCurrentWidget(tab);
    syncing_ = false;
  }
  UpdateTitles();
  UpdateActions();
}

void MainWindow::RefreshRequested(Ref document) {
  if (Canvas* c = CanvasFor(document)) c->update();
  // A library's run is one step, committed when it returns. Other changes are gathered until the event loop
  // turns: a script of many calls is one step, and no call pays for a snapshot of the whole document.
  if (!entryRunning_ && !control::ActiveRequest() && control::FindDocument(document)) ScheduleCommit();
  UpdateTitles();
  UpdateActions();
}

void MainWindow::ScheduleCommit() {
  if (commitScheduled_) return;
  commitScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    CommitScheduled();
    UpdateActions();
  });
}

void MainWindow::CommitScheduled() {
  if (!commitScheduled_) return;
  commitScheduled_ = false;
  CommitChanges();
}

void MainWindow::CommitChanges() {
  if (entryRunning_ || control::ActiveRequest()) return;
  for (Document* d : control::Documents()) history_.Commit(*d);
}

void MainWindow::ZoomChanged(Ref document) {
  if (Canvas* c = CanvasFor(document)) c->FollowDocumentZoom();
}

void MainWindow::InputStateChanged() { UpdateActions(); }

QString MainWindow::DocumentTitle(Ref document) const {
  int drawings = 0, parts = 0;
  for (int i = 0; i < tabs_->count(); ++i) {
    Document* d = control::FindDocument(DocumentOfTab(tabs_->widget(i)));
    if (!d) continue;
    const bool drawing = d->kind() == DocumentKind::Drawing;
    const int number = drawing ? ++drawings : ++parts;
    if (d->ref() != document) continue;
    if (!d->fileName.empty()) return QFileInfo(QString::fromStdString(d->fileName)).fileName();
    return HostText(drawing ? QStringLiteral("Чертёж %1").arg(number) : QStringLiteral("Деталь %1").arg(number));
  }
  return QString();
}

void MainWindow::UpdateTitles() {
  for (int i = 0; i < tabs_->count(); ++i) {
    Document* d = control::FindDocument(DocumentOfTab(tabs_->widget(i)));
    if (!d) continue;
    QString title = DocumentTitle(d->ref());
    if (readOnlyCopies_.count(d->ref()) != 0) title += HostText(QStringLiteral(" (только чтение)"));
    if (d->modified) title += QStringLiteral(" *");
    tabs_->setTabText(i, title);
  }
  // The window names the document shown, with the modified mark where the platform puts it.
  Document* current = control::CurrentDocument();
  if (current) {
    setWindowTitle(DocumentTitle(current->ref()) + QStringLiteral("[*] — ") + HostText(kTitle));
    setWindowModified(current->modified);
  } else {
    setWindowTitle(HostText(kTitle));
    setWindowModified(false);
  }
}

void MainWindow::UpdateActions() {
  bool busy = control::ActiveRequest() != nullptr || entryRunning_;
  bool hasDoc = control::CurrentDocument() != nullptr;
  for (QAction* a : {actSave_, actSaveAs_, actExport_, actClose_}) a->setEnabled(hasDoc && !busy);
  // While a library works (or waits for a point) its documents must stay where they are.
  for (const char* name : {"actNewDrawing", "actNewPart", "actOpen", "actLoadLibrary"})
    if (auto* a = findChild<QAction*>(QString::fromLatin1(name))) a->setEnabled(!busy);
  tabs_->tabBar()->setEnabled(!busy);
  actRunLibrary_->setEnabled(!busy);
  Canvas* c = CurrentCanvas();
  Document* d = control::CurrentDocument();
  const Object* sel = (c && d) ? d->Find(c->selected()) : nullptr;
  actEditMacro_->setEnabled(!busy && sel && sel->type == kObjectMacro);
  actDelete_->setEnabled(!busy && sel && sel->ref != d->SheetView());
  actUndo_->setEnabled(!busy && d && (commitScheduled_ || history_.CanUndo(d->ref())));
  actRedo_->setEnabled(!busy && d && history_.CanRedo(d->ref()));
  if (library_.loaded()) actRunLibrary_->setText(HostText(library_.name()));
}

void MainWindow::NewDrawing() { control::CreateDocument(DocumentKind::Drawing); }
void MainWindow::NewPart() { control::CreateDocument(DocumentKind::Part); }

Document* MainWindow::DocumentWithFile(const QString& path, Ref except) const {
  const QString wanted = CanonicalPath(path);
  for (Document* d : control::Documents())
    if (d->ref() != except && !d->fileName.empty() && CanonicalPath(QString::fromStdString(d->fileName)) == wanted)
      return d;
  return nullptr;
}

bool MainWindow::OpenFile(const QString& path) {
  // A second copy of an open file would let the two tabs overwrite each other: show the open one instead.
  if (Document* open = DocumentWithFile(path, 0)) {
    control::SetCurrentDocument(open->ref());
    return true;
  }
  // Another process that has the file open holds its lock: say who, and offer a copy to read.
  QString holder;
  std::unique_ptr<DocumentLock> lock = DocumentLock::Acquire(path, holder);
  if (!lock &&
      Dialogs().Question(this, kTitle,
                         QStringLiteral("Документ %1 уже открыт: %2.\nОткрыть копию только для чтения?").arg(path, holder),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  std::string error;
  Document* opened = control::OpenDocument(path.toStdString(), error);
  // A part's feature list is read as well: a damaged one refuses the file like any other fault.
  if (opened && !PartReadable(opened->ref(), error)) {
    control::CloseDocument(opened->ref());
    error = path.toStdString() + ": " + error;
    opened = nullptr;
  }
  if (!opened) {
    Dialogs().Message(this, QMessageBox::Critical, kTitle,
                      QStringLiteral("Документ не открыт.\n%1").arg(QString::fromStdString(error)));
    return false;
  }
  if (lock) locks_[opened->ref()] = std::move(lock);
  else readOnlyCopies_.insert(opened->ref());
  UpdateTitles();
  RememberFile(path);
  return true;
}

void MainWindow::Open() {
  QString path = Dialogs().OpenFile(this, QStringLiteral("Открыть документ"), kDocumentFilter, StartFolder());
  if (!path.isEmpty()) OpenFile(path);
}

QString MainWindow::StartFolder() const {
  if (Document* d = control::CurrentDocument(); d && !d->fileName.empty()) {
    const QString folder = QFileInfo(QString::fromStdString(d->fileName)).absolutePath();
    if (QFileInfo(folder).isDir()) return folder;
  }
  const QString last = HostSettings().value(QStringLiteral("lastFolder")).toString();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return QDir::homePath();
}

void MainWindow::RememberFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QSettings settings = HostSettings();
  settings.setValue(QStringLiteral("lastFolder"), QFileInfo(absolute).absolutePath());
  QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecentFiles) recent.removeLast();
  settings.setValue(QStringLiteral("recentFiles"), recent);
  UpdateRecentMenu();
}

void MainWindow::UpdateRecentMenu() {
  recentMenu_->clear();
  const QStringList recent = HostSettings().value(QStringLiteral("recentFiles")).toStringList();
  int number = 0;
  for (const QString& path : recent) {
    // "&1 пружина.tvd", the full path in the hint; a file gone since is still listed and says so on opening.
    QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(QFileInfo(path).fileName()));
    a->setObjectName(QStringLiteral("actRecent%1").arg(number));
    a->setToolTip(path);
    a->setStatusTip(path);
    connect(a, &QAction::triggered, this, [this, path] { OpenFile(path); });
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

bool MainWindow::AgreeToReplace(const QString& path) {
  if (!file::IsReadOnlyFile(path.toStdString())) return true;
  return Dialogs().Question(this, kTitle,
                            QStringLiteral("Файл %1 защищён от записи.\nЗаменить его?").arg(path),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MainWindow::SaveDocument(Ref document, bool askName) {
  Document* d = control::FindDocument(document);
  if (!d) return false;
  // A read-only copy is saved under another name only: its file belongs to the process that holds it.
  if (readOnlyCopies_.count(document) != 0) askName = true;
  QString path = QString::fromStdString(d->fileName);
  if (askName || path.isEmpty()) {
    const QString fresh = d->kind() == DocumentKind::Part ? QStringLiteral("деталь.tvd") : QStringLiteral("чертёж.tvd");
    path = Dialogs().SaveFile(this, QStringLiteral("Сохранить документ"),
                              path.isEmpty() ? QDir(StartFolder()).filePath(HostText(fresh)) : path, kDocumentFilter);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tvd");
  }
  if (Document* other = DocumentWithFile(path, document)) {
    Dialogs().Message(this, QMessageBox::Warning, kTitle,
                      QStringLiteral("Документ не сохранён: файл %1 открыт в другой вкладке.\n"
                                     "Закройте его или выберите другое имя.")
                          .arg(QString::fromStdString(other->fileName)));
    return false;
  }
  // A file another process has open is not written over; the file of this document keeps its lock.
  std::unique_ptr<DocumentLock> lock;
  const bool sameFile = !d->fileName.empty() && locks_.count(document) != 0 &&
                        DocumentLock::LockFileOf(path) == DocumentLock::LockFileOf(QString::fromStdString(d->fileName));
  if (!sameFile) {
    QString holder;
    lock = DocumentLock::Acquire(path, holder);
    if (!lock) {
      Dialogs().Message(this, QMessageBox::Warning, kTitle,
                        QStringLiteral("Документ не сохранён: файл %1 открыт: %2.").arg(path, holder));
      return false;
    }
  }
  if (!AgreeToReplace(path)) return false;
  std::optional<file::ReplaceReadOnly> agreed;
  if (file::IsReadOnlyFile(path.toStdString())) agreed.emplace(path.toStdString());
  std::string error;
  if (!control::SaveDocument(document, path.toStdString(), error)) {
    Dialogs().Message(this, QMessageBox::Critical, kTitle,
                      QStringLiteral("Документ не сохранён.\n%1").arg(QString::fromStdString(error)));
    return false;
  }
  if (lock) locks_[document] = std::move(lock);
  readOnlyCopies_.erase(document);
  history_.MarkSaved(*d);
  RememberFile(path);
  UpdateTitles();
  return true;
}

bool MainWindow::Save() {
  Document* d = control::CurrentDocument();
  return d && SaveDocument(d->ref(), false);
}

bool MainWindow::SaveAs() {
  Document* d = control::CurrentDocument();
  return d && SaveDocument(d->ref(), true);
}

void MainWindow::Export() {
  Document* d = control::CurrentDocument();
  if (!d) return;
  const QString file = QString::fromStdString(d->fileName);
  const bool isPart = d->kind() == DocumentKind::Part;
  const QStringList& suffixes = isPart ? kPartExportSuffixes : kExportSuffixes;
  int& lastType = isPart ? lastPartExportType_ : lastExportType_;
  TypedSaveRequest request;
  request.title = QStringLiteral("Экспорт");
  request.types = isPart ? kPartExportTypes : kExportTypes;
  request.type = lastType;
  request.baseName = !file.isEmpty() ? QFileInfo(file).completeBaseName()
                                     : (isPart ? QStringLiteral("деталь") : QStringLiteral("чертёж"));
  // Where this document was exported last, else beside its file, else where the last export went.
  if (auto it = exportFolders_.find(d->ref()); it != exportFolders_.end()) request.folder = it->second;
  else if (!file.isEmpty()) request.folder = QFileInfo(file).absolutePath();
  else request.folder = lastExportFolder_.isEmpty() ? StartFolder() : lastExportFolder_;
  int type = request.type;
  QString path = Dialogs().SaveFileOfType(this, request, type);
  if (path.isEmpty()) return;
  // A suffix of an export type chooses the format; without one the chosen type's suffix is added.
  const QString suffix = QFileInfo(path).suffix().toLower();
  int bySuffix = static_cast<int>(suffixes.indexOf(suffix));
  if (bySuffix < 0) {
    type = std::clamp(type, 0, static_cast<int>(suffixes.size()) - 1);
    path += QLatin1Char('.') + suffixes[type];
  } else if (type < 0 || type >= suffixes.size() || suffixes[type] != suffix) {
    type = bySuffix;
  }
  lastType = type;
  lastExportFolder_ = exportFolders_[d->ref()] = QFileInfo(path).absolutePath();
  if (!AgreeToReplace(path)) return;
  std::optional<file::ReplaceReadOnly> agreed;
  if (file::IsReadOnlyFile(path.toStdString())) agreed.emplace(path.toStdString());
  std::string error;
  if (!exporting::ExportDocument(*d, path.toStdString(), error,
                                 !isPart && type == kExportDxfR2000 ? dxf::Version::R2000 : dxf::Version::R2007))
    Dialogs().Message(this, QMessageBox::Critical, kTitle,
                      QStringLiteral("Экспорт не выполнен.\n%1").arg(QString::fromStdString(error)));
}

bool MainWindow::ConfirmClose(Ref document) {
  Document* d = control::FindDocument(document);
  if (!d || !d->modified) return true;
  // The document asked about is the one shown.
  control::SetCurrentDocument(document);
  auto answer = Dialogs().Question(
      this, kTitle, QStringLiteral("Сохранить изменения документа «%1»?").arg(DocumentTitle(document)),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) return SaveDocument(document, false);
  return true;
}

void MainWindow::CloseCurrent() {
  Document* d = control::CurrentDocument();
  if (d && ConfirmClose(d->ref())) control::CloseDocument(d->ref());
}

bool MainWindow::EnsureLibrary() {
  if (library_.loaded()) return true;
  QString error;
  if (!library_.Load(defaultLibrary_, error)) {
    Dialogs().Message(this, QMessageBox::Warning, kTitle,
                      QStringLiteral("Библиотека недоступна.\n%1").arg(error));
    return false;
  }
  UpdateActions();
  return true;
}

void MainWindow::LoadLibrary() {
  QString path = Dialogs().OpenFile(this, QStringLiteral("Загрузить библиотеку"),
                                    QStringLiteral("Библиотеки (*.so);;Все файлы (*)"), StartFolder());
  if (path.isEmpty()) return;
  QString error;
  if (!library_.Load(path, error)) {
    Dialogs().Message(this, QMessageBox::Warning, kTitle, QStringLiteral("Библиотека недоступна.\n%1").arg(error));
    return;
  }
  defaultLibrary_ = library_.path();
  UpdateActions();
}

void MainWindow::RunEntry(Ref editMacro) {
  if (entryRunning_ || !EnsureLibrary()) return;
  if (editMacro && !control::BeginEditMacro(editMacro)) return;
  entryRunning_ = true;
  UpdateActions();
  control::SetRunningLibrary(library_.id());
  library_.RunEntry();
  control::SetRunningLibrary(0);
  // Whatever the library left half-done is closed; its phantoms go.
  control::CloseOpenObjects();
  for (Document* d : control::Documents()) control::DiscardTemporaryGroups(d->ref());
  // After the phantoms went: an edit that changed nothing leaves its document unmodified.
  if (editMacro) control::EndEditMacro(true);
  setEnabled(true);  // a library may have left the window disabled
  entryRunning_ = false;
  CommitChanges();  // the whole build is one step
  UpdateActions();
  UpdateTitles();
  if (Canvas* c = CurrentCanvas()) c->update();
}

void MainWindow::RunLibrary() { RunEntry(0); }

void MainWindow::EditSelected() {
  Canvas* c = CurrentCanvas();
  Document* d = control::CurrentDocument();
  const Object* sel = (c && d) ? d->Find(c->selected()) : nullptr;
  if (!sel || sel->type != kObjectMacro) return;
  const auto& m = std::get<MacroData>(sel->data);
  if (EnsureLibrary() && m.library != 0 && library_.id() != 0 && m.library != library_.id()) {
    Dialogs().Message(this, QMessageBox::Warning, kTitle,
                      QStringLiteral("Объект создан другой библиотекой (код %1).").arg(m.library));
    return;
  }
  RunEntry(sel->ref);
}

void MainWindow::DeleteSelected() {
  Canvas* c = CurrentCanvas();
  Document* d = control::CurrentDocument();
  if (!c || !d || entryRunning_ || control::ActiveRequest()) return;
  const Ref selected = c->selected();
  if (!selected || !d->Find(selected) || selected == d->SheetView()) return;
  c->SetSelected(0);
  // The document's own deletion: a macro takes the rest of its build along.
  if (DeleteObj(selected) == 0) return;
  d->Touch();
  history_.Commit(*d);
  UpdateTitles();
  UpdateActions();
  c->update();
}

void MainWindow::Undo() {
  Document* d = control::CurrentDocument();
  if (!d || entryRunning_ || control::ActiveRequest()) return;
  CommitScheduled();
  if (Canvas* c = CurrentCanvas()) c->SetSelected(0);  // the objects get other references
  std::string error;
  const Ref document = d->ref();
  if (!history_.Undo(document, error) && !error.empty())
    Dialogs().Message(this, QMessageBox::Warning, kTitle, QString::fromStdString(error));
  if (auto* p = qobject_cast<PartView*>(tabs_->currentWidget())) p->update();
  UpdateTitles();
  UpdateActions();
}

void MainWindow::Redo() {
  Document* d = control::CurrentDocument();
  if (!d || entryRunning_ || control::ActiveRequest()) return;
  CommitScheduled();
  if (Canvas* c = CurrentCanvas()) c->SetSelected(0);
  std::string error;
  if (!history_.Redo(d->ref(), error) && !error.empty())
    Dialogs().Message(this, QMessageBox::Warning, kTitle, QString::fromStdString(error));
  UpdateTitles();
  UpdateActions();
}

void MainWindow::ShowContextMenu(Canvas* canvas, const QPoint& at) {
  UpdateActions();
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("mnuCanvasContext"));
  Document* d = control::FindDocument(canvas->document());
  const Object* sel = d ? d->Find(canvas->selected()) : nullptr;
  if (sel && sel->type == kObjectMacro) menu.addAction(actEditMacro_);
  if (sel) menu.addAction(actDelete_);
  if (sel) menu.addSeparator();
  menu.addAction(actUndo_);
  menu.addAction(actRedo_);
  menu.addSeparator();
  if (auto* all = findChild<QAction*>(QStringLiteral("actZoomAll"))) menu.addAction(all);
  menu.addAction(actRunLibrary_);
  // Tests look at the menu without opening it.
  if (contextMenuHook_) {
    contextMenuHook_(menu);
    return;
  }
  menu.exec(at);
}

void MainWindow::ShowLibraryHelp() {
  const QString folder = QFileInfo(library_.loaded() ? library_.path() : defaultLibrary_).absolutePath();
  const QString name = CurrentLanguage() == Language::English ? QStringLiteral("Lang/spring.en.hlp")
                                                              : QStringLiteral("spring.hlp");
  QFile file(QDir(folder).filePath(name));
  if (!file.open(QIODevice::ReadOnly)) {
    Dialogs().Message(this, QMessageBox::Warning, kTitle,
                      QStringLiteral("Нет справки библиотеки: %1").arg(file.fileName()));
    return;
  }
  HelpViewer viewer(ParseHelpTopics(QString::fromUtf8(file.readAll())),
                    HostText(QStringLiteral("Справка библиотеки")) + QStringLiteral(" — ") +
                        HostText(library_.loaded() ? library_.name() : QFileInfo(defaultLibrary_).fileName()),
                    this);
  if (helpHook_) {
    helpHook_(viewer);
    return;
  }
  viewer.exec();
}

void MainWindow::ShowAbout() {
  QString text = QStringLiteral("Хост САПР %1").arg(QStringLiteral(TVHOST_VERSION));
  text += QStringLiteral("\nБиблиотека: %1").arg(library_.loaded() ? library_.name() : QFileInfo(defaultLibrary_).fileName());
  text += QStringLiteral("\nПапка библиотеки: %1").arg(QFileInfo(library_.loaded() ? library_.path() : defaultLibrary_).absolutePath());
  Dialogs().Message(this, QMessageBox::Information, QStringLiteral("О программе"), text);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (entryRunning_ || control::ActiveRequest()) {
    input_->CancelRunning();
    e->ignore();
    return;
  }
  for (Document* d : control::Documents()) {
    if (!ConfirmClose(d->ref())) {
      e->ignore();
      return;
    }
  }
  e->accept();
}

}  // namespace tvhost::app
