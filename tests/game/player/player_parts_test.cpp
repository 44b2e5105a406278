// The player's components on small fixtures: health and deaths, touch look, both rigs' stamina, the
// interaction ray, doors, the wardrobe, the bridges and the outline mesh.

#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/bridges.h"
#include "game/player/camera_look.h"
#include "game/player/doors.h"
#include "game/player/first_person_controller.h"
#include "game/player/hp_druzhok.h"
#include "game/player/interaction.h"
#include "game/player/movement_controller.h"
#include "game/player/non_mobile_input.h"
#include "game/player/player_hooks.h"
#include "game/player/stamina.h"
#include "game/player/starter_inputs.h"
#include "game/player/stored_sens.h"
#include "game/player/touch_field.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

// Checks the player's components one at a time on objects built in code, with no scene file. Most
// tests create an object, add components, set their public fields, run a frame so the components
// start, then call a method or inject input and read the fields back. Health, touch look and
// interaction have their own rigs because their components need several linked objects. Calls that
// leave the player code go through the static PlayerHooks, which tests replace with lambdas that
// record what arrives.
class PlayerTest : public GameTest {
protected:
    GameObject* make(const std::string& name, Transform* parent = nullptr) {
        return engine.createObject(name, parent);
    }
    void TearDown() override {
        // The hooks are static and hold lambdas that capture a test's locals by reference. Left in
        // place, they would outlive those locals and be called by a later test. They are cleared
        // before the base teardown, so nothing it does can reach them either.
        PlayerHooks::teacherStop = nullptr;
        PlayerHooks::startMiniGame = nullptr;
        PlayerHooks::ggHide = nullptr;
        GameTest::TearDown();
    }
};

// ------------------------------------------------------------------ health and deaths

struct HealthRig {
    GameObject* body;
    HPDruzhok* hp;
    Image* bar;
    // The inactive object that a hazard death copies. The copy keeps the name Dead, so a search by
    // name has to tell the two apart by address.
    GameObject* deathTemplate;
};

// Builds a player whose hit costs half a bar and whose death copy appears at (3, 1, 2). The bar,
// the template and the point are separate objects, so they are still there to be checked after the
// body is destroyed.
HealthRig healthRig(Engine& e) {
    HealthRig r;
    r.body = e.createObject("Player1");
    r.body->addComponent<CharacterController>();
    r.body->addComponent<CameraLook>();
    r.hp = r.body->addComponent<HPDruzhok>();
    r.hp->controller = r.body;
    r.hp->damage = 0.5f;
    GameObject* ui = e.createObject("Bar");
    r.bar = ui->addComponent<Image>();
    r.hp->imgHP = r.bar;
    r.deathTemplate = e.createObject("Dead");
    r.deathTemplate->setActive(false);
    r.hp->drugPref = r.deathTemplate;
    GameObject* point = e.createObject("DeathPoint");
    point->transform().setPosition({3, 1, 2});
    r.hp->deathPoint = &point->transform();
    return r;
}

TEST_F(PlayerTest, HitsLowerTheBarAndAnEmptyBarIsTheHazardDeath) {
    struct Case {
        float fill;
        float left;
        bool dies;
    };
    // With hits of 0.5, a bar of 0.3 would go to -0.2 and has to read 0, which is death. From 0.6
    // it goes to 0.1, and from 1.0 to 0.5, and the player lives.
    for (Case c : {Case{0.3f, 0, true}, Case{0.6f, 0.1f, false}, Case{1.0f, 0.5f, false}}) {
        HealthRig r = healthRig(engine);
        r.bar->setFillAmount(c.fill);
        // A Ref reads as empty once its object is destroyed, while the raw pointer in the rig
        // would be left dangling.
        Ref<GameObject> body = r.body;
        r.hp->HPdamage();
        EXPECT_NEAR(r.bar->fillAmount(), c.left, 1e-6f) << c.fill;
        // The destruction is looked for after a step has run, not straight after the hit.
        run(0.02);
        EXPECT_EQ(!body, c.dies) << c.fill;
        if (c.dies) {
            bool made = false;
            engine.forEachObject([&](GameObject& o) {
                if (o.name() == "Dead" && &o != r.deathTemplate) {
                    made = true;
                    // The x of the death point, which shows that the copy was placed there and not
                    // left at the origin.
                    EXPECT_NEAR(o.transform().position().x, 3, 1e-5f);
                }
            }, true);
            EXPECT_TRUE(made) << c.fill;
        }
        // Clears the whole rig, so the next case starts without a second Player1 or the Dead copy
        // of the case before it.
        for (GameObject* o : engine.roots()) engine.destroy(o);
        run(0.02);
    }
}

TEST_F(PlayerTest, TwoHitsOnAFullBarKillOnceAndALaterDeathHasNothingToDestroy) {
    HealthRig r = healthRig(engine);
    Ref<GameObject> body = r.body;
    Ref<HPDruzhok> hp = r.hp;
    r.hp->HPdamage();
    run(0.02);
    EXPECT_TRUE(body);
    // Called through the Ref while the body still lives. After the next step both Refs must be
    // empty, so a later caller holding one can see that there is nothing left to hurt.
    hp->HPdamage();
    run(0.02);
    EXPECT_FALSE(body);
    EXPECT_FALSE(hp);
}

TEST_F(PlayerTest, MobContactsRunTheDeathEntriesInFlagOrder) {
    HealthRig r = healthRig(engine);
    GameObject* kurboScene = make("KurboScene");
    GameObject* canv = make("CanvDeath");
    GameObject* zuva = make("Zuva");
    for (GameObject* o : {kurboScene, canv, zuva}) o->setActive(false);
    r.hp->kurboDeathPref = {kurboScene};
    r.hp->canvDeath = canv;
    r.hp->pertDeathPref = zuva;
    GameObject* mob = make("Mob");
    mob->setTag("mob");
    auto* kind = mob->addComponent<TypeMob>();
    // Two flags are set on one mob, so a single contact must run both death entries and not stop
    // at the first.
    kind->kurbo = true;
    kind->dizevever = true;
    auto* col = mob->addComponent<BoxCollider>();
    r.hp->onTriggerEnter(*col);
    // The screens are checked before any step runs: they appear during the contact itself, while
    // the loss of the body is checked a step later.
    EXPECT_TRUE(kurboScene->activeSelf());
    EXPECT_TRUE(canv->activeSelf());
    EXPECT_TRUE(zuva->activeSelf());
    Ref<GameObject> body = r.body;
    run(0.02);
    EXPECT_FALSE(body);
    // A mob without its kind, and an untagged touch, do nothing.
    HealthRig r2 = healthRig(engine);
    GameObject* plain = make("Plain");
    // Has the tag but no TypeMob, so the handler must cope with the component being absent. The
    // wall below has neither.
    plain->setTag("mob");
    r2.hp->onTriggerEnter(*plain->addComponent<BoxCollider>());
    GameObject* other = make("Wall");
    r2.hp->onTriggerEnter(*other->addComponent<BoxCollider>());
    Ref<GameObject> body2 = r2.body;
    run(0.02);
    EXPECT_TRUE(body2);
}

TEST_F(PlayerTest, TitleCharacterDeathWithNoScenesStillShowsTheScreenAndEndsTheRun) {
    HealthRig r = healthRig(engine);
    GameObject* canv = make("CanvDeath");
    canv->setActive(false);
    r.hp->canvDeath = canv;
    Ref<GameObject> body = r.body;
    // The list of death scenes is left empty, so the handler must not rely on a first entry. The
    // death screen and the end of the body do not depend on it.
    r.hp->deathKurbo();
    EXPECT_TRUE(canv->activeSelf());
    run(0.02);
    EXPECT_FALSE(body);
}

TEST_F(PlayerTest, TeacherCatchFreezesThePlayerAndAPassedTestReleasesThem) {
    HealthRig r = healthRig(engine);
    GameObject* teacher = make("Teacher");
    GameObject* test = make("Kontrolnaya");
    test->setActive(false);
    r.hp->auich = teacher;
    r.hp->kontroxa = test;
    std::vector<bool> stops;
    int tests = 0;
    // Records the flag of every stop or release and checks that it concerns the linked teacher, so
    // the order and the number of calls can be compared afterwards.
    PlayerHooks::teacherStop = [&](GameObject& t, bool s) {
        EXPECT_EQ(&t, teacher);
        stops.push_back(s);
    };
    PlayerHooks::startMiniGame = [&] { ++tests; };
    GameObject* mob = make("TeacherMob");
    mob->setTag("mob");
    mob->addComponent<TypeMob>()->uchilka = true;
    r.hp->onTriggerEnter(*mob->addComponent<BoxCollider>());
    EXPECT_EQ(stops, std::vector<bool>{true});
    EXPECT_EQ(tests, 1);
    EXPECT_TRUE(test->activeSelf());
    // The catch disables the controller and the look but keeps the body active, so the release
    // only has to enable the same two components again.
    EXPECT_FALSE(r.body->getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(r.body->getComponent<CameraLook>()->enabled());

    // No waypoint: the teacher stays; the rest of the release still happens.
    teacher->transform().setPosition({1, 0, 1});
    r.hp->primFinish();
    EXPECT_EQ(teacher->transform().position(), (Vec3{1, 0, 1}));
    EXPECT_EQ(stops.back(), false);
    EXPECT_FALSE(test->activeSelf());
    EXPECT_TRUE(r.body->getComponent<CharacterController>()->enabled());
    EXPECT_TRUE(r.body->getComponent<CameraLook>()->enabled());

    GameObject* wayp = make("Wayp");
    wayp->setTag("wayp");
    wayp->transform().setPosition({7, 0, -4});
    // Starts the test directly, without a contact, so this is the second call of the startMiniGame
    // hook. The release after it finds the waypoint by its tag and moves the teacher there.
    r.hp->primery();
    r.hp->primFinish();
    EXPECT_EQ(teacher->transform().position(), (Vec3{7, 0, -4}));

    // One-shot catch: the teacher's death at once, no test.
    GameObject* shown = make("UchDeath");
    shown->setActive(false);
    r.hp->uchDeathPref = shown;
    r.hp->uchOneShoot = true;
    r.hp->onTriggerEnter(*mob->getComponent<BoxCollider>());
    EXPECT_TRUE(shown->activeSelf());
    // Still two, one from the first contact and one from the direct call: the one-shot catch
    // starts no test.
    EXPECT_EQ(tests, 2);
}

// ------------------------------------------------------------------ touch look

class LookTest : public PlayerTest {
protected:
    GameObject* body = nullptr;
    CameraLook* look = nullptr;
    Transform* cam = nullptr;
    // Puts a tagged camera under the body before the look component is added, then runs one frame.
    // That frame is also what stores the default sensitivity which the first test reads.
    void SetUp() override {
        PlayerTest::SetUp();
        body = make("Body");
        GameObject* c = make("Cam", &body->transform());
        c->setTag("MainCamera");
        c->addComponent<Camera>();
        cam = &c->transform();
        look = body->addComponent<CameraLook>();
        run(1.0 / 60);
    }
    void touch(int id, TouchPhase ph, Vec2 p) { engine.input().injectTouch(id, ph, p); }
    float yaw() { return body->transform().eulerAngles().y; }
};

TEST_F(LookTest, FirstRunStoresHalfAndANonFiniteStoredValueReadsAsAbsent) {
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("sens"), 0.5f);
    EXPECT_FLOAT_EQ(look->Sensitivity_Y(), 0.5f);
    // A stored NaN or infinity would spread through every angle multiplied by it, so storedSens
    // must give the fallback for both. An ordinary value such as 1.25 comes back unchanged.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        PlayerPrefs::setFloat("sens", bad);
        EXPECT_EQ(storedSens("sens", 0.5f), 0.5f);
    }
    PlayerPrefs::setFloat("sens", 1.25f);
    EXPECT_EQ(storedSens("sens", 0.5f), 1.25f);
}

TEST_F(LookTest, DragsTurnTheBodyAndTiltTheCameraWithinTheClamps) {
    look->changeSens(1.0f);
    touch(0, TouchPhase::Began, {600, 300});
    run(1.0 / 60);
    touch(0, TouchPhase::Moved, {620, 300});
    run(1.0 / 60);
    // 20 px to the right at sensitivity 1 gives 20 degrees.
    EXPECT_NEAR(yaw(), 20, 1e-3f);
    // A drag of 500 px would tilt by 500 degrees, but the tilt stops at 90. The next drag goes
    // 1700 px the other way and stops at -90, which the camera's Euler angle reports as 270.
    touch(0, TouchPhase::Moved, {620, 800});
    run(1.0 / 60);
    EXPECT_FLOAT_EQ(look->m_VerticalRot, 90);
    touch(0, TouchPhase::Moved, {620, -900});
    run(1.0 / 60);
    EXPECT_FLOAT_EQ(look->m_VerticalRot, -90);
    EXPECT_NEAR(cam->localEulerAngles().x, 270, 1e-2f);
}

TEST_F(LookTest, TracksAtMostTenFingersAndModesChooseWhichSteer) {
    // Fingers 0 to 10 touch down in order. Ten are kept, so the last one in the list is 9 and
    // finger 10 is left out.
    for (int i = 0; i < 11; ++i) touch(i, TouchPhase::Began, {100.0f + i * 10, 300});
    run(1.0 / 60);
    EXPECT_EQ(look->m_AvailableTouchesId.size(), 10u);
    EXPECT_EQ(look->m_AvailableTouchesId.back(), 9);
    for (int i = 0; i < 11; ++i) touch(i, TouchPhase::Ended, {0, 0});
    // The frames after the lifts let the list of fingers empty, so the two touches below do not
    // meet the limit of ten.
    run(1.0 / 60);
    run(1.0 / 60);
    // All: two fingers moving 10 px right turn by 20 × sensitivity.
    look->changeSens(0.5f);
    look->SetMode(0);
    EXPECT_EQ(look->m_TouchDetectMode, TouchDetectMode::All);
    touch(3, TouchPhase::Began, {100, 100});
    touch(4, TouchPhase::Began, {200, 100});
    run(1.0 / 60);
    float before = yaw();
    touch(3, TouchPhase::Moved, {110, 100});
    touch(4, TouchPhase::Moved, {210, 100});
    run(1.0 / 60);
    // The two moves add up: (10 + 10) px × 0.5 = 10 degrees.
    EXPECT_NEAR(yaw() - before, 10, 1e-3f);
    // FirstTouch: only finger 3 steers; once it lifts, finger 4 takes over.
    look->SetMode(2);
    look->SetMode(5);
    // Checked after both calls, so the 5 must not leave any mode other than FirstTouch.
    EXPECT_EQ(look->m_TouchDetectMode, TouchDetectMode::FirstTouch);
    before = yaw();
    // Finger 4 moves 20 px while finger 3 is still down, and nothing turns because finger 3 came
    // first.
    touch(4, TouchPhase::Moved, {230, 100});
    run(1.0 / 60);
    EXPECT_NEAR(yaw(), before, 1e-3f);
    touch(3, TouchPhase::Ended, {110, 100});
    run(1.0 / 60);
    touch(4, TouchPhase::Moved, {250, 100});
    run(1.0 / 60);
    // Only the last 20 px count, 20 × 0.5 = 10 degrees. The 20 px that finger 4 moved while it was
    // not steering must not be saved up, which would give 20.
    EXPECT_NEAR(yaw() - before, 10, 1e-3f);
}

TEST_F(LookTest, PauseFreezesTheLookAndTakesUpNoNewFingers) {
    look->changeSens(1.0f);
    touch(1, TouchPhase::Began, {500, 300});
    run(1.0 / 60);
    PlayerHooks::pauseSens(0);
    touch(2, TouchPhase::Began, {700, 300});
    touch(1, TouchPhase::Moved, {530, 300});
    run(1.0 / 60);
    EXPECT_NEAR(yaw(), 0, 1e-3f);
    // Finger 2 came down during the pause and is not taken up, while finger 1 keeps its place and
    // can go on steering afterwards.
    EXPECT_EQ(look->m_AvailableTouchesId, std::vector<int>{1});
    PlayerHooks::pauseSens(1);
    touch(1, TouchPhase::Moved, {540, 300});
    run(1.0 / 60);
    // 10 degrees and not 40: the 30 px dragged during the pause are lost, so the view does not
    // jump when the pause ends.
    EXPECT_NEAR(yaw(), 10, 1e-3f);
    look->setEnabled(false);
    // Disabling the look forgets its fingers, so a touch that ends while it is off cannot stay in
    // the list.
    EXPECT_TRUE(look->m_AvailableTouchesId.empty());
}

// ------------------------------------------------------------------ stamina of both rigs

TEST_F(PlayerTest, KitStaminaDrainsAndRefillsPerPhysicsStepWithItsHysteresis) {
    GameObject* body = make("Body");
    body->addComponent<CharacterController>();
    auto* mover = body->addComponent<MovementController>();
    GameObject* barObj = make("Bar");
    auto* bar = barObj->addComponent<Image>();
    auto* st = barObj->addComponent<StaminScr>();
    st->staminaImage = bar;
    run(0.02);
    mover->setSprintButton(true);
    // One frame carries the button state into the mover before the physics steps are called by
    // hand.
    run(1.0 / 60);
    float start = bar->fillAmount();
    // The steps are called directly, so their number is exact: 100 × 0.0001 = 0.01.
    for (int i = 0; i < 100; ++i) mover->fixedUpdate();
    EXPECT_NEAR(start - bar->fillAmount(), 0.01f, 1e-5f);
    // No frame runs between here and the next steps, so the input flag is cleared by hand as well
    // as the button.
    mover->Input_Sprint = false;
    mover->setSprintButton(false);
    float low = bar->fillAmount();
    for (int i = 0; i < 100; ++i) mover->fixedUpdate();
    // The refill is slower than the drain: 100 × 0.000035 = 0.0035.
    EXPECT_NEAR(bar->fillAmount() - low, 0.0035f, 1e-5f);
    // Emptied: the run speed drops to the walk speed until the bar is back above 0.05.
    bar->setFillAmount(0.00005f);
    mover->Input_Sprint = true;
    mover->fixedUpdate();
    EXPECT_EQ(mover->m_RunSpeed, mover->m_WalkSpeed);
    mover->Input_Sprint = false;
    // One refill step gives 0.0499 + 0.000035 = 0.049935, just under the limit. The gap between
    // emptying at 0 and recovering above 0.05 keeps the speed from switching back and forth at an
    // empty bar.
    bar->setFillAmount(0.0499f);  // refilled by a step, still not above 0.05
    mover->fixedUpdate();
    EXPECT_EQ(mover->m_RunSpeed, mover->m_WalkSpeed);
    bar->setFillAmount(0.06f);
    mover->fixedUpdate();
    EXPECT_EQ(mover->m_RunSpeed, mover->runSpeedNew);
}

TEST_F(PlayerTest, StarterRunButtonNeedsWalkingGroundAndStamina) {
    GameObject* body = make("Body");
    auto* fpc = body->addComponent<FirstPersonController>();
    GameObject* barObj = make("Bar");
    auto* bar = barObj->addComponent<Image>();
    auto* st = barObj->addComponent<Stamina>();
    st->timerImage = bar;
    st->speed_Stamina = 0.1f;
    st->reload_speed_Stamina = 0.05f;
    run(1.0 / 60);
    struct Case {
        bool moving, grounded;
        float fill;
        bool runs;
    };
    // One condition fails in each of the first three cases. A bar of exactly 0.05 is not enough
    // and 0.06 is, so the comparison is strict.
    for (Case c : {Case{false, true, 1, false}, Case{true, false, 1, false}, Case{true, true, 0.05f, false},
                   Case{true, true, 0.06f, true}}) {
        // Ends the run of an earlier case, so isrunning can only come from the press below.
        st->OnPointerUP();
        fpc->movingl = c.moving;
        fpc->Grounded = c.grounded;
        bar->setFillAmount(c.fill);
        st->OnPointerDown();
        EXPECT_EQ(st->isrunning, c.runs) << c.fill;
        EXPECT_EQ(fpc->isrun, c.runs);
    }
    // Running out: sprint ends once, then the bar refills by ticks of 0.075 s until it reads exactly 1.
    bar->setFillAmount(0.15f);
    // Starts the count of ticks from zero. The two ticks then take 0.1 each, and 0.15 would fall
    // to -0.05, so the bar must stop at 0.
    st->timer = 0;
    for (int i = 0; i < 8; ++i) st->fixedUpdate();  // 0.16 s: two ticks
    EXPECT_FALSE(st->isrunning);
    EXPECT_EQ(bar->fillAmount(), 0);
    // 200 steps of 0.02 s are 4 s, while twenty ticks of 0.05, or 1.5 s, fill the bar; the rest
    // shows that it stops at 1. The button was never released, so this also shows that the run
    // does not start again by itself as the bar refills.
    for (int i = 0; i < 200; ++i) st->fixedUpdate();
    EXPECT_EQ(bar->fillAmount(), 1);
}

TEST_F(PlayerTest, StarterSensitivitiesComeFromTheStoreAndTheSettingsHook) {
    GameObject* body = make("Body");
    auto* fpc = body->addComponent<FirstPersonController>();
    run(1.0 / 60);
    EXPECT_FLOAT_EQ(fpc->RotationSpeed, 1.0f);
    EXPECT_FLOAT_EQ(fpc->RotationShoot, 0.02f);
    PlayerPrefs::setFloat("sens0", 0.4f);
    // Writing the store is not enough for a rig that is already running; the hook makes it read
    // the values again. Only sens0 was written, so RotationShoot must keep its 0.02.
    PlayerHooks::callLookSensSet();
    EXPECT_FLOAT_EQ(fpc->RotationSpeed, 0.4f);
    EXPECT_FLOAT_EQ(fpc->RotationShoot, 0.02f);
}

TEST_F(PlayerTest, TouchFieldFollowsItsFingerByIdNotByIndex) {
    GameObject* area = make("Area");
    auto* field = area->addComponent<TouchField>();
    GameObject* body = make("Body");
    auto* in = body->addComponent<StarterInputs>();
    field->cont = in;
    // Finger 7 comes down before finger 3, so finger 3 is not the first touch, and its id of 3 is
    // no valid index into a list of two. A field that mixed up id and index would follow the wrong
    // finger or none.
    engine.input().injectTouch(7, TouchPhase::Began, {50, 50});
    engine.input().injectTouch(3, TouchPhase::Began, {400, 400});
    run(1.0 / 60);
    PointerEventData e;
    e.pointerId = 3;
    e.position = {400, 400};
    field->onPointerDown(e);
    engine.input().injectTouch(3, TouchPhase::Moved, {410, 395});
    run(1.0 / 60);
    // (410, 395) - (400, 400) = (10, -5), and it reaches the look input unscaled.
    EXPECT_EQ(field->touchOffset, (Vec2{10, -5}));
    EXPECT_EQ(in->look, (Vec2{10, -5}));
}

// ------------------------------------------------------------------ interaction

class RayTest : public PlayerTest {
protected:
    InteractionRay* ray = nullptr;
    GameObject* button = nullptr;
    // Makes a unit box whose near face lies at z: the centre is put half a unit further on. It
    // gives back the Door as the Interactive, or null when the object is made without one.
    Interactive* place(const std::string& name, float z, bool tagged = true, bool withInteractive = true) {
        GameObject* o = make(name);
        o->transform().setPosition({0, 0, z + 0.5f});
        o->addComponent<BoxCollider>();
        if (tagged) o->setTag("Interactive");
        GameObject* line = make("Outline", &o->transform());
        line->setActive(false);
        o->addComponent<Outline>()->outlineObject = line;
        return withInteractive ? o->addComponent<Door>() : nullptr;
    }
    // The ray sits on an unrotated object at the origin, so it looks along +z at whatever place
    // puts there.
    void SetUp() override {
        PlayerTest::SetUp();
        button = make("Button");
        button->setActive(false);
        GameObject* eye = make("Eye");
        ray = eye->addComponent<InteractionRay>();
        ray->interactionButton = button;
    }
    // The eye slides sideways and never turns, so x alone decides which box is straight ahead. The
    // frame after the move lets the ray cast again.
    void aim(float x) {
        ray->transform().setPosition({x, 0, 0});
        run(1.0 / 60);
    }
};

TEST_F(RayTest, SelectsStrictlyNearerThanTheMaximumAndKeepsItWhenLookingAtNothing) {
    Interactive* nearOne = place("Near", 1.99f);
    run(1.0 / 60);
    aim(0);
    EXPECT_EQ(ray->lastInteractive.get(), nearOne);
    EXPECT_TRUE(nearOne->Outlined());
    EXPECT_TRUE(button->activeSelf());
    // A ray that hits nothing leaves the selection as it was; it takes a hit on something else, or
    // on a box too far away, to clear it.
    aim(10);  // empty sky
    EXPECT_EQ(ray->lastInteractive.get(), nearOne);
    // The centre at 2.5 less half a unit puts the face at 2.0. The box at 1.99 was selected and
    // this one is not, so the maximum itself is already too far.
    nearOne->transform().setPosition({0, 0, 2.5f});  // its face at exactly 2.0
    aim(0);
    EXPECT_EQ(ray->lastInteractive.get(), nullptr);
    EXPECT_FALSE(nearOne->Outlined());
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(RayTest, TurningFromOneToAnotherOutlinesBothUntilAWallClearsThem) {
    Interactive* a = place("A", 1);
    GameObject* bObj = make("B");
    bObj->transform().setPosition({3, 0, 1.5f});
    bObj->addComponent<BoxCollider>();
    bObj->setTag("Interactive");
    GameObject* line = make("Outline", &bObj->transform());
    line->setActive(false);
    bObj->addComponent<Outline>()->outlineObject = line;
    auto* b = bObj->addComponent<Door>();
    GameObject* wall = make("Wall");
    wall->transform().setPosition({6, 0, 1.5f});
    wall->addComponent<BoxCollider>();
    run(1.0 / 60);
    ray->start();
    aim(0);
    aim(3);
    // Going straight from one box to the other does not clear the first outline, though the button
    // now acts on B only. The hit on the wall is what clears both.
    EXPECT_TRUE(a->Outlined());
    EXPECT_TRUE(b->Outlined());
    EXPECT_EQ(ray->lastInteractive.get(), b);
    aim(6);
    EXPECT_FALSE(a->Outlined());
    EXPECT_FALSE(b->Outlined());
    // The button runs the selection's Interact and hides at once; the next frame selects it again.
    aim(3);
    ray->OnInteractionButtonClick();
    EXPECT_TRUE(static_cast<Door*>(b)->openBool);
    EXPECT_FALSE(button->activeSelf());
    run(1.0 / 60);
    EXPECT_TRUE(button->activeSelf());
    // With the selection gone, the click must not reach B. Interact toggles a door, so a stray
    // call would shut it and the check below would see that.
    ray->UnselectLast();
    ray->OnInteractionButtonClick();  // nothing selected: nothing happens
    EXPECT_TRUE(static_cast<Door*>(b)->openBool);
}

TEST_F(RayTest, ATaggedObjectWithoutAnInteractiveIsLikeAnyOtherHit) {
    Interactive* a = place("A", 1);
    run(1.0 / 60);
    aim(0);
    ASSERT_EQ(ray->lastInteractive.get(), a);
    GameObject* bare = make("Bare");
    bare->setTag("Interactive");
    bare->transform().setPosition({0, 0, 0.8f});
    // The thin box has its face at 0.8 - 0.05 = 0.75, in front of A at 1, so the ray meets it
    // first. Its tag alone must not keep A selected.
    bare->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.1f};
    aim(0);
    EXPECT_EQ(ray->lastInteractive.get(), nullptr);
    EXPECT_FALSE(button->activeSelf());
}

TEST(OutlineMesh, CubeCornersShareOneOutwardNormalAndASphereKeepsItsOwn) {
    std::string err;
    auto cube = Primitives::create("cube", err);
    ASSERT_TRUE(cube);
    ASSERT_EQ(cube->vertexCount(), 24);
    std::vector<Vec3> n = smoothedNormals(*cube);
    const auto& v = cube->vertices();
    // A cube has 24 vertices, three at each corner, one for each face that meets there. Their
    // normals add up to (±1, ±1, ±1), and dividing by the length √3 gives about 0.577 on each
    // axis, with the signs of the corner's position.
    const float k = 1 / std::sqrt(3.0f);
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(n[i].x, v[i].x > 0 ? k : -k, 1e-4f);
        EXPECT_NEAR(n[i].y, v[i].y > 0 ? k : -k, 1e-4f);
        EXPECT_NEAR(n[i].z, v[i].z > 0 ? k : -k, 1e-4f);
    }
    auto outline = buildOutlineMesh(*cube);
    EXPECT_EQ(outline->name, "Outline (Procedural)");
    // The smoothed normals travel in the third UV set, and the triangles stay as they were, so the
    // outline matches the source vertex for vertex.
    EXPECT_EQ(outline->uv3(), n);
    EXPECT_EQ(outline->triangles(), cube->triangles());
    // Split vertices whose normals cancel give zero; a lone vertex keeps its own normal.
    Mesh m;
    // The first two vertices share a position and their normals add up to zero. The result must
    // stay zero, as dividing by a length of zero would give NaN.
    m.setVertices({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    m.setNormals({{0, 1, 0}, {0, -1, 0}, {0, 0, 1}});
    EXPECT_EQ(smoothedNormals(m), (std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}));
}

// ------------------------------------------------------------------ doors, keys, wardrobe, bridges

TEST_F(PlayerTest, KeyDoorShowsItsHintForTwoSecondsUntilTheKeyIsFound) {
    GameObject* d = make("Door");
    auto* door = d->addComponent<DoorKey>();
    GameObject* hint = make("Hint");
    GameObject* icon = make("Icon");
    hint->setActive(false);
    door->podskazka = hint;
    door->iconKey = icon;
    run(1.0 / 60);
    door->Interact();
    run(1.0);
    door->Interact();
    EXPECT_TRUE(hint->activeSelf());
    // This makes 2.05 s after the first press but only 1.05 s after the second. Had the second
    // press restarted the time, the hint would still be showing.
    run(1.05);
    EXPECT_FALSE(hint->activeSelf());  // 2 s after the first press
    EXPECT_FALSE(door->openBool);
    GameObject* found = make("KeyFound");
    // Inactive until its door is set, so the activation below is the moment the key is handed
    // over, with the link already in place.
    found->setActive(false);
    found->addComponent<GetKey>()->doorkey = door;
    found->setActive(true);
    run(1.0 / 60);
    door->Interact();
    EXPECT_TRUE(door->openBool);
    EXPECT_FALSE(icon->activeSelf());
    // Once unlocked, the door toggles like a plain one, so a second use shuts it.
    door->Interact();
    EXPECT_FALSE(door->openBool);
}

TEST_F(PlayerTest, MobZonesOpenOnlyClosedDoorsAndOnlyForMobs) {
    GameObject* d = make("Door");
    auto* door = d->addComponent<Door>();
    // Makes the door stand open after its first frame, which the zone needs for the check that it
    // leaves an open door alone.
    door->openedStart = true;
    GameObject* z = make("Zone");
    auto* zone = z->addComponent<triggerMobDoor>();
    zone->doorScript = door;
    auto* autoZone = z->addComponent<autoDoorScript>();
    autoZone->doorscript = door;
    GameObject* mob = make("Mob");
    mob->setTag("mob");
    auto* mc = mob->addComponent<BoxCollider>();
    GameObject* player = make("Player1");
    auto* pc = player->addComponent<BoxCollider>();
    run(1.0 / 60);
    EXPECT_TRUE(door->openBool);
    // Interact toggles, so a zone that called it without looking at the door's state would shut
    // this one in the mob's face.
    zone->onTriggerEnter(*mc);
    EXPECT_TRUE(door->openBool);  // an open door stays open
    door->Interact();
    EXPECT_FALSE(door->openBool);
    // The player's collider has no mob tag, so the shut door must stay shut. The same door then
    // opens for the mob through the other zone component.
    zone->onTriggerEnter(*pc);
    EXPECT_FALSE(door->openBool);
    autoZone->onTriggerEnter(*mc);
    EXPECT_TRUE(door->openBool);
}

TEST_F(PlayerTest, WardrobeHidesAndReleasesThePlayerAndNeedsOne) {
    std::vector<bool> hidden;
    PlayerHooks::ggHide = [&](bool h) { hidden.push_back(h); };
    GameObject* w = make("Wardrobe");
    auto* shkaf = w->addComponent<shkafHide>();
    run(1.0 / 60);
    shkaf->Interact();  // no player in the scene: nothing happens
    EXPECT_TRUE(hidden.empty());
    GameObject* player = make("Body");
    player->setTag("Player1");
    GameObject* hud = make("HUD");
    hud->setTag("canvasGG");
    // The wardrobe's first frame ran before the player and the canvas existed, so it is told to
    // look for them again.
    shkaf->chekController();
    shkaf->Interact();
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    shkaf->exitShkaf();
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    // One call for hiding and one for leaving. The earlier attempt without a player must not have
    // reached the hook.
    EXPECT_EQ(hidden, (std::vector<bool>{true, false}));
}

TEST_F(PlayerTest, BridgesClickHiddenButtonsAndTheFlashlightToggles) {
    GameObject* b = make("Button");
    auto* button = b->addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    // The button is hidden, and the key and the mouse must still run its click listeners.
    b->setActive(false);
    GameObject* bridge = make("Bridge");
    bridge->addComponent<EButton>()->button = button;
    bridge->addComponent<Mouse1Button>()->button = button;
    engine.input().injectKey(Key::E, true);
    run(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    engine.input().injectKey(Key::E, false);
    // In mobile mode a press of the mouse button must not click, so the count stays at 1.
    Input::setMobile(true);
    engine.input().injectMouseButton(0, true);
    run(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    Input::setMobile(false);
    // The button has to go up for a frame first, so the next injection is a new press and not the
    // one already held from the mobile part.
    engine.input().injectMouseButton(0, false);
    run(1.0 / 60);
    engine.input().injectMouseButton(0, true);
    run(1.0 / 60);
    EXPECT_EQ(clicks, 2);
    GameObject* light = make("Light");
    auto* torch = bridge->addComponent<FlashLight>();
    torch->sLight = light;
    torch->flashLight();
    // The light starts out active, so the first call turns it off and the second turns it on
    // again.
    EXPECT_FALSE(light->activeSelf());
    torch->flashLight();
    EXPECT_TRUE(light->activeSelf());
}

}  // namespace
}  // namespace hn::test
