/*
 * Checks how materials are shared, copied, named and read from files. Renderers that load the same
 * name hold one shared asset until material() or materials() gives a renderer its own copy, and
 * the frame's draw items show which colour was passed on for drawing. Setters change a material's
 * properties, and drawMaterial() turns those into the flat form used for drawing. Compact "mat:"
 * names and JSON files both go through Assets::load, which returns null and a message in err on
 * failure. The file tests also move the global asset root to a temporary folder for their
 * duration.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/texture.h"
#include "render_test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

using RendererMaterials = RenderFixture;

TEST_F(RendererMaterials, CopiedPerRendererOnFirstAccess) {
    makeCamera("Cam");
    MeshRenderer* a = makeCube("A", {-1, 0, 0}, "mat:#ff0000");
    MeshRenderer* b = makeCube("B", {1, 0, 0}, "mat:#ff0000");
    // Both cubes name the same "mat:" string, so the asset cache hands them one object.
    auto shared = a->sharedMaterial();
    ASSERT_EQ(shared, b->sharedMaterial());
    EXPECT_FALSE(a->ownsMaterial(0));

    auto own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->color(), shared->color());
    EXPECT_EQ(a->material(), own) << "later calls return the same copy";
    EXPECT_EQ(a->sharedMaterial(), own) << "the copy replaces the shared one";
    EXPECT_TRUE(a->ownsMaterial(0));
    own->setColor({0, 0, 1, 1});
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->sharedMaterial(), shared);

    step();
    // Items follow creation order here: A with its blue copy, then B still on the red shared
    // material.
    const auto& items = module().frame().passes[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].material.baseColor, (Color{0, 0, 1, 1}));
    EXPECT_EQ(items[1].material.baseColor, (Color{1, 0, 0, 1}));

    // A material handed over as the renderer's own is not copied again.
    auto given = std::make_shared<MaterialAsset>();
    b->setMaterial(given);
    EXPECT_EQ(b->material(), given);
    // Every slot gets its own copy through materials(); a renderer without materials gets a fresh one.
    b->sharedMaterials = {shared, shared};
    // The list was assigned directly over a slot that held an owned material, so ownership must
    // not carry over to what now sits there; one shared material in two slots becomes two separate
    // copies.
    const auto& all = b->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0], shared);
    EXPECT_NE(all[0], all[1]);
    a->sharedMaterials.clear();
    ASSERT_TRUE(a->material());
    EXPECT_EQ(a->sharedMaterials.size(), 1u);
}

TEST(Materials, CopiesAreIndependentAndTheDrawFormFollowsChanges) {
    MaterialAsset m;
    // Asked for before the copy is made, so the copy comes from a material whose draw form has
    // already been read; later edits must still show in the copy's own.
    const DrawMaterial& before = m.drawMaterial();
    EXPECT_EQ(before.baseColor, Color::white());
    auto copy = std::make_shared<MaterialAsset>(m);
    copy->setColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    // Also switches on _EMISSION: disabling that keyword below is what turns the drawn emission
    // black.
    copy->setEmissionColor({1, 0.5f, 0, 1});
    copy->setTextureScale("_MainTex", {2, 3});
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
    const DrawMaterial& d = copy->drawMaterial();
    EXPECT_EQ(d.baseColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(d.emission, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(d.uvScale, (Vec2{2, 3}));
    copy->disableKeyword("_EMISSION");
    EXPECT_EQ(copy->drawMaterial().emission, Color::black()) << "emission needs its keyword";

    copy->enableKeyword("_FOG");
    copy->enableKeyword("_FOG");
    // Enabling twice adds one entry, and _EMISSION is gone since it was disabled above.
    EXPECT_EQ(copy->shaderKeywords(), (std::vector<std::string>{"_FOG"}));

    MaterialAsset glass("Legacy Shaders/Transparent/Diffuse");
    // The shader name supplies the queue until setRenderQueue overrides it. An explicit 2000 makes
    // the same shader opaque, and -1 drops the override so that the material is transparent again.
    EXPECT_EQ(glass.renderQueue(), 3000);
    EXPECT_TRUE(glass.drawMaterial().transparent);
    glass.setRenderQueue(2000);
    EXPECT_FALSE(glass.drawMaterial().transparent);
    glass.setRenderQueue(-1);
    EXPECT_TRUE(glass.transparent());
    EXPECT_TRUE(MaterialAsset("Unlit/Texture").drawMaterial().unlit);
    EXPECT_FALSE(MaterialAsset("Standard").unlit());
}

struct CompactCase {
    const char* name;
    Color color;
    bool transparent, unlit, emissive;
};

struct CompactNames : ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactNames, ColourAndFlags) {
    registerRenderTypes();
    const CompactCase& c = GetParam();
    std::string err;
    auto m = Assets::load<MaterialAsset>(c.name, err);
    ASSERT_TRUE(m) << err;
    const DrawMaterial& d = m->drawMaterial();
    // The tolerance is finer than one 8-bit step (1/255 is about 0.0039), so a channel off by one
    // fails. For #ff000080 the alpha is 0x80 = 128, or 128/255 = 0.502.
    EXPECT_NEAR(d.baseColor.r, c.color.r, 1e-3);
    EXPECT_NEAR(d.baseColor.g, c.color.g, 1e-3);
    EXPECT_NEAR(d.baseColor.a, c.color.a, 1e-3);
    EXPECT_EQ(d.transparent, c.transparent);
    EXPECT_EQ(d.unlit, c.unlit);
    EXPECT_EQ(d.emission.r > 0, c.emissive);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CompactNames,
    ::testing::Values(CompactCase{"mat:#ff0000", {1, 0, 0, 1}, false, false, false},
                      CompactCase{"mat:#ff000080:transparent", {1, 0, 0, 128 / 255.0f}, true, false, false},
                      CompactCase{"mat:#ffffff:unlit", {1, 1, 1, 1}, false, true, false},
                      CompactCase{"mat:#ffaa00:emissive", {1, 170 / 255.0f, 0, 1}, false, false, true},
                      CompactCase{"mat:#00ff00:unlit:transparent", {0, 1, 0, 1}, true, true, false}));

TEST(Materials, CompactNameErrorsAndTextures) {
    registerRenderTypes();
    std::string err;
    // The value of tex= contains colons itself, so the name cannot simply be cut at each one: the
    // texture here is "gen:noise:7".
    auto tex = Assets::load<MaterialAsset>("mat:#ffffff:unlit:tex=gen:noise:7", err);
    ASSERT_TRUE(tex) << err;
    ASSERT_TRUE(tex->mainTexture());
    // Pointer equality: the draw form refers to the texture's data instead of holding a copy.
    EXPECT_EQ(tex->drawMaterial().texture, &tex->mainTexture()->data());
    EXPECT_EQ(tex->mainTexture(), Assets::load<Texture>("gen:noise:7")) << "textures come through the cache";
    // A colour that is not hex, an unknown option and a texture that fails to load each make the
    // whole material fail.
    for (const char* bad : {"mat:red", "mat:#ff0000:shiny", "mat:#ff0000:tex=gen:nope"}) {
        err.clear();
        EXPECT_FALSE(Assets::load<MaterialAsset>(bad, err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

struct MaterialFiles : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hn_mat_" + std::to_string(::getpid()));
    std::string oldRoot = Assets::root();
    void SetUp() override {
        registerRenderTypes();
        std::filesystem::create_directories(dir / "materials");
        Assets::setRoot(dir.string());
    }
    void TearDown() override {
        Assets::setRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a load reads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "materials" / name) << text;
    }
};

TEST_F(MaterialFiles, EveryKeyIsRead) {
    write("wall.json", R"({
      "shader": "Standard", "color": "#808080", "mainTexture": "gen:checker",
      "mainTextureScale": [4, 2], "mainTextureOffset": [0.5, 0],
      "colors": {"_SpecColor": [0.2, 0.2, 0.2]}, "floats": {"_Glossiness": 0.25},
      "textures": {"_BumpMap": {"texture": "gen:gradient", "scale": [2, 2]}, "_DetailTex": "gen:white"},
      "keywords": ["_NORMALMAP"], "enableInstancing": true, "renderQueue": 2450,
      "unlit": false, "doubleSided": true, "emission": "#200000"})");
    std::string err;
    auto m = Assets::load<MaterialAsset>("materials/wall.json", err);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->name, "materials/wall.json");
    EXPECT_NEAR(m->color().r, 128 / 255.0f, 1e-6);
    EXPECT_EQ(m->mainTextureScale(), (Vec2{4, 2}));
    EXPECT_FLOAT_EQ(m->getColor("_SpecColor").g, 0.2f);
    EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->getTextureScale("_BumpMap"), (Vec2{2, 2}));
    EXPECT_TRUE(m->getTexture("_DetailTex"));
    EXPECT_TRUE(m->hasProperty("_BumpMap"));
    EXPECT_FALSE(m->hasProperty("_Missing"));
    EXPECT_TRUE(m->isKeywordEnabled("_NORMALMAP"));
    // Not in the keywords list: the "emission" key turned it on.
    EXPECT_TRUE(m->isKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m->enableInstancing);
    EXPECT_EQ(m->renderQueue(), 2450);
    EXPECT_FALSE(m->transparent());
    EXPECT_TRUE(m->drawMaterial().doubleSided);
    EXPECT_TRUE(Assets::load<MaterialAsset>("materials/wall")) << "the extension is optional";
}

TEST_F(MaterialFiles, BadFilesNameTheKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"colour": "#fff"})", "'colour': unknown key"},
        {R"({"color": "red"})", "'color'"},
        {R"({"mainTexture": "textures/none.png"})", "none.png"},
        {R"({"floats": {"_Glossiness": "high"}})", "_Glossiness"},
        {R"({"renderQueue": 1.5})", "'renderQueue'"},
        {R"([1, 2])", "not a JSON object"},
    };
    // A new file name per case lets the last check prove that the error names the file at fault,
    // and keeps an earlier load from answering for it.
    int i = 0;
    for (const Case& c : cases) {
        std::string name = "bad" + std::to_string(i++) + ".json";
        write(name, c.text);
        std::string err;
        EXPECT_FALSE(Assets::load<MaterialAsset>("materials/" + name, err)) << c.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find(name), std::string::npos) << "the file is named: " << err;
    }
}

}  // namespace
