// The seams for message boxes and file dialogs, and the folder of a loaded module.
#include "file_dialog_service.h"
#include "message_service.h"
#include "module_path.h"
#include "translation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace spr {
namespace {

TEST(MessageService, CaptionIsTheTranslatedProductNameWithItsSuffix) {
  RecordingMessageService recorder;
  recorder.answers = {MessageAnswer::No};
  SetMessageService(&recorder);
  LoadDictionaryBytes("\"TORVAL-SPRING\"=\"Spring\"\r");
  EXPECT_EQ(ShowMessage("Закончить расчет?", MessageIcon::Information, MessageButtons::YesNo, " 3"),
            MessageAnswer::No);
  EXPECT_EQ(ShowMessage("x", MessageIcon::Information, MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(ShowMessage("y", MessageIcon::Stop), MessageAnswer::Ok);
  UnloadDictionary();
  ASSERT_EQ(recorder.shown.size(), 3u);
  EXPECT_EQ(recorder.shown[0].caption, "Spring 3");
  EXPECT_EQ(recorder.shown[0].text, "Закончить расчет?");  // callers translate the texts themselves
  EXPECT_EQ(recorder.shown[2].icon, MessageIcon::Stop);

  // Without a service a question is answered No, so nothing goes ahead unconfirmed.
  SetMessageService(nullptr);
  EXPECT_EQ(ShowMessage("q", MessageIcon::Information, MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(recorder.shown.size(), 3u);
}

TEST(FileDialogService, ScriptedAnswersThenCancel) {
  EXPECT_EQ(FileDialogs().choose({}), std::nullopt);  // no user interface: cancelled
  ScriptedFileDialogService script;
  script.answers = {std::string("/tmp/a.dat_crs"), std::nullopt};
  SetFileDialogService(&script);
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.filter = "Сохранить исходные данные (*.dat_crs)|*.dat_crs";
  EXPECT_EQ(FileDialogs().choose(request), "/tmp/a.dat_crs");
  EXPECT_EQ(FileDialogs().choose(request), std::nullopt);
  EXPECT_EQ(FileDialogs().choose(request), std::nullopt);
  SetFileDialogService(nullptr);
  ASSERT_EQ(script.requests.size(), 3u);
  EXPECT_EQ(script.requests[0].kind, FileDialogKind::Save);
  EXPECT_EQ(script.requests[0].filter, request.filter);
}

TEST(ModulePath, FolderOfTheModuleHoldingAnAddress) {
  const std::string exe = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(ModuleFolderOf(reinterpret_cast<const void*>(&ModuleFolderOf)), exe.substr(0, exe.rfind('/') + 1));
  int local = 0;
  EXPECT_EQ(ModuleFolderOf(&local), "");  // the stack belongs to no module
}

}  // namespace
}  // namespace spr
