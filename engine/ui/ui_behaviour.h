#pragma once
// Common base of the UI components. The canvas walk visits every component of every UI object each frame;
// one cast to this base and a switch on the kind keeps that walk cheap.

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
    Kind uiKind() const { return kind_; }

protected:
    explicit UiBehaviour(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

}  // namespace hn
