// QMessageBox in front of the library's message seam: stop, exclamation and information icons, OK or Yes/No.
#include "QtMessageService.h"

#include <QMessageBox>

namespace spr {

QString DisplayText(const std::string& text) {
  const QString in = QString::fromStdString(text);
  QString out;
  out.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    const QChar c = in[i];
    if (c != u'\r' && c != u'\n') {
      out += c;
      continue;
    }
    // A pair of different line-end characters is one line break (the system writes both orders).
    if (i + 1 < in.size() && (in[i + 1] == u'\r' || in[i + 1] == u'\n') && in[i + 1] != c) ++i;
    out += u'\n';
  }
  return out;
}

MessageAnswer QtMessageService::show(const MessageRequest& request) {
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (request.icon) {
    case MessageIcon::Stop: icon = QMessageBox::Critical; break;
    case MessageIcon::Exclamation: icon = QMessageBox::Warning; break;
    case MessageIcon::Information: icon = QMessageBox::Information; break;
  }
  const bool question = request.buttons == MessageButtons::YesNo;
  QMessageBox box(icon, QString::fromStdString(request.caption), DisplayText(request.text),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner_);
  box.setObjectName(QStringLiteral("MessageBox"));
  // Texts come from files and the dictionary: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  if (question) {
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
  }
  const int answer = box.exec();
  if (!question) return MessageAnswer::Ok;
  return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace spr
