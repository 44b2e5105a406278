#include "game/menu/links.h"

#include <limits>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/json_file.h"
#include "engine/services/application.h"
#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"

namespace hn {

// ------------------------------------------------------------------ addresses

namespace {
std::optional<std::map<std::string, std::string>>& cache() {
    static std::optional<std::map<std::string, std::string>> c;
    return c;
}
}  // namespace

const std::map<std::string, std::string>& LinkAddresses::table() {
    auto& c = cache();
    if (c) return *c;
    c.emplace();
    nlohmann::json j;
    std::string err;
    if (!readJsonFile(Assets::path(kFile), j, err) || !j.is_object() || !j.contains("links") ||
        !j["links"].is_object()) {
        Log::warning(std::string("links: cannot read ") + kFile + (err.empty() ? "" : ": " + err));
        return *c;
    }
    for (auto& [name, url] : j["links"].items())
        if (url.is_string()) (*c)[name] = url.get<std::string>();
    return *c;
}

std::string LinkAddresses::find(const std::string& name) {
    auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? std::string() : it->second;
}

bool LinkAddresses::open(const std::string& name) {
    std::string url = find(name);
    if (url.empty()) {
        Log::warning("links: no address for '" + name + "' in " + kFile);
        return false;
    }
    Application::openURL(url);
    return true;
}

void LinkAddresses::reload() { cache().reset(); }

// ------------------------------------------------------------------ UR_scr

void UR_scr::reviewPage() { LinkAddresses::open(LinkAddresses::kReview); }
void UR_scr::socialPage() { LinkAddresses::open("social"); }
void UR_scr::videoChannel() { LinkAddresses::open("video"); }
void UR_scr::messengerChannel() { LinkAddresses::open("messenger"); }
void UR_scr::chatInvite() { LinkAddresses::open("chat"); }
#define HN_LINK(fn, name) \
    void UR_scr::fn() { LinkAddresses::open(name); }
HN_LINK(mobileGame1, "mobileGame1")
HN_LINK(mobileGame2, "mobileGame2")
HN_LINK(mobileGame3, "mobileGame3")
HN_LINK(mobileGame4, "mobileGame4")
HN_LINK(mobileGame5, "mobileGame5")
HN_LINK(mobileGame6, "mobileGame6")
HN_LINK(mobileGame7, "mobileGame7")
HN_LINK(mobileGame8, "mobileGame8")
HN_LINK(mobileGame9, "mobileGame9")
HN_LINK(mobileGame10, "mobileGame10")
HN_LINK(mobileGame11, "mobileGame11")
HN_LINK(mobileGame12, "mobileGame12")
HN_LINK(mobileGame13, "mobileGame13")
HN_LINK(mobileGame14, "mobileGame14")
HN_LINK(mobileGame15, "mobileGame15")
HN_LINK(mobileGame16, "mobileGame16")
HN_LINK(mobileGame17, "mobileGame17")
HN_LINK(mobileGame18, "mobileGame18")
HN_LINK(mobileGame19, "mobileGame19")
HN_LINK(mobileGame20, "mobileGame20")
HN_LINK(mobileGame21, "mobileGame21")
HN_LINK(mobileGame22, "mobileGame22")
HN_LINK(desktopGame1, "desktopGame1")
HN_LINK(desktopGame2, "desktopGame2")
#undef HN_LINK

void UR_scr::reflect(Reflect<UR_scr>& r) {
    r.method("reviewPage", &UR_scr::reviewPage)
        .method("socialPage", &UR_scr::socialPage)
        .method("videoChannel", &UR_scr::videoChannel)
        .method("messengerChannel", &UR_scr::messengerChannel)
        .method("chatInvite", &UR_scr::chatInvite)
        .method("mobileGame1", &UR_scr::mobileGame1)
        .method("mobileGame2", &UR_scr::mobileGame2)
        .method("mobileGame3", &UR_scr::mobileGame3)
        .method("mobileGame4", &UR_scr::mobileGame4)
        .method("mobileGame5", &UR_scr::mobileGame5)
        .method("mobileGame6", &UR_scr::mobileGame6)
        .method("mobileGame7", &UR_scr::mobileGame7)
        .method("mobileGame8", &UR_scr::mobileGame8)
        .method("mobileGame9", &UR_scr::mobileGame9)
        .method("mobileGame10", &UR_scr::mobileGame10)
        .method("mobileGame11", &UR_scr::mobileGame11)
        .method("mobileGame12", &UR_scr::mobileGame12)
        .method("mobileGame13", &UR_scr::mobileGame13)
        .method("mobileGame14", &UR_scr::mobileGame14)
        .method("mobileGame15", &UR_scr::mobileGame15)
        .method("mobileGame16", &UR_scr::mobileGame16)
        .method("mobileGame17", &UR_scr::mobileGame17)
        .method("mobileGame18", &UR_scr::mobileGame18)
        .method("mobileGame19", &UR_scr::mobileGame19)
        .method("mobileGame20", &UR_scr::mobileGame20)
        .method("mobileGame21", &UR_scr::mobileGame21)
        .method("mobileGame22", &UR_scr::mobileGame22)
        .method("desktopGame1", &UR_scr::desktopGame1)
        .method("desktopGame2", &UR_scr::desktopGame2);
}

// ------------------------------------------------------------------ otzyv

void otzyv::start() {
    x = PlayerPrefs::getInt(prefkeys::kOtzy);
    if (x != 1) return;
    if (auto* m = menu.get()) m->setActive(false);
    if (auto* p = otzyv1.get()) p->setActive(true);
}

void otzyv::indadd() {
    // Saturating: a damaged count at the int limit stays there instead of wrapping back to 1.
    if (x < std::numeric_limits<int>::max()) ++x;
    PlayerPrefs::setInt(prefkeys::kOtzy, x);
}

void otzyv::otzUrl() { LinkAddresses::open(LinkAddresses::kReview); }

void otzyv::reflect(Reflect<otzyv>& r) {
    r.field("menu", &otzyv::menu)
        .field("otzyv1", &otzyv::otzyv1)
        .field("x", &otzyv::x)
        .method("indadd", &otzyv::indadd)
        .method("otzUrl", &otzyv::otzUrl);
}

// ------------------------------------------------------------------ Zelk4Chek

void Zelk4Chek::start() {
    chek = PlayerPrefs::getInt(prefkeys::kZelk4, 0);
    if (chek == 0)
        if (auto* p = zelk4UI.get()) p->setActive(true);
    startRoutine(showButtons());
}

Routine Zelk4Chek::showButtons() {
    co_await WaitForSeconds(kButtonsDelay);
    if (auto* b = menuButtons.get()) b->setActive(true);
}

void Zelk4Chek::close() { PlayerPrefs::setInt(prefkeys::kZelk4, 1); }

void Zelk4Chek::reflect(Reflect<Zelk4Chek>& r) {
    r.field("chek", &Zelk4Chek::chek)
        .field("zelk4UI", &Zelk4Chek::zelk4UI)
        .field("menuButtons", &Zelk4Chek::menuButtons)
        .method("close", &Zelk4Chek::close);
}

}  // namespace hn
