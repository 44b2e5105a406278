// The arithmetic test: its sums over many seeds, the countdown, a pass, a failure and the mended states.

#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/assets.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/day/kontrolnaya.h"
#include "game/day/school_mobs.h"
#include "game/player/camera_look.h"
#include "game/player/hp_druzhok.h"
#include "tests/game/day/day_fixture.h"

namespace hn::test {
namespace {

// A power of two is exact in binary, so adding up thousands of these steps gathers no rounding
// error and the times checked below stay sharp.
constexpr double kDt = 1.0 / 64;  // whole frames in every half second

class TestPanelTest : public DayTest {
protected:
    GameObject* root = nullptr;
    Kontrolnaya* k = nullptr;
    Text* labels[5] = {};
    std::vector<Text*> slots;
    Image* bar = nullptr;
    CanvasGroup* group = nullptr;
    GameObject* galka = nullptr;
    GameObject* body = nullptr;
    HPDruzhok* hp = nullptr;
    GameObject* deathScreen = nullptr;
    GameObject* teacher = nullptr;
    AI_UCH* teacherAi = nullptr;

    void SetUp() override {
        DayTest::SetUp();
        root = make("kontroxa");
        group = root->addComponent<CanvasGroup>();
        k = root->addComponent<Kontrolnaya>();
        // The fields are listed as the sum reads from left to right. So labels 0, 2 and 4 hold the
        // numbers and labels 1 and 3 the signs, which is how the tests below read them.
        Ref<Text>* fields[5] = {&k->count1, &k->znak1, &k->count2, &k->znak2, &k->count3};
        for (int i = 0; i < 5; ++i) {
            labels[i] = make("Label" + std::to_string(i), &root->transform())->addComponent<Text>();
            *fields[i] = labels[i];
        }
        for (int i = 0; i < 3; ++i) {
            slots.push_back(make("Answer" + std::to_string(i), &root->transform())->addComponent<Text>());
            k->result_text.emplace_back(slots.back());
        }
        k->number_text = make("Number", &root->transform())->addComponent<Text>();
        bar = make("Bar", &root->transform())->addComponent<Image>();
        k->timerImage = bar;
        galka = make("Galka", &root->transform());
        k->galka = galka;
        k->canvgr = group;
        auto* sound = make("PassSound", &root->transform())->addComponent<AudioSource>();
        sound->clip = Assets::load<AudioClip>("gen:tone:660:0.4");
        k->aud = sound;
        // The panel starts switched off, as it is until a catch turns it on, so its own start does
        // not run during the frames at the end of this set-up.
        root->setActive(false);

        teacher = make("Teacher");
        teacher->setTag("mob");
        teacherAi = teacher->addComponent<AI_UCH>();
        GameObject* w = make("Wayp");
        w->setTag("wayp");
        // The one waypoint lies away from the teacher's start, so being sent there after a pass
        // shows in the teacher's position.
        w->transform().setPosition({30, 0, 0});

        body = make("Player1");
        body->setTag("Player1");
        body->addComponent<CharacterController>();
        body->addComponent<CameraLook>();
        hp = body->addComponent<HPDruzhok>();
        hp->controller = body;
        hp->kontroxa = root;
        hp->auich = teacher;
        deathScreen = make("UchDeath");
        deathScreen->setActive(false);
        // Dying switches this very object on, so the tests read a death from its active flag and
        // can switch it off again to look for a second one.
        hp->uchDeathPref = deathScreen;
        run(0.05, kDt);
    }
    void TearDown() override {
        DayTest::TearDown();
    }
    // The slot is found by value, and it can be either of the first two; -1 means that neither
    // holds the result.
    int rightSlot() const {
        for (int i = 0; i < 2; ++i)
            if (k->slotValues()[static_cast<size_t>(i)] == k->result) return i;
        return -1;
    }
    // The slots are compared by value because a wrong answer is drawn from a range that includes
    // the right one, so a slot's position alone does not prove it wrong. -1 means that all three
    // hold the result.
    int wrongSlot() const {
        for (int i = 0; i < 3; ++i)
            if (k->slotValues()[static_cast<size_t>(i)] != k->result) return i;
        return -1;
    }
    /// The catch, as the health hub makes it.
    void caught() { hp->primery(); }
};

TEST_F(TestPanelTest, TheSumsFollowTheDifficultyOverManySeeds) {
    for (int sl : {0, 1, 2}) {
        prefs.setInt("sl", sl);
        int products = 0, rightIn[2] = {0, 0};
        for (int seed = 1; seed <= 400; ++seed) {
            // Fixed seeds give the same 400 sums in each run, so a failure can be repeated.
            Random::seed(static_cast<uint64_t>(seed));
            caught();
            std::string z1 = labels[1]->text, z2 = labels[3]->text;
            int a = std::stoi(labels[0]->text), b = std::stoi(labels[2]->text), c = std::stoi(labels[4]->text);
            ASSERT_GE(b, 1);
            ASSERT_LE(b, 4);
            ASSERT_GE(c, 1);
            ASSERT_LE(c, 9);
            ASSERT_GE(a, 1);
            ASSERT_LE(a, sl == 0 ? 9 : 98);
            int expect;
            // The product is worked out before the sign in front of it. With 10 - 3 * 4 the
            // expected result is -2, so results below zero are possible and must match too.
            if (z2 == "*") {
                ++products;
                ASSERT_NE(sl, 0) << "easy never multiplies";
                ASSERT_TRUE(z1 == "+" || z1 == "-");
                expect = z1 == "+" ? a + b * c : a - b * c;
            } else {
                // Without a product the two signs always differ, and the sum is taken from left to
                // right: 5 - 3 + 4 gives 6.
                ASSERT_TRUE((z1 == "+" && z2 == "-") || (z1 == "-" && z2 == "+")) << z1 << z2;
                expect = z1 == "+" ? a + b - c : a - b + c;
            }
            ASSERT_EQ(k->result, expect);
            ASSERT_EQ(k->number_text->text, "1");
            int right = rightSlot();
            ASSERT_GE(right, 0) << "the right answer is in slot 0 or 1";
            ++rightIn[right];
            for (int i = 0; i < 3; ++i) {
                int v = k->slotValues()[static_cast<size_t>(i)];
                ASSERT_EQ(slots[static_cast<size_t>(i)]->text, std::to_string(v));
                // The answers lie from 20 below the result to 19 above it. The right one passes
                // this check as well, at a distance of 0.
                ASSERT_GE(v, k->result - 20);
                ASSERT_LE(v, k->result + 19);
            }
            // The panel is closed again so that the next catch opens it afresh with a new sum.
            root->setActive(false);
        }
        if (sl == 0)
            EXPECT_EQ(products, 0);
        else
            EXPECT_NEAR(products, 200, 50) << "sl " << sl;
        // A fair choice between two slots over 400 sums has a standard deviation of 10, so the
        // margin of 50 is five times that.
        EXPECT_NEAR(rightIn[0], 200, 50);
    }
}

TEST_F(TestPanelTest, TheFirstSumFollowsTheDifficultyEvenBeforeTheTestStarted) {
    // The test's root is off until the first catch, so its own start has not run yet.
    prefs.setInt("sl", 0);
    for (int i = 0; i < 50; ++i) {
        caught();
        EXPECT_NE(labels[3]->text, "*");
        EXPECT_LE(std::stoi(labels[0]->text), 9);
        root->setActive(false);
    }
}

TEST_F(TestPanelTest, WithoutAnswersThePlayerDiesAfterFiftyPointFiveSecondsOnce) {
    caught();
    EXPECT_TRUE(teacherAi->stop);
    EXPECT_FALSE(body->getComponent<CharacterController>()->enabled());
    EXPECT_EQ(k->state(), Kontrolnaya::State::Running);
    // The bar empties in 50 seconds and the death comes about half a second later. At 50.45 the
    // player still lives with an empty bar, and the next 0.1 passes 50.5.
    run(50.45, kDt);
    EXPECT_FALSE(deathScreen->activeSelf());
    EXPECT_NEAR(bar->fillAmount(), 0.0f, 0.011f);
    run(0.1, kDt);
    EXPECT_TRUE(deathScreen->activeSelf());
    EXPECT_EQ(k->state(), Kontrolnaya::State::Failed);
    // Once: the empty bar calls the teacher no more, and answers do nothing now.
    deathScreen->setActive(false);
    // The death screen was just switched off by hand, so a second death would show. Both kinds of
    // answer, a pass, the scream itself and five more seconds are tried in turn.
    k->otvet(rightSlot());
    k->otvet(wrongSlot());
    k->finished();
    k->scream();
    run(5, kDt);
    EXPECT_FALSE(deathScreen->activeSelf());
    EXPECT_EQ(k->state(), Kontrolnaya::State::Failed);
}

TEST_F(TestPanelTest, ThreeRightAnswersPassAndFreeThePlayerASecondLater) {
    caught();
    run(10.0, kDt);
    float left = bar->fillAmount();
    // Ten of the fifty seconds are gone, which leaves 1 - 10 / 50 = 0.8.
    EXPECT_NEAR(left, 0.8f, 0.001f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(k->number_text->text, std::to_string(i));
        k->otvet(rightSlot());
        if (i < 3) {
            EXPECT_TRUE(galka->activeSelf());
            EXPECT_FLOAT_EQ(bar->fillAmount(), left);  // the bar is shared by the sums
        }
    }
    // The counter also moves on after the last right answer, so a pass leaves it at 4 although
    // there are three sums.
    EXPECT_EQ(k->number_text->text, "4");
    EXPECT_EQ(k->state(), Kontrolnaya::State::Passed);
    // The panel turns invisible and stops taking input at once, but its root stays on for about
    // another second, with the pass sound beneath it. The controller is given back when the root
    // goes off, not before.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_TRUE(k->aud->isPlaying());
    run(0.9, kDt);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(body->getComponent<CharacterController>()->enabled());
    run(0.2, kDt);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(body->getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(teacherAi->stop);
    EXPECT_EQ(teacher->transform().position(), (Vec3{30, 0, 0}));
    // Sixty seconds is longer than a whole test, so a countdown left running after the pass would
    // have killed the player by now.
    run(60, kDt);
    EXPECT_FALSE(deathScreen->activeSelf());
}

TEST_F(TestPanelTest, AWrongAnswerKillsAndAnOutOfRangeIndexIsIgnored) {
    caught();
    // Valid answers are 0 to 2. An index outside them is dropped and not counted as wrong, so the
    // test keeps running on its first sum.
    k->otvet(-1);
    k->otvet(3);
    k->otvet(99);
    EXPECT_EQ(k->state(), Kontrolnaya::State::Running);
    EXPECT_EQ(k->number_text->text, "1");
    k->otvet(wrongSlot());
    EXPECT_TRUE(deathScreen->activeSelf());
    EXPECT_EQ(k->state(), Kontrolnaya::State::Failed);
}

TEST_F(TestPanelTest, AnAnswerOrAPassBeforeAnyCatchDoesNothing) {
    // The root is switched on without a catch, so the panel starts but stays Idle. passTest() then
    // returns false, as there is no running test to pass.
    root->setActive(true);
    run(0.05, kDt);
    k->otvet(0);
    k->finished();
    k->scream();
    EXPECT_EQ(k->state(), Kontrolnaya::State::Idle);
    EXPECT_FALSE(deathScreen->activeSelf());
    EXPECT_FALSE(RewardTargets::passTest());
}

TEST_F(TestPanelTest, ThePrimerRewardPassesARunningTestWhateverTheSum) {
    caught();
    // One right answer of the three is given first, so the reward skips the sums that are left.
    // Its second call returns false because the test is already passed.
    k->otvet(rightSlot());
    ASSERT_TRUE(RewardTargets::passTest && RewardTargets::passTest());
    EXPECT_EQ(k->state(), Kontrolnaya::State::Passed);
    EXPECT_FALSE(RewardTargets::passTest());
    run(1.1, kDt);
    EXPECT_FALSE(root->activeSelf());
    // A new catch starts a fresh test with a full bar.
    caught();
    EXPECT_EQ(k->state(), Kontrolnaya::State::Running);
    // The pass had hidden the group and moved the counter on, so these checks show that a catch
    // resets the bar, the number and the visibility together.
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(k->number_text->text, "1");
    EXPECT_EQ(group->alpha, 1.0f);
}

}  // namespace
}  // namespace hn::test
