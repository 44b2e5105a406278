#include "game/menu/text_localization.h"

#include "game/menu/localization.h"

namespace hn {

template <class L>
void LabelLocalization<L>::refill() {
    // A component on an inactive object was never set up; take the label from the object then.
    L* label = text.get();
    if (!label) label = getComponent<L>();
    if (!label) return;
    text = label;
    label->text = Localization::Find(key);
}

template class LabelLocalization<Text>;
template class LabelLocalization<TextMesh>;

}  // namespace hn
