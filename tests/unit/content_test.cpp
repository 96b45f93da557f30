// The content loader: good files build the objects they describe; bad files are refused with the
// file, the place inside it and what is wrong.
#include <gtest/gtest.h>

#include "plugin/base/singelton.h"
#include "app/examples/example_components.h"
#include "app/common/game_setup.h"
#include "platform/core/content.h"
#include "../support/test_content.h"

namespace vh {
namespace {

class ContentTest : public ::testing::Test {
 protected:
  // Types are registered before any load, since a scene naming an unregistered component is
  // refused. The project file declares one scene and two layer names; tests that need templates or
  // more scenes overwrite it.
  void SetUp() override {
    RegisterAllTypes();
    RegisterExampleTypes();
    LogSink::Get().SetEchoToStderr(false);
    dir.Write("project.json", R"({ "scenes": ["Main"], "layers": { "UI": 5, "Floor": 8 } })");
  }
  // Writes the text as the Main scene, loads the folder and returns the error message, or an empty
  // string when the load succeeds. Just ContentError is caught, so an exception of another type
  // escaping the loader fails the calling test.
  std::string LoadError(const std::string& scene) {
    dir.Write("scenes/Main.json", scene);
    try {
      Content::Load(dir.path());
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  // GoogleTest builds a new fixture for each test, so files written by one test are not seen by
  // the next.
  test::TempDir dir;
};

TEST_F(ContentTest, BuildsObjectsFieldsReferencesAndBindings) {
  // The references run both ways: A's binding names B, which is declared later, and B's Blinker
  // names A. Both must resolve, so resolution cannot depend on the order of objects in the file.
  dir.Write("scenes/Main.json", R"(// comments are allowed
  { "objects": [
    { "name": "A", "layer": "Floor", "tag": "Player", "position": [1, 2, 3],
      "components": [ { "type": "Greeter", "greeting": "Hi", "count": 2,
                        "onGreet": [ { "target": "B", "handler": "GreetTimes", "arg": 2 } ] } ] },
    { "name": "B", "active": false, "components": [ { "type": "Greeter", "greeting": "Yo" },
                                                    { "type": "Blinker", "target": "A", "enabled": false } ] }
  ] })");
  auto content = Content::Load(dir.path());
  Runtime rt(RuntimeConfig{}, content);
  rt.LoadSceneNow("Main");
  GameObject* a = rt.FindByPath("A");
  ASSERT_NE(a, nullptr);
  // The layer name "Floor" is turned into its number through the layers map in project.json.
  EXPECT_EQ(a->layer, 8);
  EXPECT_EQ(a->tag, "Player");
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 2, 3));
  auto* greeter = a->GetComponent<Greeter>();
  EXPECT_EQ(greeter->count, 2);
  GameObject* b = rt.FindByPath("B");
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(b->GetComponent<Blinker>()->enabled());
  EXPECT_EQ(b->GetComponent<Blinker>()->target.get(), a);
  greeter->Greet();  // the binding runs B's GreetTimes(2), even though B is inactive
  EXPECT_EQ(b->GetComponent<Greeter>()->count, 2);
}

TEST_F(ContentTest, BadFilesAreRefusedWithFileAndPlace) {
  struct Case {
    const char* scene;
    // A part of the message, not the whole of it. Places are paths into the JSON:
    // /objects/0/components/0/type is the type key of the first component of the first object.
    const char* expected;
  };
  // Syntax errors give a line number, and faults found after parsing give a place. The large
  // numbers are picked for what narrowing would do: 4294967296 is 2^32 and would become 0 in 32
  // bits, 4294967297 would become 1, and 1e39 is above the largest float, about 3.4e38. 1E999999
  // does not even fit a double, so the parser itself refuses it and the message has the file
  // without a place.
  const Case cases[] = {
      {R"({ "objects": [ { "name": "A", } ] })", "scenes/Main.json:1:"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
       "/objects/0/components/0/type: unknown component type 'Nope'"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Greeter", "volume": 1 } ] } ] })",
       "/objects/0/components/0/volume: 'Greeter' has no field 'volume'"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Greeter", "count": "two" } ] } ] })",
       "/objects/0/components/0/count: expected an integer"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Blinker", "target": "Missing/Lamp" } ] } ] })",
       "no object at path 'Missing/Lamp'"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Greeter",
            "onGreet": [ { "target": "A", "handler": "Dance" } ] } ] } ] })",
       "/objects/0/components/0/onGreet/0: no component on 'A' has a handler 'Dance'"},
      {R"({ "objects": [ { "name": "A", "colour": 3 } ] })", "/objects/0: unknown key 'colour'"},
      {R"({ "objects": [ { "include": "../../etc/passwd" } ] })", "must stay inside the content folder"},
      {R"({ "objects": [ { "name": "A", "layer": "Sky" } ] })", "/objects/0/layer: unknown layer 'Sky'"},
      {R"({ "objects": [ { "name": "A", "position": [1, 2] } ] })", "/objects/0/position: expected an array of 3 numbers"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Transform" } ] } ] })", "cannot be created from content"},
      {R"([1, 2])", "scenes/Main.json: a scene file must be a JSON object"},
      // found by fuzzing: a number too large for any type used to escape as a foreign exception
      {R"({ "objects": [ { "name": "A", "position": [1E999999, 0, 0] } ] })", "scenes/Main.json: number overflow"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Greeter", "count": 4294967296 } ] } ] })",
       "/objects/0/components/0/count: 4294967296 is out of range"},
      // a float beyond the float range used to become infinity
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Blinker", "interval": 1e39 } ] } ] })",
       "/objects/0/components/0/interval: 1e+39 is out of range for a float"},
      {R"({ "objects": [ { "name": "A", "position": [0, -1e39, 0] } ] })", "/objects/0/position: -1e+39 is out of range"},
      // an enum kept numbers it does not declare, and truncated large ones to a declared value
      {R"({ "objects": [ { "name": "A", "rect": {}, "components": [ { "type": "Image", "fillMethod": 99 } ] } ] })",
       "/objects/0/components/0/fillMethod: 99 is not one of Horizontal (0)"},
      {R"({ "objects": [ { "name": "A", "rect": {}, "components": [ { "type": "Image", "fillMethod": 4294967297 } ] } ] })",
       "/objects/0/components/0/fillMethod: 4294967297 is not one of"},
      {R"({ "objects": [ { "name": "A", "rect": {}, "components": [ { "type": "Image", "fillMethod": "Diagonal" } ] } ] })",
       "/objects/0/components/0/fillMethod: 'Diagonal' is not one of"},
  };
  for (const Case& c : cases) {
    std::string error = LoadError(c.scene);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "scene: " << c.scene << "\nerror: " << error;
  }
}

TEST_F(ContentTest, IncludesPlaceAnotherFilesObjectAndCanOverrideNameAndActive) {
  dir.Write("levels/level.json", R"({ "name": "Level", "children": [ { "name": "Girl" } ] })");
  // The keys beside "include" replace those of the included root, while its children stay as they
  // are. C then refers to Girl through the new name Level0, so references must be resolved against
  // the overridden names.
  dir.Write("scenes/Main.json", R"({ "objects": [ { "name": "Levels", "children": [
      { "include": "levels/level.json", "name": "Level0", "active": false } ] },
    { "name": "C", "components": [ { "type": "Blinker", "target": "Levels/Level0/Girl" } ] } ] })");
  Runtime rt(RuntimeConfig{}, Content::Load(dir.path()));
  rt.LoadSceneNow("Main");
  GameObject* girl = rt.FindByPath("Levels/Level0/Girl");
  ASSERT_NE(girl, nullptr);
  // Girl has no "active" key of her own; she is inactive because the override switched off her
  // parent.
  EXPECT_FALSE(girl->activeInHierarchy());
  EXPECT_EQ(rt.FindByPath("C")->GetComponent<Blinker>()->target.get(), girl);
}

TEST_F(ContentTest, AnIncludeOfItselfIsRefusedNotARecursionCrash) {
  // The file's root is itself an include, so no object is ever reached and a limit on object count
  // could not end this. The limit on include depth does.
  dir.Write("levels/loop.json", R"({ "include": "levels/loop.json" })");
  std::string error = LoadError(R"({ "objects": [ { "include": "levels/loop.json" } ] })");
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

TEST_F(ContentTest, DeepNestingIsRefusedAtParseTimeWithFileAndPlace) {
  // Deep enough to overflow the stack when a parsed value is printed or copied.
  for (const char* open : {"[", "{\"a\":"}) {
    // The innermost object of the second form has no value after its colon, which is a syntax
    // error. The depth message is still expected, so the check has to fire on the way down, before
    // the parser gets to the middle.
    SCOPED_TRACE(open);
    std::string deep = "{ \"objects\": [ { \"name\": \"A\", \"tag\": ";
    std::string close = std::string(open) == "[" ? "]" : "}";
    for (int i = 0; i < 100000; ++i) deep += open;
    for (int i = 0; i < 100000; ++i) deep += close;
    deep += " } ] }";
    std::string error = LoadError(deep);
    // Failure output is cut to 200 characters, because a message that quoted the nested value
    // could be hundreds of kilobytes long.
    EXPECT_NE(error.find("scenes/Main.json:1:"), std::string::npos) << error.substr(0, 200);
    EXPECT_NE(error.find("nested more than 256 levels deep"), std::string::npos) << error.substr(0, 200);
  }
  // Up to the limit is fine, and brackets in strings and comments do not count.
  std::string ok = "{ \"objects\": [], /* [[[[ */ \"name\": \"" + std::string(1000, '[') + "\", \"x\": ";
  // 250 arrays inside the outer object make 251 levels, below the limit of 256. The 1000 brackets
  // in the string and the four in the comment would push the count over it if they were included.
  for (int i = 0; i < 250; ++i) ok += "[";
  for (int i = 0; i < 250; ++i) ok += "]";
  ok += " }";
  EXPECT_NO_THROW((void)ParseJsonWithComments(ok, "ok.json"));
  // Settings and every other file read through the content go through the same parse.
  dir.Write("scenes/Main.json", R"({ "objects": [] })");
  dir.Write("settings.json", std::string(300, '[') + std::string(300, ']'));
  try {
    Content::Load(dir.path());
    // Reached when the load does not throw; without this the test would pass on a loader that
    // accepts the file.
    ADD_FAILURE() << "deep settings loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("settings.json:1:257: nested more than 256"), std::string::npos) << e.what();
  }
}

TEST_F(ContentTest, MessagesShowOnlyAnExcerptOfAValue) {
  // An array of 100000 ones, about 200 KB of text, put where a string is expected, so that quoting
  // the whole value would show in the length of the message.
  std::string big = "[";
  for (int i = 0; i < 100000; ++i) big += (i ? ",1" : "1");
  big += "]";
  std::string error = LoadError(R"({ "objects": [ { "name": "A", "tag": )" + big + " } ] }");
  EXPECT_NE(error.find("/objects/0/tag: expected a string, found [1, 1, 1"), std::string::npos) << error.substr(0, 200);
  EXPECT_LT(error.size(), 300u);
  // Containers inside the top level are reduced to counts: [1, [2]] has two items and {"c": 1} has
  // one key.
  EXPECT_EQ(JsonExcerpt(nlohmann::json::parse(R"({"a": [1, [2]], "b": {"c": 1}})")), R"({"a": [2 item(s)], "b": {1 key(s)}})");
}

TEST_F(ContentTest, IncludesThatFanOutAreRefusedPastTheObjectBudget) {
  // Each file includes the next twice: 2^24 objects without a cycle.
  constexpr int kFiles = 24;
  // f0 to f22 include the next file twice and f23 is the leaf, which gives 2^23 leaves. The count
  // has to be checked while the includes are expanded, since building everything first is the cost
  // the budget is there to prevent. The 24 levels must also not run into the refusal for deep
  // nesting.
  for (int i = 0; i < kFiles; ++i) {
    std::string next = "levels/f" + std::to_string(i + 1) + ".json";
    dir.Write("levels/f" + std::to_string(i) + ".json",
              i + 1 == kFiles ? R"({ "name": "Leaf" })"
                              : R"({ "name": "N", "children": [ { "include": ")" + next + R"(" }, { "include": ")" +
                                    next + R"(" } ] })");
  }
  std::string error = LoadError(R"({ "objects": [ { "include": "levels/f0.json" } ] })");
  EXPECT_NE(error.find("more than 100000 objects in one scene or template"), std::string::npos) << error;
}

// The object cap alone did not bound the work: a fan-out of a leaf with many components, or with a
// long name, stays under it while building billions of components or gigabytes of text.
TEST_F(ContentTest, AFaultAtAnIncludedFilesRootNamesTheFileWithoutAnEmptyPlace) {
  // The unknown key is on the root of the included file, where the path into the JSON is empty.
  // The message must name this file, not the scene that includes it.
  dir.Write("levels/Cyc.json", R"({ "name": "C", "colour": 1 })");
  std::string error = LoadError(R"({ "objects": [ { "include": "levels/Cyc.json" } ] })");
  EXPECT_NE(error.find("levels/Cyc.json: unknown key 'colour'"), std::string::npos) << error;
  // An empty place printed between its separators would leave two colons with a space between
  // them.
  EXPECT_EQ(error.find(": :"), std::string::npos) << error;
}

TEST_F(ContentTest, IncludesThatFanOutAreRefusedPastTheComponentAndByteBudgets) {
  // 64 components for one leaf, joined by commas, so that the component budget runs out long
  // before the object budget.
  std::string components;
  for (int i = 0; i < 64; ++i) components += std::string(i ? ", " : "") + R"({ "type": "Blinker" })";
  const struct {
    const char* name;
    // With n levels there are 2^(n-1) leaves. 14 levels give 8192 leaves of 64 components, 524288
    // in all and above 400000, with just 16383 objects. 8 levels give 128 leaves with names of 1
    // MiB, 134217728 bytes and twice the limit, with 255 objects. Both stay under the object cap,
    // so the message shows which budget stopped the load.
    int levels;  // each level includes the next twice
    std::string leaf;
    const char* message;
  } cases[] = {
      {"components", 14, R"({ "name": "Leaf", "components": [ )" + components + " ] }",
       "more than 400000 components in one scene or template"},
      {"name bytes", 8, R"({ "name": ")" + std::string(1u << 20, 'n') + R"(" })",
       "more than 67108864 bytes of names, strings and lists in one scene or template"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second case reuses the file names of the first. It overwrites f0 to f7 and makes f7 the
    // leaf, so the files left from the longer chain are not reached.
    for (int i = 0; i < c.levels; ++i) {
      std::string next = "levels/f" + std::to_string(i + 1) + ".json";
      dir.Write("levels/f" + std::to_string(i) + ".json",
                i + 1 == c.levels ? c.leaf
                                  : R"({ "name": "N", "children": [ { "include": ")" + next + R"(" }, { "include": ")" +
                                        next + R"(" } ] })");
    }
    std::string error = LoadError(R"({ "objects": [ { "include": "levels/f0.json" } ] })");
    EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 300);
    // Guards against a message that quotes the name of 1 MiB.
    EXPECT_LT(error.size(), 400u);
  }
}

// Finite but huge numbers, and formats that build gigabytes, are refused at load with their place.
TEST_F(ContentTest, FieldsWithDeclaredRangesRefuseHugeValuesWithThePlace) {
  // The numbers here fit their types: -3e38 is a valid float and 3000000 a valid integer, so the
  // type check alone would let them through and the range declared for the field has to refuse
  // them. The formats are refused for a huge width, a precision taken from an argument, and a
  // string conversion applied to a number.
  const struct {
    const char* component;
    const char* message;
  } cases[] = {
      {R"({ "type": "KissController", "changeRateDown": -3e38 })", "/components/0/changeRateDown: -3e+38 is outside -1e+06..1e+06"},
      {R"({ "type": "FOVGraphic", "meshRes": 3000000 })", "/components/0/meshRes: 3000000 is outside 0..20"},
      {R"({ "type": "FOVMechanic", "viewAngle": 3e37 })", "/components/0/viewAngle: 3e+37 is outside 0..360"},
      {R"({ "type": "CashLabel", "format": "{:1500000000}" })", "/components/0/format: '{:1500000000}': a width or precision above 256"},
      {R"({ "type": "CashLabel", "format": "{:.{}}" })", "a width or precision taken from an argument"},
      {R"({ "type": "CashLabel", "format": "{:s}" })", "is not a format for the balance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    std::string error = LoadError(std::string(R"({ "objects": [ { "name": "A", "components": [ )") + c.component + " ] } ] }");
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The counterpart with accepted values: a literal dollar sign with a width of 8, and a meshRes
  // of 2, load without an error.
  EXPECT_EQ(LoadError(R"({ "objects": [ { "name": "A", "components": [ { "type": "CashLabel", "format": "${:>8}" },
      { "type": "FOVGraphic", "meshRes": 2 } ] } ] })"), "");
}

// References resolve through an index; what each path finds is what FindInRoots finds in the built
// scene: the first root of a name where the rest resolves, below it the first child of each name.
TEST_F(ContentTest, ReferencesFindWhatAPathLookupFinds) {
  // Path i becomes the target of a Blinker on the object R<i> under Refs. The list includes a
  // leading and a trailing slash, which both kinds of lookup must treat alike.
  const std::vector<std::string> paths{"A", "/A", "A/B", "A/B/", "A/B/C", "A/B/C/D", "Other/X", "A/B/E"};
  std::string targets;
  for (std::size_t i = 0; i < paths.size(); ++i)
    targets += std::string(i ? ", " : "") + R"({ "name": "R)" + std::to_string(i) + R"(", "components": [ { "type": "Blinker", "target": ")" +
               paths[i] + R"(" } ] })";
  // The first A's first B has no C; its second B does (unreachable); the second A's B has C and D.
  dir.Write("scenes/Main.json", R"({ "objects": [
      { "name": "A", "children": [ { "name": "B", "children": [ { "name": "E" } ] },
                                   { "name": "B", "children": [ { "name": "C" } ] } ] },
      { "name": "A", "children": [ { "name": "B", "children": [ { "name": "C", "children": [ { "name": "D" } ] } ] } ] },
      { "name": "Other", "children": [ { "name": "X" } ] },
      { "name": "Refs", "children": [ )" + targets + R"( ] } ] })");
  Runtime rt(RuntimeConfig{}, Content::Load(dir.path()));
  rt.LoadSceneNow("Main");
  // The runtime's own lookup supplies the expected object, so the two ways of resolving a path are
  // compared directly. A/B/C has to move on to the second root A, because the first child B of the
  // first A has no C; A/B/E stays in the first A.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    auto* b = rt.FindByPath("Refs/R" + std::to_string(i))->GetComponent<Blinker>();
    // Without this check a path that both lookups miss would compare null with null and pass.
    ASSERT_NE(rt.FindByPath(paths[i]), nullptr);
    EXPECT_EQ(b->target.get(), rt.FindByPath(paths[i]));
  }
  // A doubled slash is not collapsed, and A/C does not match although A exists. LoadError rewrites
  // Main.json, which leaves the scene already built in rt as it is.
  for (const char* missing : {"A//B", "A/C", "Nowhere", ""}) {
    SCOPED_TRACE(missing);
    std::string error = LoadError(std::string(R"({ "objects": [ { "name": "A", "children": [ { "name": "B" } ] },
        { "name": "R", "components": [ { "type": "Blinker", "target": ")") + missing + R"(" } ] } ] })");
    EXPECT_NE(error.find("no object at path"), std::string::npos) << error;
  }
}

// A load builds from what the check at content load recorded: each load makes new objects with the
// content's values, whatever the previous load's objects went through, and references land in the
// load's own objects (a template's in its own copy); a content loaded again is recorded again.
TEST_F(ContentTest, EveryLoadBuildsTheContentAfreshWithItsOwnObjects) {
  // Replaces the fixture's project file to declare the template, which also drops the layer names;
  // no object below uses a layer.
  dir.Write("project.json", R"({ "scenes": ["Main"], "templates": ["Spark"] })");
  dir.Write("levels/level.json", R"({ "name": "Level", "children": [ { "name": "Girl" } ] })");
  dir.Write("templates/Spark.json", R"({ "name": "Spark", "children": [ { "name": "Glow" } ],
      "components": [ { "type": "Blinker", "target": "Spark/Glow", "interval": 0.5 } ] })");
  dir.Write("scenes/Main.json", R"({ "objects": [
      { "include": "levels/level.json", "name": "Level0", "active": false },
      { "name": "A", "tag": "Player", "position": [1, 2, 3],
        "components": [ { "type": "Greeter", "greeting": "Hi", "count": 2,
                          "onGreet": [ { "target": "B", "handler": "GreetTimes", "arg": 3 } ] } ] },
      { "name": "B", "components": [ { "type": "Greeter" }, { "type": "Blinker", "target": "Level0/Girl", "enabled": false } ] }
  ] })");
  Runtime rt(RuntimeConfig{}, Content::Load(dir.path()));
  // Both passes make the same checks. The second one starts after the first has changed almost
  // everything it checked, so a value kept from the old objects shows up as a failure.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    rt.LoadSceneNow("Main");
    GameObject* level = rt.FindByPath("Level0");
    GameObject* a = rt.FindByPath("A");
    GameObject* b = rt.FindByPath("B");
    ASSERT_TRUE(level && a && b);
    EXPECT_FALSE(level->activeSelf());
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 2, 3));
    auto* greeter = a->GetComponent<Greeter>();
    EXPECT_EQ(greeter->greeting, "Hi");
    EXPECT_EQ(greeter->count, 2);
    auto* blinker = b->GetComponent<Blinker>();
    EXPECT_FALSE(blinker->enabled());
    EXPECT_EQ(blinker->target.get(), rt.FindByPath("Level0/Girl"));
    greeter->Greet();
    // GreetTimes gets the argument 3 from the binding. A binding still tied to the B of an earlier
    // load would leave this B's count unchanged.
    EXPECT_EQ(b->GetComponent<Greeter>()->count, 3) << "the binding calls this load's B";
    GameObject* sparks[2] = {rt.Instantiate("Spark"), rt.Instantiate("Spark")};
    for (GameObject* spark : sparks) {
      ASSERT_NE(spark, nullptr);
      // Two copies from one template: each Blinker must point at the Glow child of its own copy,
      // not at one shared between them or at the other's.
      EXPECT_EQ(spark->GetComponent<Blinker>()->target.get(), &spark->transform().GetChild(0)->gameObject());
    }
    // What the next load must not see.
    level->name = "Renamed";
    level->SetActive(true);
    a->tag = "Untagged";
    a->transform().SetLocalPosition(glm::vec3(0.0f));
    greeter->greeting = "changed";
    blinker->SetEnabled(true);
    blinker->target = Ref<GameObject>(a);
    sparks[0]->GetComponent<Blinker>()->interval = 9.0f;
    // Paths follow current names, so Girl is now found under Renamed and no longer under Level0.
    rt.Destroy(*rt.FindByPath("Renamed/Girl"));
    rt.Step(0.1);
    // A copy made after one was changed to 9 still has the 0.5 from the template file, so changes
    // to a copy do not reach the recorded values.
    EXPECT_EQ(rt.Instantiate("Spark")->GetComponent<Blinker>()->interval, 0.5f);
  }
  dir.Write("scenes/Main.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Greeter", "greeting": "New" } ] } ] })");
  // The edited scene is picked up by a second Content::Load. The new runtime is given that
  // content, while rt keeps the one it was built with.
  Runtime again(RuntimeConfig{}, Content::Load(dir.path()));
  again.LoadSceneNow("Main");
  EXPECT_EQ(again.FindByPath("A")->GetComponent<Greeter>()->greeting, "New");
  EXPECT_EQ(again.FindByPath("B"), nullptr);
}

TEST_F(ContentTest, LinksLeadingOutOfTheContentFolderAreRefused) {
  test::TempDir outside;
  outside.Write("secret.json", R"({ "name": "Secret" })");
  // Nothing has been written under levels yet in this test, and creating a link does not create
  // its parent folder.
  std::filesystem::create_directories(dir.path() / "levels");
  // The include path "levels/link.json" has no ".." in it and looks local. The loader therefore
  // has to check where the link leads, not just the text of the path.
  std::filesystem::create_symlink(outside.path() / "secret.json", dir.path() / "levels" / "link.json");
  std::string error = LoadError(R"({ "objects": [ { "include": "levels/link.json" } ] })");
  EXPECT_NE(error.find("must stay inside the content folder"), std::string::npos) << error;
  // A link that stays inside is followed.
  dir.Write("levels/real.json", R"({ "name": "Real" })");
  std::filesystem::create_symlink(dir.path() / "levels" / "real.json", dir.path() / "levels" / "inside.json");
  EXPECT_EQ(LoadError(R"({ "objects": [ { "include": "levels/inside.json" } ] })"), "");
}

TEST_F(ContentTest, FieldsReadAndWriteAsText) {
  dir.Write("scenes/Main.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Blinker", "interval": 0.2 } ] } ] })");
  Runtime rt(RuntimeConfig{}, Content::Load(dir.path()));
  rt.LoadSceneNow("Main");
  // Held as the base type on purpose: type() leads to the fields of the actual component, and text
  // and parse work on it without knowing Blinker.
  Component* c = rt.FindByPath("A")->GetComponent<Blinker>();
  const FieldInfo* interval = c->type().FindField("interval");
  // The text is short, "0.2", not the longer decimal expansion of the nearest float.
  EXPECT_EQ(interval->text(*c), "0.2");
  interval->parse(*c, "1.5");
  EXPECT_EQ(static_cast<Blinker*>(c)->interval, 1.5f);
  // Bad text given to a field raises ValueError, not the ContentError of a load, as there is no
  // file or place to report.
  EXPECT_THROW(interval->parse(*c, "fast"), ValueError);
  const FieldInfo* target = c->type().FindField("target");
  // An unset reference reads as "null". A set one reads as the path of its object, and parsing
  // looks that path up among the running objects.
  EXPECT_EQ(target->text(*c), "null");
  target->parse(*c, "A");
  EXPECT_EQ(target->text(*c), "A");
  EXPECT_THROW(target->parse(*c, "Nowhere"), ValueError);
}

// The singleton base: find-or-create and the duplicate that destroys itself.
class Solo : public Singelton<Solo> {
 public:
  // A counter per instance, so the check on the first Solo below is not affected by what the
  // duplicate does.
  int awakes = 0;

 protected:
  void SingletonAwake() override { ++awakes; }
};

TEST_F(ContentTest, SingeltonIsFoundOrCreatedAndADuplicateDestroysItsOwnObject) {
  auto b = TypeRegistry::Get().Register<Solo>("Solo");
  // Adds the fields of the base class to the registered type; the Again scene sets one of them,
  // dontDestroyOnLoad, and would be refused if the field were unknown.
  WithSingeltonFields(b);
  dir.Write("project.json", R"({ "scenes": ["Main", "Again"] })");
  dir.Write("scenes/Main.json", R"({ "objects": [ { "name": "X" } ] })");
  dir.Write("scenes/Again.json", R"({ "objects": [ { "name": "Copy", "components": [ { "type": "Solo", "dontDestroyOnLoad": false } ] } ] })");
  Runtime rt(RuntimeConfig{}, Content::Load(dir.path()));
  rt.LoadSceneNow("Main");
  // Main contains no Solo, so this call has to create one, on a new object named after the type.
  Solo& first = Solo::Instance();
  EXPECT_EQ(first.gameObject().name, "Solo");
  EXPECT_EQ(&Solo::Instance(), &first);
  // Unlike LoadSceneNow above, this is followed by frames: two steps cover both the scene change
  // and the removal of the duplicate.
  rt.LoadScene("Again");
  rt.Step(0.02);
  rt.Step(0.02);
  // The whole object is gone, not just its Solo component.
  EXPECT_EQ(rt.FindByPath("Copy"), nullptr);
  EXPECT_EQ(&Solo::Instance(), &first);
  EXPECT_EQ(first.awakes, 1);
  EXPECT_NE(rt.FindByPath("Solo"), nullptr);  // survived the load
}

// Records, when content builds it, which runtime is running.
class RuntimeProbe : public Component {
 public:
  // Runs wherever the component is constructed, so it also sees the objects that Content::Load
  // builds for its check, before any scene is loaded into a runtime.
  RuntimeProbe() { seen.push_back(Runtime::CurrentOrNull()); }
  // Shared by all instances, since the probed objects may be gone by the time the test looks. It
  // has to be cleared before each measurement.
  static inline std::vector<Runtime*> seen;
};

TEST_F(ContentTest, TheCheckAtLoadRunsWithoutARuntimeAndLeavesTheRunningOneAndItsClockAlone) {
  TypeRegistry::Get().Register<RuntimeProbe>("RuntimeProbe");
  dir.Write("project.json", R"({ "scenes": ["Main"], "templates": ["T"] })");
  dir.Write("scenes/Main.json", R"({ "objects": [ { "name": "P", "components": [ { "type": "RuntimeProbe" } ] } ] })");
  dir.Write("templates/T.json", R"({ "name": "T", "components": [ { "type": "RuntimeProbe" } ] })");
  Runtime running(RuntimeConfig{});
  // Moves the clock to 2.5 s, a value that a fresh runtime's clock would not show by chance.
  running.Step(2.5);
  RuntimeProbe::seen.clear();
  auto content = Content::Load(dir.path());
  ASSERT_EQ(RuntimeProbe::seen.size(), 2u) << "the scene and the template are each built once";
  // The running runtime is still the current one while the check builds its objects, so the load
  // has not put another in its place, even for a moment.
  EXPECT_EQ(RuntimeProbe::seen[0], &running);
  EXPECT_EQ(RuntimeProbe::seen[1], &running);
  EXPECT_EQ(Runtime::CurrentOrNull(), &running);
  Debug::Log("after the load");
  // NextIndex() - 1 is the index of the line just logged, whose time stamp must come from the
  // running runtime.
  EXPECT_DOUBLE_EQ(LogSink::Get().At(LogSink::Get().NextIndex() - 1).time, 2.5) << "the log keeps the running runtime's clock";
}

}  // namespace
}  // namespace vh
