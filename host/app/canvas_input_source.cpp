// The nested input loop of the canvas and the editing window of bill-of-materials entries.
#include "canvas_input_source.h"

#include "canvas.h"
#include "main_window.h"
#include "text_codec.h"

#include "bom_entry_dialog.h"

#include <QEventLoop>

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
  BomEntryDialog dialog(*spc, &window_);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Apply(*spc);
  document.Touch();
  return true;
}

}  // namespace tvhost::app
