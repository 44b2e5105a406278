#pragma once
// Every key the game keeps in the preference store, in one place. The store holds the whole persisted
// state; there is no save file of our own.
//
// Readers do not share defaults: each call site passes the default its reader assumes (noted beside each
// key), so a key that was never written reads differently in different places. Booleans are ints 0/1.
// Indexed keys append the number in plain decimal with no separator ("skinBuy" + 3 -> "skinBuy3").

#include <string>
#include <string_view>

namespace hn::prefkeys {

// --- campaign and runs ---
/// Campaign progress: absent/0 day level from its start, 1 from its checkpoint, 2..6 next night is
/// night 1..5, 7+ all five nights won. Menu [0], day manager [0], night save [1], night room [0]/[1].
inline constexpr char kLvl[] = "lvl";
/// 1 = the day level runs as a free replay started from the menu. Day manager [none].
inline constexpr char kCustomDay[] = "customDay";
/// Night chosen for a custom night, on the "lvl" scale (2..6). Night room [2] or [1] by reader.
inline constexpr char kCustom[] = "custom";
/// Night value of the window enemy and the shooting interlude on campaign nights; nothing writes it. [1]
inline constexpr char kSave[] = "save";
/// All-time night deaths. Ending [none].
inline constexpr char kDeathCount[] = "deathCount";
/// Difficulty 0 easiest .. 2 hardest. Menu, school mobs, test, visitors [1]; ending [0]; stopwatch [2].
inline constexpr char kSl[] = "sl";
/// Prefix: "slzh" + difficulty = 1 once a stopwatch run was finished at that difficulty.
inline constexpr char kSlzhPrefix[] = "slzh";
/// Mode root the modes scene switches on. Modes scene [0].
inline constexpr char kMode[] = "mode";

// --- money and skins ---
/// The one balance of every mode. Shop [0]; chores display and additive writers [none].
inline constexpr char kMoney[] = "money";
/// Selected skin per shop category. [0]
inline constexpr char kSkin[] = "skin";
inline constexpr char kSkinG[] = "skinG";
inline constexpr char kSkinT[] = "skinT";
inline constexpr char kSkinP[] = "skinP";
/// Prefixes: + index = 1 when that skin of the category is owned. Shop [none].
inline constexpr char kSkinBuyPrefix[] = "skinBuy";
inline constexpr char kSkinBuyGPrefix[] = "skinBuyG";
inline constexpr char kSkinBuyTPrefix[] = "skinBuyT";
inline constexpr char kSkinBuyPPrefix[] = "skinBuyP";

// --- records (minutes and seconds as ints) --- all read with [0]
/// Best time of the first key hunt (also the key-hunt stopwatch's own default key names).
inline constexpr char kRecMinKeys[] = "recminKeys";
inline constexpr char kRecSecKeys[] = "recsecKeys";
/// Best time of the second key hunt.
inline constexpr char kRecMinKeys1[] = "recminKeys1";
inline constexpr char kRecSecKeys1[] = "recsecKeys1";
/// Best time of the winter gift hunt.
inline constexpr char kRecMinWinter[] = "recminwinter";
inline constexpr char kRecSecWinter[] = "recsecwinter";
/// Best time of the night key hunt.
inline constexpr char kRecMinKeysNight[] = "recminKeysnight";
inline constexpr char kRecSecKeysNight[] = "recsecKeysnight";
/// Best time of the plain stopwatch (not shown in the menu).
inline constexpr char kRecMin[] = "recmin";
inline constexpr char kRecSec[] = "recsec";
/// Best kill count of the arena shooter.
inline constexpr char kRecSht[] = "recsht";
/// Best catch count of the survival mode.
inline constexpr char kSurv1[] = "surv1";

// --- prompts and options ---
/// Presses of the review button; the review prompt opens at menu start when it is exactly 1. [none]
inline constexpr char kOtzy[] = "otzy";
/// 1 = the one-time promotion popup was closed. [0]
inline constexpr char kZelk4[] = "zelk4";
/// 1 = the night-room television plays the clapping-cat animation. [0]
inline constexpr char kClappingCat[] = "ClappingCat";

// --- settings ---
/// Interface language: "Russian" means Russian, any other value English; absent: the system language.
inline constexpr char kLanguage[] = "Language";
inline constexpr char kLanguageRussian[] = "Russian";
inline constexpr char kLanguageEnglish[] = "English";
/// Graphics quality level index. Settings screens [1]; first-person panel and localisation start [0].
inline constexpr char kQuality[] = "quality";
/// 1 = sound on. [1]
inline constexpr char kMuteFx[] = "Mute_FX";
/// Joystick mode dropdown index. [1]
inline constexpr char kJoyset[] = "joyset";
/// Look sensitivity of the kit rig: touch look [0.5], desktop look [7.0].
inline constexpr char kSens[] = "sens";
/// Look rotation speed of the first-person rig: settings panel [0.4], controller [1.0].
inline constexpr char kSens0[] = "sens0";
/// Stick look speed of the first-person rig; nothing writes it. [0.02]
inline constexpr char kSens1[] = "sens1";

/// `prefix` followed by `index` in plain decimal ("skinBuy", 3 -> "skinBuy3").
std::string indexed(std::string_view prefix, int index);

}  // namespace hn::prefkeys
