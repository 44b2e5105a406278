#pragma once
// Calls that cross between the player and code written around it. The pause and settings panels reach the
// look through the first two; the player reaches the school's teacher, test and hiding flag through the
// rest. Each is an empty std::function until the code behind it registers itself (game/register.cpp); an
// empty hook, or one whose target is missing from the scene, is skipped.

#include <functional>

namespace hn {

class GameObject;

struct PlayerHooks {
    // --- entries of the player, filled by the player code ---
    /// `CameraLook.instance.pauseSens` = value: 0 on pause, 1 on resume.
    static inline std::function<void(float value)> pauseSens;
    /// `lookSensSet()` on the scene's first-person controller (re-reads "sens0" and "sens1").
    static inline std::function<void()> lookSensSet;

    // --- entries of the school, filled by the school code ---
    /// `AI_UCH.stop` = stop on the teacher object (it stands and plays "idle" while true).
    static inline std::function<void(GameObject& teacher, bool stop)> teacherStop;
    /// `Kontrolnaya.instance.startMiniGame()`.
    static inline std::function<void()> startMiniGame;
    /// `GameManager.instance.ggHide` = hidden.
    static inline std::function<void(bool hidden)> ggHide;

    // Safe callers: each does nothing while its hook is empty.
    static void setPauseSens(float value);
    static void callLookSensSet();
    static void setTeacherStop(GameObject* teacher, bool stop);
    static void callStartMiniGame();
    static void setGgHide(bool hidden);
};

}  // namespace hn
