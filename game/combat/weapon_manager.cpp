/*
 * Keeps one gun armed at a time and does the counting for rounds and kills. A trigger hands its
 * index to changeWeapon, which looks up the gun, puts the old one away through clearWeapon, and
 * then sets the relay, model, icon and round count for the new one. shoot counts down and falls
 * back on clearWeapon at zero. Each counter is copied to its label as soon as it changes, and only
 * kill writes to the stored preferences.
 */
#include "game/combat/weapon_manager.h"

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/image.h"
#include "game/combat/combat_util.h"
#include "game/combat/guns.h"
#include "game/menu/pref_keys.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr int kKillMoney = 2;
struct AmmoRange {
    int lo, hi;  // [lo, hi)
};
constexpr AmmoRange kAmmo[] = {{20, 80}, {20, 50}, {30, 300}, {20, 60}};

void showImage(const Ref<Image>& img, bool on) {
    if (Image* i = img.get()) i->gameObject().setActive(on);
}
}  // namespace

// The bounds check comes first so that a bad index never reads outside kAmmo. Index 1 uses {20,
// 50} and so gives 20 to 49 rounds.
int WeaponManager::drawAmmo(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kAmmo))) return 0;
    return Random::range(kAmmo[index].lo, kAmmo[index].hi);
}

void WeaponManager::clearWeapon() {
    setActiveAll(weapons, false);
    ammo = 0;
    combat::showNumber(txt_ammo, ammo);
    showImage(weaponImg, false);
    setActive(hitButton, false);
}

void WeaponManager::changeWeapon(int index) {
    // A pickup naming no gun of this scene arms nothing and leaves the gun in hand alone.
    ShootScriptMod* gun = at(shtscripts, index);
    if (!gun) return;
    // Must come before the lines that arm the new gun: clearWeapon hides the button and the icon
    // and zeroes ammo, so running it later would undo them.
    clearWeapon();
    combat::play(aud);
    setActive(hitButton, true);
    showImage(weaponImg, true);
    if (ShootinMobile2* relay = shotingScript.get()) relay->sht = Ref<ShootScriptMod>(gun);
    gun->pressShootButton = false;
    gun->shoot = true;
    if (GameObject* model = at(weapons, index)) model->setActive(true);
    // A sprite list shorter than the gun list leaves the icon's earlier sprite in place instead of
    // reading past the end.
    if (Image* icon = weaponImg.get(); icon && index < static_cast<int>(weaponsSprite.size()))
        icon->sprite = weaponsSprite[static_cast<size_t>(index)];
    ammo = drawAmmo(index);
    combat::showNumber(txt_ammo, ammo);
}

void WeaponManager::shoot() {
    ammo = addSaturating(ammo, -1);
    combat::showNumber(txt_ammo, ammo);
    // With 2 rounds left, one shot leaves 1 and the next reaches 0, which puts the gun away and
    // then plays the empty sound.
    if (ammo == 0) {
        clearWeapon();
        combat::play(aud_out);
    }
}

void WeaponManager::kill() {
    killCount = addSaturating(killCount, 1);
    combat::showNumber(txt_kill, killCount);
    money = addSaturating(money, kKillMoney);
    combat::showNumber(txt_money, money);
    // The stored sum is read afresh at each kill, not taken from `money`, which starts again with
    // each game. With 100 stored and `money` at 4, a kill leaves 102 stored and 6 on screen.
    PlayerPrefs::setInt(prefkeys::kMoney, addSaturating(PlayerPrefs::getInt(prefkeys::kMoney, 0), kKillMoney));
}

void WeaponManager::reflect(Reflect<WeaponManager>& r) {
    r.field("weapons", &WeaponManager::weapons)
        .field("shtscripts", &WeaponManager::shtscripts)
        .field("shotingScript", &WeaponManager::shotingScript)
        .field("weaponImg", &WeaponManager::weaponImg)
        .field("weaponsSprite", &WeaponManager::weaponsSprite)
        .field("hitButton", &WeaponManager::hitButton)
        .field("ammo", &WeaponManager::ammo)
        .field("txt_ammo", &WeaponManager::txt_ammo)
        .field("killCount", &WeaponManager::killCount)
        .field("txt_kill", &WeaponManager::txt_kill)
        .field("money", &WeaponManager::money)
        .field("txt_money", &WeaponManager::txt_money)
        .field("aud", &WeaponManager::aud)
        .field("aud_out", &WeaponManager::aud_out)
        .method("changeWeapon", &WeaponManager::changeWeapon)
        .method("shoot", &WeaponManager::shoot)
        .method("clearWeapon", &WeaponManager::clearWeapon)
        .method("kill", &WeaponManager::kill);
}

void WeaponTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player1")) return;
    if (WeaponManager* m = WeaponManager::instance.get()) m->changeWeapon(index);
    // The player's touch uses up the pickup even when changeWeapon ignored its index.
    destroy(&gameObject());
}

void WeaponTrigger::reflect(Reflect<WeaponTrigger>& r) { r.field("index", &WeaponTrigger::index); }

}  // namespace hn
