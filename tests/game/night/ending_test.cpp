// The ending scene's choices by the death count and by the difficulty.

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/night/end_cheker.h"
#include "game/night/koncovka_chek.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

struct EndingCase {
    int deathCount;  // -1 absent
    int sl;          // -1 absent
    bool happy;
    int variant;  // 0 bad, 1 good, 2 hard, -1 none
};

class EndingTable : public NightTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTable, ShowsTheEndingOfDeathsAndDifficulty) {
    const EndingCase& c = GetParam();
    if (c.deathCount >= 0) prefs.setInt("deathCount", c.deathCount);
    if (c.sl >= 0) prefs.setInt("sl", c.sl);
    auto* ends = make("Ends")->addComponent<ENDcheker>();
    GameObject* happy = make("Happy");
    GameObject* badEnd = make("Bad");
    happy->setActive(!c.happy);  // start from the opposite so both switches are seen
    badEnd->setActive(c.happy);
    ends->happyEnd = happy;
    ends->BADEnd = badEnd;
    auto* variants = make("Variants")->addComponent<koncovkaChek>();
    GameObject* v[3] = {make("bad"), make("good"), make("hard")};
    for (GameObject* o : v) o->setActive(false);
    variants->bad = v[0];
    variants->good = v[1];
    variants->hard = v[2];
    run(0.02);
    EXPECT_EQ(happy->activeSelf(), c.happy);
    EXPECT_EQ(badEnd->activeSelf(), !c.happy);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i]->activeSelf(), i == c.variant) << i;
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTable,
                         ::testing::Values(EndingCase{-1, -1, true, 0}, EndingCase{12, 0, true, 0},
                                           EndingCase{13, 1, false, 1}, EndingCase{-1, 2, true, 2},
                                           EndingCase{12, 5, true, -1}, EndingCase{13, -1, false, 0},
                                           EndingCase{40, 2, false, 2}));

// A player who never touched the menu's difficulty sees "Normal" there and stores nothing; the ending then
// shows the variant of no choice, which must not tell them they played on another difficulty.
TEST_F(NightTest, EndingAfterNoDifficultyChoiceNamesNoDifficulty) {
    for (const char* lang : {"English", "Russian"}) {
        SCOPED_TRACE(lang);
        PlayerPrefs::deleteAll();
        PlayerPrefs::setString("Language", lang);
        loadScene(3);
        run(0.1);
        for (Text* t : engine.findObjectsOfType<Text>()) {
            for (const char* word : {"Easy", "Normal", "Hard", "сложность"})
                EXPECT_EQ(t->text.find(word), std::string::npos) << t->gameObject().name() << ": " << t->text;
        }
    }
}

}  // namespace
}  // namespace hn::test
