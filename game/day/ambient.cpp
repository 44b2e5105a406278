/*
 * Makes the random draws behind sounds, screamers and animation variants. Most components draw
 * once, at their start or when called. scrimerSound instead runs a cycle: roll decides whether a
 * scream is pending and how long it waits, update counts up to that delay, plays, and rolls again.
 */
#include "game/day/ambient.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {

// The list must not be empty, because the result is used directly as an index. Both callers check
// this first.
template <class T>
int pick(const std::vector<T>& list) {
    return Random::range(0, static_cast<int>(list.size()));
}

void playRandom(AudioSource* source, const std::vector<ClipPtr>& clips) {
    if (!source || clips.empty()) return;
    source->clip = clips[static_cast<size_t>(pick(clips))];
    source->play();
}

}  // namespace

void randScreamer::start() {
    if (!screamers.empty()) setActive(screamers[static_cast<size_t>(pick(screamers))], true);
}
void randScreamer::reflect(Reflect<randScreamer>& r) { r.field("screamers", &randScreamer::screamers); }

// The draw is 0 to 99 and equality counts: krand 20 passes on 0 to 20, which is 21 in 100. A
// failed roll leaves `go` false, and since update then returns at once, no further roll follows
// from there.
void scrimerSound::roll() {
    aud = getComponent<AudioSource>();
    int a = Random::range(0, 100);
    if (krand >= a) {
        timer = Random::range(time1, time2);
        go = true;
    }
}

void scrimerSound::update() {
    if (!go) return;
    timergo += Time::deltaTime();
    if (timergo < timer) return;
    // Cleared before roll, which may set it again for the next scream. Clearing it afterwards
    // would cancel that scream.
    go = false;
    timergo = 0;
    playRandom(aud.get(), clips);
    roll();
}

void scrimerSound::reflect(Reflect<scrimerSound>& r) {
    r.field("clips", &scrimerSound::clips)
        .field("krand", &scrimerSound::krand)
        .field("time1", &scrimerSound::time1)
        .field("time2", &scrimerSound::time2)
        .field("aud", &scrimerSound::aud)
        .field("timer", &scrimerSound::timer)
        .field("go", &scrimerSound::go)
        .field("timergo", &scrimerSound::timergo);
}

void randSoundPlay::audPlay() { playRandom(aud.get(), clips); }
void randSoundPlay::reflect(Reflect<randSoundPlay>& r) {
    r.field("clips", &randSoundPlay::clips).field("aud", &randSoundPlay::aud).method("audPlay", &randSoundPlay::audPlay);
}

void randomMusic::start() { playRandom(aud.get(), clips); }
void randomMusic::reflect(Reflect<randomMusic>& r) {
    r.field("aud", &randomMusic::aud).field("clips", &randomMusic::clips);
}

// Draws 1 to 4 and raises the matching animator flag, so a draw of 3 sets "walk3".
void randomAnimation::start() {
    rand = Random::range(1, 5);
    if (Animator* a = animatorVarrow.get()) a->setBool("walk" + std::to_string(rand), true);
}
void randomAnimation::reflect(Reflect<randomAnimation>& r) {
    r.field("animatorVarrow", &randomAnimation::animatorVarrow).field("rand", &randomAnimation::rand);
}

// The second write is the one that stays, so "rand" ends at 1 or 2.
void randomDance::startDance() {
    Animator* a = danceAnim.get();
    if (!a) return;
    a->setInteger("rand", 0);
    a->setInteger("rand", Random::range(1, 3));
}
void randomDance::reflect(Reflect<randomDance>& r) {
    r.field("danceAnim", &randomDance::danceAnim).method("startDance", &randomDance::startDance);
}

void soundRand::reflect(Reflect<soundRand>& r) { r.field("clips", &soundRand::clips).field("audS", &soundRand::audS); }

}  // namespace hn
