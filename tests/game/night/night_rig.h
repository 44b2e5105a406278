/*
 * Assembles a night from bare objects, so a test can drive one mechanic without loading a shipped
 * scene. A derived fixture calls the build methods it needs, usually in SetUp. Those methods
 * create objects, attach components, wire them to each other and leave pointers in the members for
 * the test to read or change. buildDeath hands the current tv pointer to the death sequence, so
 * buildFeeds has to run before it. The small query methods at the end turn the state of many
 * figures or cameras into one number that a test can compare.
 */
#pragma once
// A small night room built in code: the clock, the feed controller with a few cameras (each with its
// camera, light, listener and enemy figure), the two door figures, the canvases, the noise, the hunger bar,
// the death sequence with its screamers, and the interstitial entry point.

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_generator.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/init_deal.h"
#include "game/night/camera_view.h"
#include "game/night/cctv.h"
#include "game/night/death_scream.h"
#include "game/night/energy_gg.h"
#include "game/night/save_manager.h"
#include "game/night/sound_stop.h"
#include "tests/game/game_fixture.h"

namespace hn::test {

// Nothing is built by default. A fixture that loads a shipped scene instead leaves these members
// null or empty and has to go through the components' own instances.
class NightTest : public GameTest {
protected:
    // Names may repeat ("Feed" is used for each camera), so callers keep the returned pointer
    // rather than look the object up by name. Without a parent, a null transform is passed on.
    GameObject* make(const char* name, GameObject* parent = nullptr) {
        return engine.createObject(name, parent ? &parent->transform() : nullptr);
    }

    /// The clock and its companions (no feeds).
    void buildClock() {
        GameObject* o = make("Clock");
        clock = o->addComponent<EnergyGG>();
        o->addComponent<SaveManager>();
        o->addComponent<InitDeal>();
        hourText = make("Hour")->addComponent<Text>();
        clock->text_am = hourText;
        winUi = make("WinUI");
        // Hidden from the start, so a test that finds it active knows the clock showed it.
        winUi->setActive(false);
        clock->win_UI = winUi;
        gameRoot = make("Game");
        clock->game = gameRoot;
        sounds = make("NightSounds");
        o->addComponent<sound_Stop>()->souns = sounds;
        errorSound = o->addComponent<AudioSource>();
        // The tone must wait for the clock to ask for it. If it started by itself, a check that it
        // is playing would prove nothing.
        errorSound->playOnAwake = false;
        errorSound->clip = generateClip("gen:tone:200:0.3");
        clock->aud_error = errorSound;
    }

    /// The feed controller with `cameraCount` feeds, the door figures and the hunger bar.
    void buildFeeds(int cameraCount) {
        GameObject* o = make("CCTV");
        tv = o->addComponent<CCTV>();
        roomCamera = make("RoomCamera")->addComponent<hn::Camera>();
        roomListener = roomCamera->gameObject().addComponent<AudioListener>();
        tv->roomCamera = roomCamera;
        tv->audListener = roomListener;
        roomCanvas = make("RoomCanvas");
        gameCanvas = make("GameCanvas");
        // The rig starts with the feeds closed: room canvas and room camera on, game canvas and
        // noise off.
        gameCanvas->setActive(false);
        noise = make("Noise");
        noise->setActive(false);
        tv->roomCanvas = roomCanvas;
        tv->gameCanvas = gameCanvas;
        tv->noiseObject = noise;
        hunger = make("Hunger")->addComponent<Image>();
        tv->golod_bar = hunger;
        pred = make("Pred");
        rewardButton = make("RewardHungry");
        tv->pred = pred;
        tv->rewardButtonG = rewardButton;
        for (int i = 0; i < cameraCount; ++i) {
            GameObject* c = make("Feed");
            auto* cam = c->addComponent<hn::Camera>();
            // Feed cameras and listeners start disabled, which leaves the room's pair as the
            // enabled one and makes enabledFeed() return -1 until a feed opens.
            cam->setEnabled(false);
            auto* listener = c->addComponent<AudioListener>();
            listener->setEnabled(false);
            auto* view = c->addComponent<CameraView>();
            view->camera = cam;
            view->audList = listener;
            GameObject* light = make("FeedLight", c);
            light->setActive(false);
            view->light = light;
            GameObject* figure = make("Figure", c);
            figure->setActive(false);
            view->varrowObject = figure;
            // views, figures and tv->cameras grow in step, so after one buildFeeds call index i
            // means the same feed in all three.
            views.push_back(view);
            figures.push_back(figure);
            tv->cameras.push_back(view);
        }
        // Exactly two, because doorFigureShown() reads indices 0 and 1 without checking the size.
        for (int i = 0; i < 2; ++i) {
            GameObject* d = make("DoorFigure");
            d->setActive(false);
            doorFigures.push_back(d);
            tv->varrowAtDoors.push_back(d);
        }
    }

    /// The death sequence, with one walking-enemy screamer and the room camera objects.
    void buildDeath() {
        GameObject* o = make("Death");
        death = o->addComponent<deathScream>();
        screamer = make("Screamer");
        screamer->setActive(false);
        death->screamers.push_back(screamer);
        deathUi = make("DeathUI");
        deathUi->setActive(false);
        death->death_UI = deathUi;
        roomCameraObject = make("RoomCameraRig");
        death->cameras_Room.push_back(roomCameraObject);
        // Copies the pointer as it is now: it stays null here if buildFeeds has not run yet.
        death->tv_controller = tv;
    }

    /// Index of the camera whose figure shows, -1 for none.
    int shownFigure() const {
        // More than one active figure gives -2. With figures 1 and 3 active, shown goes from -1 to
        // 1 and then to -2, and it stays -2 for any further one. A test that expects a certain
        // index therefore also proves that no second figure shows.
        int shown = -1;
        for (size_t i = 0; i < figures.size(); ++i)
            if (figures[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // Needs buildFeeds first, since the list is empty before it.
    bool doorFigureShown() const { return doorFigures[0]->activeSelf() || doorFigures[1]->activeSelf(); }
    // Counts like shownFigure(): -1 when no feed camera is enabled, -2 when several are. The room
    // camera is not in the list and does not affect the result.
    int enabledFeed() const {
        int on = -1;
        for (size_t i = 0; i < views.size(); ++i)
            if (views[i]->Camera()->enabled()) on = on == -1 ? static_cast<int>(i) : -2;
        return on;
    }
    /// The index of the last scene load request that took effect, -1 for none.
    int loadedScene() const { return loads.empty() ? -1 : loads.back().index; }

    // Set by buildClock and null before it. The fixture holds plain pointers and deletes none of
    // them.
    EnergyGG* clock = nullptr;
    Text* hourText = nullptr;
    GameObject* winUi = nullptr;
    GameObject* gameRoot = nullptr;
    GameObject* sounds = nullptr;
    AudioSource* errorSound = nullptr;

    CCTV* tv = nullptr;
    hn::Camera* roomCamera = nullptr;
    AudioListener* roomListener = nullptr;
    GameObject* roomCanvas = nullptr;
    GameObject* gameCanvas = nullptr;
    GameObject* noise = nullptr;
    Image* hunger = nullptr;
    GameObject* pred = nullptr;
    GameObject* rewardButton = nullptr;
    // A second buildFeeds call would append to these lists while tv points to the new controller,
    // so the indices would no longer match its cameras.
    std::vector<CameraView*> views;
    std::vector<GameObject*> figures;
    std::vector<GameObject*> doorFigures;

    deathScream* death = nullptr;
    GameObject* screamer = nullptr;
    GameObject* deathUi = nullptr;
    GameObject* roomCameraObject = nullptr;
};

}  // namespace hn::test
