#pragma once
// The arena's gun in hand: pickups arm the player with one of the guns and a random number of rounds, the
// last round puts the gun away; kills are counted, shown and paid (+2 to the stored "money" at once).

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioSource;
class Image;
class ShootScriptMod;
class ShootinMobile2;
class Sprite;
class Text;

class WeaponManager : public Component {
public:
    static inline Ref<WeaponManager> instance;

    std::vector<Ref<GameObject>> weapons;           ///< gun models by weapon index; at most one active
    std::vector<Ref<ShootScriptMod>> shtscripts;    ///< gun component by weapon index
    Ref<ShootinMobile2> shotingScript;              ///< the fire relay, pointed at the gun in hand
    Ref<Image> weaponImg;                           ///< icon of the gun in hand, shown while armed
    std::vector<std::shared_ptr<Sprite>> weaponsSprite;
    Ref<GameObject> hitButton;                      ///< the fire button, shown while armed
    int ammo = 0;
    Ref<Text> txt_ammo;
    int killCount = 0;
    Ref<Text> txt_kill;
    int money = 0;  ///< earned this game (display only)
    Ref<Text> txt_money;
    Ref<AudioSource> aud;      ///< pickup
    Ref<AudioSource> aud_out;  ///< out of ammunition

    void awake() override { instance = self<WeaponManager>(); }
    void start() override { clearWeapon(); }

    /// Arms the player with weapon `index`; an index without a gun is ignored before anything is put away.
    void changeWeapon(int index);
    void shoot();
    void clearWeapon();
    void kill();

    /// Rounds a pickup of `index` gives, drawn from the table (0 for an index outside it).
    static int drawAmmo(int index);

    static void reflect(Reflect<WeaponManager>& r);
};

/// A weapon pickup: the player walking into it takes gun `index`.
class WeaponTrigger : public Component {
public:
    int index = 0;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<WeaponTrigger>& r);
};

}  // namespace hn
