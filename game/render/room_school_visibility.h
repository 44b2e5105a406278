#pragma once
// Hides, for each game camera that renders the school, the targets the baked table lists as invisible from
// the camera's cell, and undoes it after that camera. Nothing is hidden for an unsupported camera, data that
// does not match the target and blocker lists, a camera outside the table or a moved blocker; the status
// says which. A refinement's finer set is used only for targets assessed safe for it (64 a frame).

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/reflect.h"
#include "game/render/render_hook.h"
#include "game/render/room_school_visibility_data.h"

namespace hn {

enum class VisibilityStatus : int32_t { Disabled, UnsupportedCamera, InvalidData, OutsideVolume, ChangedBlocker, Applied };

class RoomSchoolVisibility : public Component {
public:
    std::shared_ptr<RoomSchoolVisibilityData> data;
    bool useLocalRefinements = true;
    std::vector<Ref<MeshRenderer>> targets;
    std::vector<Ref<MeshRenderer>> blockers;

    // --- read-only statistics of the last game camera ---
    int32_t LastHiddenCount = 0;
    bool UsedRefinement = false;
    VisibilityStatus LastStatus = VisibilityStatus::Disabled;
    Ref<Camera> LastGameCamera;
    Ref<MeshRenderer> LastInvalidBlocker;

    /// Targets assessed so far (from index 0) and their verdicts.
    int32_t refinementPrepared() const { return refinementPrepared_; }
    const std::vector<bool>& refinementEligible() const { return refinementEligible_; }
    const std::vector<Ref<MeshRenderer>>& changed() const { return changed_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void Begin(Camera& camera) { Apply(&camera); }
    void End(Camera&) { Restore(); }
    void Apply(Camera* camera);
    void Restore();

    /// The refinement assessment of one renderer.
    static bool SafeToRefine(const MeshRenderer* renderer);
    /// Type names of components that count as part of the renderer (besides the engine's own).
    static bool rendererCompanion(const Component& c);

    static void reflect(Reflect<RoomSchoolVisibility>& r);

private:
    static bool Unmoved(const Transform& t, const Mat4& baked);

    std::vector<Ref<MeshRenderer>> changed_;
    std::vector<bool> refinementEligible_;
    bool hasEligible_ = false;  // refinementEligible_ made (cleared when enabled)
    int32_t refinementPrepared_ = 0;
    CameraHook hook_;
};

}  // namespace hn

HN_ENUM_NAMES(hn::VisibilityStatus, "Disabled", "UnsupportedCamera", "InvalidData", "OutsideVolume", "ChangedBlocker",
              "Applied");
