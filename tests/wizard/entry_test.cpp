// The entry: the exports of spr_dial.so, the macro-block test, edit mode of a placed spring, two calls in
// one loaded library.
#include "wizard_fixture.h"

#include <dlfcn.h>

#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>

#include "EntryProcedure.h"
#include "TfrCreate.h"
#include "TfrSpringKlass.h"
#include "cp1251.h"
#include "library_state.h"
#include "translation.h"

namespace wizard_test {
namespace {

// The fake host: a main window, the edit-macro mode and the block of the macro being edited.
struct FakeHost {
  static inline QWidget* window = nullptr;
  static inline std::int32_t editMode = 0;
  static inline spr::MacroBlock block{};
  static inline int windowCalls = 0;
  static void* GetHWindow() {
    ++windowCalls;
    return window;
  }
  static std::int32_t EditMacroMode() { return editMode; }
  static std::int32_t GetMacroParam(std::int32_t ref, void* buffer, std::int32_t length) {
    if (ref != 0 || length != 1480) return 0;
    std::memcpy(buffer, &block, sizeof block);
    return length;
  }
  static spr::entry::HostOperations Operations() { return {&GetHWindow, &EditMacroMode, &GetMacroParam}; }
};

void SetDouble(spr::MacroBlock& block, std::size_t offset, double value) {
  std::memcpy(reinterpret_cast<unsigned char*>(&block) + offset, &value, sizeof value);
}

class EntryTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    host = std::make_unique<QWidget>();
    FakeHost::window = host.get();
    FakeHost::editMode = 0;
    FakeHost::block = {};
    FakeHost::windowCalls = 0;
  }
  void TearDown() override {
    FakeHost::window = nullptr;
    host.reset();
    WizardTest::TearDown();
  }
  // Runs the entry; `during` runs inside the wizard's modal loop, which is then closed with "Закрыть".
  void RunEntry(const std::function<void(TfrMaster&)>& during, std::uint16_t code = spr::entry::kEntryCommand) {
    ran = false;
    QTimer::singleShot(0, [&] {
      TfrMaster* form = TfrMaster::instance();
      ASSERT_NE(form, nullptr);
      ran = true;
      EXPECT_EQ(form->parentWidget(), host.get());
      EXPECT_EQ(spr::entry::ApplicationWindow(), host.get());
      during(*form);
      Settle();
      QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    });
    spr::entry::EntryProcedure(code, FakeHost::Operations());
    Settle();
  }
  std::unique_ptr<QWidget> host;
  bool ran = false;
};

TEST(MacroBlockTest, OrdinaryNumbersPassAndANaNInATestedDoubleFails) {
  spr::MacroBlock block{};
  EXPECT_TRUE(spr::entry::MacroBlockTest(block));
  for (std::size_t offset = 0; offset < 520; offset += 8) SetDouble(block, offset, -1.5e10);
  EXPECT_TRUE(spr::entry::MacroBlockTest(block));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::size_t tested[] = {32,  24,  40,  48,  64,  56,  0,   8,   16,  360, 376, 368, 384, 424,
                                432, 440, 448, 456, 464, 488, 480, 352, 496, 504, 512, 400};
  for (const std::size_t offset : tested) {
    spr::MacroBlock bad{};
    SetDouble(bad, offset, nan);
    EXPECT_FALSE(spr::entry::MacroBlockTest(bad)) << offset;
  }
  // Doubles outside the test, integers and strings are not looked at; nor is the reserved tail.
  for (const std::size_t offset : {72u, 408u, 472u, 520u, 1200u}) {
    spr::MacroBlock other{};
    SetDouble(other, offset, nan);
    EXPECT_TRUE(spr::entry::MacroBlockTest(other)) << offset;
  }
}

TEST_F(EntryTest, EditModeRebuildsInputFromThePlacedSpring) {
  spr::SpringResult& spring = FakeHost::block.Spring;
  spring.OuterDiameter = 33;
  spring.WireDiameter = 3.2;
  spring.SpringClass = 2;
  spring.SpringGrade = 3;
  spring.Turns = 6.5;
  spring.HookGap = 7.5;
  spring.MaterialName.assign("65Г");
  std::memset(FakeHost::block.Reserved, 0xAB, sizeof FakeHost::block.Reserved);  // ignored
  FakeHost::editMode = 1;
  spr::Input.Clearance = 0.2;  // left by an earlier run: it must not become the hook gap
  RunEntry([&](TfrMaster& form) {
    EXPECT_EQ(spr::EditMode, 1);
    EXPECT_EQ(spr::SpringKind, 'i');
    EXPECT_EQ(spr::Input.KindCode, 105);
    EXPECT_DOUBLE_EQ(spr::Input.OuterDiameter, 33);  // through the engine's spr_crs.tmp
    EXPECT_DOUBLE_EQ(spr::Input.WireDiameter, 3.2);
    auto* kind = qobject_cast<TfrCreate*>(form.flags.CurrentPage.data());
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->KindItem(), 4);
    EXPECT_TRUE(kind->sbnCalcReport->isEnabled());
    EXPECT_TRUE(kind->sbnDrawSpring->isEnabled());
    QTest::mouseClick(kind->sbnCalcVerify, Qt::LeftButton);
    Settle();
    auto* klass = qobject_cast<TfrSpringKlass*>(form.flags.CurrentPage.data());
    ASSERT_NE(klass, nullptr);
    EXPECT_EQ(klass->EditDiam1->text(), QStringLiteral("33"));
    EXPECT_EQ(klass->ComboBoxMat->currentText(), QStringLiteral("65Г"));
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(messages.shown.empty()) << LastText();
  EXPECT_DOUBLE_EQ(spr::CurrentSpring.HookGap, 7.5);
  EXPECT_DOUBLE_EQ(spr::CurrentSpring.OuterDiameter, 33);
  EXPECT_EQ(spr::entry::ApplicationWindow(), nullptr);  // unbound after the call
}

TEST_F(EntryTest, BadBlockIsReportedBeforeTheFormAndTheWizardOpensAsNew) {
  struct BeforeForm : spr::RecordingMessageService {
    spr::MessageAnswer show(const spr::MessageRequest& request) override {
      formExisted = TfrMaster::instance() != nullptr;
      return RecordingMessageService::show(request);
    }
    bool formExisted = true;
  } recorder;
  spr::SetMessageService(&recorder);
  spr::CurrentSpring.OuterDiameter = 12;
  FakeHost::editMode = 1;
  FakeHost::block.Spring.OuterDiameter = 50;
  SetDouble(FakeHost::block, 352, std::numeric_limits<double>::quiet_NaN());
  RunEntry([&](TfrMaster& form) {
    EXPECT_EQ(spr::EditMode, 0);
    auto* kind = qobject_cast<TfrCreate*>(form.flags.CurrentPage.data());
    ASSERT_NE(kind, nullptr);
    EXPECT_FALSE(kind->sbnCalcReport->isEnabled());
  });
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_FALSE(recorder.formExisted);
  EXPECT_EQ(recorder.shown[0].text, "Ошибка при конвертировании данных.\r\nЗагружены данные по умолчанию.");
  EXPECT_EQ(recorder.shown[0].caption, "TORVAL-SPRING");
  EXPECT_EQ(recorder.shown[0].icon, spr::MessageIcon::Stop);
  EXPECT_DOUBLE_EQ(spr::CurrentSpring.OuterDiameter, 12);  // the rejected block is not taken
}

TEST_F(EntryTest, AnErrorInsideTheLibraryIsReportedAndNeverReachesTheHost) {
  // A host whose macro call fails with an exception: the entry returns normally, with the reason shown.
  const spr::entry::HostOperations throwing{&FakeHost::GetHWindow, [] { return std::int32_t{1}; },
                                            [](std::int32_t, void*, std::int32_t) -> std::int32_t {
                                              throw std::runtime_error("macro block unreadable");
                                            }};
  EXPECT_NO_THROW(spr::entry::EntryProcedure(spr::entry::kEntryCommand, throwing));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("Работа библиотеки прервана из-за ошибки:"), std::string::npos);
  EXPECT_NE(messages.shown[0].text.find("macro block unreadable"), std::string::npos);
  EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Stop);
  EXPECT_EQ(TfrMaster::instance(), nullptr);
  EXPECT_EQ(spr::entry::ApplicationWindow(), nullptr);  // unbound again
}

TEST_F(EntryTest, OtherCommandCodesShowNothing) {
  spr::entry::EntryProcedure(99, FakeHost::Operations());
  EXPECT_EQ(FakeHost::windowCalls, 0);
  EXPECT_EQ(TfrMaster::instance(), nullptr);
  EXPECT_EQ(spr::entry::ApplicationWindow(), nullptr);
}

TEST_F(EntryTest, SecondCallClearsInputKeepsTheSpringAndLoadsTheDictionaryAgain) {
  RunEntry([&](TfrMaster&) {
    spr::Input.OuterDiameter = 25;
    spr::CurrentSpring.OuterDiameter = 25;
  });
  const std::string dictionary = folder + "spring.dic";
  std::ofstream(dictionary, std::ios::binary) << spr::cp1251::fromUtf8("\"Далее\"=\"Вперед\"\r");
  RunEntry([&](TfrMaster& form) {
    EXPECT_EQ(spr::Input.OuterDiameter, 0.0);
    EXPECT_DOUBLE_EQ(spr::CurrentSpring.OuterDiameter, 25);
    EXPECT_EQ(form.sbnbNext->text(), QStringLiteral("Вперед"));
    EXPECT_EQ(spr::LibraryFolder, folder);
  });
  std::remove(dictionary.c_str());
  spr::LoadDictionary(dictionary);
  EXPECT_TRUE(ran);
}

// The library as the host loads it.
class LoadedLibrary : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    handle = dlopen((std::string(SPRING_LIBRARY_FOLDER) + "spr_dial.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle) dlclose(handle);
    WizardTest::TearDown();
  }
  template <class F>
  F Entry(const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
  void* handle = nullptr;
};

TEST_F(LoadedLibrary, ExportsNameIdAndDemo) {
  auto id = Entry<std::int32_t (*)()>("LIBRARYID");
  auto name = Entry<const char* (*)()>("LIBRARYNAME");
  auto demo = Entry<void (*)(std::int32_t)>("LIBRARYENTRYDEMO");
  ASSERT_TRUE(id && name && demo && Entry<void (*)()>("ECCRS"));
  EXPECT_EQ(id(), 100);
  EXPECT_EQ(id(), 100);
  EXPECT_EQ(spr::cp1251::toUtf8(name()), "Пружины кручения");
  EXPECT_EQ(name(), name());
  demo(12345);
}

TEST_F(LoadedLibrary, EccrsShowsTheWizardFromTheLibraryFolder) {
  auto eccrs = Entry<void (*)()>("ECCRS");
  ASSERT_NE(eccrs, nullptr);
  bool shown = false;
  bool helpFound = false;
  QTimer::singleShot(0, [&] {
    QWidget* form = QApplication::activeModalWidget();
    ASSERT_NE(form, nullptr);
    shown = form->objectName() == QStringLiteral("frMaster");
    // The help file is found beside the library: its folder is the module's own.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnHelp")), Qt::LeftButton);
    Settle();
    helpFound = form->findChild<QWidget*>(QStringLiteral("frmHelp")) != nullptr;
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
  });
  eccrs();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(helpFound);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace wizard_test
