#pragma once
// The night's telephone message in the player's language: before the night starts it hands the feed
// controller the messages recorded in that language, and it shows the message's subtitle while it plays.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class CCTV;

class TelephoneCall : public Component {
public:
    Ref<CCTV> tv;                            ///< receives the messages as its `telephoneSound`
    std::vector<ClipPtr> englishMessages;    ///< nights 1 to 5
    std::vector<ClipPtr> russianMessages;    ///< nights 1 to 5
    std::vector<Ref<GameObject>> subtitles;  ///< one per night 1 to 5, hidden in the scene
    float subtitleSeconds = 12;              ///< how long a subtitle stays

    /// Picks the messages before any start (the feed controller plays them at its start).
    void awake() override;
    void start() override;

    static void reflect(Reflect<TelephoneCall>& r);

private:
    Routine hideSubtitle(int index);
};

}  // namespace hn
