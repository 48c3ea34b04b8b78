// The nested input loop of the canvas and the editing window of bill-of-materials entries.
#include "canvas_input_source.h"

#include "canvas.h"
#include "main_window.h"
#include "text_codec.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tvhost::app {

InputSource::Answer CanvasInputSource::GetPoint(const Request& request) {
  Answer answer;
  Canvas* canvas = window_.CanvasFor(request.document);
  if (!canvas || loop_) return answer;
  QEventLoop loop;
  loop_ = &loop;
  answer_ = &answer;
  QObject::connect(canvas, &Canvas::pointFixed, &loop, [&](double x, double y, double angle) {
    answer = {Outcome::Fixed, x, y, request.rotation ? angle : 0};
    loop.quit();
  });
  QObject::connect(canvas, &Canvas::inputCancelled, &loop, [&] {
    answer = {Outcome::Cancelled, 0, 0, 0};
    loop.quit();
  });
  QObject::connect(canvas, &QObject::destroyed, &loop, [&] { loop.quit(); });
  window_.ShowPrompt(QString::fromStdString(request.prompt));
  canvas->BeginInput(request);
  loop.exec();
  loop_ = nullptr;
  answer_ = nullptr;
  if (Canvas* still = window_.CanvasFor(request.document)) still->EndInput();
  window_.ShowPrompt(QString());
  return answer;
}

void CanvasInputSource::CancelRunning() {
  if (!loop_) return;
  *answer_ = {Outcome::Cancelled, 0, 0, 0};
  static_cast<QEventLoop*>(loop_)->quit();
}

bool CanvasInputSource::EditSpecification(Document& document, Ref entry) {
  Object* o = document.Find(entry);
  auto* spc = o ? std::get_if<SpecificationData>(&o->data) : nullptr;
  if (!spc) return false;
  QDialog dialog(&window_);
  dialog.setObjectName(QStringLiteral("dlgSpecification"));
  dialog.setWindowTitle(QStringLiteral("Объект спецификации"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Библиотека стилей: %1, раздел %2")
                                   .arg(QString::fromStdString(Win1251ToUtf8(spc->styleLibrary)))
                                   .arg(spc->section)));
  auto* table = new QTableWidget(static_cast<int>(spc->values.size()), 3, &dialog);
  table->setObjectName(QStringLiteral("tblSpecification"));
  table->setHorizontalHeaderLabels({QStringLiteral("Графа"), QStringLiteral("Строка"), QStringLiteral("Значение")});
  table->horizontalHeader()->setStretchLastSection(true);
  int row = 0;
  for (const auto& [key, value] : spc->values) {
    auto* c = new QTableWidgetItem(QString::number(key.first));
    auto* i = new QTableWidgetItem(QString::number(key.second));
    c->setFlags(c->flags() & ~Qt::ItemIsEditable);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, 0, c);
    table->setItem(row, 1, i);
    table->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(Win1251ToUtf8(value.text))));
    ++row;
  }
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(480, 260);
  if (dialog.exec() != QDialog::Accepted) return false;
  row = 0;
  for (auto& [key, value] : spc->values) {
    value.text = Utf8ToWin1251(table->item(row, 2)->text().toStdString());
    ++row;
  }
  document.Touch();
  return true;
}

}  // namespace tvhost::app
