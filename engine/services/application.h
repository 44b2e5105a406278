#pragma once
// Application services: quit, open a link, platform and system language, start-up hooks.

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace hn {

enum class SystemLanguage { Unknown, English, Russian, Other };

class Application {
public:
    /// Asks the app to end after this frame.
    static void quit();
    static bool quitRequested();
    static void clearQuit();
    /// Opens a link with the desktop's opener (xdg-open), the address passed as one argument and never
    /// through a shell. Headless runs only report it.
    static void openURL(const std::string& url);
    /// Whether openURL starts the desktop opener (the window app turns it on).
    static void setUrlOpenerEnabled(bool enabled);
    static SystemLanguage systemLanguage();
    /// Overrides the language read from the environment (tests, `--lang`).
    static void setSystemLanguage(SystemLanguage lang);
    static void clearSystemLanguageOverride();
    static std::string platform() { return "Linux"; }
    static bool isMobilePlatform();
    static Signal<const std::string&>& urlOpened();
    static Signal<>& quitting();
};

/// Static operations that run once before the first scene loads (the frame cap among them).
class StartupHooks {
public:
    using Fn = void (*)();
    static void add(Fn fn);
    /// Runs every hook once; later calls do nothing.
    static void runOnce();
    static bool ran();
    static void resetForTests();
};

}  // namespace hn
