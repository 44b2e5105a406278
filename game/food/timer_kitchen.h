#pragma once
// A kitchen station's progress bar: once started it fills by `speed` every 0.2 s until it reads exactly
// full, then marks itself finished and (by default) empties again. The station hides its action button
// while the bar is in progress.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Image;

class TimerKitchen : public Component {
public:
    static constexpr double kTick = 0.2;  ///< seconds between two fill steps

    Ref<Image> imgFill;         ///< the bar; fill 0 to 1
    float speed = 0;            ///< fill added per tick
    bool isFinish = false;      ///< the bar has reached full since this flag was last cleared
    bool isProgress = false;    ///< fill above 0 and below 1 (refreshed every frame)
    bool barSbros = true;       ///< empty the bar when it reaches full
    Ref<GameObject> canvasObj;  ///< the bar's canvas

    /// Shows the bar, empties it and starts filling; `isFinish` is left as it is.
    void startTimer();
    /// Fill of the bar, 0 without one.
    float fill() const;
    /// Sets the fill (kept within 0..1 by the image); no-op without a bar.
    void setFill(float f);

    void update() override;
    static void reflect(Reflect<TimerKitchen>& r);

private:
    Routine cour();
    RoutineId running_ = 0;
};

}  // namespace hn
