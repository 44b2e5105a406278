/*
 * Loads small JSON scenes from a temporary folder and checks the objects that result: field
 * values, references, event bindings, templates and instances, scene switching and the order of
 * lifecycle calls. The fixture registers the component types, points the engine at the folder and
 * fills a build table of two scenes. A test then writes its files, loads by table index, and
 * inspects both the reports and the live objects. Lifecycle calls are read from a shared log in
 * the test helpers, which has to be cleared before the part being measured.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

enum class Mode { Off, Slow, Fast };
}
// The strings follow the order of the enumerators, so a new mode needs its name at the same
// position. Scene files use these names: "Fast" loads as Mode::Fast.
HN_ENUM_NAMES(Mode, "Off", "Slow", "Fast");

namespace {

// A plain record, not a component: it lives by value in Sample::route and is filled from one JSON
// object per list entry.
struct Waypoint {
    Vec3 at;
    float wait = 0;
    static void reflect(Record<Waypoint>& r) { r.field("at", &Waypoint::at).field("wait", &Waypoint::wait); }
};

class Sample : public Component {
public:
    // The default doubles as evidence: a rejected value in a scene must leave 7 in place.
    int count = 7;
    float speed = 1;
    bool flag = false;
    std::string label;
    Color tint;
    Quat turn;
    Mode mode = Mode::Off;
    Ref<GameObject> other;
    Ref<Sample> peer;
    std::vector<Ref<Transform>> points;
    std::vector<Waypoint> route;
    EventList onFire;
    // Registered with sceneIndex(), so the loader checks it against the build table as well as its
    // type; with two scenes, 9 is reported.
    int target = 0;
    int got = -1;
    void hit(int v) { got = v; }
    void fire() { onFire.invoke(); }
    // Ties the JSON keys to the members. Methods must be registered as well before an event
    // binding in a scene can name them.
    static void reflect(Reflect<Sample>& r) {
        r.field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("flag", &Sample::flag)
            .field("label", &Sample::label)
            .field("tint", &Sample::tint)
            .field("turn", &Sample::turn)
            .field("mode", &Sample::mode)
            .field("other", &Sample::other)
            .field("peer", &Sample::peer)
            .field("points", &Sample::points)
            .field("route", &Sample::route)
            .field("onFire", &Sample::onFire)
            .field("target", &Sample::target)
            .sceneIndex()
            .method("hit", &Sample::hit)
            .method("fire", &Sample::fire);
    }
};

struct SceneFiles : ::testing::Test {
    std::filesystem::path dir;
    Engine engine;
    void SetUp() override {
        // Types have to be known before the first load, because scenes name them by these strings.
        Reflection::add<Sample>("Sample");
        Reflection::add<Probe>("Probe");
        dir = std::filesystem::temp_directory_path() / ("hn_scene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        engine.setAssetsRoot(dir.string());
        // Makes 0 and 1 the valid scene indices; the tests rely on 7 and 9 being outside.
        engine.setBuildTable({"scenes/a.json", "scenes/b.json"});
        // The call log is shared between tests, so entries left by an earlier one would spoil the
        // exact comparisons.
        calls().clear();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::vector<SceneReport> load(int index) {
        std::vector<SceneReport> r;
        engine.loadSceneNow(index, &r);
        return r;
    }
};

TEST_F(SceneFiles, FieldsReferencesRecordsAndEventsLoad) {
    // A refers to '#b' although b only appears further down as its child, so references can be
    // resolved only once the objects exist. The same '#b' serves as an object, a Sample or a
    // Transform, depending on the type of the field.
    write("scenes/a.json", R"({
      "name": "First",
      "objects": [
        {"id": "a", "name": "A", "tag": "Player1", "layer": 3,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
         "components": [{"type": "Sample", "count": 3, "speed": 2.5, "flag": true, "label": "hi",
           "tint": "#ff000080", "mode": "Fast", "other": "#b", "peer": "#b", "points": ["#b", "#a"],
           "route": [{"at": [1, 0, 0], "wait": 2}], "target": 1,
           "onFire": [{"target": "#b", "method": "hit", "arg": 42}]}],
         "children": [{"id": "b", "name": "B", "components": [{"type": "Sample"}]}]}
      ]})");
    auto reports = load(0);
    // The message is evaluated only when the check fails, so reports[0] is not touched while the
    // list is empty.
    ASSERT_TRUE(reports.empty()) << reports[0].toString();
    EXPECT_EQ(engine.activeScene().name, "First");
    GameObject* a = engine.find("A");
    ASSERT_TRUE(a);
    auto* s = a->getComponent<Sample>();
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->label, "hi");
    // The last two hex digits of the colour are its alpha: 80 is 128, or about 0.502.
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s->mode, Mode::Fast);
    GameObject* b = engine.find("A/B");
    ASSERT_TRUE(b);
    EXPECT_EQ(s->other.get(), b);
    EXPECT_EQ(s->peer.get(), b->getComponent<Sample>());
    ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(s->points[1].get(), &a->transform());
    ASSERT_EQ(s->route.size(), 1u);
    EXPECT_FLOAT_EQ(s->route[0].wait, 2);
    EXPECT_EQ(a->layer(), 3);
    // A yaw of 90 degrees turns forward from +z to +x, which shows the angles are read as degrees.
    EXPECT_NEAR(a->transform().forward().x, 1, 1e-5);
    // Runs the whole binding: fire() invokes onFire, which calls hit(42) on B's Sample.
    s->fire();
    EXPECT_EQ(b->getComponent<Sample>()->got, 42);
}

TEST_F(SceneFiles, BadDataIsReportedWithFileObjectAndField) {
    // X2 exists but has no components, so its binding fails on the method, whereas '#missing'
    // fails on the object. One load has to report all of these without stopping at the first.
    write("scenes/a.json", R"({"objects": [
        {"name": "X", "components": [
            {"type": "Nope"},
            {"type": "Sample", "bogus": 1, "count": "three", "other": "#missing", "target": 9,
             "onFire": [{"target": "#X2", "method": "nothing"}]}]},
        {"id": "X2", "name": "Y"}
    ]})");
    auto reports = load(0);
    std::vector<std::string> text;
    for (auto& r : reports) text.push_back(r.toString());
    auto has = [&](const std::string& needle) {
        for (auto& t : text)
            if (t.find(needle) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("object 'X': unknown component type 'Nope'"));
    EXPECT_TRUE(has("field 'Sample.bogus': unknown field"));
    EXPECT_TRUE(has("field 'Sample.count': wrong value"));
    EXPECT_TRUE(has("field 'Sample.other': unresolved reference #missing"));
    EXPECT_TRUE(has("field 'Sample.target': scene index 9 is outside the build table"));
    EXPECT_TRUE(has("no component on #X2 has a bindable method 'nothing'"));
    for (auto& t : text) EXPECT_NE(t.find("a.json"), std::string::npos) << t;
    // The good parts still load.
    EXPECT_TRUE(engine.find("X"));
    // "three" is no int, so the field keeps its default.
    EXPECT_EQ(engine.find("X")->getComponent<Sample>()->count, 7);
}

TEST_F(SceneFiles, TemplatesInstancesAndDeepCopies) {
    std::filesystem::create_directories(dir / "templates");
    // Pie's own field points at its child, which shows later whether copying redirects references
    // within the subtree.
    write("templates/t.json", R"({"templates": [
        {"id": "Pie", "name": "Pie", "tag": "pirog", "components": [{"type": "Sample", "count": 5, "other": "#PieTop"}],
         "children": [{"id": "PieTop", "name": "Top"}]}]})");
    // The instance overrides count, 9 instead of 5, and the spawner refers to the template itself,
    // which a GameObject field may do.
    write("scenes/a.json", R"({"include": ["templates/t.json"], "objects": [
        {"instance": "Pie", "name": "Pie1", "set": {"Sample": {"count": 9}}},
        {"id": "spawner", "name": "Spawner", "components": [{"type": "Sample", "other": "#Pie"}]}
    ]})");
    auto reports = load(0);
    ASSERT_TRUE(reports.empty()) << reports[0].toString();
    GameObject* pie1 = engine.find("Pie1");
    ASSERT_TRUE(pie1);
    EXPECT_EQ(pie1->getComponent<Sample>()->count, 9);
    // A reference inside the copied subtree points at the copy.
    ASSERT_EQ(pie1->transform().childCount(), 1);
    // Pointing at the child of this copy, not the template's, keeps instances independent of each
    // other.
    EXPECT_EQ(pie1->getComponent<Sample>()->other.get(), &pie1->transform().getChild(0)->gameObject());
    // Templates are never found, but instantiate copies them with their values.
    EXPECT_EQ(engine.findGameObjectsWithTag("pirog").size(), 1u);
    GameObject* tpl = engine.find("Spawner")->getComponent<Sample>()->other.get();
    ASSERT_TRUE(tpl && tpl->isTemplate());
    // Copies the template, so count is 5 again: the override to 9 belonged to Pie1 alone.
    GameObject* copy = engine.instantiate(*tpl, Vec3{0, 5, 0}, Quat{});
    EXPECT_EQ(copy->getComponent<Sample>()->count, 5);
    EXPECT_FLOAT_EQ(copy->transform().position().y, 5);
    EXPECT_EQ(engine.findGameObjectsWithTag("pirog").size(), 2u);
}

TEST_F(SceneFiles, AReferenceWithAPathReachesInsideAnInstance) {
    std::filesystem::create_directories(dir / "templates");
    write("templates/t.json", R"({"templates": [
        {"id": "Rig", "name": "Rig", "children": [{"id": "RigBody", "name": "Body",
                                                   "children": [{"name": "Head"}]}]}]})");
    // After the id, a path goes by object names, not ids: the child is reached as Body although
    // its id is RigBody. The instance gives no name and so keeps the template's, Rig.
    write("scenes/a.json", R"({"include": ["templates/t.json"], "objects": [
        {"id": "rigA", "instance": "Rig"},
        {"name": "User", "components": [{"type": "Sample", "other": "#rigA/Body/Head", "target": 0,
                                         "points": ["#rigA/Body", "#rigA/Nope", "#rigA/Body/"]}]}
    ]})");
    auto reports = load(0);
    // One report for the missing child Nope and one for the path ending in a slash; the two good
    // paths give none.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].toString().find("unresolved reference #rigA/Nope: no child 'Nope'"), std::string::npos)
        << reports[0].toString();
    auto* s = engine.find("User")->getComponent<Sample>();
    EXPECT_EQ(s->other.get(), engine.find("Rig/Body/Head"));
    // Only the first entry is pinned down; what the failed ones leave in the list is not fixed
    // here.
    ASSERT_GE(s->points.size(), 1u);
    EXPECT_EQ(s->points[0].get(), &engine.find("Rig/Body")->transform());
}

TEST_F(SceneFiles, SceneLoadIsDeferredLastRequestWinsAndPersistentObjectsSurvive) {
    write("scenes/a.json", R"({"name": "A", "objects": [{"name": "InA", "components": [{"type": "Probe"}]}]})");
    write("scenes/b.json", R"({"name": "B", "objects": [{"name": "InB"}]})");
    load(0);
    GameObject* keeper = engine.createObject("Keeper");
    // Set before the switch, since this is what lets the object outlive the scene.
    keeper->setPersistent(true);
    std::vector<std::string> changes;
    engine.activeSceneChanged().subscribe([&](const SceneInfo& a, const SceneInfo& b) { changes.push_back(a.name + ">" + b.name); });
    engine.activeSceneChanged().subscribe([&](const SceneInfo&, const SceneInfo& b) { changes.push_back("2:" + b.name); });
    // Drops the entries from loading scene A, so the log shows only the switch.
    calls().clear();
    EXPECT_TRUE(engine.loadScene(0));
    EXPECT_TRUE(engine.loadScene("B"));
    // An index outside the table is refused at once and leaves the pending request for B in place.
    EXPECT_FALSE(engine.loadScene(7));
    EXPECT_TRUE(engine.find("InA"));  // not yet
    engine.frame(0.1);
    EXPECT_EQ(engine.activeScene().index, 1);
    EXPECT_FALSE(engine.find("InA"));
    EXPECT_TRUE(engine.find("InB"));
    EXPECT_TRUE(engine.find("Keeper"));
    // An object removed by the switch is disabled first, then destroyed.
    EXPECT_NE(joined().find("p.disable p.destroy"), std::string::npos);
    // Two accepted requests cause a single change, straight from A to B, and the subscribers hear
    // of it in the order they subscribed.
    EXPECT_EQ(changes, (std::vector<std::string>{"A>B", "2:B"}));
}

TEST_F(SceneFiles, EveryObjectIsCreatedAndEnabledBeforeAnyStart) {
    write("scenes/a.json", R"({"objects": [
        {"name": "One", "components": [{"type": "Probe"}]},
        {"name": "Two", "active": false, "components": [{"type": "Probe"}]},
        {"name": "Three", "components": [{"type": "Probe"}]}]})");
    load(0);
    engine.frame(0.1);
    // The inactive object adds nothing, not even an awake, so there are two of each call. Awake
    // and enable come in pairs per object while loading; the frame then runs both starts, both
    // updates and both late updates in turn.
    EXPECT_EQ(joined(), "p.awake p.enable p.awake p.enable p.start p.start p.update p.update p.late p.late");
}

}  // namespace
