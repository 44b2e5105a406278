#pragma once
// The modes scene's selector: switches on the root of the mode the menu stored under "mode".

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class ModesController : public Component {
public:
    std::vector<Ref<GameObject>> modes;  ///< mode roots by "mode" index; the scene keeps them inactive
    int modIndex = 0;                    ///< the index taken at start

    /// Reads "mode" (default 0) and switches that root on; an index outside `modes` switches nothing on.
    void start() override;

    static void reflect(Reflect<ModesController>& r);
};

}  // namespace hn
