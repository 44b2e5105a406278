#pragma once
// The one way to die in the night room: the killer's screamer, the death screen 3 s later, an interstitial
// at 12 s and the menu at 13 s. It counts the death in "deathCount", runs at most once per scene and never
// once the night is won.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class CCTV;

class deathScream : public Component {
public:
    static inline Ref<deathScream> instance;

    bool lose = false;  ///< the sequence has begun
    // Killer flags, set by the caller just before death(); never cleared.
    bool kurbo = false;  ///< the walking enemy (also the empty music box)
    bool zoze = false;   ///< Zoze, at the window or as a visitor
    bool boo = false;    ///< the visitor Boo
    bool zuva = false;   ///< the visitor Dizevever
    bool toil = false;   ///< the dancing monster

    std::vector<Ref<GameObject>> screamers;  ///< the walking enemy's screamers; one is chosen at random
    Ref<GameObject> zozeScream;
    Ref<GameObject> booScream;
    Ref<GameObject> zuvaScream;
    Ref<GameObject> toiletScream;
    std::vector<Ref<GameObject>> cameras_Room;  ///< the room's camera objects, off while the screamer shows
    Ref<GameObject> death_UI;
    Ref<CCTV> tv_controller;

    void awake() override { instance = self<deathScream>(); }
    /// Asks for the death sequence; ignored after the win or once a sequence has begun.
    void death();

    static void reflect(Reflect<deathScream>& r);

private:
    Routine deathGG();
};

}  // namespace hn
