#pragma once
// The ending scene's two choices: happy or bad ending by the number of night deaths, and the variant by
// the difficulty chosen in the menu. Both only switch scene objects.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class ENDcheker : public Component {
public:
    int deathCount = 0;  ///< "deathCount" as read at start
    Ref<GameObject> happyEnd;
    Ref<GameObject> BADEnd;

    /// 12 deaths or fewer: the happy ending; 13 or more: the bad one.
    void start() override;

    static void reflect(Reflect<ENDcheker>& r);
};

}  // namespace hn
