#pragma once
// Desktop bridges to on-screen buttons (the key E; outside phones, the left mouse button) and the
// flashlight switch. A bridge invokes the button's click handlers directly, even while the button is
// hidden or not interactable.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Button;

class EButton : public Component {
public:
    Ref<Button> button;
    void update() override;
    static void reflect(Reflect<EButton>& r);
};

class Mouse1Button : public Component {
public:
    Ref<Button> button;
    void update() override;
    static void reflect(Reflect<Mouse1Button>& r);
};

class FlashLight : public Component {
public:
    Ref<GameObject> sLight;  ///< the light object switched on and off
    void flashLight();
    static void reflect(Reflect<FlashLight>& r);
};

}  // namespace hn
