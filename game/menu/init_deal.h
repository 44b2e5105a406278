#pragma once
// The interstitial entry point every subsystem calls (through `instance`), and the scene-start interstitial.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class InitDeal : public Component {
public:
    /// The last InitDeal created; null once it is gone.
    static inline Ref<InitDeal> instance;

    /// Asks the SDK for an interstitial. No loaded check and no result: refusing is the SDK's business.
    void ShowInterAds();

    void awake() override { instance = self<InitDeal>(); }
    static void reflect(Reflect<InitDeal>& r) { r.method("ShowInterAds", &InitDeal::ShowInterAds); }
};

/// When its scene starts, shows an interstitial through InitDeal.instance (skipped when there is none).
class InitStart : public Component {
public:
    void start() override;
    static void reflect(Reflect<InitStart>&) {}
};

}  // namespace hn
