// The dispatch interface: each member answers as documented; unknown numbers and wrong arguments are
// refused ("no object" / false) and change nothing.
#include "host_control.h"
#include "part_builder.h"
#include "part_control.h"
#include "part_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tvhost;

namespace {

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    p = test5::NewPartDocument();
  }
  void TearDown() override { control::Reset(); }
  std::vector<std::uint8_t> Snapshot() const {
    PartData data;
    std::string error;
    EXPECT_TRUE(part::GetPartData(control::CurrentDocument()->ref(), data, error)) << error;
    return part::Serialize(data);
  }
  using PartData = part::PartData;
  test5::PartDocument p;
};

TEST_F(Dispatch, NewPartDocumentBecomesTheActiveOne) {
  ASSERT_TRUE(p.app);
  EXPECT_EQ(tv5::Object::Application().ref(), p.app.ref());
  ASSERT_TRUE(p.document);
  ASSERT_NE(control::CurrentDocument(), nullptr);
  EXPECT_EQ(control::CurrentDocument()->kind(), DocumentKind::Part);
  EXPECT_EQ(p.app.Get(3).ref(), p.document.ref());
  ASSERT_TRUE(p.part);
  // A second create of the same document is refused.
  EXPECT_FALSE(p.document.Call(5, {false, true}).IsTrue());
  // With a drawing active there is no active part document.
  control::CreateDocument(DocumentKind::Drawing);
  EXPECT_FALSE(p.app.Get(3));
}

TEST_F(Dispatch, PropertiesReadBackWhatWasWritten) {
  EXPECT_TRUE(p.document.Put(2, "ЛОРАНТ"));
  EXPECT_EQ(p.document.Property(2).Text(), "ЛОРАНТ");
  EXPECT_TRUE(p.document.Put(41, 3));
  EXPECT_EQ(p.document.Property(41).Int(), 3);
  EXPECT_TRUE(p.part.Put(1, "Пружина"));
  EXPECT_EQ(p.part.Property(1).Text(), "Пружина");
  tv5::Object plane = p.part.Get(17, {14});
  EXPECT_TRUE(plane.Put(2, "Плоскость"));
  EXPECT_TRUE(plane.Put(1, true));
  EXPECT_TRUE(plane.Property(1).IsTrue());
  tv5::Object colour = p.part.Get(10);
  EXPECT_TRUE(colour.Put(1, 87 | 128 << 8 | 255 << 16));
  EXPECT_TRUE(colour.Put(3, 0.87));
  EXPECT_DOUBLE_EQ(colour.Property(3).Double(), 0.87);
  PartData data;
  std::string error;
  ASSERT_TRUE(part::GetPartData(control::CurrentDocument()->ref(), data, error));
  EXPECT_EQ(data.appearance.colour, 0xFF8057u);
  EXPECT_EQ(data.comment, "ЛОРАНТ");
}

TEST_F(Dispatch, RefusedCallsChangeNothing) {
  tv5::Object plane = p.part.Get(17, {14});
  tv5::Object planeDef = plane.Get(5);
  tv5::Object sketch = p.part.Get(17, {5});
  tv5::Object sketchDoc = sketch.Get(5).Get(9);
  tv5::Object helixDef = p.part.Get(17, {56}).Get(5);
  tv5::Object colour = p.part.Get(10);
  ASSERT_TRUE(planeDef && sketchDoc && helixDef && colour);
  const tv5::Object base1 = p.part.Get(16, {1});
  struct Case {
    const char* name;
    std::function<bool()> call;
  };
  const Case cases[] = {
      {"unknown application member", [&] { return bool(p.app.Get(99)); }},
      {"unknown object", [&] { return tv5::Object(12345).Call(1).type() != kTvEmpty; }},
      {"document part other than -3", [&] { return bool(p.document.Get(7, {1})); }},
      {"document part without argument", [&] { return bool(p.document.Get(7)); }},
      {"comment as a number", [&] { return p.document.Put(2, 5); }},
      {"base plane 4", [&] { return bool(p.part.Get(16, {4})); }},
      {"base plane as double", [&] { return bool(p.part.Get(16, {1.0})); }},
      {"entity of unknown type", [&] { return bool(p.part.Get(17, {77})); }},
      {"base plane has no definition", [&] { return bool(base1.Get(5)); }},
      {"offset plane on an application", [&] { return planeDef.Call(3, {p.app.AsArgument()}).IsTrue(); }},
      {"offset plane on itself", [&] { return planeDef.Call(3, {plane.AsArgument()}).IsTrue(); }},
      {"offset as text", [&] { return planeDef.Put(1, "10"); }},
      {"unknown definition member", [&] { return planeDef.Put(9, 1.0); }},
      {"circle of radius 0", [&] { return sketchDoc.Call(3, {0.0, 0.0, 0.0, 1}).type() != kTvEmpty; }},
      {"arc direction 0", [&] { return sketchDoc.Call(5, {0.0, 0.0, 1.0, 0.0, 90.0, 0, 1}).type() != kTvEmpty; }},
      {"line with four numbers", [&] { return sketchDoc.Call(2, {0.0, 0.0, 1.0, 1.0}).type() != kTvEmpty; }},
      {"mirror about a point", [&] { return sketchDoc.Call(40, {0.0, 0.0, 0.0, 0.0, "0"}).IsTrue(); }},
      {"mirror with a bad flag", [&] { return sketchDoc.Call(40, {0.0, 0.0, 0.0, 1.0, "x"}).IsTrue(); }},
      {"helix mode 3", [&] { return helixDef.Put(4, 3); }},
      {"helix turns negative", [&] { return helixDef.Put(1, -2.0); }},
      {"colour out of range", [&] { return colour.Put(1, 0x1000000); }},
      {"light factor above 1", [&] { return colour.Put(3, 1.5); }},
      {"create a helix without plane", [&] { return p.part.Get(17, {56}).Call(9).IsTrue(); }},
      {"sweep without section", [&] { return p.part.Get(17, {45}).Call(9).IsTrue(); }},
  };
  for (const Case& c : cases) {
    // New entities made inside a case are part of the data; compare what the case's own call changes.
    std::vector<std::uint8_t> before = Snapshot();
    EXPECT_FALSE(c.call()) << c.name;
    if (std::string(c.name).rfind("create", 0) != 0 && std::string(c.name).rfind("sweep", 0) != 0) {
      EXPECT_EQ(Snapshot(), before) << c.name;
    }
  }
  std::vector<part::FeatureInfo> features;
  std::string error;
  ASSERT_TRUE(part::Features(control::CurrentDocument()->ref(), features, error));
  EXPECT_EQ(features.size(), 3u);  // the base planes only: nothing refused was created
}

TEST_F(Dispatch, ObjectsOfAClosedDocumentAnswerNothing) {
  tv5::Object plane = p.part.Get(17, {14});
  control::CloseDocument(control::CurrentDocument()->ref());
  EXPECT_FALSE(p.part.Get(17, {14}));
  EXPECT_FALSE(plane.Put(2, "x"));
}

}  // namespace
