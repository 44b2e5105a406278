#pragma once
// Common base of the UI components. The kind is kept in the component itself (Component::uiKind_), so the
// canvas walk and the canvas-group lookups tell UI components apart without casts.

#include <cstdint>

#include "engine/core/component.h"

namespace hn {

class UiBehaviour : public Component {
public:
    enum Kind : uint8_t {
        kRectTransform = 1,
        kCanvas = 2,
        kCanvasGroup = 4,
        kGraphic = 8,
        kSelectable = 16,
        kOther = 32,
    };
    /// Which of the kinds above this component is.
    Kind uiKind() const { return static_cast<Kind>(uiKind_); }
    /// The UI kind of any component (0 when it is not a UI component).
    static uint8_t kindOf(const Component& c) { return c.uiKind_; }

protected:
    explicit UiBehaviour(Kind kind) { uiKind_ = kind; }
};

}  // namespace hn
