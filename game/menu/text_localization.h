#pragma once
// Localised labels: a key on a label's object. The label is filled with Localization::Find(key) each time
// the component is enabled and whenever the localisation object refills the scene.

#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"

namespace hn {

/// Shared by the plain-text and the text-mesh label: L is the label type, with a UTF-8 `text` field.
template <class L>
class LabelLocalization : public Component {
public:
    std::string key;
    Ref<L> text;  ///< the label on the same object

    const std::string& Key() const { return key; }
    /// Sets the label's text to Find(key); works on inactive objects too.
    void refill();

    void awake() override { text = getComponent<L>(); }
    void onEnable() override {
        text = getComponent<L>();
        refill();
    }

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.field("key", &T::key);
    }
};

/// On a UI text label.
class TextLocalization : public LabelLocalization<Text> {
public:
    static void reflect(Reflect<TextLocalization>& r) { reflectBase(r); }
};

/// On a 3D text-mesh label.
class MeshTextLocalization : public LabelLocalization<TextMesh> {
public:
    static void reflect(Reflect<MeshTextLocalization>& r) { reflectBase(r); }
};

}  // namespace hn
