// The entry procedure and the macro-block test.
#include "EntryProcedure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "QtFileDialogService.h"
#include "QtMessageService.h"
#include "TfrMaster.h"
#include "library_state.h"
#include "message_service.h"
#include "translation.h"

namespace spr::entry {
namespace {

QPointer<QWidget> boundWindow;

// Offsets of the doubles compared with 0.0001, in the order of the comparisons. The hook gap at 352 is
// kept as stored and tested like the others.
constexpr std::size_t kTestedOffsets[] = {32,  24,  40,  48,  64,  56,  0,   8,   16,  360, 376, 368, 384, 424,
                                          432, 440, 448, 456, 464, 488, 480, 352, 496, 504, 512, 400};

// Waits while dispatching pending window messages.
void Pause(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
}

void Bind(QWidget* window) {
  boundWindow = window;
  if (auto* messages = dynamic_cast<QtMessageService*>(&Messages())) messages->setOwner(window);
  if (auto* dialogs = dynamic_cast<QtFileDialogService*>(&FileDialogs())) dialogs->setOwner(window);
}

}  // namespace

bool MacroBlockTest(const MacroBlock& block) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  for (const std::size_t offset : kTestedOffsets) {
    double value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    if (std::isnan(value)) return false;
  }
  return true;
}

QWidget* ApplicationWindow() { return boundWindow; }

bool TakeEditedSpring(const HostOperations& host) {
  EditMode = 1;
  MacroBlock block{};
  if (host.GetMacroParam) host.GetMacroParam(0, &block, static_cast<std::int32_t>(sizeof block));
  SpringKind = kTorsionKind;
  if (MacroBlockTest(block)) {
    std::memcpy(&CurrentSpring, &block.Spring, sizeof CurrentSpring);
    std::memcpy(&EditedBlock, &block, sizeof block);
    return true;
  }
  // The block is not taken: CurrentSpring keeps what it held.
  EditMode = 0;
  std::memset(&EditedBlock, 0, sizeof EditedBlock);
  return false;
}

namespace {

// Tells the user that the library stopped on an error instead of letting it reach the host.
void ReportFailure(const char* what) {
  std::fprintf(stderr, "spr_dial: %s\n", what);
  ShowMessage(Translate("Внимание!") + "\r\n" + Translate("Работа библиотеки прервана из-за ошибки:") + "\r\n" +
                  what,
              MessageIcon::Stop);
}

void RunWizard(const HostOperations& host) {
  // The wizard's form is owned by the host's main window, and the edit mode comes from the host.
  Bind(host.GetHWindow ? static_cast<QWidget*>(host.GetHWindow()) : nullptr);
  if (host.EditMacroMode && host.EditMacroMode() != 0) {
    if (!TakeEditedSpring(host))
      ShowMessage(Translate("Ошибка при конвертировании данных.") + "\r\n" +
                      Translate("Загружены данные по умолчанию."),
                  MessageIcon::Stop);
  } else {
    EditMode = 0;
    std::memset(&EditedBlock, 0, sizeof EditedBlock);
  }
  // The wizard is destroyed also when showing it fails; the pauses let the host repaint around it.
  std::unique_ptr<TfrMaster> form;
  try {
    form = std::make_unique<TfrMaster>(boundWindow);
    form->exec();
  } catch (...) {
    Pause(100);
    form.reset();
    throw;
  }
  Pause(100);
  form.reset();
  Pause(100);
}

}  // namespace

void EntryProcedure(std::uint16_t code, const HostOperations& host) {
  if (code != kEntryCommand) return;
  // The library's windows belong to a Qt host: without a QApplication there is nothing to show.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "spr_dial: the host runs no Qt application; the library shows nothing\n");
    return;
  }
  // Nothing thrown inside the library may cross into the host.
  try {
    RunWizard(host);
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  } catch (...) {
    ReportFailure(Translate("неизвестная ошибка").c_str());
  }
  Bind(nullptr);
}

}  // namespace spr::entry
