// The one list of every game component type.

#include "game/register.h"

#include "engine/core/engine.h"
#include "engine/scene/reflect.h"
#include "engine/services/application.h"
#include "game/menu/fps_cap.h"
#include "game/menu/init_deal.h"
#include "game/menu/initialization_ads.h"
#include "game/menu/language_buttons.h"
#include "game/menu/launchers.h"
#include "game/menu/links.h"
#include "game/menu/load_manager.h"
#include "game/menu/localization.h"
#include "game/menu/pause_menu.h"
#include "game/menu/reward_deal.h"
#include "game/menu/settings.h"
#include "game/menu/shop_manager.h"
#include "game/menu/skins_chek.h"
#include "game/menu/text_localization.h"
#include "game/menu/text_table.h"
// --- night: includes ---
#include "game/night/cam_manager.h"
#include "game/night/camera_view.h"
#include "game/night/cctv.h"
#include "game/night/clapping_cat.h"
#include "game/night/death_scream.h"
#include "game/night/door_gloam.h"
#include "game/night/end_cheker.h"
#include "game/night/energy_gg.h"
#include "game/night/interlude.h"
#include "game/night/koncovka_chek.h"
#include "game/night/look_timer.h"
#include "game/night/music_box.h"
#include "game/night/object_switch.h"
#include "game/night/reward_am.h"
#include "game/night/room_controls.h"
#include "game/night/room_controls_new.h"
#include "game/night/save_manager.h"
#include "game/night/show_in_view.h"
#include "game/night/sound_stop.h"
#include "game/night/speed_anim.h"
#include "game/night/telephone_call.h"
#include "game/night/zoze_enemy.h"
// --- night: end ---
// --- food: includes ---
#include "game/food/change_room.h"
#include "game/food/destroy_after.h"
#include "game/food/eat_trigger.h"
#include "game/food/false_object_time.h"
#include "game/food/feed_move_to_mob.h"
#include "game/food/feed_volume.h"
#include "game/food/food_trigger.h"
#include "game/food/index_pirog.h"
#include "game/food/inventory.h"
#include "game/food/oborona_kurbo_zoze.h"
#include "game/food/pirozhok.h"
#include "game/food/pryan_controller.h"
#include "game/food/pryanik.h"
#include "game/food/room_controls2.h"
#include "game/food/show_with_any.h"
#include "game/food/timer_kitchen.h"
#include "game/night/night_hooks.h"
// --- food: end ---

// --- player: includes ---
#include "game/player/bridges.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_look.h"
#include "game/player/controls.h"
#include "game/player/doors.h"
#include "game/player/first_person_controller.h"
#include "game/player/hp_druzhok.h"
#include "game/player/interaction.h"
#include "game/player/movement_controller.h"
#include "game/player/non_mobile_input.h"
#include "game/player/player_hooks.h"
#include "game/player/stamina.h"
#include "game/player/starter_inputs.h"
#include "game/player/touch_field.h"
// --- player: end ---
// --- winter: includes ---
#include "game/winter/gifts.h"
#include "game/winter/hunger.h"
#include "game/winter/snow_fall.h"
// --- winter: end ---
// --- chores: includes ---
#include "game/chores/inventory_script.h"
#include "game/chores/stations.h"
// --- chores: end ---
// --- day: includes ---
#include "game/day/ambient.h"
#include "game/day/game_manager.h"
#include "game/day/kontrolnaya.h"
#include "game/day/optimize.h"
#include "game/day/school_mobs.h"
#include "game/day/wanderers.h"
#include "game/day/zone_triggers.h"
// --- day: end ---
// --- combat: includes ---
#include "game/combat/arena_ai.h"
#include "game/combat/arena_hud.h"
#include "game/combat/guns.h"
#include "game/combat/projectiles.h"
#include "game/combat/spawner.h"
#include "game/combat/voices.h"
#include "game/combat/weapon_manager.h"
// --- combat: end ---
// --- modes: includes ---
#include "game/modes/keys.h"
#include "game/modes/modes_controller.h"
#include "game/modes/money_sbor.h"
#include "game/modes/pies.h"
#include "game/modes/survival.h"
#include "game/modes/timer_triggers.h"
#include "game/modes/timers.h"
// --- modes: end ---
// --- render: includes ---
#include "engine/scene/assets.h"
#include "game/render/engine_types.h"
#include "game/render/room_fixed_camera_visibility.h"
#include "game/render/room_school_render_chunks.h"
#include "game/render/room_school_visibility.h"
#include "game/render/room_school_visibility_data.h"
#include "game/render/room_crowd_skin_batch.h"
#include "game/render/room_scene_start_batching.h"
#include "game/render/room_tree_distance_lod.h"
#include "game/render/room_winter_regions.h"
// --- render: end ---

namespace hn {

// Registers the game's component types by name, group by group, and joins the groups through
// hooks: RewardTargets, NightHooks, PlayerHooks and the dancer timer receive lambdas that reach
// into another group's types, which the callers then need not include. The lambdas capture nothing
// and look their target up when called, not now, so each has to handle a scene without that
// target. Calling this function again assigns the same hooks over the old ones; only the start-up
// hook at the end is held back by a flag.
void registerGameTypes() {
    // Has to stay the first statement: a game type added above it would be counted among the
    // engine's.
    engine_types::capture();  // everything registered before the game's types is the engine's
    // Menu, progression and services.
    Reflection::add<FPSCap>("FPSCap");
    Reflection::add<InitializationAds>("InitializationAds");
    Reflection::add<InitDeal>("InitDeal");
    Reflection::add<InitStart>("InitStart");
    Reflection::add<RewardDeal>("RewardDeal");
    Reflection::add<LoadManager>("LoadManager");
    Reflection::add<StartGame>("StartGame");
    Reflection::add<loadScene>("loadScene");
    Reflection::add<ButtonsGOver>("ButtonsGOver");
    Reflection::add<Localization>("Localization");
    Reflection::add<TextLocalization>("TextLocalization");
    Reflection::add<MeshTextLocalization>("MeshTextLocalization");
    Reflection::add<EnglishButton>("EnglishButton");
    Reflection::add<RussianButton>("RussianButton");
    Reflection::add<LocalizedDropDown>("LocalizedDropDown");
    // Text tables are not components, so they get a loader here and no Reflection::add. The other
    // loader of this kind is set in the render group, for RoomSchoolVisibilityData.
    TextTable::registerLoader();
    // Settings, pause, shop, skins and links.
    Reflection::add<QualitySett>("QualitySett");
    Reflection::add<DropDownManager>("DropDownManager");
    Reflection::add<Settings>("Settings");
    Reflection::add<PauseMenu>("PauseMenu");
    // PauseMenu and pause_menu are two separate types whose names differ only in case and the
    // underscore. Each string belongs to the type on its own line, so do not "tidy" one into the
    // other.
    Reflection::add<pause_menu>("pause_menu");
    Reflection::add<ShopManager>("ShopManager");
    Reflection::add<SkinsChek>("SkinsChek");
    // The four SkinsChek types differ by one trailing letter. When adding another, change the
    // template argument and the string together: the compiler checks the type but cannot notice a
    // string copied from the line above.
    Reflection::add<SkinsChekG>("SkinsChekG");
    Reflection::add<SkinsChekT>("SkinsChekT");
    Reflection::add<SkinsChekP>("SkinsChekP");
    Reflection::add<UR_scr>("UR_scr");
    Reflection::add<otzyv>("otzyv");
    Reflection::add<Zelk4Chek>("Zelk4Chek");
    // The result tells the caller whether the money was handed over. With a ShopManager present,
    // an amount of 50 goes to addMoney(50) and the answer is true; without one nothing is added or
    // kept for later, and the answer is false. The instance is read inside the lambda because it
    // belongs to a loaded scene, which need not exist at registration.
    RewardTargets::shopMoney = [](int amount) {
        ShopManager* shop = ShopManager::instance.get();
        if (!shop) return false;
        shop->addMoney(amount);
        return true;
    };

    // --- night: the room, its clock, feeds, enemy, deaths, seat and the endings ---
    Reflection::add<EnergyGG>("EnergyGG");
    Reflection::add<SaveManager>("SaveManager");
    Reflection::add<sound_Stop>("sound_Stop");
    Reflection::add<speedAnim>("speedAnim");
    Reflection::add<rewardAm>("rewardAm");
    Reflection::add<CCTV>("CCTV");
    Reflection::add<CameraView>("CameraView");
    Reflection::add<deathScream>("deathScream");
    Reflection::add<RoomControls>("RoomControls");
    // RoomControls, RoomControlsNEW and, in the food group, RoomControls2 are three types
    // registered side by side; none of them replaces another.
    Reflection::add<RoomControlsNEW>("RoomControlsNEW");
    Reflection::add<lookTimer>("lookTimer");
    Reflection::add<DoorGloam>("DoorGloam");
    Reflection::add<ENDcheker>("ENDcheker");
    Reflection::add<koncovkaChek>("koncovkaChek");
    Reflection::add<TelephoneCall>("TelephoneCall");
    Reflection::add<ObjectSwitch>("ObjectSwitch");
    Reflection::add<ShowInView>("ShowInView");
    // The window enemy, the music box and the dancing monster, the interlude, the tablet, the television.
    Reflection::add<ZozeEnemy>("ZozeEnemy");
    Reflection::add<TimerShkatulka>("TimerShkatulka");
    Reflection::add<skibidiDopTimer>("skibidiDopTimer");
    Reflection::add<DefenseKurboManag>("DefenseKurboManag");
    Reflection::add<KurboKTSpawn2>("KurboKTSpawn2");
    Reflection::add<AI>("AI");
    Reflection::add<KurboKTspawner>("KurboKTspawner");
    Reflection::add<KurboSpawnKTTT>("KurboSpawnKTTT");
    Reflection::add<CamManager>("CamManager");
    // The registered name leaves out the Horror namespace, so the string is "DoorManager" while
    // the C++ type needs its qualifier. Another DoorManager from a different namespace would need
    // a different string.
    Reflection::add<Horror::DoorManager>("DoorManager");
    Reflection::add<ClapChek>("ClapChek");
    Reflection::add<ClappingCatToggle>("ClappingCatToggle");
    Reflection::add<NightTVClappingCat>("NightTVClappingCat");
    // Null has two causes here: no CCTV in the scene, or a CCTV whose golod_bar refers to nothing.
    // The caller has to test the result in both cases. The conditional expression also gives the
    // lambda one pointer type; split into two returns, one of them nullptr, it would need a
    // written return type.
    RewardTargets::hungerBar = [] {
        CCTV* tv = CCTV::instance.get();
        return tv ? tv->golod_bar.get() : nullptr;
    };
    // Resolved apart from the hunger bar, so one of the two can be null while the other is there.
    // A caller that fills both has to test each result.
    RewardTargets::thirstBar = [] {
        CCTV* tv = CCTV::instance.get();
        return tv ? tv->zhazh_bar.get() : nullptr;
    };
    // --- night: end ---

    // --- food: the night's visitors, feeding, the food stock and the kitchen ---
    Reflection::add<OboronaKurboZoze>("OboronaKurboZoze");
    Reflection::add<eatTrigger>("eatTrigger");
    Reflection::add<indexPirog>("indexPirog");
    Reflection::add<foodTrigger>("foodTrigger");
    Reflection::add<feedMoveToMob>("feedMoveToMob");
    Reflection::add<Inventory>("Inventory");
    Reflection::add<ChangeRoom>("ChangeRoom");
    Reflection::add<PryanController>("PryanController");
    Reflection::add<Pryanik>("Pryanik");
    Reflection::add<RoomControls2>("RoomControls2");
    Reflection::add<Pirozhok>("Pirozhok");
    Reflection::add<TimerKitchen>("TimerKitchen");
    Reflection::add<falseObjectTime>("falseObjectTime");
    Reflection::add<DestroyAfter>("DestroyAfter");
    Reflection::add<ShowWithAny>("ShowWithAny");
    Reflection::add<FeedVolume>("FeedVolume");
    // The food group answers NightHooks because its Inventory and eatTrigger hold what is asked
    // for; code that calls through the hooks needs neither type. This one gives the object behind
    // buttonPirog, or null when there is no Inventory or the reference is empty.
    NightHooks::throwButton = []() -> GameObject* {
        Inventory* inv = Inventory::instance.get();
        return inv ? inv->buttonPirog.get() : nullptr;
    };
    // Without an Inventory the answer is -1, which a caller can tell apart from slot 0. A fallback
    // of 0 would look like a real selection, so keep the value negative.
    NightHooks::selectedFood = [] {
        Inventory* inv = Inventory::instance.get();
        return inv ? inv->selectedSlot() : -1;
    };
    // The component is looked up on the object passed in, not through a scene-wide instance, so
    // with several triggers in a scene the call reaches the one the caller means. An object
    // without an eatTrigger is skipped silently.
    NightHooks::startHungry = [](GameObject& trigger) {
        if (auto* t = trigger.getComponent<eatTrigger>()) t->startHungry();
    };
    // Follows the same lookup as startHungry, and likewise returns nothing, so the caller cannot
    // learn from it whether the object had an eatTrigger.
    NightHooks::randomFeed = [](GameObject& trigger) {
        if (auto* t = trigger.getComponent<eatTrigger>()) t->randomFeed();
    };
    // The scheduler writes the dancing monster's ranges for the night.
    OboronaKurboZoze::dancerTimer = [] {
        // Hands out the addresses of the timer's own fields, so what the scheduler writes through
        // them lands in the live component with no copy back. The addresses hold only as long as
        // that component does: fetch them when they are needed and do not keep them across a scene
        // change. Without a timer the result is an empty DancerRanges. Both branches spell out the
        // type because a bare braced list cannot be an operand of the conditional operator.
        skibidiDopTimer* d = skibidiDopTimer::instance.get();
        return d ? OboronaKurboZoze::DancerRanges{&d->timerGeneration, &d->timerWait}
                 : OboronaKurboZoze::DancerRanges{};
    };
    // --- food: end ---

    // --- player: health, look, both rigs, interaction, doors, hiding, bridges ---
    Reflection::add<HPDruzhok>("HPDruzhok");
    Reflection::add<TypeMob>("TypeMob");
    Reflection::add<CameraLook>("CameraLook");
    Reflection::add<MobileActionLook>("MobileActionLook");
    Reflection::add<nonMobileInput>("nonMobileInput");
    // StaminScr is declared in the same header as nonMobileInput, so there is no include named
    // after it. It is a different bar component from Stamina below, which works with
    // FirstPersonController.
    Reflection::add<StaminScr>("StaminScr");
    Reflection::add<MovementController>("MovementController");
    Reflection::add<MoveStick>("MoveStick");
    Reflection::add<ControlButton>("ControlButton");
    Reflection::add<StarterInputs>("StarterInputs");
    Reflection::add<FirstPersonController>("FirstPersonController");
    Reflection::add<TouchField>("TouchField");
    Reflection::add<UIVirtualJoystickLook>("UIVirtualJoystickLook");
    Reflection::add<Stamina>("Stamina");
    Reflection::add<rotateRunning>("rotateRunning");
    Reflection::add<CameraController>("CameraController");
    Reflection::add<CameraControllerPanel>("CameraControllerPanel");
    Reflection::add<Interactive>("Interactive");
    Reflection::add<Outline>("Outline");
    Reflection::add<InteractionRay>("InteractionRay");
    Reflection::add<Door>("Door");
    Reflection::add<DoorKey>("DoorKey");
    Reflection::add<GetKey>("GetKey");
    Reflection::add<autoDoorScript>("autoDoorScript");
    Reflection::add<triggerMobDoor>("triggerMobDoor");
    Reflection::add<triggerOpenDoors>("triggerOpenDoors");
    Reflection::add<objTakeInteractive>("objTakeInteractive");
    Reflection::add<shkafHide>("shkafHide");
    Reflection::add<EButton>("EButton");
    Reflection::add<Mouse1Button>("Mouse1Button");
    Reflection::add<FlashLight>("FlashLight");
    // Two members share this name: PlayerHooks::pauseSens is the function, CameraLook::pauseSens
    // the number it writes. With no CameraLook in the scene the value is dropped, not remembered,
    // so a look created afterwards keeps its own starting value even if the game was paused
    // before.
    PlayerHooks::pauseSens = [](float value) {
        if (CameraLook* look = CameraLook::instance.get()) look->pauseSens = value;
    };
    // Finds the controller by searching the engine's objects on each call, so a controller from a
    // newly loaded scene is found without registering again. The engine is tested first, since a
    // call may come while none is current. The search suits a settings change better than a call
    // made every frame.
    PlayerHooks::lookSensSet = [] {
        if (Engine* e = Engine::current())
            if (auto* c = e->findObjectOfType<FirstPersonController>()) c->lookSensSet();
    };
    // --- player: end ---

    // --- winter: the gift hunt and its hunger bars ---
    Reflection::add<SpawnerGift>("SpawnerGift");
    Reflection::add<giftTrigger>("giftTrigger");
    Reflection::add<schetGift>("schetGift");
    Reflection::add<golodManager>("golodManager");
    Reflection::add<kormTriggerW>("kormTriggerW");
    Reflection::add<SnowFall>("SnowFall");
    // --- winter: end ---

    // --- chores: the item inventory, money display and the stations ---
    Reflection::add<InventoryScript>("InventoryScript");
    Reflection::add<RockDrop>("RockDrop");
    Reflection::add<MoneyController>("MoneyController");
    Reflection::add<trayConnect>("trayConnect");
    Reflection::add<lepkaTriggerButton>("lepkaTriggerButton");
    Reflection::add<itemPickup>("itemPickup");
    Reflection::add<HandFollow>("HandFollow");
    Reflection::add<RubkaDrov>("RubkaDrov");
    Reflection::add<KolodecInteract>("KolodecInteract");
    Reflection::add<Lepka>("Lepka");
    Reflection::add<Pechka>("Pechka");
    // --- chores: end ---
    // --- day: the school level, its mobs and test, and the first-person level scripting ---
    Reflection::add<GameManager>("GameManager");
    // Type names are registered exactly as spelled in the code, lower-case first letters included;
    // keep the string and the type name alike when adding one.
    Reflection::add<saveTrigger>("saveTrigger");
    Reflection::add<AI_UCH>("AI_UCH");
    Reflection::add<staySchoolTrigger>("staySchoolTrigger");
    Reflection::add<Kontrolnaya>("Kontrolnaya");
    Reflection::add<otcr>("otcr");
    Reflection::add<otcr11>("otcr11");
    Reflection::add<podbor>("podbor");
    Reflection::add<otrcPodbCam>("otrcPodbCam");
    Reflection::add<otcrPlayer>("otcrPlayer");
    Reflection::add<LoadLevelTrig>("LoadLevelTrig");
    Reflection::add<destroyTimer>("destroyTimer");
    Reflection::add<podnosInstance>("podnosInstance");
    Reflection::add<PodnosInstanceTrig>("PodnosInstanceTrig");
    Reflection::add<Waypoint>("Waypoint");
    Reflection::add<Ghost>("Ghost");
    Reflection::add<AI_Pechka>("AI_Pechka");
    Reflection::add<rotatecamera>("rotatecamera");
    Reflection::add<randScreamer>("randScreamer");
    Reflection::add<scrimerSound>("scrimerSound");
    Reflection::add<randSoundPlay>("randSoundPlay");
    Reflection::add<randomMusic>("randomMusic");
    Reflection::add<randomAnimation>("randomAnimation");
    Reflection::add<randomDance>("randomDance");
    Reflection::add<soundRand>("soundRand");
    Reflection::add<ObjectOptimize>("ObjectOptimize");
    Reflection::add<terrTreeTrigger>("terrTreeTrigger");
    Reflection::add<OptimezeTriggChek>("OptimezeTriggChek");
    // The remaining three PlayerHooks are filled in this group because their targets, AI_UCH,
    // Kontrolnaya and GameManager, are its types. The teacher arrives as a reference, since
    // setTeacherStop has already turned null away. An object without AI_UCH is left as it is, and
    // otherwise only the stop flag is written.
    PlayerHooks::teacherStop = [](GameObject& teacher, bool stop) {
        if (auto* mob = teacher.getComponent<AI_UCH>()) mob->stop = stop;
    };
    // Without a Kontrolnaya instance the request is lost: it is not queued for a test that appears
    // later, and the caller gets no result to tell it so.
    PlayerHooks::startMiniGame = [] {
        if (Kontrolnaya* test = Kontrolnaya::instance.get()) test->startMiniGame();
    };
    // Writes a lasting flag, not a one-time event: after a call with true, ggHide stays true as
    // far as this hook goes until a call with false follows. Callers therefore have to pair the
    // two.
    PlayerHooks::ggHide = [](bool hidden) {
        if (GameManager* m = GameManager::instance.get()) m->ggHide = hidden;
    };
    // Succeeds only while a test is running. A missing test, or one in another state, gives false
    // and finished() is not called, so the caller can tell that nothing was passed. The null test
    // has to come first in the condition, because state() is then never reached through a null
    // pointer.
    RewardTargets::passTest = [] {
        Kontrolnaya* test = Kontrolnaya::instance.get();
        if (!test || test->state() != Kontrolnaya::State::Running) return false;
        test->finished();
        return true;
    };
    // --- day: end ---

    // --- combat: guns, projectiles, the arena's weapons, enemies, HUD and voices ---
    Reflection::add<Otdacha>("Otdacha");
    Reflection::add<ShootScriptMod>("ShootScriptMod");
    Reflection::add<Shooting>("Shooting");
    Reflection::add<ShootMobile>("ShootMobile");
    Reflection::add<ShootinMobile2>("ShootinMobile2");
    Reflection::add<rocketPusk>("rocketPusk");
    Reflection::add<Bullet>("Bullet");
    Reflection::add<BulletRocket>("BulletRocket");
    Reflection::add<BulletAIFly>("BulletAIFly");
    Reflection::add<BulletChek>("BulletChek");
    Reflection::add<HP_AI>("HP_AI");
    Reflection::add<WeaponManager>("WeaponManager");
    Reflection::add<WeaponTrigger>("WeaponTrigger");
    Reflection::add<SpawnerKurbos>("SpawnerKurbos");
    Reflection::add<newAI>("newAI");
    Reflection::add<shooterAI_MOB>("shooterAI_MOB");
    Reflection::add<HpBar>("HpBar");
    Reflection::add<TimerBonus>("TimerBonus");
    Reflection::add<BonusScript>("BonusScript");
    Reflection::add<gameOver>("gameOver");
    Reflection::add<LevelManager>("LevelManager");
    Reflection::add<randomDeath>("randomDeath");
    Reflection::add<TovanVoice>("TovanVoice");
    Reflection::add<randomVoiceLizard>("randomVoiceLizard");
    // --- combat: end ---
    // --- modes: the selector, the clocks, key hunts, pie missions and survival ---
    Reflection::add<ModesController>("ModesController");
    Reflection::add<timerGame>("timerGame");
    // The Key and Winter endings mark separate types, each with its own add line, not settings of
    // one shared type. Registering timerGame does not cover timerGameKey, and the same goes for
    // the stop and win triggers below.
    Reflection::add<timerGameKey>("timerGameKey");
    Reflection::add<TimerMiss>("TimerMiss");
    Reflection::add<stopTimerTrigger>("stopTimerTrigger");
    Reflection::add<stopTimerTriggerKey>("stopTimerTriggerKey");
    Reflection::add<stopTimerTriggerKeyWinter>("stopTimerTriggerKeyWinter");
    Reflection::add<winTrigger>("winTrigger");
    Reflection::add<winTriggerWinter>("winTriggerWinter");
    Reflection::add<MoneySbor>("MoneySbor");
    Reflection::add<KeyManager>("KeyManager");
    Reflection::add<KeyInteract>("KeyInteract");
    Reflection::add<KeySpawnNight>("KeySpawnNight");
    Reflection::add<SpawnerKey>("SpawnerKey");
    Reflection::add<SpawnKeyStreet>("SpawnKeyStreet");
    Reflection::add<PirogDrop1>("PirogDrop1");
    Reflection::add<PirogController>("PirogController");
    Reflection::add<PirogDrop>("PirogDrop");
    Reflection::add<TargetTrigger>("TargetTrigger");
    // KeyManager1 and KeyInteract1 stand beside KeyManager and KeyInteract above as types of their
    // own. The digit is part of the name, so dropping it from the string would give two types one
    // name.
    Reflection::add<KeyManager1>("KeyManager1");
    Reflection::add<KeyInteract1>("KeyInteract1");
    Reflection::add<kormTrigger1>("kormTrigger1");
    Reflection::add<kormTrigger>("kormTrigger");
    Reflection::add<GovnoVozHP>("GovnoVozHP");
    Reflection::add<SchetPirogob>("SchetPirogob");
    Reflection::add<pirogTrigger>("pirogTrigger");
    Reflection::add<kakaxaSpawn>("kakaxaSpawn");
    Reflection::add<spawnDruzhok>("spawnDruzhok");
    Reflection::add<AI_Druzhok>("AI_Druzhok");
    Reflection::add<deathTrigger>("deathTrigger");
    Reflection::add<SurvKurboManager>("SurvKurboManager");
    // --- modes: end ---
    // --- render: per-camera visibility, school chunks ---
    Reflection::add<RoomFixedCameraVisibility>("RoomFixedCameraVisibility");
    Reflection::add<RoomSchoolVisibility>("RoomSchoolVisibility");
    Reflection::add<RoomSchoolRenderChunks>("RoomSchoolRenderChunks");
    // RoomSchoolVisibilityData is loaded as an asset, not attached as a component, so it is tied
    // to its load function here. The template argument says which asset type the function serves,
    // and the two have to match.
    Assets::setLoader<RoomSchoolVisibilityData>(&RoomSchoolVisibilityData::load);
    // --- render: winter regions, tree distance levels, crowd batch, scene-start batching ---
    Reflection::add<RoomWinterRegions>("RoomWinterRegions");
    Reflection::add<RoomTreeDistanceLOD>("RoomTreeDistanceLOD");
    Reflection::add<RoomCrowdSkinBatch>("RoomCrowdSkinBatch");
    Reflection::add<RoomDeferredStaticBatching>("RoomDeferredStaticBatching");
    Reflection::add<RoomPropLODLighting>("RoomPropLODLighting");
    Reflection::add<RoomPropLODBatching>("RoomPropLODBatching");
    Reflection::add<MenuBackdropLighting>("MenuBackdropLighting");
    // --- render: end ---

    // Start-up hooks run once before the first scene; registration may be repeated (tests).
    static bool hooksAdded = false;
    // The flag is a function-local static, so it outlives the call: the first call finds false and
    // adds the hook, the second finds true and skips it. Without it, each repeated registration
    // would add the frame-rate function again. The lambdas above need no such guard, because
    // assigning one replaces the previous one.
    if (!hooksAdded) {
        // Only hands the function over; it runs later, with the other start-up hooks. It is passed
        // without an object, so it does not depend on an FPSCap component being in a scene.
        StartupHooks::add(&FPSCap::ApplyDefaultFrameRate);
        hooksAdded = true;
    }
}

}  // namespace hn
