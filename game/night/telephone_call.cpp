/*
 * Works in two phases: awake() replaces the feed controller's messages, then start() shows the
 * night's subtitle and starts the routine that hides it. Without a controller no messages are
 * handed over, and the night is read from "lvl".
 */
#include "game/night/telephone_call.h"

#include "engine/services/player_prefs.h"
#include "game/menu/localization.h"
#include "game/night/cctv.h"
#include "game/night/night_objects.h"

namespace hn {

void TelephoneCall::awake() {
    CCTV* feeds = tv.get();
    if (!feeds) return;
    const std::vector<ClipPtr>& messages = Localization::isRussian() ? russianMessages : englishMessages;
    // An empty language list leaves the controller's own messages in place.
    if (!messages.empty()) feeds->telephoneSound = messages;
}

void TelephoneCall::start() {
    CCTV* feeds = tv.get();
    // The same night value the feed controller reads for its message.
    bool custom = feeds && feeds->customday;
    int night = custom ? PlayerPrefs::getInt("custom", 2) : PlayerPrefs::getInt("lvl", 0);
    // Night value 2 selects the first subtitle; values below 2 give a negative index, for which
    // at() returns null and nothing is shown.
    int index = night - 2;
    if (GameObject* line = at(subtitles, index)) {
        line->setActive(true);
        startRoutine(hideSubtitle(index));
    }
}

Routine TelephoneCall::hideSubtitle(int index) {
    co_await WaitForSeconds(subtitleSeconds);
    // Looked up again because the object may be gone after the wait.
    if (GameObject* line = at(subtitles, index)) line->setActive(false);
}

void TelephoneCall::reflect(Reflect<TelephoneCall>& r) {
    r.field("tv", &TelephoneCall::tv)
        .field("englishMessages", &TelephoneCall::englishMessages)
        .field("russianMessages", &TelephoneCall::russianMessages)
        .field("subtitles", &TelephoneCall::subtitles)
        .field("subtitleSeconds", &TelephoneCall::subtitleSeconds);
}

}  // namespace hn
