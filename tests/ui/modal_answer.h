// Answers the next modal dialog from inside its event loop: waits for it to appear, then runs `answer`.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace spr::testing {

template <typename Dialog>
void AnswerNextModal(std::function<void(Dialog*)> answer, int triesLeft = 200) {
  QTimer::singleShot(10, [answer, triesLeft] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      answer(dialog);
    } else if (triesLeft > 0) {
      AnswerNextModal<Dialog>(answer, triesLeft - 1);
    }
  });
}

}  // namespace spr::testing
