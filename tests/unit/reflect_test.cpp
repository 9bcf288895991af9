// The field registry: how field values convert, and what a type registers for scripts.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {
namespace {

TEST(FieldRegistry, IntFieldRefusesNumbersOutsideItsRange) {
  // 1e10 is beyond a 32-bit int's 2147483647. Casting such a double to int is undefined in C++, so
  // Set has to check the range before it converts.
  for (double big : {1e10, -1e10, static_cast<double>(INFINITY)}) {
    int out = 5;
    EXPECT_FALSE(ValueTraits<int>::Set(out, Value(big))) << big << " stored as " << out;
  }
}

class Lookout : public Component {
  DS_COMPONENT(Lookout)
 public:
  static inline Lookout* watch = nullptr;
  void Awake() override { SetInstance(watch); }
  // The address of the pointer is registered, not its value, so the field follows each later
  // change.
  static void Reflect(TypeBuilder<Lookout>& t) { t.Instance("watch", &watch); }
};

TEST(FieldRegistry, CurrentInstanceReadsAsAStaticFieldOfItsName) {
  const TypeInfo& type = TypeRegistry::Register<Lookout>();
  EXPECT_EQ(type.instanceField, "watch");
  const FieldInfo* field = type.Field("watch");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isStatic);
  EXPECT_FALSE(field->set) << "the instance is the component's to set, not a script's";

  Engine engine;
  EXPECT_EQ(std::get<Component*>(field->get(nullptr).v), nullptr);
  // The instance is set as soon as AddComponent returns, with no frame needed.
  auto* lookout = engine.CreateObject("Tower")->AddComponent<Lookout>();
  EXPECT_EQ(std::get<Component*>(field->get(nullptr).v), lookout);
  EXPECT_EQ(type.instance(), lookout);
  engine.Destroy(lookout->gameObject());
  // The check for null comes after a frame has run, which gives Destroy the chance to take effect.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(std::get<Component*>(field->get(nullptr).v), nullptr);
}

}  // namespace
}  // namespace ds
