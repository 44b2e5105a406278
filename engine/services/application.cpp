/*
 * Keeps process-wide application state: the quit request, the web link opener, the system language
 * and the startup hooks. Quitting only raises a flag and a signal; the main loop has to poll the
 * flag. Opening a link always emits its signal first and starts a desktop process only if the
 * opener was enabled. The language comes from the environment unless an override is set.
 */
#include "engine/services/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>

#include "engine/core/log.h"
#include "engine/input/input.h"

extern char** environ;

namespace hn {

namespace {
bool g_quit = false;
bool g_openerEnabled = false;
std::optional<SystemLanguage> g_langOverride;
// Built on first use, so hooks can be added during static initialisation of other files.
std::vector<StartupHooks::Fn>& hooks() {
    static std::vector<StartupHooks::Fn> h;
    return h;
}
bool g_hooksRan = false;
}  // namespace

void Application::quit() {
    if (!g_quit) quitting().emit();
    g_quit = true;
}
bool Application::quitRequested() { return g_quit; }
void Application::clearQuit() { g_quit = false; }

Signal<const std::string&>& Application::urlOpened() {
    static Signal<const std::string&> s;
    return s;
}
Signal<>& Application::quitting() {
    static Signal<> s;
    return s;
}

void Application::setUrlOpenerEnabled(bool enabled) { g_openerEnabled = enabled; }

void Application::openURL(const std::string& url) {
    urlOpened().emit(url);
    if (!g_openerEnabled || url.empty()) return;
    // Only web links: a scene value must not be able to make the opener run a local file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::warning("openURL: refusing a non-web address");
        return;
    }
    pid_t pid = 0;
    // The address is one argument with no shell in between, so characters in it are not expanded
    // on the way to the opener.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::warning("openURL: no desktop opener (xdg-open) available");
        return;
    }
    // Reap without blocking the frame; xdg-open returns quickly.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

SystemLanguage Application::systemLanguage() {
    if (g_langOverride) return *g_langOverride;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first variable that is not empty decides alone: with LANGUAGE "de" and LANG "ru_RU"
        // the result is Other, not Russian.
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX") return SystemLanguage::English;
        if (s.rfind("ru", 0) == 0) return SystemLanguage::Russian;
        if (s.rfind("en", 0) == 0) return SystemLanguage::English;
        return SystemLanguage::Other;
    }
    return SystemLanguage::Unknown;
}
void Application::setSystemLanguage(SystemLanguage lang) { g_langOverride = lang; }
void Application::clearSystemLanguageOverride() { g_langOverride.reset(); }
bool Application::isMobilePlatform() { return Input::isMobile(); }

void StartupHooks::add(Fn fn) { hooks().push_back(fn); }
void StartupHooks::runOnce() {
    if (g_hooksRan) return;
    // Set before the loop, so a hook that calls runOnce itself does not start the hooks again.
    g_hooksRan = true;
    for (Fn f : hooks()) f();
}
bool StartupHooks::ran() { return g_hooksRan; }
void StartupHooks::resetForTests() { g_hooksRan = false; }

}  // namespace hn
