#pragma once
// The arena's HUD: the health bar with its damage and heal flashes and the timed bonuses (HpBar), the
// bonus pickup (BonusScript), the countdown bar of one timed bonus (TimerBonus), the game-over screen that
// keeps the best kill count in "recsht" (gameOver), and the interstitial every 120 s of play (LevelManager).

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class AudioSource;
class Image;
class ShootScriptMod;
class Text;
class TimerBonus;

class HpBar : public Component {
public:
    static inline Ref<HpBar> instance;

    Ref<Image> barhp;  ///< the health bar (the same image the health hub lowers)
    Ref<GameObject> uronPlane;
    Ref<GameObject> addHPPlane;
    Ref<TimerBonus> timebSize, timebSpeed, timebShet;
    Ref<ShootScriptMod> shootScript;  ///< the bonus gun
    Ref<GameObject> smollPirog, biglPirog;  ///< pie templates
    Ref<Animator> animGun;
    Ref<GameObject> shitObject;
    Ref<AudioSource> aud;
    Ref<GameObject> controller;
    Ref<GameObject> deathDruzhok;  ///< death object template
    Ref<Transform> deathPoint;
    bool deathPlayer = false;

    void awake() override { instance = self<HpBar>(); }
    void uron();
    void addHP();
    void shootspeedPirogBonus();
    void sizePirogBonus();
    void sheetBonus();
    void chekBonuses();
    void hpMinus(float damage);
    void death();
    static void reflect(Reflect<HpBar>& r);

private:
    Routine flash(Ref<GameObject> plane);
};

class TimerBonus : public Component {
public:
    Ref<Image> timer;         ///< the countdown fill
    float speedTime = 0.01f;  ///< fill lost per 0.1 s tick
    bool timerOver = false;   ///< set only while the expiry is reported

    void starttimer();
    bool running() const { return running_; }
    static void reflect(Reflect<TimerBonus>& r);

private:
    Routine countdown();
    void setAlpha(float a);
    bool running_ = false;
    RoutineId id_ = 0;
};

class BonusScript : public Component {
public:
    Ref<HpBar> hpScript;  ///< the scene's HpBar, found at start
    bool health = false, scor = false, bigpir = false, shit = false;

    void start() override;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<BonusScript>& r);
};

class gameOver : public Component {
public:
    int curr = 0;
    int rec = 0;
    Ref<Text> txt_curr, txt_rec;

    void start() override;
    static void reflect(Reflect<gameOver>& r);
};

class LevelManager : public Component {
public:
    int kills = 0;
    int money = 0;
    Ref<Text> txt_kill, txt_money;
    Ref<Animator> animKill;

    void awake() override;
    void start() override;
    void kill();
    static void reflect(Reflect<LevelManager>& r);

private:
    Routine adverts();
};

}  // namespace hn
