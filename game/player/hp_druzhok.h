#pragma once
// The player's health and death hub in the first-person scenes: the health bar, what touching a hazard or
// a mob does, and one entry per way of dying. Every death shows its death object and destroys the player's
// controller object; the hub keeps no dead state of its own. TypeMob says which enemy a mob is.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioSource;
class Image;

/// Which enemy a mob (an object tagged "mob") is; several flags run several death entries.
class TypeMob : public Component {
public:
    bool uchilka = false;    ///< the teacher
    bool kurbo = false;      ///< the title character
    bool zoze = false;       ///< Zoze
    bool dizevever = false;  ///< Dizevever

    static void reflect(Reflect<TypeMob>& r);
};

class HPDruzhok : public Component {
public:
    static inline Ref<HPDruzhok> instance;

    Ref<GameObject> drugPref;                    ///< template created by the hazard death
    Ref<GameObject> uchDeathPref;                ///< shown on death by the teacher
    Ref<GameObject> pertDeathPref;               ///< shown on death by Dizevever
    Ref<GameObject> zozeDeath;                   ///< shown on death by Zoze
    std::vector<Ref<GameObject>> kurboDeathPref;  ///< the title character's death scenes; one is shown
    Ref<GameObject> canvDeath;                   ///< death screen shown with the title character's scene
    Ref<GameObject> controller;                  ///< the player's controller object; every death destroys it
    Ref<Transform> deathPoint;                   ///< where the hazard death object is created
    Ref<GameObject> kontroxa;                    ///< root of the arithmetic test's screen
    Ref<GameObject> auich;                       ///< the teacher the test freezes
    Ref<Image> imgHP;                            ///< health bar; its fill is the health
    float damage = 0;                            ///< fill removed by one hit
    bool drug = true;                            ///< touching a hazard kills
    bool maloy = false;                          ///< touching a hazard costs one hit
    bool uchOneShoot = false;                    ///< a teacher's touch kills instead of starting the test
    Ref<AudioSource> audUronMal;                 ///< played on every hit

    void awake() override { instance = self<HPDruzhok>(); }
    void onTriggerEnter(Collider& other) override;

    /// One hit: the sound, the bar lowered by `damage`, death when it reads 0.
    void HPdamage();
    /// Hazard death: `drugPref` created at `deathPoint`.
    void death();
    void deathUch();
    void deathKurbo();
    void deathZuva();
    void deathZoze();
    /// The teacher's catch: the teacher stops, the test starts, the body and the look freeze.
    void primery();
    /// A passed test: the teacher goes to a random "wayp", moves again, the player is given back control.
    void primFinish();

    static void reflect(Reflect<HPDruzhok>& r);

private:
    void destroyController();
    void setControl(bool on);
};

}  // namespace hn
