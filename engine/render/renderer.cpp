/*
 * Carries the state that all renderers share: registration with the render module, material slots,
 * bounds, visibility and colour overrides. Material slots are copied on demand: ownCopy() puts a
 * private copy in the slot and records it in owned_, and a slot counts as owned while its pointer
 * is found there. World bounds come from the set box, from a box worked out anew, or from a cache
 * checked against the transform's version. Visibility is a comparison of frame stamps with the
 * module.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_module.h"
#include "engine/render/texture.h"

namespace hn {

// Without a current engine nothing is registered and module_ keeps its null default, so the
// members that use module_ test it first.
Renderer::Renderer() {
    if (Engine* e = Engine::current()) e->module<RenderModule>().addRenderer(this);
}

Renderer::~Renderer() {
    if (module_) module_->removeRenderer(this);
}

std::shared_ptr<MaterialAsset> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

// Touches slot 0 only and leaves owned_ alone; a copy that was replaced here stays in owned_ until
// the next pruneOwned().
void Renderer::setSharedMaterial(std::shared_ptr<MaterialAsset> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
}

bool Renderer::ownsMaterial(size_t i) const {
    if (i >= sharedMaterials.size() || !sharedMaterials[i]) return false;
    const MaterialAsset* m = sharedMaterials[i].get();
    return std::any_of(owned_.begin(), owned_.end(), [m](const auto& o) { return o.get() == m; });
}

std::shared_ptr<MaterialAsset> Renderer::ownCopy(size_t i) {
    // An index past the end grows the list with null slots. A null slot is never owned, so it gets
    // a default material below and the result is not null.
    if (i >= sharedMaterials.size()) sharedMaterials.resize(i + 1);
    auto& slot = sharedMaterials[i];
    if (ownsMaterial(i)) return slot;
    pruneOwned();
    auto copy = slot ? std::make_shared<MaterialAsset>(*slot) : std::make_shared<MaterialAsset>();
    if (slot) copy->name = slot->name + " (Instance)";
    slot = copy;
    owned_.push_back(copy);
    return copy;
}

std::shared_ptr<MaterialAsset> Renderer::material() { return ownCopy(0); }

void Renderer::setMaterial(std::shared_ptr<MaterialAsset> m) {
    // The slot must hold `m` before pruning, so that the material it replaces is no longer found
    // in the slots and is dropped from owned_.
    setSharedMaterial(m);
    pruneOwned();
    if (m) owned_.push_back(std::move(m));
}

void Renderer::pruneOwned() {
    // Copies this renderer no longer uses go, so repeated swaps do not pile up.
    std::erase_if(owned_, [this](const auto& o) {
        return std::none_of(sharedMaterials.begin(), sharedMaterials.end(),
                            [&o](const auto& s) { return s == o; });
    });
}

const std::vector<std::shared_ptr<MaterialAsset>>& Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); ++i) ownCopy(i);
    return sharedMaterials;
}

void Renderer::setMaterials(std::vector<std::shared_ptr<MaterialAsset>> ms) {
    sharedMaterials = std::move(ms);
    owned_.clear();
    for (auto& m : sharedMaterials)
        if (m) owned_.push_back(m);
}

int Renderer::layer() const { return std::clamp(gameObject().layer(), 0, 31); }

Bounds Renderer::bounds() const {
    if (hasBounds_) return bounds_;
    // Renderers whose bounds follow another transform (a skin's root bone) work theirs out each time.
    if (!boundsFromOwnTransform()) return localBounds().transformed(boundsSpace());
    // The world box is kept until the transform moves or the local box changes.
    const Bounds local = localBounds();
    const uint64_t world = transform().worldVersion();
    auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (world == cachedWorld_ && same(local.center, cachedLocal_.center) && same(local.extents, cachedLocal_.extents))
        return cachedBounds_;
    cachedBounds_ = local.transformed(transform().localToWorldMatrix());
    cachedLocal_ = local;
    cachedWorld_ = world;
    return cachedBounds_;
}

Mat4 Renderer::boundsSpace() const { return transform().localToWorldMatrix(); }

void Renderer::setBounds(const Bounds& b) {
    // From here the world box no longer follows the transform, until resetBounds().
    bounds_ = b;
    hasBounds_ = true;
}

Bounds Renderer::localBounds() const { return hasLocalBounds_ ? localBounds_ : computeLocalBounds(); }

void Renderer::setLocalBounds(const Bounds& b) {
    localBounds_ = b;
    hasLocalBounds_ = true;
}

bool Renderer::isVisible() const {
    if (module_) module_->ensureBuilt();
    // visibleStamp_ starts at 0, so the test against 0 keeps a renderer that was never stamped
    // from matching a frame stamp of 0.
    return module_ && visibleStamp_ != 0 && visibleStamp_ == module_->frameStamp();
}

bool Renderer::anyVisibleUnder(const GameObject& o) {
    for (Renderer* r : o.getComponentsInChildren<Renderer>(true))
        if (r->isVisible()) return true;
    return false;
}

void Renderer::emitDrawItems(DrawContext&) {}

const TextureData* Renderer::lightmapTexture() const {
    if (lightmapIndex < 0 || !module_) return nullptr;
    const auto& maps = module_->settings().lightmaps;
    const auto i = static_cast<size_t>(lightmapIndex);
    // The pointer leads into the texture held by the settings' list, so it is good only while that
    // texture lives.
    return i < maps.size() && maps[i] ? &maps[i]->data() : nullptr;
}

void Renderer::setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

// The result may refer to blockDraw_, which the next call on this renderer overwrites. Of the
// block only "_Color" is applied here, and to every slot alike.
const DrawMaterial& Renderer::drawMaterial(size_t i) const {
    static const DrawMaterial kPlain;
    const DrawMaterial& base =
        i < sharedMaterials.size() && sharedMaterials[i] ? sharedMaterials[i]->drawMaterial() : kPlain;
    if (block_.isEmpty() || !block_.hasColor("_Color")) return base;
    blockDraw_ = base;  // the draw copies it at once, so one scratch serves every slot
    blockDraw_.baseColor = block_.getColor("_Color");
    return blockDraw_;
}

}  // namespace hn
