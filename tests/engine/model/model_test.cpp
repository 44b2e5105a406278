// glTF models: a skinned two-bone strip read from a file built here, its node tree in a scene, its clip
// driving the bones through an Animator, and a table of broken files that must be refused cleanly.
#include <gtest/gtest.h>

#include <tiny_gltf.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/register_anim.h"
#include "engine/core/engine.h"
#include "engine/model/model.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"

namespace hn::test {
namespace {

using nlohmann::json;

// Takes three bytes at a time into a 24-bit number and emits it as four 6-bit characters, then
// pads a tail of one or two bytes with '='. Bytes go through uint8_t first because a plain char
// may be negative and would smear sign bits over its neighbours. An empty string gives an empty
// string.
std::string base64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, since size() is unsigned and the subtraction
    // would wrap for inputs shorter than two bytes. The loop leaves i on the first byte not yet
    // encoded.
    for (; i + 2 < in.size(); i += 3) {
        uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
    }
    // One byte left gives 8 bits, so two characters and "==". Two bytes left give 16 bits, so
    // three characters and "=": "Ma" is 0x4D6100 after the shifts, which splits into 19, 22 and 4
    // and comes out as "TWE=".
    if (i + 1 == in.size()) {
        uint32_t v = uint8_t(in[i]) << 16;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += k[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

/// A glTF document of a 2 m strip along +X skinned to two bones (the joint at x = 1), with a material and
/// an animation "bend" that turns the outer bone 90 degrees about Z over a second.
struct StripFile {
    // Raw bytes of the one buffer, and the document without its "buffers" entry. text() joins the
    // two, so a test may change either one up to that call.
    std::string bin;
    json doc;

    // Appends the elements as they lie in memory and returns the byte offset where they start,
    // which the caller hands to view(). The start is padded to a multiple of four, so float data
    // stays aligned whatever was put before it.
    template <class T>
    size_t put(const std::vector<T>& v) {
        while (bin.size() % 4) bin += '\0';
        size_t at = bin.size();
        bin.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
        return at;
    }
    void view(size_t offset, size_t bytes) {
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
    }
    // Views and accessors are referred to by their position in the arrays, so the order of the
    // calls is what gives them their numbers. The constructor adds one of each at a time, which
    // keeps accessor n on view n.
    void accessor(int view, int componentType, size_t count, const char* type) {
        doc["accessors"].push_back(
            {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    }

    StripFile() {
        // Two rows of three vertices: 0, 1, 2 along y = 0 and 3, 4, 5 above them at y = 0.1, with
        // x = 0, 1, 2 in each row. The four triangles cover the two squares between them.
        std::vector<float> pos = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0.1f, 0, 1, 0.1f, 0, 2, 0.1f, 0};
        std::vector<uint16_t> idx = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
        std::vector<uint8_t> joints;
        std::vector<float> weights;
        for (int i = 0; i < 6; ++i) {
            // The column, 0 to 2, decides the weights: column 0 hangs wholly on the first joint,
            // column 2 wholly on the second, and column 1, right at the joint, takes half of each.
            // Both rows get the same values, and each set sums to 1.
            int c = i % 3;
            joints.insert(joints.end(), {0, 1, 0, 0});
            float w0 = c == 0 ? 1.0f : c == 1 ? 0.5f : 0.0f;
            weights.insert(weights.end(), {w0, 1 - w0, 0, 0});
        }
        // Column by column, as glTF stores matrices, so the translation is in the last four
        // numbers. The second matrix moves x by -1, undoing the outer bone's rest position at x =
        // 1; in the rest pose the skin therefore stays where the vertices were put.
        std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  0, 0, 1,
                                  1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1};
        // Sine and cosine of 45 degrees, the half angle of a 90 degree turn. In x, y, z, w order
        // the two keys are no turn at time 0 and (0, 0, s, s), 90 degrees about Z, at time 1.
        float s = std::sqrt(0.5f);
        std::vector<float> times = {0, 1};
        std::vector<float> rots = {0, 0, 0, 1, 0, 0, s, s};
        // The scene has two roots, nodes 0 and 3: the bones' tree and the skinned body lie side by
        // side, so neither is a parent of the other.
        doc = {{"asset", {{"version", "2.0"}}},
               {"scene", 0},
               {"scenes", {{{"nodes", {0, 3}}}}},
               {"bufferViews", json::array()},
               {"accessors", json::array()}};
        size_t o;
        // Each of these lines stores one array and describes it. The accessor numbers that result
        // are 0 positions, 1 indices, 2 joints, 3 weights, 4 inverse bind matrices, 5 key times
        // and 6 key rotations; the rest of the document and the broken cases below use them by
        // number. The component type goes with the vector's element: 5126 for float, 5123 for
        // uint16_t, 5121 for uint8_t.
        o = put(pos), view(o, pos.size() * 4), accessor(0, 5126, 6, "VEC3");
        doc["accessors"][0]["min"] = {0, 0, 0};
        doc["accessors"][0]["max"] = {2, 0.1, 0};
        o = put(idx), view(o, idx.size() * 2), accessor(1, 5123, 12, "SCALAR");
        o = put(joints), view(o, joints.size()), accessor(2, 5121, 6, "VEC4");
        o = put(weights), view(o, weights.size() * 4), accessor(3, 5126, 6, "VEC4");
        o = put(ibm), view(o, ibm.size() * 4), accessor(4, 5126, 2, "MAT4");
        o = put(times), view(o, times.size() * 4), accessor(5, 5126, 2, "SCALAR");
        o = put(rots), view(o, rots.size() * 4), accessor(6, 5126, 2, "VEC4");
        // Node numbers follow this order. Children, the skin's joints and the animation target all
        // refer to them, so a node inserted in the middle would shift every one of those.
        doc["nodes"] = {{{"name", "Armature"}, {"children", {1}}},
                        {{"name", "Bone0"}, {"children", {2}}},
                        {{"name", "Bone1"}, {"translation", {1, 0, 0}}},
                        {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}};
        json primitive = {{"attributes", {{"POSITION", 0}, {"JOINTS_0", 2}, {"WEIGHTS_0", 3}}},
                          {"indices", 1},
                          {"material", 0}};
        doc["meshes"] = json::array();
        doc["meshes"].push_back({{"name", "strip"}, {"primitives", json::array({primitive})}});
        doc["materials"] = {{{"name", "skin"},
                             {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1, 1}}}},
                             {"doubleSided", true}}};
        // JOINTS_0 values index this list, not the nodes: joint 0 is node 1 (Bone0) and joint 1 is
        // node 2 (Bone1).
        doc["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", 4}}};
        json channel = {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}};
        json sampler = {{{"input", 5}, {"output", 6}}};
        doc["animations"] = json::array();
        doc["animations"].push_back(
            {{"name", "bend"}, {"extras", {{"loop", true}}}, {"samplers", sampler}, {"channels", channel}});
        // Shares the sampler and channel of "bend" and differs in having no extras, which makes it
        // the counterpart for the loop flag.
        doc["animations"].push_back({{"name", "death1"}, {"samplers", sampler}, {"channels", channel}});
    }
    // Works on a copy, so doc never holds the buffer and text() can be called repeatedly.
    // byteLength is taken from bin as it is now: a test that shortens bin gets a buffer that
    // agrees with itself but no longer covers its views.
    std::string text() {
        json d = doc;
        d["buffers"] = {
            {{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + base64(bin)}}};
        return d.dump();
    }
    /// The same model as a .glb.
    std::string glb() {
        tinygltf::TinyGLTF io;
        tinygltf::Model m;
        std::string err, warn;
        std::string t = text();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(io.LoadASCIIFromString(&m, &err, &warn, t.c_str(), static_cast<unsigned>(t.size()), ""))
            << err;
        std::stringstream out;
        // The last two arguments turn pretty printing off and binary output on.
        io.WriteGltfSceneToStream(&m, out, false, true);
        return out.str();
    }
};

// GoogleTest builds a new fixture for each test, so each has its own Engine. The asset cache and
// the type registrations are reached through static calls and are not tied to that Engine, which
// is why SetUp and TearDown deal with them.
struct ModelTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        Assets::clearCache();
        registerRenderTypes();
        registerAnimTypes();
        registerModelTypes();
    }
    void TearDown() override {
        // Cleared on the way out as well as in, so models and controllers put under fixed names
        // here do not reach tests of other fixtures. The query is a static member too and would
        // outlast the test in the same way.
        Assets::clearCache();
        Animator::visibilityQuery = nullptr;
    }
    // The bytes come from memory, so the name needs no file behind it; it is what error messages
    // quote. The strip carries its buffer in a data URI and refers to nothing outside itself.
    std::shared_ptr<Model> read(const std::string& name, const std::string& bytes, std::string& err) {
        return Model::fromBytes(name, bytes, "", err);
    }
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ModelTest, ReadsMeshSkinMaterialNodesAndClipsFromGltfAndGlb) {
    StripFile f;
    // Both encodings must yield the same model, so one set of checks serves for both. An ASSERT
    // that fails for the text form ends the test before the binary form is tried.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "glb" : "gltf");
        std::string err;
        auto m = read(binary ? "models/strip.glb" : "models/strip.gltf", binary ? f.glb() : f.text(), err);
        ASSERT_TRUE(m) << err;
        EXPECT_TRUE(m->problems.empty());
        ASSERT_EQ(m->nodes.size(), 4u);
        // A path joins the names from the root down to the node with '/'. The clip's track further
        // down carries the same string, and that is how an animated node is found again in a
        // scene.
        EXPECT_EQ(m->nodes[2].path, "Armature/Bone0/Bone1");
        expectNear(m->nodes[2].position, {-1, 0, 0});  // X mirrored into the engine's handedness
        ASSERT_EQ(m->meshes.size(), 1u);
        auto mesh = m->meshFor(0, 0);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->vertexCount(), 6);
        EXPECT_EQ(mesh->bindposes().size(), 2u);
        EXPECT_EQ(mesh->boneWeights().size(), 6u);
        EXPECT_EQ(mesh->indexFormat(), IndexFormat::UInt16);
        expectNear(mesh->vertices()[2], {-2, 0, 0});
        // Mirroring turns the winding round: the first triangle (0, 1, 4) becomes (0, 4, 1).
        EXPECT_EQ(mesh->triangles()[1], 4u);
        ASSERT_EQ(m->materials.size(), 1u);
        EXPECT_EQ(m->materials[0]->color(), (Color{0.5f, 0.25f, 1, 1}));
        EXPECT_TRUE(m->materials[0]->doubleSided());
        ASSERT_TRUE(m->clip("bend"));
        EXPECT_FLOAT_EQ(m->clip("bend")->length, 1);
        EXPECT_TRUE(m->clip("bend")->loop);     // its extras say so
        EXPECT_FALSE(m->clip("death1")->loop);  // no extras: plays once
        EXPECT_EQ(m->clip("bend")->tracks.at(0).path, "Armature/Bone0/Bone1");
    }
}

TEST_F(ModelTest, SceneNamesTheModelAndAControllerPlaysItsClipOnTheBones) {
    StripFile f;
    std::string err;
    auto model = read("models/strip.gltf", f.text(), err);
    ASSERT_TRUE(model) << err;
    // Puts the model into the cache under the very name the scene uses, so the load below needs no
    // model file on disk.
    Assets::put<Model>("models/strip.gltf", model);
    json scene = {{"name", "Strip"},
                  {"objects",
                   {{{"id", "teacher"},
                     {"name", "Teacher"},
                     {"model", "models/strip.gltf"},
                     {"transform", {{"position", {3, 0, 0}}}},
                     {"components", {{{"type", "Animator"}, {"controller", "strip.controller"}}}}}}}};
    // "bend" is marked as looping by its extras, yet the frames below run past its end and expect
    // the last pose. The ":once" after the clip's name therefore has to win over the flag; a
    // looping clip would be back near its start.
    auto ctrl = AnimatorController::fromJson(
        json::parse(R"({"states": [{"name": "bend", "clip": "models/strip.gltf#bend:once"}]})"), "strip",
        err);
    ASSERT_TRUE(ctrl) << err;
    // The same object is put under its own type and under RuntimeAnimatorController, so it can be
    // looked up as either.
    Assets::put<AnimatorController>("strip.controller", ctrl);
    Assets::put<RuntimeAnimatorController>("strip.controller", ctrl);

    std::string path = ::testing::TempDir() + "/strip_scene.json";
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // loader opens it.
        std::ofstream out(path);
        out << scene.dump();
    }
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow(path, 0, &reports));
    // A clean scene gives no reports, so each one becomes a failure that shows its text.
    for (const auto& r : reports) ADD_FAILURE() << r.toString();
    GameObject* root = engine.find("Teacher");
    ASSERT_TRUE(root);
    Transform* bone1 = root->transform().find("Armature/Bone0/Bone1");
    ASSERT_TRUE(bone1);
    Transform* body = root->transform().find("Body");
    ASSERT_TRUE(body);
    auto* skin = body->gameObject().getComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->bones.size(), 2u);
    // Bones follow the order of the skin's joint list, which the vertex weights index. They must
    // be the scene's own transforms, hence the comparison by address: the Animator moves those,
    // and the skin has to follow.
    EXPECT_EQ(skin->bones[1].get(), bone1);
    EXPECT_EQ(skin->rootBone.get(), skin->bones[0].get());
    EXPECT_EQ(skin->sharedMaterials.size(), 1u);

    // 70 frames of 1/60 s make about 1.17 s, against a clip of 1 s.
    for (int i = 0; i < 70; ++i) engine.frame(1.0 / 60);  // past the clip's end: it holds its last key
    // glTF's 90 degrees about Z becomes -90 once X is mirrored; the tip follows the bone.
    Quat q = bone1->localRotation(), want = Quat::angleAxis(-90, {0, 0, 1});
    // q and -q are the same rotation, so the test takes the absolute dot product, which is 1 when
    // the two agree whatever the sign.
    EXPECT_NEAR(std::fabs(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w), 1, 1e-4f);
    std::vector<Vec3> p;
    skin->skinnedVertices(p);
    ASSERT_EQ(p.size(), 6u);
    // The object stands at x = 3 and the outer joint at -1 from it, so at x = 2. Vertex 2 lies one
    // further along -X; turning (-1, 0) by -90 degrees gives (0, 1), which puts it at (2, 1, 0).
    // Vertex 0 hangs on the inner bone alone and has not moved.
    expectNear(p[2], {3 - 1, 1, 0});
    expectNear(p[0], {3, 0, 0});
}

// A scene's "set" on a node the model makes overrides what the model gives it (read once, no report); an
// entry naming no such node or component still reports.
TEST_F(ModelTest, SetOnAModelNodeOverridesWhatTheModelGives) {
    StripFile f;
    std::string err;
    auto model = read("models/strip.gltf", f.text(), err);
    ASSERT_TRUE(model) << err;
    Assets::put<Model>("models/strip.gltf", model);
    // Keys under "set" read as child name, colon, component type. "Body" exists in the model,
    // "Nobody" does not, so one scene covers both the override and the report.
    json scene = {{"name", "Strip"},
                  {"objects",
                   {{{"name", "Teacher"},
                     {"model", "models/strip.gltf"},
                     {"set", {{"Body:SkinnedMeshRenderer", {{"materials", {"mat:#ff0000"}}, {"lightmapIndex", 2}}},
                              {"Nobody:SkinnedMeshRenderer", {{"lightmapIndex", 1}}}}}}}}};
    std::string path = ::testing::TempDir() + "/strip_set_scene.json";
    {
        std::ofstream out(path);
        out << scene.dump();
    }
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow(path, 0, &reports));
    // Exactly one: the entry for "Body" must not be reported merely because the model, not the
    // scene, made that node. The ASSERT also guards reports[0] below.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].toString().find("no child 'Nobody'"), std::string::npos) << reports[0].toString();
    GameObject* root = engine.find("Teacher");
    ASSERT_TRUE(root);
    auto* skin = root->transform().find("Body")->gameObject().getComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->lightmapIndex, 2);
    ASSERT_EQ(skin->sharedMaterials.size(), 1u);
    // Red can only come from the scene, as the strip's own material is (0.5, 0.25, 1). A list of
    // one shows that the override replaced the model's material instead of being added to it.
    EXPECT_EQ(skin->sharedMaterials[0]->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(skin->bones.size(), 2u);  // the rest of what the model gives stays
}

TEST_F(ModelTest, BrokenFilesAreRefusedWithTheFileAndTheFault) {
    StripFile good;
    // make receives a copy of the good strip that it may change, and returns the bytes to read.
    struct Case {
        const char* what;
        std::function<std::string(StripFile&)> make;
        const char* expect;  // part of the message
    };
    // Turns a change to the JSON into a full case: apply it, then serialise. The inner lambda
    // captures f by value because the parameter is gone once edit returns, while the case is run
    // later.
    auto edit = [](std::function<void(json&)> f) {
        return [f](StripFile& s) {
            f(s.doc);
            return s.text();
        };
    };
    // Each case spoils one thing. Some work through the numbers: 600 positions of 12 bytes need
    // 7200 where the view has 72. Reading the indices from byte 0 takes position floats for 16-bit
    // numbers, and the upper half of 1.0f is 16256, far past vertex 5. Using accessor 0 as key
    // output offers three-component positions where a rotation needs four.
    std::vector<Case> cases = {
        {"empty file", [](StripFile&) { return std::string(); }, "models/x.gltf"},
        {"not JSON", [](StripFile&) { return std::string("hello"); }, "models/x.gltf"},
        {"truncated text",
         [](StripFile& s) {
             auto t = s.text();
             return t.substr(0, t.size() / 2);
         },
         "models/x.gltf"},
        {"accessor past its view", edit([](json& d) { d["accessors"][0]["count"] = 600; }), "reaches past"},
        {"index past the vertices",
         edit([](json& d) { d["accessors"][1]["byteOffset"] = 0, d["bufferViews"][1]["byteOffset"] = 0; }),
         "past its 6 vertices"},
        {"missing accessor", edit([](json& d) { d["meshes"][0]["primitives"][0]["indices"] = 42; }),
         "accessor"},
        {"positions of the wrong type", edit([](json& d) { d["accessors"][0]["type"] = "VEC2"; }),
         "POSITION"},
        {"child that does not exist", edit([](json& d) { d["nodes"][0]["children"] = {9}; }),
         "does not exist"},
        {"node with two parents", edit([](json& d) { d["nodes"][3]["children"] = {2}; }),
         "more than one parent"},
        {"joint that does not exist", edit([](json& d) {
             // The strip has nodes 0 to 3, so 7 names nothing, while the list keeps its two
             // entries and still fits the matrices.
             d["skins"][0]["joints"] = {1, 7};
         }),
         "joint"},
        {"weights naming a missing joint", edit([](json& d) {
             // With a single joint left, the weights that name joint 1 point past the list. The
             // two matrices go as well, so their count cannot be the fault that gets reported.
             d["skins"][0]["joints"] = {1};
             d["skins"][0].erase("inverseBindMatrices");
         }),
         "weights joint 1"},
        {"too few inverse bind matrices", edit([](json& d) { d["accessors"][4]["count"] = 1; }),
         "inverse bind"},
        {"animation of a missing node",
         edit([](json& d) { d["animations"][0]["channels"][0]["target"]["node"] = 12; }), "does not exist"},
        {"keys without values", edit([](json& d) { d["animations"][0]["samplers"][0]["output"] = 0; }),
         "components"},
        {"buffer shorter than its views",
         [](StripFile& s) {
             // Positions alone take 72 bytes. text() writes the shorter length as the buffer's
             // own, so it is the views that reach outside it.
             s.bin.resize(40);
             return s.text();
         },
         "models/x.gltf"},
        {"material that does not exist",
         edit([](json& d) { d["meshes"][0]["primitives"][0]["material"] = 3; }), "material 3"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so no damage carries over and good is still whole for the
        // checks after the loop.
        StripFile f = good;
        std::string err;
        auto m = read("models/x.gltf", c.make(f), err);
        EXPECT_FALSE(m);
        EXPECT_NE(err.find("models/x.gltf"), std::string::npos) << err;
        // The file's name alone would pass for any refusal; this part pins the refusal to the
        // intended fault, except in the cases that expect only the name.
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
    // A .glb cut short at every tenth of its length.
    std::string glb = good.glb();
    for (int k = 0; k < 10; ++k) {
        std::string err;
        // k = 0 gives an empty file and k = 9 nine tenths of it; the complete file is never among
        // them.
        EXPECT_FALSE(read("models/x.glb", glb.substr(0, glb.size() * k / 10), err)) << k;
        EXPECT_NE(err.find("models/x.glb"), std::string::npos) << err;
    }
    // Unsupported but well-formed parts are left out and reported, not refused.
    StripFile lines = good;
    // Mode 1 is a list of lines in glTF: a valid file whose only primitive is not made of
    // triangles.
    lines.doc["meshes"][0]["primitives"][0]["mode"] = 1;
    std::string err;
    auto m = read("models/lines.gltf", lines.text(), err);
    ASSERT_TRUE(m) << err;
    EXPECT_FALSE(m->problems.empty());
    // Names of parts a model does not have say what it does have.
    Assets::put<Model>("models/strip.gltf", read("models/strip.gltf", good.text(), err));
    Assets::load<AnimationClip>("models/strip.gltf#fly", err);
    // The message lists the clips the model has, in the order of the file, so a misspelt name can
    // be put right from the log.
    EXPECT_NE(err.find("bend, death1"), std::string::npos) << err;
    EXPECT_FALSE(Assets::load<Mesh>("models/strip.gltf#mesh4", err));
}

}  // namespace
}  // namespace hn::test
