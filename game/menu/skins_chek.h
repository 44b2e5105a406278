#pragma once
// Skin appliers: each puts the selected skin of its shop category on a character model, in the shop as a
// preview after every change and in the playing scenes once at their start. A skin is a texture; it goes
// on every material of every renderer of the model (the models are built from parts). A stored index
// without a texture is ignored: the model keeps what it wears.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Texture;

/// What the four appliers share; `Key` is the category's selected-skin key.
class SkinApplier : public Component {
public:
    std::vector<std::shared_ptr<Texture>> skins;  ///< indexed by item
    Ref<GameObject> objKurbo;                     ///< the model that wears the skin

    /// Puts skins[selected] on the model; an index without a texture changes nothing.
    void SkinUpdate();
    /// The index this applier reads ([0] when absent).
    int storedIndex() const;

    void start() override { SkinUpdate(); }

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.field("skins", &T::skins).field("objKurbo", &T::objKurbo).method("SkinUpdate", &T::SkinUpdate);
    }

protected:
    explicit SkinApplier(const char* key) : key_(key) {}

private:
    const char* key_;
};

/// The first category ("skin").
class SkinsChek : public SkinApplier {
public:
    static inline Ref<SkinsChek> instance;
    SkinsChek();
    void awake() override { instance = self<SkinsChek>(); }
    static void reflect(Reflect<SkinsChek>& r) { reflectBase(r); }
};

/// Category G ("skinG").
class SkinsChekG : public SkinApplier {
public:
    static inline Ref<SkinsChekG> instance;
    SkinsChekG();
    void awake() override { instance = self<SkinsChekG>(); }
    static void reflect(Reflect<SkinsChekG>& r) { reflectBase(r); }
};

/// Category T ("skinT").
class SkinsChekT : public SkinApplier {
public:
    static inline Ref<SkinsChekT> instance;
    SkinsChekT();
    void awake() override { instance = self<SkinsChekT>(); }
    static void reflect(Reflect<SkinsChekT>& r) { reflectBase(r); }
};

/// Category P ("skinP").
class SkinsChekP : public SkinApplier {
public:
    static inline Ref<SkinsChekP> instance;
    SkinsChekP();
    void awake() override { instance = self<SkinsChekP>(); }
    static void reflect(Reflect<SkinsChekP>& r) { reflectBase(r); }
};

}  // namespace hn
