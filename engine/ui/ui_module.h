#pragma once
// The UI's engine module. Frame step 3: hands this frame's input to the event system. Frame step 9 (after
// the render model, moduleOrder 200): appends every active canvas to the render model's frame, after its
// camera passes - canvases by sortingOrder (ties in hierarchy order), parents before children within a
// canvas, canvas-group alpha multiplied in, one batch per run of triangles on the same texture.
//
// Both walk the canvases afresh when asked, so what is drawn and hit is always the current hierarchy. The
// drawing is the render model's overlay: it runs only when that frame is built (read, or drawn by a backend).
// Each graphic keeps the triangles it emitted and appends them again while its inputs are unchanged.

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_frame.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace hn {

class Canvas;
class Graphic;
class Selectable;
class RenderModule;

class UiModule : public EngineModule {
public:
    /// One graphic in draw order.
    struct DrawEntry {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;  ///< the canvas (root or nested) that draws it
        UiLayout layout;
        float alpha = 1;             ///< canvas groups' alpha
        bool blocksRaycasts = true;  ///< canvas groups' rule
        int sortingOrder = 0;
        uint32_t bucket = 0;    ///< canvas in walk order
        uint32_t sequence = 0;  ///< walk order
    };

    /// Makes sure the render model exists: its frame is the one the UI draws into.
    UiModule();

    int moduleOrder() const override { return 200; }
    void uiEvents() override;
    void render() override;

    /// The frame the UI draws into: the render model's, which the backend draws.
    RenderFrame& frame();

    /// Walks the canvases and rebuilds the draw list (draw order, back to front).
    void rebuildDrawList();
    /// The draw list as of now (rebuilt when a frame has passed since it was last built).
    const std::vector<DrawEntry>& drawList();
    /// Times the draw list was built.
    uint64_t drawListBuilds() const { return listBuilds_; }
    /// Rebuilds the draw list and appends every graphic's geometry to `frame`: a graphic whose inputs are
    /// unchanged since it last emitted appends the triangles it kept from then.
    void drawInto(RenderFrame& frame);
    /// Graphics that emitted their triangles afresh (their inputs changed, or nothing was kept), in total.
    uint64_t meshEmits() const { return meshEmits_; }
    /// Off: every graphic emits afresh each time and keeps nothing new (for measuring what reuse saves, and
    /// checking it; on by default).
    void setMeshReuse(bool on) { meshReuse_ = on; }
    /// Graphics under a screen point (pixels, origin bottom-left), topmost first; rebuilds the draw list.
    void raycast(Vec2 screen, std::vector<RaycastResult>& out);

    // --- registration (components call these) ---
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    void addSelectable(Selectable* s);
    void removeSelectable(Selectable* s);
    size_t canvasCount() const { return canvases_.size(); }

private:
    struct Bucket {
        Canvas* canvas;
        int sortingOrder;
    };
    struct RootKey {
        Canvas* canvas;
        uint32_t path[24];
        uint32_t depth;
    };
    void walk(GameObject& o, const UiLayout& parent, CanvasGroupState group, uint32_t bucket, bool isRoot);
    static RootKey keyOf(Canvas* c, const std::vector<GameObject*>& roots);

    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<RootKey> rootKeys_;
    std::vector<Bucket> buckets_;
    std::vector<DrawEntry> entries_;
    RenderModule* render_ = nullptr;
    bool listStale_ = true;
    bool meshReuse_ = true;
    uint64_t meshEmits_ = 0;
    uint64_t listBuilds_ = 0;
};

}  // namespace hn
