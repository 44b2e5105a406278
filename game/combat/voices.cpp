/*
 * Picks death cutscenes and voice clips at random and keeps spoken lines from piling up. Two
 * flags, startLine and kikplay, are raised when a request is taken and cleared by a routine after
 * a wait. Requests that arrive in between are dropped, not queued. The kick flag works
 * differently: nothing here lowers it again, and the ambient loop checks it before each line.
 */
#include "game/combat/voices.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/combat/combat_util.h"
#include "game/night/night_objects.h"
#include "game/player/doors.h"

namespace hn {

namespace {
constexpr double kLineDelay = 3;      // from the request to the roll
constexpr double kLineLockout = 3;    // from the roll to the next request
constexpr double kKickLockout = 4;

template <class T>
void playRandom(const Ref<AudioSource>& aud, const std::vector<std::shared_ptr<T>>& clips) {
    int i = combat::pickIndex(clips.size());
    if (i >= 0) combat::playClip(aud, clips[static_cast<size_t>(i)]);
}
}  // namespace

void randomDeath::deathStart() {
    int i = combat::pickIndex(death.size());
    if (i >= 0) setActive(death[static_cast<size_t>(i)], true);
}

void randomDeath::deathStartZoze() {
    if (death.size() > 4) setActive(death[4], true);
}

void randomDeath::reflect(Reflect<randomDeath>& r) {
    r.field("death", &randomDeath::death)
        .method("deathStart", &randomDeath::deathStart)
        .method("deathStartZoze", &randomDeath::deathStartZoze);
}

void TovanVoice::start() {
    shkafs.clear();
    for (shkafHide* s : Engine::current()->findObjectsOfType<shkafHide>()) shkafs.emplace_back(s);
    for (auto& s : shkafs)
        if (shkafHide* w = s.get()) w->chekController();
}

void TovanVoice::audPlay() {
    if (startLine) return;
    startRoutine(line());
}

// The lockout runs whether or not the roll plays a line. A request at 0 s rolls at 3 s and the
// flag falls at 6 s, so a request at 5 s is lost.
Routine TovanVoice::line() {
    startLine = true;
    co_await WaitForSeconds(kLineDelay);
    // The draw gives 0 to 9, and 5 to 9 play a clip.
    if (Random::range(0, 10) >= 5) playRandom(aud, clips);
    co_await WaitForSeconds(kLineLockout);
    startLine = false;
}

void TovanVoice::reflect(Reflect<TovanVoice>& r) {
    r.field("aud", &TovanVoice::aud)
        .field("clips", &TovanVoice::clips)
        .field("start", &TovanVoice::startLine)
        .field("shkafs", &TovanVoice::shkafs)
        .method("audPlay", &TovanVoice::audPlay);
}

void randomVoiceLizard::start() { startRoutine(ambient()); }

// Waits before the first line, so nothing is heard at the start. After a kick the loop still wakes
// every `timer` seconds but stays silent.
Routine randomVoiceLizard::ambient() {
    while (true) {
        co_await WaitForSeconds(timer);
        if (!kick) playRandom(aud, voices);
    }
}

void randomVoiceLizard::kickv() {
    if (kikplay) return;
    // Set before any clip is picked, so ambient lines stop even when voices_kick is empty.
    kick = true;
    kikplay = true;
    playRandom(aud, voices_kick);
    startRoutine(kickLock());
}

Routine randomVoiceLizard::kickLock() {
    co_await WaitForSeconds(kKickLockout);
    kikplay = false;
}

void randomVoiceLizard::reflect(Reflect<randomVoiceLizard>& r) {
    r.field("aud", &randomVoiceLizard::aud)
        .field("voices", &randomVoiceLizard::voices)
        .field("voices_kick", &randomVoiceLizard::voices_kick)
        .field("timer", &randomVoiceLizard::timer)
        .field("kick", &randomVoiceLizard::kick)
        .field("kikplay", &randomVoiceLizard::kikplay)
        .method("kickv", &randomVoiceLizard::kickv);
}

}  // namespace hn
