#pragma once
// The menu's ways out of the game: the link panel (UR_scr), the review prompt (otzyv) and the one-time
// promotion popup (Zelk4Chek). Every address is a setting of the build, read from assets/links.json
// (LinkAddresses); links open through Application::openURL.

#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

/// The build's link addresses by name ("review", "social", "mobileGame1", ...), read once from
/// assets/links.json. A name without an address gives "" (and opening it does nothing).
struct LinkAddresses {
    static constexpr char kFile[] = "links.json";
    static constexpr char kReview[] = "review";
    /// The address of `name`, or "".
    static std::string find(const std::string& name);
    /// Opens the address of `name`; false (and a warning) when there is none.
    static bool open(const std::string& name);
    /// Forgets the loaded file (tests change the assets root).
    static void reload();

private:
    static const std::map<std::string, std::string>& table();
};

/// One operation per link button; each opens its own address.
class UR_scr : public Component {
public:
    // The store's review page.
    void reviewPage();
    // Social pages.
    void socialPage();
    void videoChannel();
    void messengerChannel();
    void chatInvite();
    // Mobile-store pages of our other games.
    void mobileGame1();
    void mobileGame2();
    void mobileGame3();
    void mobileGame4();
    void mobileGame5();
    void mobileGame6();
    void mobileGame7();
    void mobileGame8();
    void mobileGame9();
    void mobileGame10();
    void mobileGame11();
    void mobileGame12();
    void mobileGame13();
    void mobileGame14();
    void mobileGame15();
    void mobileGame16();
    void mobileGame17();
    void mobileGame18();
    void mobileGame19();
    void mobileGame20();
    void mobileGame21();
    void mobileGame22();
    // Desktop-store pages of our other games.
    void desktopGame1();
    void desktopGame2();

    static void reflect(Reflect<UR_scr>& r);
};

/// The review prompt: shown at menu start, in place of the menu, when the counted button was pressed
/// exactly once so far.
class otzyv : public Component {
public:
    Ref<GameObject> menu;     ///< the menu panel
    Ref<GameObject> otzyv1;   ///< the review prompt
    int x = 0;                ///< presses of the counted button

    /// Counts a press and stores it under "otzy".
    void indadd();
    /// Opens the review page.
    void otzUrl();

    void start() override;
    static void reflect(Reflect<otzyv>& r);
};

/// The promotion popup: shown at every menu start until it is closed once; the menu's buttons appear
/// 0.1 s (game time) after the start either way.
class Zelk4Chek : public Component {
public:
    static constexpr double kButtonsDelay = 0.1;  ///< seconds

    int chek = 0;                 ///< the stored flag
    Ref<GameObject> zelk4UI;      ///< the popup
    Ref<GameObject> menuButtons;  ///< what holds the menu's buttons

    /// Stores "zelk4" = 1 (the close button's own binding hides the popup).
    void close();

    void start() override;
    static void reflect(Reflect<Zelk4Chek>& r);

private:
    Routine showButtons();
};

}  // namespace hn
