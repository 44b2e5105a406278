// The shipped scenes' interface on a player's screen: every localised label, in both languages, fits its box
// (no word wider than the box, which the layout would split mid-word, and no wrapped text taller than the box,
// which would run into the labels around it), and every button lies on the screen at the shapes phones and
// tablets have. Labels the game writes at run time (numbers, names) are not checked here.

#include <cmath>
#include <sstream>

#include "engine/scene/field_path.h"
#include "app/runner.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fonts.h"
#include "game/menu/text_localization.h"
#include "game/menu/text_table.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

// Words are split at spaces and line breaks, as the layout breaks lines.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::string w;
    for (char c : s) {
        if (c == ' ' || c == '\n') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

class UiFitTest : public GameTest {};

TEST_F(UiFitTest, EveryLocalisedLabelFitsItsBoxInBothLanguages) {
    std::string err;
    auto en = TextTable::load("lang/en.json", err);
    auto ru = TextTable::load("lang/ru.json", err);
    ASSERT_TRUE(en && ru) << err;
    const int scenes = static_cast<int>(engine.buildTable().size());
    ASSERT_GT(scenes, 0);
    for (int scene = 0; scene < scenes; ++scene) {
        loadScene(scene);
        std::ostringstream bad;
        for (auto* loc : engine.findObjectsOfType<TextLocalization>(true)) {
            Text* text = loc->getComponent<Text>();
            auto* rt = loc->getComponent<RectTransform>();
            if (!text || !rt || text->fontSize <= 0) continue;
            Font* font = text->resolvedFont();
            ASSERT_NE(font, nullptr);
            const Vec2 box = rt->size();
            const bool wrap = text->horizontalOverflow == HorizontalWrapMode::Wrap;
            TextLayoutOptions o;
            o.wrap = wrap;
            o.lineSpacing = text->lineSpacing;
            for (auto* table : {en.get(), ru.get()}) {
                const std::string* s = table->find(loc->key);
                if (!s || s->empty()) continue;
                // A best fit shows the largest size whose block fits the box (a word split across lines
                // included), else its smallest.
                float size = static_cast<float>(text->fontSize);
                if (text->resizeTextForBestFit) {
                    size = static_cast<float>(text->resizeTextMinSize);
                    for (int k = text->resizeTextMaxSize; k > text->resizeTextMinSize; --k) {
                        Vec2 b = font->layout(*s, static_cast<float>(k), Rect{0, 0, box.x, box.y}, o).size;
                        if (b.x <= box.x + 0.5f && b.y <= box.y + 0.5f) {
                            size = static_cast<float>(k);
                            break;
                        }
                    }
                }
                const std::string where = objectPath(loc->gameObject()) + " [" + loc->key + "] \"" + *s + "\"";
                if (wrap) {
                    for (const auto& w : words(*s)) {
                        float width = font->measure(w, size).x;
                        if (width > box.x + 1) bad << "\n  word \"" << w << "\" " << width << " > " << box.x << ": " << where;
                    }
                    TextLayout l = font->layout(*s, size, Rect{0, 0, box.x, box.y}, o);
                    if (l.size.y > box.y + 2) bad << "\n  height " << l.size.y << " > " << box.y << ": " << where;
                } else {
                    float width = font->measure(*s, size).x;
                    if (width > box.x + 1) bad << "\n  line " << width << " > " << box.x << ": " << where;
                }
            }
        }
        EXPECT_EQ(bad.str(), "") << "scene " << scene;
    }
}

// The night's caption ("NIGHT", "CUSTOM NIGHT") and the number the game writes after it are two labels in
// a row: in both languages the caption's text ends before the number's box begins.
TEST_F(UiFitTest, TheNightNumberFollowsItsCaptionInBothLanguages) {
    std::string err;
    auto en = TextTable::load("lang/en.json", err);
    auto ru = TextTable::load("lang/ru.json", err);
    ASSERT_TRUE(en && ru) << err;
    for (int scene : {2, 5}) {
        loadScene(scene);
        GameObject* cap = app::findByPath(engine, "HUD/Status/NightCaption");
        GameObject* num = app::findByPath(engine, "HUD/Status/NightNumber");
        ASSERT_TRUE(cap && num) << scene;
        Text* text = cap->getComponent<Text>();
        auto* loc = cap->getComponent<TextLocalization>();
        ASSERT_TRUE(text && loc && text->resolvedFont());
        const Rect box = cap->getComponent<RectTransform>()->worldRect();
        const float numberLeft = num->getComponent<RectTransform>()->worldRect().x;
        for (auto* table : {en.get(), ru.get()}) {
            const std::string* s = table->find(loc->key);
            ASSERT_NE(s, nullptr);
            float size = static_cast<float>(text->fontSize);
            if (text->resizeTextForBestFit)  // the largest size that keeps the caption on its line in its box
                for (size = static_cast<float>(text->resizeTextMaxSize);
                     size > static_cast<float>(text->resizeTextMinSize) &&
                     text->resolvedFont()->measure(*s, size).x > box.width + 0.5f;
                     size -= 1) {
                }
            const float end = box.x + text->resolvedFont()->measure(*s, size).x;
            EXPECT_LT(end + 6, numberLeft) << "scene " << scene << ": \"" << *s << "\" ends at " << end;
        }
    }
}

// Phones run wider than the 16:9 the screens are drawn for (19.5:9 is common), tablets narrower (4:3): every
// button of every scene, shown or not yet, must lie on the screen at each.
TEST_F(UiFitTest, EveryButtonIsOnTheScreenAtPhoneAndTabletShapes) {
    const int scenes = static_cast<int>(engine.buildTable().size());
    for (int scene = 0; scene < scenes; ++scene) {
        loadScene(scene);  // the layout as loaded: the buttons sit where the scene puts them
        for (auto [w, h] : {std::pair{1560, 720}, std::pair{2400, 1080}, std::pair{960, 720}, std::pair{1280, 720}}) {
            engine.input().setScreenSize(w, h);
            std::ostringstream bad;
            for (auto* b : engine.findObjectsOfType<Button>(true)) {
                auto* rt = b->getComponent<RectTransform>();
                if (!rt) continue;
                Rect r = rt->screenRect();
                if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > w + 0.5f || r.y + r.height > h + 0.5f)
                    bad << "\n  " << objectPath(b->gameObject()) << " at " << r.x << "," << r.y << " " << r.width << "x"
                        << r.height;
            }
            EXPECT_EQ(bad.str(), "") << "scene " << scene << " at " << w << "x" << h;
        }
        engine.input().setScreenSize(1280, 720);
    }
}

}  // namespace
}  // namespace hn::test
