// The level scripting pieces: zone and pickup triggers, the objective marker and the wanderers, the
// ambient scares, and the zone-based hiding.

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/terrain.h"
#include "engine/scene/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/day/ambient.h"
#include "game/day/game_manager.h"
#include "game/day/optimize.h"
#include "game/day/wanderers.h"
#include "game/day/zone_triggers.h"
#include "tests/game/day/day_fixture.h"

namespace hn::test {
namespace {

// ------------------------------------------------------------------ zone triggers

TEST_F(DayTest, ZoneTriggersActOnTheirTagOnEnterAndLeave) {
    enum Kind { Otcr, Otcr11, Podbor, OtcrPlayer };
    struct Case {
        Kind kind;
        const char* tag;
        bool enter;     // else leave
        bool startOn;   // the target's state before
        bool after;
    } cases[] = {
        {Otcr, "Player", true, false, true},      {Otcr, "Player1", true, false, false},
        {Otcr, "Player", false, false, false},    {Otcr11, "Player", true, false, true},
        {Otcr11, "Player", false, true, false},   {Otcr11, "mob", false, true, true},
        {Otcr11, "Player1", true, false, false},  {Podbor, "Player", true, true, false},
        {Podbor, "Untagged", true, true, true},   {Podbor, "Player", false, true, true},
        {OtcrPlayer, "Player1", true, false, true}, {OtcrPlayer, "Player", true, false, false},
    };
    // The trigger callbacks are called by hand, so no physics step is involved. Each case builds a
    // new target and zone, which keeps a switch made by an earlier row from leaking into a later
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.tag + (c.enter ? " enter" : " leave"));
        GameObject* target = make("Target");
        target->setActive(c.startOn);
        GameObject* zone = make("Zone");
        Component* comp = nullptr;
        switch (c.kind) {
            // The four components share no type for their target field: otcr and podbor take a
            // list, otcr11 a single object, and otcrPlayer a list named otcr. So each case stores
            // the component as a plain Component for the call below and casts it back once to fill
            // that field.
            case Otcr: comp = zone->addComponent<otcr>(), static_cast<otcr*>(comp)->obj = {target}; break;
            case Otcr11: comp = zone->addComponent<otcr11>(), static_cast<otcr11*>(comp)->obj = target; break;
            case Podbor: comp = zone->addComponent<podbor>(), static_cast<podbor*>(comp)->obj = {target}; break;
            case OtcrPlayer:
                comp = zone->addComponent<otcrPlayer>(), static_cast<otcrPlayer*>(comp)->otcr = {target};
                break;
        }
        Collider& who = body(c.tag);
        if (c.enter)
            comp->onTriggerEnter(who);
        else
            comp->onTriggerExit(who);
        // The rows pair a start state with a result so that a wrong action shows. For example
        // podbor starts on and must end off when "Player" enters, but stays on for "Untagged" and
        // when "Player" leaves. Otcr11 is the kind that also switches off on leaving.
        EXPECT_EQ(target->activeSelf(), c.after);
    }
}

TEST_F(DayTest, ASwitchZoneActsEveryTimeAndTheOneTimeZoneOnlyOnce) {
    GameObject* light = make("Light");
    auto* z = make("Zone")->addComponent<otcr11>();
    z->obj = light;
    Collider& player = body("Player");
    // Three rounds show that otcr11 keeps no memory of having acted: entering switches the light
    // on and leaving switches it off again, however often it happens.
    for (int i = 0; i < 3; ++i) {
        z->onTriggerEnter(player);
        EXPECT_TRUE(light->activeSelf());
        z->onTriggerExit(player);
        EXPECT_FALSE(light->activeSelf());
    }
    GameObject* on = make("On");
    GameObject* off = make("Off");
    // The object to be shown starts off and the one to be hidden starts on, so both effects of the
    // first enter are visible.
    on->setActive(false);
    auto* once = make("Once")->addComponent<otcrPlayer>();
    once->otcr = {on};
    once->podbor = {off};
    Collider& p1 = body("Player1");
    once->onTriggerEnter(p1);
    EXPECT_TRUE(once->ACTIVE);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // Both objects are put back by hand to their state before the first enter. With ACTIVE already
    // set, the second enter must leave them so; a zone that acted again would turn them over once
    // more.
    on->setActive(false);
    off->setActive(true);
    once->onTriggerEnter(p1);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
}

TEST_F(DayTest, CameraZoneEnablesThenDisables) {
    auto* a = make("A")->addComponent<Camera>();
    auto* b = make("B")->addComponent<Camera>();
    a->setEnabled(false);
    auto* z = make("Zone")->addComponent<otrcPodbCam>();
    z->otcrCam = {a, b};
    z->podbrCam = {b, nullptr};  // the same camera in both lists ends disabled; a gone one is skipped
    // Camera b pins the order of the two passes: otcrCam is enabled first and podbrCam disabled
    // after it. With the passes swapped, b would come out enabled.
    z->onTriggerEnter(body("Player"));
    EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(b->enabled());
}

TEST_F(DayTest, TheExitZoneLoadsItsSceneAndABadIndexLoadsNothing) {
    auto* exit = make("Exit")->addComponent<LoadLevelTrig>();
    exit->sceneIndex = 2;
    // "Player1" does not open this exit. A frame is run after the call, so that a load requested
    // by mistake would have had the time to show up in loads.
    exit->onTriggerEnter(body("Player1"));
    run(1.0 / 60);
    EXPECT_TRUE(loads.empty());
    exit->onTriggerEnter(body("Player"));
    run(1.0 / 60);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].index, 2);
    // One index lies below the range and one above it. loadScene() is called directly, so the
    // index check is tested without a collider or a tag, and the refusal has to leave a message in
    // the log as well as load nothing.
    for (int bad : {-1, 99}) {
        // The load of scene 2 above is still recorded, and without clearing it the emptiness check
        // below would fail for the wrong reason.
        loads.clear();
        auto* other = make("Exit")->addComponent<LoadLevelTrig>();
        other->sceneIndex = bad;
        other->loadScene();
        run(1.0 / 60);
        EXPECT_TRUE(loads.empty());
        EXPECT_TRUE(log.contains("LoadLevelTrig: no scene with build index " + std::to_string(bad)));
    }
}

// A custom day is a free replay: its gate leads back to where the scene says, not into the campaign's night
// (which a fresh store would number -1).
TEST_F(DayTest, ACustomDaysExitLoadsItsOwnScene) {
    for (bool custom : {false, true}) {  // each load replaces the scene, so each case makes its own
        loads.clear();
        make("GameManager")->addComponent<GameManager>()->custom = custom;
        auto* exit = make("Exit")->addComponent<LoadLevelTrig>();
        exit->sceneIndex = 2;
        // The two indices differ, so the recorded load tells which field was used. Zero is a valid
        // scene here and must not be taken for "not set".
        exit->customDaySceneIndex = 0;
        exit->onTriggerEnter(body("Player"));
        run(1.0 / 60);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].index, custom ? 0 : 2);
    }
}

TEST_F(DayTest, DestroyTimerTakesTheColliderAwayThenTheObject) {
    GameObject* o = make("Pickup");
    auto* box = o->addComponent<BoxCollider>();
    o->addComponent<destroyTimer>()->destTime = 1.0f;
    // A Ref reads as null once its object is destroyed, which a raw pointer cannot tell. After the
    // last run neither o nor box may be touched.
    Ref<GameObject> h = o;
    // The runs add up to about 0.15, 0.25, 1.15 and 1.3 seconds. The collider goes between the
    // first two and the object between the last two, so with destTime at 1 the object outlives
    // that second by the short delay that the collider takes.
    run(0.15, 1.0 / 64);
    EXPECT_TRUE(box->enabled());
    run(0.1, 1.0 / 64);
    EXPECT_FALSE(box->enabled());
    run(0.9, 1.0 / 64);
    EXPECT_TRUE(h.get());
    run(0.15, 1.0 / 64);
    EXPECT_FALSE(h.get());
    // Without a box collider it still goes.
    GameObject* bare = make("Bare");
    bare->addComponent<destroyTimer>()->destTime = 0.5f;
    Ref<GameObject> hb = bare;
    run(0.8, 1.0 / 64);
    EXPECT_FALSE(hb.get());
}

TEST_F(DayTest, TheTrayShowsItsCountAndTheTriggerRefreshesIt) {
    std::vector<GameObject*> pies;
    auto* tray = make("Tray")->addComponent<podnosInstance>();
    for (int i = 0; i < 4; ++i) {
        pies.push_back(make("Pie"));
        // Pie 3 alone starts switched on. It lies beyond the count of 2 used below, so it shows
        // whether the start touches pies past the count.
        pies.back()->setActive(i == 3);
        tray->pirogi.emplace_back(pies.back());
    }
    // The start switches on pies 0 and 1 and leaves the rest as they were: pie 2 stays off and pie
    // 3 stays on. PirogUpdate() further down is stricter and sets the whole list.
    tray->pirozhkiCount = 2;
    run(0.05);
    EXPECT_TRUE(pies[0]->activeSelf() && pies[1]->activeSelf() && !pies[2]->activeSelf());
    EXPECT_TRUE(pies[3]->activeSelf());  // the others keep their scene state at the start
    auto* trig = make("TrayTrig")->addComponent<PodnosInstanceTrig>();
    // Changing the count alone redraws nothing; the trigger's enter does the refresh. The trigger
    // is not handed the tray, so it has to find it itself. With a count of 0 even pie 3, which the
    // start had spared, must go off.
    tray->pirozhkiCount = 0;
    trig->onTriggerEnter(body("Player"));
    for (GameObject* p : pies) EXPECT_FALSE(p->activeSelf());
    tray->pirozhkiCount = 9;  // more than the tray holds: every pie, nothing past the list
    tray->PirogUpdate();
    for (GameObject* p : pies) EXPECT_TRUE(p->activeSelf());
}

// ------------------------------------------------------------------ marker and wanderers

class MarkerTest : public DayTest {
protected:
    GameObject* marker = nullptr;
    Waypoint* wp = nullptr;
    Text* text = nullptr;
    Image* icon = nullptr;
    GameObject* goal = nullptr;
    GameObject* player = nullptr;
    Camera* cam = nullptr;

    void SetUp() override {
        DayTest::SetUp();
        // A fixed screen size gives the tests known pixels: the middle is 640, 360, where a target
        // straight ahead of the camera must appear.
        engine.input().setScreenSize(1280, 720);
        GameObject* c = make("Canvas");
        c->addComponent<RectTransform>();
        c->addComponent<Canvas>();
        marker = make("Marker", &c->transform());
        marker->addComponent<RectTransform>()->sizeDelta = {40, 40};
        // The icon and the child label are in place before the Waypoint is added, and neither is
        // assigned to it. The first test checks that it found both by itself.
        icon = marker->addComponent<Image>();
        GameObject* label = make("Distance", &marker->transform());
        label->addComponent<RectTransform>();
        text = label->addComponent<Text>();
        GameObject* eye = make("Eye");
        cam = eye->addComponent<Camera>();
        // The camera's object doubles as the player, so the distance shown and the projection are
        // both measured from the same point.
        player = eye;
        goal = make("Goal");
        goal->transform().setPosition({0, 0, 20});
        wp = marker->addComponent<Waypoint>();
        wp->player = &player->transform();
        wp->target = &goal->transform();
        wp->cam = cam;
        wp->closeEnoughDist = 2;
        // One frame runs here so that the tests start with a marker that is already placed and
        // labelled.
        run(1.0 / 60);
    }
};

TEST_F(MarkerTest, ShowsTheDistanceAndSitsOnTheTarget) {
    EXPECT_EQ(wp->iconImg.get(), icon);
    EXPECT_EQ(wp->distanceText.get(), text);
    EXPECT_EQ(text->text, "20.0M");
    EXPECT_TRUE(icon->enabled() && text->enabled());
    auto* rect = marker->getComponent<RectTransform>();
    Vec2 c = rect->screenCenter();
    EXPECT_NEAR(c.x, 640, 1.5f);
    EXPECT_NEAR(c.y, 360, 1.5f);
    // The target leaves the middle of the view, so a marker that merely stayed at the screen
    // centre would fail. The expected place comes from the camera's own projection.
    goal->transform().setPosition({5, 2, 12.34f});
    run(1.0 / 60);
    Vec3 sp = cam->worldToScreenPoint(goal->transform().position());
    c = rect->screenCenter();
    EXPECT_NEAR(c.x, sp.x, 1.5f);
    EXPECT_NEAR(c.y, sp.y, 1.5f);
    // 3.25 is held exactly in binary, so it is a true tie between 3.2 and 3.3. The label must take
    // the lower one, where rounding halves up would give "3.3M".
    EXPECT_EQ(Waypoint::distanceLabel(3.25f), "3.2M");
    EXPECT_EQ(Waypoint::distanceLabel(0), "0.0M");
}

TEST_F(MarkerTest, BehindTheCameraItHidesButKeepsCounting) {
    goal->transform().setPosition({0, 0, -7});
    run(1.0 / 60);
    // Hiding disables the two components and not the marker object. Its updates therefore go on,
    // which is how the text reaches "7.0M" while nothing is drawn and how the marker can come back
    // later.
    EXPECT_FALSE(icon->enabled());
    EXPECT_FALSE(text->enabled());
    EXPECT_EQ(text->text, "7.0M");
    // At {7, 0, 0} the target has a depth of zero along the camera's forward, so being in front
    // takes a depth above zero.
    goal->transform().setPosition({7, 0, 0});  // beside: hidden too
    run(1.0 / 60);
    EXPECT_FALSE(icon->enabled());
}

TEST_F(MarkerTest, ArrivingRemovesItAtStrictlyLessThanTheDistance) {
    Ref<GameObject> h = marker;
    // closeEnoughDist is 2, so a distance of exactly 2 keeps the marker and 1.99 removes it.
    goal->transform().setPosition({0, 0, 2});
    run(1.0 / 60);
    EXPECT_TRUE(h.get());
    goal->transform().setPosition({0, 0, 1.99f});
    run(1.0 / 60);
    EXPECT_FALSE(h.get());
}

TEST_F(MarkerTest, AGoneTargetRemovesItOnlyWithDestr) {
    Ref<GameObject> h = marker;
    engine.destroyImmediate(goal);
    run(1.0 / 60);
    // The marker has to survive frames in which its target no longer resolves. That also keeps wp
    // valid for setting destr on the next line.
    EXPECT_TRUE(h.get());
    wp->destr = true;
    run(1.0 / 60);
    EXPECT_FALSE(h.get());
}

TEST_F(DayTest, TheGhostWandersAboutHomeAndHomesInOnANearPlayer) {
    GameObject* player = make("Player");
    // The tag is set before the Ghost is added, because its player is checked right after
    // addComponent, before a frame has run.
    player->setTag("Player1");
    player->transform().setPosition({0, 0, 10});
    GameObject* home = make("GhostHome");
    GameObject* figure = make("Figure", &home->transform());
    auto* g = home->addComponent<Ghost>();
    g->ghost = &figure->transform();
    // This is an assertion that stops the test, since the lines below dereference the point. The
    // Ghost makes it on being added, as a child of its home.
    ASSERT_TRUE(g->ghostPoint.get());
    EXPECT_EQ(g->ghostPoint->gameObject().name(), "Target");
    EXPECT_EQ(g->ghostPoint->parent(), &home->transform());
    EXPECT_EQ(g->player.get(), &player->transform());
    run(1.0 / 60);  // exactly 10 away: homes in
    EXPECT_EQ(g->ghostPoint->position(), (Vec3{0, 0, 10}));
    // A hundredth past the range of 10 is enough to end the homing. From here the point must stay
    // within 5 of home in local space, with a small allowance for float rounding.
    player->transform().setPosition({0, 0, 10.01f});
    for (int i = 0; i < 100; ++i) {
        run(1.0 / 60);  // timer at 0: a new point every frame, always inside the sphere
        ASSERT_LE(g->ghostPoint->localPosition().length(), 5.0f + 1e-4f);
    }
    // It flies along its own forward at its speed (held straight here).
    g->rotationSpeed = 0;
    Vec3 before = figure->transform().position();
    run(1.0, 1.0 / 60);
    EXPECT_NEAR(distance(before, figure->transform().position()), 2.0f, 0.1f);
    // Paused time: it stands still.
    Time::setTimeScale(0);
    before = figure->transform().position();
    run(0.5);
    EXPECT_EQ(before, figure->transform().position());
    // The time scale is global, so it is put back; left at 0 it would freeze whatever runs after
    // this.
    Time::setTimeScale(1);
}

TEST_F(DayTest, TheWandererNeverRedrawsTheWaypointItReachedAndOneWaypointNeverLoops) {
    GameObject* walker = make("Walker");
    auto* w = walker->addComponent<AI_Pechka>();
    for (int i = 0; i < 3; ++i) {
        GameObject* p = make("P");
        p->transform().setPosition({static_cast<float>(i) * 20, 0, 0});
        w->waypoints.emplace_back(p);
    }
    // The walker stands at the origin, which is waypoint 0, while the others are 20 and 40 away.
    // One frame uses the draws 0, 0 and 2 and must end with waypoint_index 2 and waypoint_last 0.
    Random::queueInts({0, 0, 2});  // standing on waypoint 0: the same index twice, then another
    run(1.0 / 60);
    EXPECT_EQ(w->waypoint_index, 2);
    EXPECT_EQ(w->waypoint_last, 0);
    // changeWayp is down in the frame that picked a new waypoint and up again a frame later, when
    // the walker is no longer near its chosen one.
    EXPECT_FALSE(w->changeWayp);
    run(1.0 / 60);
    EXPECT_TRUE(w->changeWayp);
    w->waypoints.resize(1);
    // The index was 2 and the list now has a single entry, so it has to be brought back into range
    // by hand.
    w->waypoint_index = 0;
    run(0.1);  // near its only waypoint: nothing else to draw, no endless loop
    EXPECT_EQ(w->waypoint_index, 0);
    w->waypoints.clear();
    // No expectation follows the empty list: the test passes if these frames finish at all.
    run(0.1);
}

TEST_F(DayTest, TheTurningObjectTurnsTwentyDegreesASecond) {
    GameObject* o = make("Display");
    o->addComponent<rotatecamera>();
    run(1.0, 1.0 / 64);
    Vec3 f = o->transform().forward();
    // With atan2(x, z) a heading of 0 faces along +z and a positive angle turns towards +x, so the
    // direction of the turn is checked along with its speed.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, 20.0f, 0.5f);
}

// ------------------------------------------------------------------ ambient scares

class ScreamTest : public DayTest {
protected:
    scrimerSound* s = nullptr;
    AudioSource* src = nullptr;
    void SetUp() override {
        DayTest::SetUp();
        GameObject* o = make("Scare");
        src = o->addComponent<AudioSource>();
        s = o->addComponent<scrimerSound>();
        s->clips = {Assets::load<AudioClip>("gen:tone:200:0.2"), Assets::load<AudioClip>("gen:tone:300:0.2")};
        // Equal limits leave one possible interval, exactly 3 seconds, so the tests can place
        // their checks just before and just after it.
        s->time1 = s->time2 = 3;
    }
};

TEST_F(ScreamTest, AScreamEveryThreeSecondsWhileTheRollsSucceed) {
    s->krand = 100;
    // 99 is the highest draw used in these tests, the hardest one to succeed with; krand at 100
    // lets even that one through.
    Random::queueInts({99});
    run(1.0 / 64, 1.0 / 64);
    EXPECT_TRUE(s->go);
    EXPECT_EQ(s->aud.get(), src);
    EXPECT_FLOAT_EQ(s->timer, 3);
    // The first frame and this run reach about 2.97 seconds, still short of 3. The next 0.1
    // crosses it, and the clip of 0.2 seconds is then still sounding when it is checked.
    run(2.95, 1.0 / 64);
    EXPECT_FALSE(src->isPlaying());
    run(0.1, 1.0 / 64);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(s->go);  // rolled again and the next one is pending
}

TEST_F(ScreamTest, TheChanceIsKrandPlusOneInAHundredAndAFailedRollIsSilentForGood) {
    struct Case {
        int krand, draw;
        bool go;
    } cases[] = {{0, 0, true}, {0, 1, false}, {49, 49, true}, {49, 50, false}, {-5, 0, false}, {99, 99, true}};
    // A roll succeeds when the draw is not above krand. With krand 49 a draw of 49 passes and 50
    // fails, which makes 50 draws out of 100; krand 0 leaves the draw 0 alone, and -5 leaves none.
    for (const Case& c : cases) {
        s->go = false;
        s->krand = c.krand;
        Random::queueInts({c.draw});
        s->roll();
        EXPECT_EQ(s->go, c.go) << c.krand << " " << c.draw;
    }
    s->go = false;
    s->krand = 0;
    // One failing draw is queued and then more than three intervals go by. go stays down, so a
    // failed roll is not tried again later.
    Random::queueInts({50});
    run(10, 1.0 / 64);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FALSE(s->go);
}

TEST_F(ScreamTest, NoClipsPlaysNothingButKeepsRolling) {
    s->clips.clear();
    s->krand = 100;
    // The run passes the first scream at 3 seconds. go being set afterwards shows that the next
    // roll took place although there was no clip to play.
    run(3.2, 1.0 / 64);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(s->go);
}

TEST_F(DayTest, RandomPicksOfScreamersMusicClipsWalksAndDances) {
    std::vector<GameObject*> screams;
    auto* rs = make("Screamers")->addComponent<randScreamer>();
    for (int i = 0; i < 3; ++i) {
        screams.push_back(make("S"));
        screams.back()->setActive(false);
        rs->screamers.emplace_back(screams.back());
    }
    make("Empty")->addComponent<randScreamer>();  // nothing to pick: nothing happens
    auto* musicObj = make("Music");
    auto* music = musicObj->addComponent<randomMusic>();
    music->aud = musicObj->addComponent<AudioSource>();
    music->clips = {Assets::load<AudioClip>("gen:tone:110:2"), Assets::load<AudioClip>("gen:tone:220:2")};
    // The draws are taken as the components start: 2 picks the third screamer and 1 the second
    // clip. The empty picker made between them must take no draw, or the music would not get its
    // 1.
    Random::queueInts({2, 1});
    run(0.05);
    EXPECT_TRUE(screams[2]->activeSelf());
    EXPECT_FALSE(screams[0]->activeSelf() || screams[1]->activeSelf());
    EXPECT_EQ(music->aud->clip, music->clips[1]);
    EXPECT_TRUE(music->aud->isPlaying());

    auto* clipObj = make("Clip");
    auto* rp = clipObj->addComponent<randSoundPlay>();
    rp->aud = clipObj->addComponent<AudioSource>();
    rp->audPlay();  // no clips: nothing
    EXPECT_FALSE(rp->aud->isPlaying());
    rp->clips = {music->clips[0]};
    rp->audPlay();
    EXPECT_TRUE(rp->aud->isPlaying());
}

// ------------------------------------------------------------------ zone-based hiding

TEST_F(DayTest, InsideTheZoneTheSetsSwitchEveryStepAndLeavingRestoresTrees150) {
    auto* terrain = make("Terrain")->addComponent<Terrain>();
    // 77 is neither 0 nor 150, so the value after leaving shows that the zone sets a fixed
    // distance of 150 and does not give back what the terrain had before.
    terrain->treeDistance = 77;
    GameObject* street = make("Street");
    GameObject* inside = make("Inside");
    inside->setActive(false);
    auto* zone = make("Building")->addComponent<ObjectOptimize>();
    zone->objFalse = {street};
    zone->objTrue = {inside};
    zone->bterr = true;
    run(0.05);
    EXPECT_EQ(zone->_terrain.get(), terrain);
    Collider& p1 = body("Player1");
    zone->onTriggerEnter(p1);  // entering alone changes nothing
    EXPECT_TRUE(street->activeSelf());
    // The tag matters for staying too: "Player" inside the zone switches nothing, and "Player1"
    // does.
    zone->onTriggerStay(body("Player"));
    EXPECT_TRUE(street->activeSelf());
    zone->onTriggerStay(p1);
    EXPECT_FALSE(street->activeSelf());
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_EQ(terrain->treeDistance, 0);
    street->setActive(true);  // switched on from elsewhere: off again at the next step
    zone->onTriggerStay(p1);
    EXPECT_FALSE(street->activeSelf());
    // Leaving swaps the two sets: objFalse goes on and objTrue goes off, whatever state they had
    // before the zone was entered.
    zone->onTriggerExit(p1);
    EXPECT_TRUE(street->activeSelf());
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_EQ(terrain->treeDistance, 150);

    // The terrain and the street are moved away from the expected state first. terrTreeTrigger
    // then sets both at its start, with no collider entering anything.
    terrain->treeDistance = 3;
    auto* start = make("TreeStart")->addComponent<terrTreeTrigger>();
    start->_terr = terrain;
    street->setActive(false);
    start->streetobj = street;
    run(0.05);
    EXPECT_EQ(terrain->treeDistance, 150);
    EXPECT_TRUE(street->activeSelf());
}

}  // namespace
}  // namespace hn::test
