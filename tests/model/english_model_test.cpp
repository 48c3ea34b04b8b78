// The part model built with the shipped English dictionary loaded: the part's name and comment and the
// names of its features are English.
#include "DrawOptions.h"
#include "SpringModel.h"
#include "kept_options.h"
#include "host_control.h"
#include "message_service.h"
#include "part_control.h"
#include "records.h"
#include "translation.h"

#include <gtest/gtest.h>

using namespace spr::drawing;
using namespace tvhost;

namespace {

// The dictionary is loaded only while the model is built, so the names compared below are those
// the part took on during the build.
TEST(EnglishModel, PartAndFeatureNamesAreEnglish) {
  control::Reset();
  spr::RecordingMessageService messages;
  spr::SetMessageService(&messages);
  // The two literals join with no separator between them, so the folder macro must end in one.
  spr::LoadDictionary(SPRING_LIBRARY_FOLDER "Lang/spring.en.dic");
  ASSERT_TRUE(spr::DictionaryLoaded());
  // These accessors return references to the library's one drawing session, so each value is reset
  // here lest an earlier test's settings leak in.
  Options() = DrawOptions{};
  Options().Kind = 2;
  Options().HookShapeLeft = 2;
  Options().HookShapeRight = 1;
  HookParamsLeft() = HookParams{};
  HookParamsRight() = HookParams{};
  spr::SpringResult spring{};
  spring.WireDiameter = 2;
  spring.OuterDiameter = 20;
  spring.Turns = 5;
  spring.AssemblyLength = 10.5;
  spring.BodyLength = 3.15;
  BuildSpringModel(Options(), spring, HookParamsLeft(), HookParamsRight());
  spr::UnloadDictionary();
  // The recorder is a local of this test, so the global pointer is cleared before it goes out of
  // scope.
  spr::SetMessageService(nullptr);

  Document* doc = control::CurrentDocument();
  ASSERT_NE(doc, nullptr);
  part::PartData data;
  std::string error;
  ASSERT_TRUE(part::GetPartData(doc->ref(), data, error)) << error;
  EXPECT_EQ(data.name, "Torsion spring");
  EXPECT_EQ(data.comment, "LORANT. Torsion spring");
  // The base planes are the host's own, named by the host.
  std::vector<std::string> names;
  // Names are gathered in the part's own order with duplicates kept, so the comparison checks
  // sequence and count: "Offset plane" must come twice.
  for (std::int32_t id : data.order)
    if (const part::Entity* e = data.Find(id); e->type != part::kEntityBasePlane && !e->name.empty())
      names.push_back(e->name);
  const std::vector<std::string> expected = {"Sketch plane", "Axis by two planes", "Plane at an angle to another plane",
                                             "Offset plane", "Offset plane", "Spring helix"};
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(messages.shown.empty());
  control::Reset();
}

}  // namespace
