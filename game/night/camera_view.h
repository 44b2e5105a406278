#pragma once
// One camera of the wall of feeds: its camera, the light and listener that are on while it is shown, the
// walking enemy's figure in its picture with the poses it may take, and the ambient sounds of the place.

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/scene/reflect.h"

namespace hn {

/// Where the enemy figure may stand in a feed, in the figure's parent space.
struct VarrowPose {
    Vec3 position;  ///< metres
    Quat rotation;
    static void reflect(Record<VarrowPose>& r) {
        r.field("position", &VarrowPose::position).field("rotation", &VarrowPose::rotation);
    }
};

class CameraView : public Component {
public:
    Ref<hn::Camera> camera;
    Ref<GameObject> light;         ///< lit while the feed is shown
    Ref<GameObject> varrowObject;  ///< the enemy figure in this feed
    std::vector<VarrowPose> enemyTransforms;
    Ref<AudioListener> audList;    ///< heard through while the feed is shown
    Ref<GameObject> cameraShadow;  ///< active exactly while the camera is enabled
    std::vector<ClipPtr> clips;    ///< ambient sounds: the first four are the quiet ones
    Ref<AudioSource> audS;

    /// The feed's camera.
    hn::Camera* Camera() const { return camera.get(); }
    /// The enemy figure is shown in this feed.
    bool VarrowVisible() const;
    void VarrowVisible(bool visible);

    void start() override { audchek(); }
    void update() override;

    /// Light and listener follow the camera's enabled flag; a shown feed may play an ambient sound.
    void audchek();
    /// Moves the enemy figure to one of its poses, chosen at random.
    void ChangeVarrowPose();

    static void reflect(Reflect<CameraView>& r);

private:
    Routine hah();
    bool cameraOn() const;
};

}  // namespace hn
