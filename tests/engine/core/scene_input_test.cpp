// Scene files as a modder or a damaged disk may leave them: every fault is a report naming the file, the
// object and the field; nothing escapes the loader, and what is sound still loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "test_util.h"

using namespace hn;

namespace {

// The component that the scene texts fill in. The names registered in reflect() are both the JSON
// keys and the text that reports quote, as in 'Holder.count', so renaming one breaks the expected
// strings below.
class Holder : public Component {
public:
    int count = 7;
    float speed = 1;
    Ref<GameObject> other;
    Ref<Holder> peer;
    EventList onFire;
    // Starts at -1, which none of the bindings pass, so a call that never arrived is visible.
    int got = -1;
    void hit(int v) { got = v; }
    static void reflect(Reflect<Holder>& r) {
        r.field("count", &Holder::count)
            .field("speed", &Holder::speed)
            .field("other", &Holder::other)
            .field("peer", &Holder::peer)
            .field("onFire", &Holder::onFire)
            .method("hit", &Holder::hit);
    }
};

// Gives each test an engine whose assets root is a temporary folder. load() replaces the one scene
// file, loads it at once and returns the reports as text.
struct SceneInput : ::testing::Test {
    std::filesystem::path dir;
    Engine engine;
    void SetUp() override {
        // Must come before a load, since scene files refer to the component by this string.
        Reflection::add<Holder>("Holder");
        // The process id keeps test processes running side by side out of each other's folder;
        // tests within one process reuse the path after TearDown has removed it.
        dir = std::filesystem::temp_directory_path() / ("hn_scene_input_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        engine.setAssetsRoot(dir.string());
        // The scene's position in this table, 0, is the index load() asks for.
        engine.setBuildTable({"scenes/a.json"});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) {
        // Binary mode stores the bytes exactly as given, so byte offsets in reports match the
        // string. The temporary stream closes at the end of the statement, so the file is complete
        // before it is loaded.
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    std::vector<std::string> load(const std::string& text) {
        write("scenes/a.json", text);
        std::vector<SceneReport> r;
        // Loads immediately and collects the problems in r, so no frame has to run before they can
        // be read.
        engine.loadSceneNow(0, &r);
        std::vector<std::string> out;
        for (auto& x : r) out.push_back(x.toString());
        return out;
    }
};

// Builds a chain of objects as JSON text. The innermost empty object counts too: nested(2) is an L
// holding an L holding an unnamed object, so the chain is levels + 1 deep.
std::string nested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "L", "children": [)";
    s += "{}";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// Shared by several tests. A scene sees these ids only if it includes the file this text is
// written to.
const char* kTemplates = R"({"templates": [
    {"id": "Btn", "name": "Btn", "components": [{"type": "Holder"}]},
    {"id": "Gun", "name": "Gun", "components": [{"type": "Holder"}]}]})";

TEST_F(SceneInput, EveryBadValueIsReportedWithFileObjectAndField) {
    write("templates/t.json", kTemplates);
    struct Case {
        const char* what;
        std::string scene;
        // Matched as a substring of a report, so an entry may leave out the object part.
        std::string report;  // part of one report, after the file name
    };
    // Far longer than the 1000 characters allowed for a report, so quoting the name in full would
    // fail the check below.
    const std::string huge(50000, 'T');
    // 4294967297 is 2^32 + 1, which becomes 1 when cut to 32 bits: a valid layer and a valid int,
    // so the range has to be checked before narrowing. 1e300 and -1e39 are valid doubles beyond
    // the float limit of about 3.4e38. In the NUL case the JSON before it is 15 characters long,
    // at offsets 0 to 14, which puts the NUL at offset 15.
    const Case cases[] = {
        {"object name a number", R"({"name": "R", "objects": [{"name": 5}]})",
         "object 'GameObject' field 'name': expected a string"},
        {"scene name a number", R"({"name": [1], "objects": []})", "field 'name': expected a string"},
        {"layer that wraps to 1", R"({"objects": [{"name": "O", "layer": 4294967297}]})",
         "object 'O' field 'layer': expected a layer 0..31"},
        {"negative layer", R"({"objects": [{"name": "O", "layer": -1}]})", "expected a layer 0..31"},
        {"int past 32 bits", R"({"objects": [{"name": "O", "components": [{"type": "Holder", "count": 4294967297}]}]})",
         "object 'O' field 'Holder.count': wrong value: integer out of range"},
        {"float past the float range",
         R"({"objects": [{"name": "O", "components": [{"type": "Holder", "speed": 1e300}]}]})",
         "field 'Holder.speed': wrong value: number out of the float range"},
        {"position past the float range", R"({"objects": [{"name": "O", "transform": {"position": [0, -1e39, 0]}}]})",
         "field 'transform.position': number out of the float range"},
        {"binding argument past 32 bits",
         R"({"objects": [{"id": "o", "name": "O", "components": [{"type": "Holder",
             "onFire": [{"target": "#o", "method": "hit", "arg": 9999999999}]}]}]})",
         "method 'hit' takes an int in the 32-bit range"},
        {"component overridden twice in one set",
         R"({"include": ["templates/t.json"], "objects": [{"id": "b", "instance": "Btn", "name": "B", "set": {
             ":Holder": {"onFire": [{"target": "#b", "method": "hit", "arg": 1}]},
             "Holder": {"onFire": [{"target": "#b", "method": "hit", "arg": 2}]}}}]})",
         "object 'B' field 'set.Holder': overrides the same component as ':Holder'; ignored"},
        {"field given in components and again in set",
         R"({"objects": [{"id": "o", "name": "O",
             "components": [{"type": "Holder", "onFire": [{"target": "#o", "method": "hit"}]}],
             "set": {"Holder": {"onFire": [{"target": "#o", "method": "hit"}]}}}]})",
         "field 'Holder.onFire': set twice in this file; the first value is kept"},
        {"binding to a template", R"({"include": ["templates/t.json"], "objects": [{"name": "O", "components": [
             {"type": "Holder", "onFire": [{"target": "#Gun", "method": "hit", "arg": 1}]}]}]})",
         "object 'O' field 'Holder.onFire': #Gun is a template, not an object of the scene"},
        {"component reference to a template", R"({"include": ["templates/t.json"], "objects": [
             {"name": "O", "components": [{"type": "Holder", "peer": "#Gun"}]}]})",
         "field 'Holder.peer': #Gun is a template"},
        {"object argument that is no reference",
         R"({"objects": [{"name": "O", "components": [{"type": "Holder", "peer": "x"}]}]})",
         "field 'Holder.peer': wrong value"},
        {"50 KB type name", R"({"objects": [{"name": "O", "components": [{"type": ")" + huge + R"("}]}]})",
         "object 'O': unknown component type 'TTTT"},
        {"absolute include", R"({"include": ["/etc/passwd"], "objects": []})", "is an absolute path"},
        {"include leaving the assets", R"({"include": ["templates/../../x.json"], "objects": []})",
         "leaves the assets folder"},
        {"include naming a folder", R"({"include": ["templates"], "objects": []})", "not a regular file (a folder)"},
        {"include that is no object", R"({"include": ["templates/list.json"], "objects": []})",
         "a template file is a JSON object"},
        {"text after a NUL byte", std::string(R"({"objects": []})") + '\0' + "junk", "a NUL byte at offset 15"},
        {"5,000 levels of children", R"({"objects": [)" + nested(5000) + "]}", "nested deeper than 512 levels"},
        {"200 levels of children", R"({"objects": [)" + nested(200) + "]}",
         "objects nested deeper than 128 levels; the rest is skipped"},
    };
    // Valid JSON whose top level is an array. It has to exist before the loop, or its case would
    // report a missing file instead.
    write("templates/list.json", "[1, 2]");
    // The two depth cases meet different limits. Each level adds an object and an array, so 5000
    // levels exceed the 512 allowed for the JSON itself, while 200 levels come to about 400
    // brackets, parse, and are then stopped by the limit of 128 objects.
    for (const Case& c : cases) {
        std::vector<std::string> reports;
        // The vector is declared outside the macro so that the result is still there for the
        // checks that follow.
        ASSERT_NO_THROW(reports = load(c.scene)) << c.what;
        bool found = false;
        for (auto& r : reports) {
            // Applies to every report of the case, including side reports, not just the expected
            // one.
            EXPECT_NE(r.find("a.json"), std::string::npos) << c.what << ": " << r;
            EXPECT_LT(r.size(), 1000u) << c.what << ": quoted input is cut short";
            found = found || r.find(c.report) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.what << ": no report with \"" << c.report << "\" among " << reports.size()
                           << (reports.empty() ? std::string() : ", first: " + reports[0]);
    }
}

TEST_F(SceneInput, TheFirstOfTwoOverridesStandsAndItsBindingsResolve) {
    write("templates/t.json", kTemplates);
    // ':Holder' and 'Holder' name the same component, and the arguments 1 and 2 tell which
    // override won.
    load(R"({"include": ["templates/t.json"], "objects": [{"id": "b", "instance": "Btn", "name": "B", "set": {
        ":Holder": {"onFire": [{"target": "#b", "method": "hit", "arg": 1}]},
        "Holder": {"onFire": [{"target": "#b", "method": "hit", "arg": 2}]}}}]})");
    GameObject* b = engine.find("B");
    ASSERT_TRUE(b);
    auto* h = b->getComponent<Holder>();
    // A single binding shows that the second list was neither appended nor put in place of the
    // first.
    ASSERT_EQ(h->onFire.bindings.size(), 1u);
    h->onFire.invoke();
    // The value arrives only if '#b' was resolved to the instance itself.
    EXPECT_EQ(h->got, 1);
}

TEST_F(SceneInput, NestingUpToTheLimitBuildsAndDeeperStopsAtTheLimit) {
    // With the innermost object the chain is exactly kMaxSceneDepth deep, the largest that must
    // load whole.
    load(R"({"objects": [)" + nested(kMaxSceneDepth - 1) + "]}");
    // Follows first children down from the first root and counts the objects passed. It reads
    // roots().front(), so the list must not be empty; both uses are guarded by an ASSERT.
    auto depth = [&] {
        int d = 0;
        for (Transform* t = &engine.roots().front()->transform(); t; t = t->childCount() ? t->getChild(0) : nullptr) ++d;
        return d;
    };
    ASSERT_FALSE(engine.roots().empty());
    EXPECT_EQ(depth(), kMaxSceneDepth);
    // 40 levels too many: the objects within the limit are still built and only the rest is
    // dropped, so the same depth is expected again.
    auto reports = load(R"({"objects": [)" + nested(kMaxSceneDepth + 40) + "]}");
    EXPECT_FALSE(reports.empty());
    ASSERT_FALSE(engine.roots().empty());
    EXPECT_EQ(depth(), kMaxSceneDepth);
}

TEST_F(SceneInput, AnInstanceThatWouldNestTooDeepIsRefused) {
    // The template alone is 102 objects deep: D, 100 levels and the innermost object. That is
    // within the limit of 128, so the template itself is acceptable.
    std::string deepTemplate = R"({"templates": [{"id": "Deep", "name": "D", "children": [)" + nested(100) + "]}]}";
    write("templates/deep.json", deepTemplate);
    std::string scene = R"({"include": ["templates/deep.json"], "objects": [)";
    std::string tail;
    for (int i = 0; i < 40; ++i) {
        // Each pass opens one object here and stores its closing brackets in tail, which is
        // appended after the instance to balance the text.
        scene += R"({"name": "P", "children": [)";
        tail += "]}";
    }
    // The instance sits under 40 parents, so 40 + 102 = 142 levels would result. Neither part is
    // too deep alone; the depth has to be judged where the instance is placed.
    scene += R"({"instance": "Deep", "name": "Inner"})" + tail + "]}";
    auto reports = load(scene);
    bool found = false;
    for (auto& r : reports) found = found || r.find("object 'Inner' field 'instance': objects nested deeper") != std::string::npos;
    EXPECT_TRUE(found);
    // The instance is refused as a whole, not cut off at the limit, so not even its top object
    // exists.
    EXPECT_FALSE(engine.find("Inner"));
}

}  // namespace
