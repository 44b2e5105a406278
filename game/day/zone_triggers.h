#pragma once
// Scripting pieces of the first-person scenes, placed on trigger volumes: switching objects or cameras when
// the player walks in, loading a scene, removing an object after a delay, and the pies on a tray.
// Most answer to the "Player" zone body, otcrPlayer to the "Player1" body.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Camera;

class otcr : public Component {
public:
    std::vector<Ref<GameObject>> obj;  ///< switched on
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<otcr>& r);
};

class otcr11 : public Component {
public:
    Ref<GameObject> obj;  ///< on while the player is inside, off when the player leaves
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    static void reflect(Reflect<otcr11>& r);
};

class podbor : public Component {
public:
    std::vector<Ref<GameObject>> obj;  ///< switched off
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<podbor>& r);
};

class otrcPodbCam : public Component {
public:
    std::vector<Ref<Camera>> otcrCam;   ///< enabled
    std::vector<Ref<Camera>> podbrCam;  ///< then disabled
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<otrcPodbCam>& r);
};

class otcrPlayer : public Component {
public:
    std::vector<Ref<GameObject>> otcr;    ///< switched on, once
    std::vector<Ref<GameObject>> podbor;  ///< then switched off
    bool ACTIVE = false;                  ///< set once it has acted
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<otcrPlayer>& r);
};

class LoadLevelTrig : public Component {
public:
    int sceneIndex = 0;  ///< build index loaded
    /// Loaded in place of `sceneIndex` on a custom day when 0 or more: a free replay of the day ends there
    /// instead of leading into the campaign's next night.
    int customDaySceneIndex = -1;
    void onTriggerEnter(Collider& other) override;
    /// Loads `sceneIndex` (or `customDaySceneIndex`); an index outside the build table is reported and loads
    /// nothing.
    void loadScene();
    static void reflect(Reflect<LoadLevelTrig>& r);
};

/// Removes its object: its box collider goes off 0.2 s after the start, the object `destTime` s later.
class destroyTimer : public Component {
public:
    float destTime = 0;
    void start() override;
    static void reflect(Reflect<destroyTimer>& r);

private:
    Routine destroyLater(float seconds);
};

class podnosInstance : public Component {
public:
    static inline Ref<podnosInstance> instance;
    int pirozhkiCount = 0;                ///< pies shown
    std::vector<Ref<GameObject>> pirogi;  ///< the pies on the tray
    void awake() override { instance = self<podnosInstance>(); }
    void start() override;
    /// Every pie off, then the first `pirozhkiCount` on.
    void PirogUpdate();
    static void reflect(Reflect<podnosInstance>& r);
};

class PodnosInstanceTrig : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<PodnosInstanceTrig>&) {}
};

}  // namespace hn
