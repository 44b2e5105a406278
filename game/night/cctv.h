#pragma once
// The core of a night: the wall of camera feeds (open, switch, close), the hunger bar that drains every
// second and sets how bold the walking enemy is, the walking enemy itself (its start, its steps from camera
// to camera, its wait at the doors and the kill when it was not fed), the night table, the telephone
// message and the night number. Many night components reach it through `instance`.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hn {

class CameraView;

class CCTV : public Component {
public:
    static inline Ref<CCTV> instance;

    // --- scene flags ---
    bool customday = false;  ///< custom night: the night value is "custom" and a win leaves "lvl" alone
    bool isBonus = false;    ///< the bonus row of the night table
    bool go = false;         ///< the enemy starts at `varrowStart` at once
    bool otrav = false;      ///< poisoned: the enemy does not move
    bool isHunt = false;     ///< hunt: changeHideGG(false) and chekHunt kill

    // --- night state ---
    int day = 1;                    ///< night value at start, then the enemy's aggression (1-5, 100)
    Ref<Image> golod_bar;           ///< hunger bar; its fill is the hunger state
    float speedGolod = 0;           ///< fill lost per second
    Ref<Image> zhazh_bar;           ///< thirst bar; only the "water" reward changes it
    float speedKurboindex = 1;      ///< factor on the step interval: 1, or 0.02 when nearly starved
    int varrowPosition = 0;         ///< camera of the enemy; the number of cameras means the doors
    int varrowDoorIndex = 0;        ///< which door figure shows the enemy
    bool varrowWaiting = false;     ///< waiting at the doors
    bool varrowFalse = false;       ///< sent away: the next step goes back 0 to 4 cameras
    bool isHideGG = false;          ///< safe from the enemy at the doors
    float varrowTimeGo = 0;         ///< seconds before the enemy sets off
    int varrowStart = 0;            ///< start camera with `go`
    Vec2 moveFrequency{5, 5};       ///< min, max seconds between steps
    Vec2 idleDoorFrequency{5, 10};  ///< min, max seconds of the wait at the doors
    bool allowAIMovement = true;    ///< the step loop keeps running
    int lastCamera = 0;             ///< feed shown on the wall (reopened next time)
    bool cctvopen = false;          ///< the wall is fully open
    bool tv_bool = true;            ///< the feeds count as up (from the start of an opening)
    bool allowInteractions = true;  ///< closing and opening are accepted (not during a switch)

    // --- scene wiring ---
    std::vector<Ref<CameraView>> cameras;  ///< feed order = camera indices
    std::vector<Ref<Animator>> buttons;    ///< camera buttons, same order; bool "cam" marks the chosen one
    std::vector<Ref<GameObject>> varrowAtDoors;  ///< the two door figures
    Ref<GameObject> eattrig;                     ///< the feeding trigger at the doors
    Ref<hn::Camera> roomCamera;
    Ref<GameObject> roomCanvas;
    Ref<GameObject> gameCanvas;      ///< the feeds' canvas
    Ref<GameObject> noiseObject;     ///< static noise overlay
    Ref<AudioListener> audListener;  ///< the room's listener
    Ref<AudioSource> audioSource;
    ClipPtr openClip, closeClip, toggleClip;
    Ref<AudioSource> telehp_aud;
    std::vector<ClipPtr> telephoneSound;  ///< one message per night 1 to 5
    Ref<AudioSource> eatSound;
    Ref<Text> txt_day;  ///< night number
    Ref<GameObject> tutorButton;
    Ref<GameObject> canvPods;       ///< hints of the first nights
    Ref<GameObject> pred;           ///< warning while the bar is nearly empty
    Ref<GameObject> rewardButtonG;  ///< the "hungry" rewarded button, shown at a quarter bar

    /// The scene is the custom night (false without a feed controller).
    static bool customNight() {
        CCTV* tv = instance.get();
        return tv && tv->customday;
    }

    void awake() override { instance = self<CCTV>(); }
    void start() override;

    // --- feeds ---
    /// Opens the wall (1.2 s: the open sound, then 0.5 s of noise); during a blackout only the error sound.
    void Open();
    /// Closes the wall; refused during a camera switch. Cuts an opening or a switch still under way.
    void Close();
    /// Switches the wall to camera `index` (0.15 s of noise).
    void ToggleCamera(int index);
    void offCameras();
    void trueCamera();
    /// When the feeds are up: closes them and turns the seat back to its front view (a blackout, a death).
    void closeToRoom();

    // --- hunger and the enemy ---
    /// Food in the mouth: hunger fill + 0.15.
    void eatingButton();
    /// The walking enemy kills the player.
    void deathGG();
    void changeHideGG(bool hide);
    void chekHunt();
    /// Puts the enemy on camera `v` (clamped; past the doors a random camera) or at the doors.
    void VarrowPosition(int v);
    /// Stops every routine of the night core and hides the door figures.
    void AllowAIMovement(bool allow);
    /// One step of the enemy.
    void MoveVarrowRandomly();

    static void reflect(Reflect<CCTV>& r);

private:
    Routine golod();
    Routine varrowGo();
    Routine EnemyAI();
    Routine VarrowWaiting();
    Routine OpenCCTV();
    Routine CrossCamera(int index);
    void golodStep();
    void applyNightTable(int d);
    void ChangeCameraTo(int index);
    void markButton(int index);
    void soundCheckAll();
    void hideDoorFigures();
    void playOnce(const ClipPtr& clip);
    bool cancelTransitions();
    int cameraCount() const { return static_cast<int>(cameras.size()); }

    std::vector<RoutineId> openings_;
    std::vector<RoutineId> switches_;
};

}  // namespace hn
