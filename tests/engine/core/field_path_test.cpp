// Paths through reflected fields: handles, lists, records, world positions, flags, and specs that name
// nothing.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/scene/field_path.h"

namespace hn {
namespace {

// The component that most paths end in. It holds a float, a double and a vector so that the tests
// can compare how each is written as JSON.
class Gauge : public Component {
public:
    // Has the same decimal value as precise on purpose: widened to a double, 0.1f would print as
    // 0.10000000149011612.
    float fill = 0.1f;
    double precise = 0.1;
    Vec2 range{0.3f, 2.5f};
    // Specs use the names given here, so renaming one breaks the paths in the tests.
    static void reflect(Reflect<Gauge>& r) {
        r.field("fill", &Gauge::fill).field("precise", &Gauge::precise).field("range", &Gauge::range);
    }
};

// A plain record, not a component: paths reach it only through a field of its owner, and can go on
// through its handle.
struct Slot {
    Ref<Gauge> gauge;
    int count = 0;
    static void reflect(Record<Slot>& r) { r.field("gauge", &Slot::gauge).field("count", &Slot::count); }
};

// The object every path starts from, with one field for each kind of step: typed handles, a list
// of handles, a generic handle, a record, a list of records and a plain number.
class Board : public Component {
public:
    Ref<Gauge> main;
    std::vector<Ref<Gauge>> gauges;
    Ref<GameObject> panel;
    Ref<Component> anything;
    Slot slot;
    std::vector<Slot> slots;
    int score = 3;
    static void reflect(Reflect<Board>& r) {
        r.field("main", &Board::main)
            .field("gauges", &Board::gauges)
            .field("panel", &Board::panel)
            .field("anything", &Board::anything)
            .field("slot", &Board::slot)
            .field("slots", &Board::slots)
            .field("score", &Board::score);
    }
};

struct FieldPaths : ::testing::Test {
    Engine engine;
    Board* board = nullptr;
    Gauge *g1 = nullptr, *g2 = nullptr;
    GameObject* panel = nullptr;
    // Types are registered first because parse looks names up in the reflection tables. Root is at
    // (10, 0, 0) and A at (1, 2, 3) below it, so g1 has the world position (11, 2, 3). The null
    // entries in the lists check that a gap reads as null and keeps its place.
    void SetUp() override {
        Reflection::add<Gauge>("Gauge");
        Reflection::add<Board>("Board");
        GameObject* root = engine.createObject("Root");
        root->transform().setPosition({10, 0, 0});
        board = root->addComponent<Board>();
        GameObject* a = engine.createObject("A", &root->transform());
        a->transform().setLocalPosition({1, 2, 3});
        g1 = a->addComponent<Gauge>();
        GameObject* b = engine.createObject("B", &root->transform());
        g2 = b->addComponent<Gauge>();
        g2->fill = 0.75f;
        panel = engine.createObject("Panel", &root->transform());
        board->main = g1;
        board->gauges = {g1, g2, nullptr};
        board->panel = panel;
        board->slot.gauge = g2;
        board->slots = {{g1, 1}, {nullptr, 2}};
    }
    // Parses and reads in one go, from board. A failure is recorded with its spec and leaves JSON
    // null or a partial value, so the remaining cases still run.
    nlohmann::json read(const std::string& spec) {
        std::string err;
        auto p = FieldPath::parse(spec, err);
        EXPECT_TRUE(p) << spec << ": " << err;
        nlohmann::json out;
        if (p) {
            EXPECT_TRUE(p->read(*board, out, err)) << spec << ": " << err;
        }
        return out;
    }
};

TEST_F(FieldPaths, WalkHandlesListsRecordsPositionsAndFlags) {
    // Turns off one object and one component, so the flag paths have a false to report. The fill
    // of g2 is still expected to read as 0.75, since a disabled component keeps its fields
    // readable.
    panel->setActive(false);
    g2->setEnabled(false);
    struct Case {
        const char* spec;
        const char* value;  // as JSON
    } cases[] = {
        {"Board.score", "3"},
        {"Board.main.fill", "0.1"},  // a float prints as its own shortest decimal
        {"Board.main.precise", "0.1"},
        {"Board.main.range", "[0.3,2.5]"},
        {"Board.main", "\"Root/A\""},  // a handle reads as its object's path
        {"Board.gauges.fill", "[0.1,0.75,null]"},
        {"Board.gauges.enabled", "[true,false,null]"},
        {"Board.main.position", "[11.0,2.0,3.0]"},  // world position
        {"Board.position", "[10.0,0.0,0.0]"},
        {"Board.panel.activeSelf", "false"},
        {"Board.main.activeInHierarchy", "true"},
        {"Board.panel", "\"Root/Panel\""},
        {"Board.slot.gauge.fill", "0.75"},
        {"Board.slot.count", "0"},
        {"Board.slots.gauge.fill", "[0.1,null]"},
        {"Board.slots.count", "[1,2]"},
        {"Board.main.Board.score", "null"},  // a type name steps to that component on the object
        {"Board.Gauge", "null"},
        {"Board.panel.Gauge.fill", "null"},
        {"Board.anything.fill", "null"},  // empty handle: null, the rest unread
    };
    // Compares the dumped text, so the kind of number counts too: an int prints as 2, a float
    // coordinate as 11.0.
    for (const Case& c : cases) EXPECT_EQ(read(c.spec).dump(), c.value) << c.spec;
    // A generic handle to a registered type is read through that type's table.
    board->anything = g2;
    EXPECT_EQ(read("Board.anything.fill").dump(), "0.75");
}

// These specs fail in parse, which sees no object, only the registered types. They cover empty
// parts, unknown names, a type without a field, steps beyond a plain value, and a component's flag
// or field asked of a GameObject handle.
TEST_F(FieldPaths, SpecsThatNameNoTypeOrFieldAreRefused) {
    for (const char* spec :
         {"", "Board", "Board.", ".score", "Nope.score", "Board.nofield", "Board.score.more",
          "Board.main.nofield", "Board.panel.enabled", "Board.panel.fill", "Board.slot.nofield",
          "Board.slots.gauge.nofield", "Board.position.x", "Board..score"}) {
        // Fresh for each spec, so the message checked below comes from this parse.
        std::string err;
        EXPECT_FALSE(FieldPath::parse(spec, err)) << spec;
        EXPECT_FALSE(err.empty()) << spec;
    }
    // Through a handle to a type the tables do not know, a wrong step is found when the value is read.
    std::string err;
    // The field is declared as Ref<Component>, so parse cannot tell which fields its target will
    // have and accepts the step.
    auto p = FieldPath::parse("Board.anything.nofield", err);
    ASSERT_TRUE(p) << err;
    // The handle needs a target here, because an empty one reads as null without looking at the
    // rest of the path.
    board->anything = g1;
    nlohmann::json out;
    EXPECT_FALSE(p->read(*board, out, err));
    // The message must name the step that failed, not just report a failure.
    EXPECT_NE(err.find("nofield"), std::string::npos);
}

}  // namespace
}  // namespace hn
