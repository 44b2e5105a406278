#pragma once
// The arithmetic test of a teacher's catch: three sums against one shared time bar. A wrong answer or an
// empty bar is death by the teacher; three right answers (or the "primer" reward) pass it, and a second
// later the health hub lets the player go. The test runs only between startMiniGame and its pass or
// failure: the countdown, the answers, `finished` and `scream` act only then, so the teacher kills once.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioSource;
class CanvasGroup;
class Image;
class Text;

class Kontrolnaya : public Component {
public:
    enum class State { Idle, Running, Passed, Failed };

    static inline Ref<Kontrolnaya> instance;

    Ref<Text> count1, znak1, count2, znak2, count3;
    Ref<Image> timerImage;               ///< the time bar; its fill is the time left
    int result = 0;                      ///< the right answer of the sum on screen
    std::vector<Ref<Text>> result_text;  ///< the answer buttons' labels, slot 0 first
    Ref<Text> number_text;               ///< which sum is on screen
    int number = 1;                      ///< 0 at each start, 1..3 during the sums, 4 when passed
    Ref<GameObject> galka;               ///< check mark shown for 1 s after a right answer
    Ref<CanvasGroup> canvgr;             ///< the panel
    Ref<AudioSource> aud;                ///< played on a pass
    int sl = 0;                          ///< difficulty ("sl", 1 when absent)

    void awake() override { instance = self<Kontrolnaya>(); }
    void start() override;

    void startMiniGame();
    void otvet(int index);
    void finished();
    void genPrim();
    void GeneratePrimer();
    void GeneratePrimer1();
    void scream();

    State state() const { return state_; }
    /// The value each answer slot shows, slot 0 first.
    const std::vector<int>& slotValues() const { return slots_; }
    float fill() const;

    static void reflect(Reflect<Kontrolnaya>& r);

private:
    void fillSlots();
    void setPanel(bool shown);
    Routine countdown();
    Routine galkaHide();
    Routine finishLater();

    State state_ = State::Idle;
    std::vector<int> slots_;
    float fill_ = 1;  ///< the bar's value when the scene gives no image
    RoutineId countdown_ = 0;
};

}  // namespace hn
