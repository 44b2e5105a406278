/*
 * Loads textures through Assets by name and checks the result: generated patterns, PNG files,
 * shared render targets, and the names and files that must be refused with a message. Types are
 * registered before a load, by the fixture or by the test itself. Tests that need files point the
 * process-wide asset root at a temporary folder and put the old root back before they end. Pixel
 * edits are checked on a Texture built directly, with no asset lookup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/register_render.h"
#include "engine/render/render_resources.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/assets.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using namespace hn;

namespace {

struct Textures : ::testing::Test {
    void SetUp() override { registerRenderTypes(); }
    // A failed load is recorded with the loader's message but does not stop the test, and the null
    // is still returned, so callers assert before they dereference.
    std::shared_ptr<Texture> load(const std::string& name) {
        std::string err;
        auto t = Assets::load<Texture>(name, err);
        EXPECT_TRUE(t) << name << ": " << err;
        return t;
    }
};

TEST_F(Textures, GeneratedPatterns) {
    auto white = load("gen:white");
    ASSERT_TRUE(white);
    EXPECT_EQ(white->getPixel(3, 3), Color::white());

    auto checker = load("gen:checker");
    ASSERT_TRUE(checker);
    // Cells are 8 pixels wide: x = 7 is still in the first cell, x = 8 starts the other colour,
    // and a step of 8 on both axes comes back to the first.
    EXPECT_NE(checker->getPixel(0, 0), checker->getPixel(8, 0));
    EXPECT_EQ(checker->getPixel(0, 0), checker->getPixel(8, 8));
    EXPECT_EQ(checker->getPixel(0, 0), checker->getPixel(7, 7));

    auto noiseA = load("gen:noise:1"), noiseA2 = std::make_shared<Texture>(*load("gen:noise:1"));
    auto noiseB = load("gen:noise:2");
    ASSERT_TRUE(noiseA && noiseB);
    EXPECT_EQ(noiseA->data().pixels, noiseA2->data().pixels);
    EXPECT_NE(noiseA->data().pixels, noiseB->data().pixels) << "seeds give different static";
    // The share of bright pixels in one row is only bounded loosely, so it holds for differing
    // seeds; a row of 64 would need 17 to 47.
    int bright = 0;
    for (int x = 0; x < noiseA->width(); ++x) bright += noiseA->getPixel(x, 5).r > 0.5f ? 1 : 0;
    EXPECT_GT(bright, noiseA->width() / 4);
    EXPECT_LT(bright, noiseA->width() * 3 / 4);
    EXPECT_EQ(noiseA->getPixel(10, 10).a, 1.0f);
    EXPECT_EQ(noiseA->filterMode(), TextureFilter::Nearest);

    auto grad = load("gen:gradient");
    ASSERT_TRUE(grad);
    EXPECT_EQ(grad->getPixel(0, 0), Color::white()) << "white at the top row";
    EXPECT_EQ(grad->getPixel(0, grad->height() - 1), Color::black());
    auto custom = load("gen:gradient:#ff0000:#0000ff00");
    ASSERT_TRUE(custom);
    // Eight hex digits carry alpha last: 00 00 ff 00 is blue with alpha 0, and it lands on the
    // bottom row.
    EXPECT_EQ(custom->getPixel(1, custom->height() - 1), (Color{0, 0, 1, 0}));

    for (const char* bad : {"gen:plaid", "gen:noise:x", "gen:gradient:#fff"}) {
        std::string err;
        EXPECT_FALSE(Assets::load<Texture>(bad, err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

TEST_F(Textures, PngFilesLoadTopRowFirst) {
    // The process id keeps parallel test processes apart. The bad-files test uses the same folder
    // name, so each has to remove it when done.
    auto dir = std::filesystem::temp_directory_path() / ("hn_tex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "textures");
    const uint8_t rgb[] = {255, 0,   0,   0, 255, 0, 0,   0,   255,  // top row: red, green, blue
                           255, 255, 255, 0, 0,   0, 128, 128, 128};
    // The last argument is the row stride, 3 pixels of 3 bytes. The file has no alpha channel, so
    // the colours expected below have alpha 1.
    ASSERT_TRUE(stbi_write_png((dir / "textures" / "t.png").c_str(), 3, 2, 3, rgb, 9));
    std::string root = Assets::root();
    Assets::setRoot(dir.string());
    std::string err, missingErr;
    auto t = Assets::load<Texture>("textures/t.png", err);
    auto missing = Assets::load<Texture>("textures/none.png", missingErr);
    // Restored ahead of the assertions on the result, because a failed ASSERT leaves the test at
    // once and later tests would inherit a deleted root.
    Assets::setRoot(root);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->getPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(t->getPixel(2, 0), (Color{0, 0, 1, 1}));
    // Second row, middle pixel: bytes 12 to 14 of the array.
    EXPECT_EQ(t->getPixel(1, 1), (Color{0, 0, 0, 1}));
    EXPECT_EQ(t->name, "textures/t.png");
    EXPECT_FALSE(missing);
    EXPECT_NE(missingErr.find("none.png"), std::string::npos);
    std::string decodeErr;
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_FALSE(Texture::decode(junk, sizeof junk, decodeErr));
    EXPECT_FALSE(decodeErr.empty());
}

TEST_F(Textures, RenderTargetsAreSharedByNameWithMaterialsAndCameras) {
    auto target = Assets::load<RenderTexture>("rt:128x64:mirror");
    ASSERT_TRUE(target);
    EXPECT_EQ(load("rt:128x64:mirror"), target) << "sampled and rendered into: one texture";
    // The part after the size belongs to the identity, so equal dimensions alone do not share a
    // target.
    EXPECT_NE(Assets::load<RenderTexture>("rt:128x64:other"), target);
    EXPECT_TRUE(target->isRenderTexture());
    EXPECT_TRUE(target->data().pixels.empty());
    EXPECT_EQ(target->height(), 64);
    for (const char* bad : {"rt:0x5", "rt:abc", "rt:64x", "rt:64x32x"}) {
        std::string err;
        EXPECT_FALSE(Assets::load<RenderTexture>(bad, err)) << bad;
    }
}

TEST(TexturePixels, EditsBumpTheVersion) {
    Texture t(4, 2, Color::black());
    uint32_t v = t.data().version;
    t.setPixel(1, 1, {1, 0.5f, 0, 1});
    t.setPixel(9, 9, Color::white());  // outside: ignored
    t.apply();
    EXPECT_GT(t.data().version, v);
    // The tolerance is one 8-bit step, since 0.5 falls between 127/255 and 128/255.
    EXPECT_NEAR(t.getPixel(1, 1).g, 0.5f, 1.0f / 255);
    // Reading outside gives clear, not the nearest edge pixel.
    EXPECT_EQ(t.getPixel(9, 9), Color::clear());
    EXPECT_EQ(t.runtimeMemorySize() - sizeof(Texture), 4u * 2 * 4);
}

}  // namespace

namespace {

// Only the signature and the IHDR chunk, 33 bytes with a zero CRC and no image data.
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, RGBA, compression, filter, interlace, CRC
    return b;
}

TEST(TextureFiles, BadNamesAndBadFilesAreReportedAndSkipped) {
    registerRenderTypes();
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("hn_tex_" + std::to_string(::getpid()));
    // A folder with an image extension, so the name alone cannot pass it off as a file.
    fs::create_directories(root / "textures" / "folder.png");
    const std::string oldRoot = Assets::root();
    Assets::setRoot(root.string());
    auto put = [&](const std::string& name, std::vector<uint8_t> bytes) {
        std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    // An image chunk longer than the file: the decoder's offset check fails without a reason.
    std::vector<uint8_t> lying = pngHeader(4, 4);
    // The chunk claims 0x80000000 bytes, but four follow.
    lying.insert(lying.end(), {0x80, 0, 0, 0, 'I', 'D', 'A', 'T', 1, 2, 3, 4});
    put("textures/lying.png", lying);
    // This and the next file end after the header, so the size has to be refused from the header
    // alone.
    put("textures/huge.png", pngHeader(20000, 20000));
    put("textures/big.png", pngHeader(5000, 5000));
    put("textures/empty.png", {});
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {
        {"", "empty asset name"},
        {"textures", "not a regular file (a folder)"},
        {"textures/folder.png", "not a regular file (a folder)"},
        {"textures/", "names a folder"},
        {"/etc/hostname", "is an absolute path"},
        {"textures/../../x.png", "leaves the assets folder"},
        {"textures/missing.png", "no such file"},
        {"textures/lying.png", "runs past the end of the file"},
        {"textures/huge.png", "too large"},
        {"textures/big.png", "5000x5000 pixels is too large"},
        {"textures/empty.png", "cannot decode image"},
    };
    for (const Case& c : cases) {
        std::string err;
        std::shared_ptr<Texture> t;
        ASSERT_NO_THROW(t = Assets::load<Texture>(c.name, err)) << c.name;
        EXPECT_FALSE(t) << c.name;
        // Matched as a substring, leaving the message free to add the asset name or other detail.
        EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
    }
    // The decoder's own null reason never reaches a message unchecked.
    std::string err;
    // Eight bytes are just the PNG signature, with no chunk after it.
    EXPECT_FALSE(Texture::decode(lying.data() + 0, 8, err));
    Assets::setRoot(oldRoot);
    fs::remove_all(root);
}

}  // namespace
