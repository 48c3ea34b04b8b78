// The part document's tab: feature list, 3D view and notes, kept in step with the document's revision.
#include "part_view.h"

#include "canvas.h"
#include "host_language.h"
#include "part_control.h"
#include "solid_view.h"

#include <QFutureWatcher>
#include <QHeaderView>
#include <QtConcurrent/QtConcurrentRun>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tvhost::app {

namespace {

struct Picture {
  bool ok = false;
  part::Mesh mesh;
  std::string error;
};

QString TypeName(std::int32_t type) {
  switch (type) {
    case part::kEntityBasePlane: return QStringLiteral("Базовая плоскость");
    case part::kEntitySketch: return QStringLiteral("Эскиз");
    case part::kEntityAxisTwoPlanes: return QStringLiteral("Ось");
    case part::kEntityOffsetPlane: return QStringLiteral("Смещённая плоскость");
    case part::kEntityAngledPlane: return QStringLiteral("Плоскость под углом");
    case part::kEntitySweep: return QStringLiteral("Протяжка");
    case part::kEntityHelix: return QStringLiteral("Спираль");
    default: return QStringLiteral("Элемент");
  }
}

}  // namespace

PartView::PartView(Ref document, QWidget* parent) : QWidget(parent), document_(document) {
  setObjectName(QStringLiteral("PartView"));
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  features_ = new QTreeWidget(splitter);
  features_->setObjectName(QStringLiteral("lstPartFeatures"));
  features_->setRootIsDecorated(false);
  features_->header()->setStretchLastSection(true);
  view_ = new SolidView(splitter);
  splitter->addWidget(features_);
  splitter->addWidget(view_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 800});
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblPartStatus"));
  status_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter, 1);
  layout->addWidget(status_);
  connect(features_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { FeatureToggled(item); });
  // The automation interface changes the document behind the window's back: look for a new revision.
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, [this] {
    if (isVisible()) Refresh();
  });
  timer->start(200);
}

PartView::~PartView() {
  for (auto* watcher : findChildren<QFutureWatcher<Picture>*>()) watcher->waitForFinished();
}

void PartView::showEvent(QShowEvent*) { Refresh(); }

void PartView::Refresh() {
  Document* doc = control::FindDocument(document_);
  // A change of the interface language shows the list again in the new language.
  if (!doc || part::Busy() || (doc->revision == shownRevision_ && CurrentLanguage() == shownLanguage_)) return;
  shownRevision_ = doc->revision;
  shownLanguage_ = CurrentLanguage();
  features_->setHeaderLabels({HostText(QStringLiteral("Дерево построения"))});
  std::string error;
  std::vector<part::FeatureInfo> list;
  filling_ = true;
  features_->clear();
  if (part::Features(document_, list, error)) {
    for (const part::FeatureInfo& f : list) {
      // The base planes carry the host's own Russian names; names the library gave are left as they stand.
      QString name = f.name.empty() ? QStringLiteral("%1:%2").arg(HostText(TypeName(f.type))).arg(f.id)
                                    : HostText(QString::fromStdString(f.name));
      auto* item = new QTreeWidgetItem(features_, {name});
      item->setData(0, Qt::UserRole, f.id);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, f.hidden ? Qt::Unchecked : Qt::Checked);
      item->setToolTip(0, HostText(f.hidden ? QStringLiteral("Скрыт") : QStringLiteral("Показан")));
      if (f.hidden) item->setForeground(0, QColor(0x90, 0x90, 0x90));
    }
  }
  filling_ = false;
  StartPicture(false);
}

void PartView::StartPicture(bool fine) {
  // A computation begun meanwhile changes the document: its own refresh brings the fine picture.
  if (fine && part::Busy()) {
    picturing_ = false;
    return;
  }
  const std::uint64_t picture = fine ? picture_ : ++picture_;
  std::string error;
  // The coarse picture follows the wire to a third of its diameter (a 300-turn spring in some 0.2 s), the
  // fine one to a tenth: finer would only slow the painting down.
  part::MeshWork work = part::PrepareMesh(document_, fine ? -0.1 : -1.0 / 3, fine ? 0.4 : 1.2, error);
  part::PartData partData;
  if (!work || !part::GetPartData(document_, partData, error)) {
    picturing_ = false;
    view_->SetMessage(HostText(QStringLiteral("Нет тела для показа: %1")).arg(QString::fromStdString(error)));
    status_->setVisible(false);
    emit pictureShown(true);
    return;
  }
  picturing_ = true;
  if (!fine && view_->mesh().positions.empty() && view_->mesh().curves.empty())
    view_->SetMessage(HostText(QStringLiteral("Построение изображения...")));
  auto* watcher = new QFutureWatcher<Picture>(this);
  connect(watcher, &QFutureWatcher<Picture>::finished, this, [this, watcher, picture, fine, partData] {
    watcher->deleteLater();
    if (picture != picture_) return;
    Picture result = watcher->result();
    if (!result.ok) {
      picturing_ = false;
      view_->SetMessage(HostText(QStringLiteral("Нет тела для показа: %1")).arg(QString::fromStdString(result.error)));
      status_->setVisible(false);
      emit pictureShown(true);
      return;
    }
    view_->SetMesh(std::move(result.mesh), partData.appearance);
    QStringList notes;
    for (const std::string& w : part::Notes(document_)) notes << QString::fromStdString(w);
    status_->setText(notes.join(QLatin1Char('\n')));
    status_->setVisible(!notes.isEmpty());
    if (fine) picturing_ = false;
    emit pictureShown(fine);
    if (!fine) StartPicture(true);
  });
  watcher->setFuture(QtConcurrent::run([work = std::move(work)] {
    Picture result;
    result.ok = work(result.mesh, result.error);
    return result;
  }));
}

void PartView::FeatureToggled(QTreeWidgetItem* item) {
  if (filling_ || !item) return;
  part::SetHidden(document_, item->data(0, Qt::UserRole).toInt(), item->checkState(0) != Qt::Checked);
  // The list is filled anew; not while the item's own signal runs.
  QTimer::singleShot(0, this, [this] { Refresh(); });
}

Ref DocumentOfTab(const QWidget* tab) {
  if (auto* c = qobject_cast<const Canvas*>(tab)) return c->document();
  if (auto* p = qobject_cast<const PartView*>(tab)) return p->document();
  return 0;
}

bool PartReadable(Ref document, std::string& error) {
  Document* d = control::FindDocument(document);
  if (!d || d->kind() != DocumentKind::Part) return true;
  std::vector<part::FeatureInfo> features;
  return part::Features(document, features, error);
}

QWidget* TabOfDocument(const QTabWidget* tabs, Ref document) {
  for (int i = 0; i < tabs->count(); ++i)
    if (DocumentOfTab(tabs->widget(i)) == document) return tabs->widget(i);
  return nullptr;
}

}  // namespace tvhost::app
