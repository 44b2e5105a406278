/*
 * Makes the two animation components known to reflection by name and gives Assets a loader for
 * clips, for controllers and for the general controller type.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/scene/assets.h"
#include "engine/scene/reflect.h"

namespace hn {

void registerAnimTypes() {
    Reflection::add<Animator>("Animator");
    Reflection::add<Animation>("Animation");
    Assets::setLoader<AnimationClip>(
        [](const std::string& name, std::string& err) { return AnimationClip::load(name, err); });
    Assets::setLoader<AnimatorController>(
        [](const std::string& name, std::string& err) { return AnimatorController::load(name, err); });
    // Animator fields hold the general controller type; the same cached controller object answers both.
    Assets::setLoader<RuntimeAnimatorController>(
        [](const std::string& name, std::string& err) -> std::shared_ptr<RuntimeAnimatorController> {
            // Goes through Assets rather than AnimatorController::load, which would build a
            // separate controller. The lookup happens when an asset is loaded, so the order of
            // registration does not matter.
            return Assets::load<AnimatorController>(name, err);
        });
}

}  // namespace hn
