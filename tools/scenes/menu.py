#!/usr/bin/env python3
"""Writes the menu scene (assets/scenes/menu.json) and the placeholder scenes of the levels that are not
built yet (day, modes, shooter, winter, night key hunt).

The scenes are data: this script is only how they are authored. Run it from anywhere:

    python3 tools/scenes/menu.py

Layout is in canvas units of the 1280x720 reference resolution, measured from the parent's top-left corner
with y going down (the helpers turn that into anchors and positions). Every visible label carries a text
key of assets/lang/*.json.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenekit import Scene, pause_menu  # noqa: E402


# Palette: near-black rooms, dried-blood reds, candle-light text.
BG = "#07060a"
BLOOD = "#c3161c"
BLOOD_DARK = "#5c0d12"
BUTTON = "#3a0c10"
BUTTON_DIM = "#1d1518"
PANEL = "#120d10e6"
PANEL_EDGE = "#3b1a1e"
TEXT = "#efe3cc"
TEXT_DIM = "#9c8f86"
PAPER = "#d9cfb6"
INK = "#1a1410"

# Mode roots of the modes scene, by the "mode" index the menu stores.
MODES = ["keys", "keys2", "delivery", "collect", "feeding", "survival", "chores"]


def rect_tl(x, y, w, h, pivot=(0, 1)):
    """A rect of size w x h whose top-left corner is (x, y) from the parent's top-left, y down."""
    px, py = pivot
    return {
        "type": "RectTransform",
        "anchorMin": [0, 1],
        "anchorMax": [0, 1],
        "pivot": [px, py],
        "anchoredPosition": [x + px * w, -y - (1 - py) * h],
        "sizeDelta": [w, h],
    }


def rect_fill(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


def rect_anchor(ax, ay, x, y, w, h):
    """A w x h rect centred at (x, y) units from the anchor point (ax, ay) of the parent (y up)."""
    return {"type": "RectTransform", "anchorMin": [ax, ay], "anchorMax": [ax, ay], "pivot": [0.5, 0.5],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def obj(scene, name, components, children=None, active=True, oid=None, rotation=None):
    o = {"id": oid or scene.uid(name), "name": name, "components": components}
    if not active:
        o["active"] = False
    if rotation is not None:
        o["transform"] = {"rotation": [0, 0, rotation]}
    if children:
        o["children"] = children
    return o


def img(color, sprite=None, image_type=None, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    if image_type:
        c["_imageType"] = image_type
    return c


def text(content="", size=24, color=TEXT, align="MiddleCenter", bold=False, key=None, raycast=False, **extra):
    comps = [{"type": "Text", "text": content, "fontSize": size, "color": color, "alignment": align,
              "fontStyle": "Bold" if bold else "Normal", "raycastTarget": raycast, **extra}]
    if key:
        comps.append({"type": "TextLocalization", "key": key})
    return comps


def label(scene, name, rect, key=None, content="", **kw):
    return obj(scene, name, [rect] + text(content, key=key, **kw))


def button(scene, name, rect, key, target, method, arg=None, color=BUTTON, size=22, caption=None,
           interactable=True, oid=None, overflow=False):
    binding = {"target": target, "method": method}
    if arg is not None:
        binding["arg"] = arg
    comps = [rect, img(color, "gen:rounded", "Sliced", raycast=True),
             {"type": "Button", "onClick": [binding], "interactable": interactable,
              "highlightedColor": [1, 0.82, 0.78, 1], "pressedColor": [0.7, 0.55, 0.5, 1],
              "disabledColor": [0.45, 0.4, 0.4, 0.75]}]
    extra = {"horizontalOverflow": "Overflow"} if overflow else {}
    cap = obj(scene, "Label", [rect_fill(6)] + text(caption or "", size=size, key=key, **extra))
    return obj(scene, name, comps, [cap], oid=oid)


def localization(scene):
    return obj(scene, "Localization",
               [{"type": "Localization", "englishTexts": "lang/en.json", "russianTexts": "lang/ru.json"}],
               oid="localization")


def canvas_root(scene, children):
    return obj(scene, "Canvas",
               [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 0},
                # Expand: the whole 1280 x 720 layout stays on any screen shape (wide phones, 4:3 tablets).
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                 "screenMatchMode": "Expand"}],
               children, oid="canvas")


def glow(scene, name, ax, ay, w, h, rgb, steps=9, alpha=0.05):
    """A soft light: stacked discs, each smaller one adding a little more colour towards the centre."""
    discs = []
    for i in range(steps):
        f = 1 - i / steps
        discs.append(obj(scene, f"{name}{i}", [rect_anchor(ax, ay, 0, 0, w * f, h * f),
                                                img(rgb + "%02x" % round(alpha * 255), "gen:circle")]))
    return discs


def backdrop(scene):
    return ([obj(scene, "Background", [rect_fill(), img(BG)])] +
            glow(scene, "Glow", 0.2, 0.8, 1300, 1000, "#6a0a10") +
            glow(scene, "GlowLow", 0.95, 0.0, 1000, 700, "#3a060a", steps=6, alpha=0.05))


def panel(scene, name, rect, children, color=PANEL):
    return obj(scene, name, [rect, img(PANEL_EDGE, "gen:rounded", "Sliced")],
               [obj(scene, "Fill", [rect_fill(2), img(color, "gen:rounded", "Sliced")])] + children)


# ----------------------------------------------------------------------------------------------- menu


def menu_scene():
    s = Scene("Menu")
    lm = "#manager"

    # Title block.
    title = [
        label(s, "TitleShadow", rect_tl(63, 33, 640, 80), "menu.title", size=62, color="#000000", bold=True,
              align="MiddleLeft"),
        label(s, "Title", rect_tl(60, 30, 640, 80), "menu.title", size=62, color=BLOOD, bold=True,
              align="MiddleLeft"),
        label(s, "Tagline", rect_tl(62, 104, 640, 30), "menu.tagline", size=18, color=TEXT_DIM,
              align="MiddleLeft"),
    ]

    # Progress: caption + number, and the label shown after the fifth night.
    progress = [
        obj(s, "DayText", [rect_tl(62, 140, 130, 44)] + text(size=30, bold=True, align="MiddleLeft",
                                                           key="menu.day"), active=False, oid="dayText"),
        obj(s, "NightText", [rect_tl(62, 140, 130, 44)] + text(size=30, bold=True, align="MiddleLeft",
                                                             key="menu.night"), active=False, oid="nightText"),
        obj(s, "Number", [rect_tl(178, 140, 80, 44)] + text("", size=30, bold=True, color=BLOOD,
                                                            align="MiddleLeft"), oid="txtLvl"),
        obj(s, "AllNightsWon", [rect_tl(62, 182, 400, 28)] + text(size=18, color="#e0b84a", align="MiddleLeft",
                                                                key="menu.allNightsWon"),
            active=False, oid="beskText"),
    ]

    # Main launchers.
    mains = [("NewGame", "menu.newGame", "newGame"), ("Resume", "menu.resume", "resumeGame"),
             ("CustomDay", "menu.customDay", "customDayStart", 0), ("Shooter", "menu.shooter", "shooter"),
             ("Winter", "menu.winter", "newYear"), ("NightKeys", "menu.nightKeys", "nightkey")]
    buttons = []
    y = 226
    for m in mains:
        name, key, method = m[0], m[1], m[2]
        arg = m[3] if len(m) > 3 else None
        color = BLOOD_DARK if name in ("NewGame", "Resume") else BUTTON
        buttons.append(button(s, name, rect_tl(60, y, 340, 50), key, lm, method, arg, color=color, size=22))
        y += 60
    buttons.append(button(s, "Quit", rect_tl(60, y + 14, 340, 46), "menu.quit", lm, "exit", color=BUTTON_DIM))

    # Custom nights and modes.
    nights = []
    for i in range(5):
        nights.append(button(s, f"Night{i + 1}", rect_tl(20 + i * 68, 50, 58, 52), None, lm, "customNightStart",
                             i + 2, caption=str(i + 1), size=26, oid=f"customNight{i + 1}"))
    custom = panel(s, "CustomNights", rect_tl(440, 140, 380, 120),
                   [label(s, "Caption", rect_tl(20, 10, 340, 34), "menu.customNight", size=20, color=TEXT_DIM,
                          align="MiddleLeft"),
                    label(s, "Hint", rect_tl(170, 10, 190, 34), "menu.customNightHint", size=13, color="#6f6460",
                          align="MiddleRight")] + nights)
    mode_buttons = []
    for i, m in enumerate(MODES):
        col, row = i % 2, i // 2
        mode_buttons.append(button(s, f"Mode_{m}", rect_tl(20 + col * 172, 50 + row * 52, 164, 44),
                                   f"menu.mode.{m}", lm, "modeLoad", i, size=15, overflow=True))
    modes = panel(s, "Modes", rect_tl(440, 276, 380, 266),
                  [label(s, "Caption", rect_tl(20, 10, 340, 34), "menu.modes", size=20, color=TEXT_DIM,
                         align="MiddleLeft")] + mode_buttons)

    # Difficulty: one dropdown per language, only one shown.
    def dropdown(name, oid, options):
        cap = obj(s, "Caption", [rect_fill(8)] + text(options[1], size=20, align="MiddleLeft"), oid=oid + "Cap")
        arrow = obj(s, "Arrow", [rect_anchor(1, 0.5, -20, 0, 24, 24)] + text("▼", size=16, color=TEXT_DIM))
        return obj(s, name, [rect_tl(160, 14, 200, 40), img(BUTTON, "gen:rounded", "Sliced", raycast=True),
                             {"type": "Dropdown", "options": options, "value": 1, "captionText": "#" + oid + "Cap",
                              "onValueChanged": [{"target": lm, "method": "diffSelect", "dynamic": True}],
                              "listColor": [0.07, 0.05, 0.06, 0.97], "itemColor": [0.23, 0.05, 0.07, 1],
                              "itemTextColor": [0.94, 0.89, 0.8, 1]}],
                   [cap, arrow], oid=oid)

    difficulty = panel(s, "Difficulty", rect_tl(440, 558, 380, 68), [
        label(s, "Caption", rect_tl(20, 14, 140, 40), "menu.difficulty", size=20, color=TEXT_DIM,
              align="MiddleLeft"),
        dropdown("DifficultyRu", "slRus", ["Легко", "Нормально", "Тяжело"]),
        dropdown("DifficultyEn", "slEng", ["Easy", "Normal", "Hard"]),
    ])

    # Records: caption, then minutes:seconds or a count.
    rows = [("KeyHunt", "menu.rec.keys", "rec1min", "rec1sec"), ("KeyHunt2", "menu.rec.keys2", "rec2min", "rec2sec"),
            ("Winter", "menu.rec.winter", "recWinMin", "recWinSec"),
            ("NightKeys", "menu.rec.nightKeys", "recNightMin", "recNightSec"),
            ("Shooter", "menu.rec.shooter", "recShooter", None), ("Survival", "menu.rec.survival", "recSurv", None)]
    rec_children = [label(s, "Caption", rect_tl(20, 10, 340, 34), "menu.records", size=20, color=TEXT_DIM,
                          align="MiddleLeft")]
    for i, (name, key, a, b) in enumerate(rows):
        y = 48 + i * 34
        kids = [label(s, "Name", rect_tl(0, 0, 250, 30), key, size=17, align="MiddleLeft")]
        if b:
            kids += [obj(s, "Min", [rect_tl(250, 0, 34, 30)] + text("00", size=18, color=BLOOD, bold=True,
                                                                   align="MiddleRight"), oid=a),
                     obj(s, "Colon", [rect_tl(284, 0, 10, 30)] + text(":", size=18, color=BLOOD, bold=True)),
                     obj(s, "Sec", [rect_tl(294, 0, 34, 30)] + text("00", size=18, color=BLOOD, bold=True,
                                                                   align="MiddleLeft"), oid=b)]
        else:
            kids += [obj(s, "Count", [rect_tl(250, 0, 78, 30)] + text("0", size=18, color=BLOOD, bold=True,
                                                                     align="MiddleCenter"), oid=a)]
        rec_children.append(obj(s, name, [rect_tl(20, y, 340, 30)], kids))
    records = panel(s, "Records", rect_tl(860, 140, 380, 262), rec_children)

    # Rank: bar and the ten titles (one shown).
    titles = [obj(s, f"Title{i}", [rect_tl(20, 92, 340, 32)] + text(size=20, bold=True, color="#e0b84a",
                                                                    key=f"menu.rank.{i}"),
                  active=False, oid=f"rank{i}") for i in range(10)]
    rank = panel(s, "Rank", rect_tl(860, 418, 380, 140), [
        label(s, "Caption", rect_tl(20, 10, 340, 34), "menu.rank", size=20, color=TEXT_DIM, align="MiddleLeft"),
        obj(s, "BarBack", [rect_tl(20, 52, 340, 26), img("#24161a", "gen:rounded", "Sliced")]),
        obj(s, "Bar", [rect_tl(22, 54, 336, 22), img(BLOOD, None, "Filled", fillMethod="Horizontal", fillOrigin=0,
                                                      fillAmount=0)], oid="bar"),
    ] + titles)

    # Language and wipe.
    langs = [
        obj(s, "Russian", [rect_tl(860, 586, 184, 40), img(BUTTON, "gen:rounded", "Sliced", raycast=True),
                           {"type": "Button", "onClick": [{"target": "#langRu", "method": "OnButtonClick"}]},
                           {"type": "RussianButton"}],
            [obj(s, "Label", [rect_fill(4)] + text(size=18, key="menu.lang.ru"))], oid="langRu"),
        obj(s, "English", [rect_tl(1056, 586, 184, 40), img(BUTTON, "gen:rounded", "Sliced", raycast=True),
                           {"type": "Button", "onClick": [{"target": "#langEn", "method": "OnButtonClick"}]},
                           {"type": "EnglishButton"}],
            [obj(s, "Label", [rect_fill(4)] + text(size=18, key="menu.lang.en"))], oid="langEn"),
        button(s, "DeleteAll", rect_tl(860, 648, 380, 36), "menu.deleteAll", lm, "allDelete", color=BUTTON_DIM,
               size=16),
    ]

    main = obj(s, "Main", [rect_fill()], title + progress + buttons + [custom, modes, difficulty, records, rank] + langs,
               oid="gmenu")

    # Newspaper (5 s before a new campaign) and loading screen.
    paper = obj(s, "Newspaper", [rect_fill(), img("#000000e0", raycast=True)], [
        obj(s, "Sheet", [rect_anchor(0.5, 0.5, 0, 0, 760, 560), img(PAPER, "gen:rounded", "Sliced")], [
            label(s, "Masthead", rect_tl(30, 24, 700, 56), "news.masthead", size=40, color=INK, bold=True),
            obj(s, "Rule", [rect_tl(30, 86, 700, 4), img(INK)]),
            label(s, "Date", rect_tl(30, 94, 700, 24), "news.date", size=14, color="#4a4038"),
            label(s, "Headline", rect_tl(30, 128, 700, 96), "news.headline", size=34, color="#6e0a0e", bold=True),
            obj(s, "Photo", [rect_tl(30, 236, 250, 290), img("#2b2420")], [
                obj(s, "Shape", [rect_anchor(0.5, 0.45, 0, 0, 150, 190), img("#0d0a09", "gen:circle")]),
                obj(s, "EyeL", [rect_anchor(0.5, 0.5, -28, 22, 16, 16), img("#d6c24a", "gen:circle")]),
                obj(s, "EyeR", [rect_anchor(0.5, 0.5, 28, 22, 16, 16), img("#d6c24a", "gen:circle")]),
            ]),
            obj(s, "Body", [rect_tl(300, 236, 430, 290)] + text(size=19, color=INK, align="UpperLeft",
                                                                key="news.body", lineSpacing=1.15)),
        ], rotation=-2),
    ], active=False, oid="gzaeta")
    loading = obj(s, "Loading", [rect_fill(), img("#000000", raycast=True)], [
        obj(s, "Label", [rect_anchor(1, 0, -180, 60, 300, 50)] + text(size=28, color=TEXT_DIM, align="MiddleRight",
                                                                    key="menu.loading")),
        obj(s, "Eyes", [rect_anchor(0.5, 0.55, 0, 0, 200, 40)], [
            obj(s, "EyeL", [rect_anchor(0.5, 0.5, -40, 0, 26, 12), img(BLOOD, "gen:circle")]),
            obj(s, "EyeR", [rect_anchor(0.5, 0.5, 40, 0, 26, 12), img(BLOOD, "gen:circle")]),
        ]),
    ], active=False, oid="loading")

    # The counted button of the review prompt: the first new game.
    for b in buttons:
        if b["name"] == "NewGame":
            b["components"][2]["onClick"].append({"target": "#reviewManager", "method": "indadd"})

    skins = skin_textures()
    canvas = canvas_root(s, backdrop(s) + [main, nav_row(s), promo_popup(s), paper, loading, settings_screen(s),
                                           shop_screen(s, skins), links_screen(s), review_prompt(s)])

    manager = obj(s, "MenuManager", [
        {"type": "FPSCap"},
        {"type": "LoadManager",
         "customButton": [f"#customNight{i + 1}" for i in range(5)],
         "txt_lvl": "#txtLvl", "dayText": "#dayText", "nightText": "#nightText", "gzaeta": "#gzaeta",
         "gmenu": "#gmenu", "loading": "#loading", "beskText": "#beskText",
         "dropDownSlRus": "#slRus", "dropDownSlEng": "#slEng",
         "txtRec1min": "#rec1min", "txtRec1sec": "#rec1sec", "txtRec2min": "#rec2min", "txtRec2sec": "#rec2sec",
         "shooterRec": "#recShooter", "txtRecwinmin": "#recWinMin", "txtRecwinsec": "#recWinSec",
         "txtRec1minNight": "#recNightMin", "txtRec1secNight": "#recNightSec", "txtReckurbomode": "#recSurv",
         "barAchivka": "#bar", "zvaniya": [f"#rank{i}" for i in range(10)]},
    ], oid="manager")
    ads = obj(s, "Ads", [{"type": "InitializationAds", "testingMode": False}, {"type": "InitDeal"},
                         {"type": "RewardDeal"}], oid="ads")
    events = obj(s, "EventSystem", [{"type": "EventSystem"}], oid="eventSystem")

    review = obj(s, "Review", [{"type": "otzyv", "menu": "#gmenu", "otzyv1": "#reviewPrompt"}], oid="reviewManager")
    promo = obj(s, "Promotion", [{"type": "Zelk4Chek", "zelk4UI": "#promotion", "menuButtons": "#menuButtons"}],
                oid="promoManager")
    s.objects = [localization(s), manager, ads, events, review, promo, canvas, shop_stage(s, skins)]
    return s


# --------------------------------------------------------------------------- settings, shop, links, prompts

# Skin categories of the shop: (tab key, applier, shop field suffix, the character it dresses).
SKIN_CATEGORIES = [("hungry", "SkinsChek", ""), ("zoze", "SkinsChekG", "G"), ("toilet", "SkinsChekT", "T"),
                   ("boo", "SkinsChekP", "P")]
SKIN_PRICES = [0, 150, 400, 900]


def skin_textures():
    """Four skins per category: 0 is the character's own look (plain white under its colours), 1 to 3 are
    patterns in light tints, so each part keeps its colour and wears the pattern."""
    import math
    from scenekit import write_png

    def pattern(kind, tint):
        tr, tg, tb = (int(tint[i:i + 2], 16) for i in (1, 3, 5))

        def px(x, y):
            if kind == "stripes":
                v = 1.0 if (y // 8) % 2 == 0 else 0.55
            elif kind == "spots":
                v = 0.5 if (math.hypot((x % 16) - 8, (y % 16) - 8) < 4.5) else 1.0
            elif kind == "checks":
                v = 1.0 if ((x // 8) + (y // 8)) % 2 == 0 else 0.6
            elif kind == "splatter":
                v = 0.55 if math.sin(x * 0.7) * math.cos(y * 0.45) + math.sin((x + y) * 0.21) > 0.9 else 1.0
            elif kind == "plaid":
                v = 1.0 - 0.25 * ((x // 4) % 4 == 0) - 0.25 * ((y // 4) % 4 == 0)
            else:  # "solid"
                v = 1.0
            return (int(tr * v), int(tg * v), int(tb * v), 255)
        return px

    designs = {
        "hungry": [("stripes", "#b8c8ff"), ("splatter", "#ff8080"), ("solid", "#ffd766")],
        "zoze": [("spots", "#ffffff"), ("solid", "#a8d8ff"), ("checks", "#c8ff60")],
        "toilet": [("checks", "#a0c8ff"), ("splatter", "#d09060"), ("solid", "#ffd766")],
        "boo": [("spots", "#ffb0c8"), ("plaid", "#c0ffd0"), ("solid", "#ffa040")],
    }
    names = {}
    for cat, items in designs.items():
        names[cat] = ["gen:white"]
        for i, (kind, tint) in enumerate(items, start=1):
            names[cat].append(write_png(f"textures/skins/{cat}{i}.png", 32, 32, pattern(kind, tint), rgba=True))
    return names


def sound_icons():
    """The sound button's two icons: a speaker with waves, and one with a cross."""
    import math
    from scenekit import write_png

    def speaker(x, y):
        return (10 <= x <= 20 and 24 <= y <= 40) or (20 <= x <= 34 and abs(y - 32) <= (x - 20) * 0.9 + 8)

    def on(x, y):
        r = math.hypot(x - 30, y - 32)
        wave = x > 38 and (abs(r - 16) < 2.2 or abs(r - 25) < 2.2) and abs(y - 32) < (x - 30) * 1.1
        return (255, 255) if speaker(x, y) or wave else (255, 0)

    def off(x, y):
        cross = 40 <= x <= 58 and 23 <= y <= 41 and (abs((x - 40) - (y - 23)) < 2.5 or abs((x - 40) - (41 - y)) < 2.5)
        return (255, 255) if speaker(x, y) or cross else (255, 0)

    return write_png("textures/ui/sound_on.png", 64, 64, on), write_png("textures/ui/sound_off.png", 64, 64, off)


def switch(show=(), hide=()):
    return {"type": "ObjectSwitch", "show": list(show), "hide": list(hide)}


def action_button(s, name, rect, key, bindings, color=BUTTON, size=20, caption=None, oid=None, extra=(), children=(),
                  active=True, normal=None):
    """A button with any number of bindings; "#self" binds to the button's own object."""
    oid = oid or s.uid(name)
    clicks = [dict(b, target="#" + oid if b["target"] == "#self" else b["target"]) for b in bindings]
    comps = [rect, img(color, "gen:rounded", "Sliced", raycast=True),
             {"type": "Button", "onClick": clicks, "highlightedColor": [1, 0.82, 0.78, 1],
              "pressedColor": [0.7, 0.55, 0.5, 1], "disabledColor": [0.45, 0.4, 0.4, 0.75],
             **({"normalColor": normal} if normal else {})}] + list(extra)
    kids = [obj(s, "Label", [rect_fill(4)] + text(caption or "", size=size, key=key))] + list(children)
    return obj(s, name, comps, kids, oid=oid, active=active)


def opener(s, name, rect, key, show, hide=(), **kw):
    """A button that shows `show` and hides `hide` (through an ObjectSwitch on itself)."""
    return action_button(s, name, rect, key, [{"target": "#self", "method": "apply"}],
                         extra=[switch(show, hide)], **kw)


def overlay(s, name, card_rect, children, oid, active=False, components=()):
    """A full-screen screen: a blocker that takes every press behind it, and a card."""
    return obj(s, name, [rect_fill(), img("#000000c8", raycast=True)] + list(components),
               [panel(s, "Card", card_rect, children)], active=active, oid=oid)


def option_dropdown(s, name, oid, rect, options, target, method, value=1):
    cap = obj(s, "Caption", [rect_fill(8)] + text(options[value], size=18, align="MiddleLeft"), oid=oid + "Cap")
    arrow = obj(s, "Arrow", [rect_anchor(1, 0.5, -18, 0, 24, 24)] + text("▼", size=14, color=TEXT_DIM))
    return obj(s, name, [rect, img(BUTTON, "gen:rounded", "Sliced", raycast=True),
                         {"type": "Dropdown", "options": options, "value": value, "captionText": "#" + oid + "Cap",
                          "onValueChanged": [{"target": target, "method": method, "dynamic": True}],
                          "listColor": [0.07, 0.05, 0.06, 0.97], "itemColor": [0.23, 0.05, 0.07, 1],
                          "itemTextColor": [0.94, 0.89, 0.8, 1]}], [cap, arrow], oid=oid)


def settings_screen(s):
    """The kit settings screen. Its manager sits on an object that is always on, so the stored sound and
    quality apply at every menu start; the screen itself opens from the menu's buttons."""
    sm = "#settings"
    sound_on, sound_off = sound_icons()

    def caption(name, y, key):
        return label(s, name, rect_tl(40, y, 220, 48), key, size=20, color=TEXT_DIM, align="MiddleLeft")

    stick_en, stick_ru = ["Static stick", "Dynamic stick"], ["Статический", "Динамический"]
    qual_en = ["Very low", "Low", "Medium", "High"]
    qual_ru = ["Оч.низкое", "Низкое", "Среднее", "Отличное"]
    hint = lambda name, key, oid: obj(s, name, [rect_tl(270, 194, 380, 24)] + text(
        size=14, color=TEXT_DIM, align="MiddleLeft", key=key), active=False, oid=oid)
    card = [
        label(s, "Title", rect_tl(40, 20, 560, 56), "settings.title", size=36, bold=True, color=BLOOD,
              align="MiddleLeft"),
        caption("SoundCaption", 84, "settings.sound"),
        action_button(s, "Sound", rect_tl(270, 84, 72, 48), None, [{"target": sm, "method": "soundSet"}],
                      children=[obj(s, "Icon", [rect_fill(8), img(TEXT, sound_on, preserveAspect=True)],
                                    oid="soundIcon")]),
        caption("StickCaption", 144, "settings.stick"),
        option_dropdown(s, "StickEn", "joyEng", rect_tl(270, 144, 300, 48), stick_en, sm, "HandleInput"),
        option_dropdown(s, "StickRu", "joyRus", rect_tl(270, 144, 300, 48), stick_ru, sm, "HandleInput"),
        hint("StaticHint", "settings.stick.static", "stickHintStatic"),
        hint("DynamicHint", "settings.stick.dynamic", "stickHintDynamic"),
        caption("QualityCaption", 232, "settings.quality"),
        option_dropdown(s, "QualityEn", "qualEng", rect_tl(270, 232, 300, 48), qual_en, sm, "qualitySet"),
        option_dropdown(s, "QualityRu", "qualRus", rect_tl(270, 232, 300, 48), qual_ru, sm, "qualitySet"),
        # The night-room television option: a check box bound both ways to the stored "ClappingCat".
        obj(s, "ClappingCatSlot", [rect_tl(40, 296, 560, 48)], [clapping_cat_toggle(s)], oid="clappingCatSlot"),
        action_button(s, "DeleteAll", rect_tl(40, 360, 530, 44), "settings.deleteAll",
                      [{"target": sm, "method": "clearAll"}], color=BUTTON_DIM, size=16),
        opener(s, "Back", rect_tl(40, 424, 530, 50), "common.back", [], ["#settingsScreen"], color=BLOOD_DARK),
    ]
    screen = overlay(s, "Screen", rect_anchor(0.5, 0.5, 0, 0, 610, 500), card, "settingsScreen")
    manager = obj(s, "Settings", [
        rect_fill(),
        {"type": "DropDownManager", "imgVolume": "#soundIcon", "spriteVolume": [sound_on, sound_off],
         "dropdownJoyENG": "#joyEng", "dropdownQualENG": "#qualEng", "dropdownJoyRUS": "#joyRus",
         "dropdownQualRUS": "#qualRus",
         "OnChangedValue": [[{"target": "#stickHints", "method": "apply", "type": "ObjectSwitch"}],
                            [{"target": "#stickHints2", "method": "apply", "type": "ObjectSwitch"}]]},
        {"type": "LocalizedDropDown", "dropdownStick": "#joyEng", "dropdownQuality": "#qualEng"},
    ], [screen,
        obj(s, "StickHintsStatic", [rect_fill(), switch(["#stickHintStatic"], ["#stickHintDynamic"])],
            oid="stickHints"),
        obj(s, "StickHintsDynamic", [rect_fill(), switch(["#stickHintDynamic"], ["#stickHintStatic"])],
            oid="stickHints2")],
        oid="settings")
    return manager


def clapping_cat_toggle(s):
    """A toggle (the whole row takes the press) with its check mark and caption."""
    mark = obj(s, "Checkmark", [rect_fill(9), img(BLOOD, "gen:rounded", "Sliced")], oid="clappingCatMark")
    box = obj(s, "Box", [rect_tl(0, 4, 40, 40), img("#1a1214", "gen:rounded", "Sliced")], [mark])
    caption = obj(s, "Caption", [rect_tl(56, 0, 500, 48)] + text(size=20, color=TEXT_DIM, align="MiddleLeft",
                                                                 key="settings.clappingCat"))
    return obj(s, "ClappingCatToggle", [
        rect_fill(), img("#00000001", raycast=True),
        {"type": "Toggle", "isOn": False, "graphic": "#clappingCatMark"},
        {"type": "ClappingCatToggle"},
    ], [box, caption], oid="clappingCatToggle")


def shop_stage(s, skins):
    """The shop's preview: the four characters in a row far below the menu, seen by a camera that draws
    into the texture the shop shows. It is on only while the shop is."""
    import night
    # The camera looks back along -Z, so its left is +X: the row runs from +X in tab order.
    figures = [night.hungry_one(s, "Hungry", pos=[5.2, 0, 0]),
               night.zoze_figure(s, "Zoze"), night.toilet_figure(s, "Toilet"), night.boo_figure(s, "Boo")]
    for f, x in zip(figures[1:], (1.74, -1.74, -5.2)):
        f["transform"] = {"position": [x, 0, 0]}
    figures[2]["transform"]["scale"] = [1.5, 1.5, 1.5]
    appliers = []  # each figure carries its category's applier (scenekit.dress)
    floor = {"id": s.uid("StageFloor"), "name": "Floor", "transform": {"position": [0, -0.05, 0],
                                                                        "scale": [16, 0.1, 4]},
             "components": [{"type": "MeshFilter", "mesh": "prim:cube"},
                            {"type": "MeshRenderer", "materials": ["mat:#1a1214"]}]}
    cam = {"id": s.uid("StageCamera"), "name": "Camera", "transform": {"position": [0, 1.35, 6.2],
                                                                        "rotation": [4, 180, 0]},
           "components": [{"type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.1, "farClipPlane": 30,
                           "clearFlags": "SolidColor", "backgroundColor": "#0b080a",
                           "targetTexture": "rt:1040x240:shop"}]}
    lights = [{"id": s.uid("StageKey"), "name": "Key", "transform": {"rotation": [35, 160, 0]},
               "components": [{"type": "Light", "lightType": "Directional", "color": "#ffe6d0", "intensity": 1.1}]},
              {"id": s.uid("StageRim"), "name": "Rim", "transform": {"position": [0, 3, -2]},
               "components": [{"type": "Light", "lightType": "Point", "color": "#ff4040", "intensity": 1.2,
                               "range": 9}]}]
    settings = {"id": s.uid("StageLook"), "name": "Look",
                "components": [{"type": "RenderSettings", "ambientLight": "#3a3036",
                                "lightmaps": ["gen:gradient:#c89078:#281418"]}]}
    # A back wall lit by a baked glow (warm above, dark below); the lightmap values are put back on it
    # whenever the stage comes on, and the floor takes the wall's dark lower edge.
    wall = {"id": s.uid("StageWall"), "name": "Wall", "transform": {"position": [0, 2.2, -1.8],
                                                                     "scale": [16, 4.6, 0.1]},
            "components": [{"type": "MeshFilter", "mesh": "prim:cube"},
                           {"type": "MeshRenderer", "materials": ["mat:#3a2428"]}]}
    backdrop_light = {"id": s.uid("StageBackdropLighting"), "name": "BackdropLighting", "components": [
        {"type": "MenuBackdropLighting", "bindings": [
            {"renderer": "#" + wall["id"], "index": 0, "scaleOffset": [1, 1, 0, 0]},
            {"renderer": "#" + floor["id"], "index": 0, "scaleOffset": [1, 0.1, 0, 0.9]}]}]}
    return {"id": "shopStage", "name": "ShopStage", "active": False, "transform": {"position": [0, -200, 0]},
            "components": [], "children": [settings, cam, floor, wall, backdrop_light] + lights + figures + appliers}


def shop_screen(s, skins):
    shop = "#shopScreen"
    cats = []
    fields = {}
    for k, (cat, _, suffix) in enumerate(SKIN_CATEGORIES):
        items, buttons, prices, marks = [], [], [], []
        for i in range(4):
            bid, pid, mid = f"skin{suffix}{i}", f"skinPrice{suffix}{i}", f"skinMark{suffix}{i}"
            swatch = obj(s, "Swatch", [rect_tl(14, 14, 222, 96), img("#d8d0c8", skins[cat][i])])
            name = obj(s, "Name", [rect_tl(14, 114, 222, 30)] + text(size=17, key=f"shop.skin.{cat}.{i}"))
            price = obj(s, "Price", [rect_tl(14, 142, 222, 28)] + text(str(SKIN_PRICES[i]), size=18, bold=True,
                                                                       color="#e0b84a"), oid=pid)
            mark = obj(s, "Mark", [rect_tl(196, 8, 44, 44), img("#1f9a3c", "gen:circle")],
                       [obj(s, "Tick", [rect_fill()] + text("✓", size=26, bold=True))], active=i == 0, oid=mid)
            items.append(action_button(s, f"Item{i}", rect_tl(10 + i * 260, 10, 250, 180), None,
                                       [{"target": shop, "method": "buySkin" + suffix, "arg": i}],
                                       color="#2a1c20", oid=bid, children=[swatch, name, price, mark],
                                       normal=[0.5, 0.5, 0.5, 1]))
            buttons.append("#" + bid)
            prices.append("#" + pid)
            marks.append("#" + mid)
        cats.append(obj(s, f"Panel{k}", [rect_tl(30, 392, 1060, 200)], items, active=k == 0, oid=f"shopPanel{k}"))
        fields.update({"buttons" + suffix: buttons, "cost" + suffix: SKIN_PRICES, "costText" + suffix: prices,
                       "selectGalka" + suffix: marks})
    tabs = []
    for k, (cat, _, _) in enumerate(SKIN_CATEGORIES):
        tabs.append(action_button(s, f"Tab{k}", rect_tl(40 + k * 260, 330, 250, 48), f"shop.tab.{cat}",
                                  [{"target": shop, "method": f"chekColor{k + 1}"}],
                                  color="#008827" if k == 0 else "#676767", oid=f"shopTab{k}", size=18))
    card = [
        label(s, "Title", rect_tl(40, 16, 500, 50), "shop.title", size=34, bold=True, color=BLOOD,
              align="MiddleLeft"),
        label(s, "MoneyCaption", rect_tl(520, 16, 170, 50), "shop.money", size=20, color=TEXT_DIM,
              align="MiddleRight"),
        obj(s, "Money", [rect_tl(700, 16, 130, 50)] + text("0", size=30, bold=True, color="#e0b84a",
                                                          align="MiddleLeft"), oid="shopMoney"),
        action_button(s, "WatchVideo", rect_tl(840, 20, 200, 44), "shop.video",
                      [{"target": "#ads", "method": "ShowRewardAds", "arg": "money"}], color=BLOOD_DARK, size=15),
        obj(s, "Preview", [rect_tl(40, 76, 1040, 240), {"type": "RawImage", "texture": "rt:1040x240:shop",
                                                        "color": "#ffffff", "raycastTarget": False}]),
    ] + tabs + cats + [
        opener(s, "Close", rect_tl(1060, 16, 44, 44), None, [], ["#shopScreen", "#shopStage"], caption="✕",
               color=BUTTON_DIM, size=20),
        obj(s, "BuySound", [{"type": "AudioSource", "clip": "gen:sweep:500:1200:0.25:r=0.1", "volume": 0.7}],
            oid="shopBuySound"),
        obj(s, "NoMoneySound", [{"type": "AudioSource", "clip": "gen:tone:140:0.3:square:r=0.1", "volume": 0.5}],
            oid="shopNoMoneySound"),
    ]
    fields.update({"momeyText": "#shopMoney", "audBuy": "#shopBuySound", "audNoMoney": "#shopNoMoneySound",
                   "butColors": [f"#shopTab{k}" for k in range(4)], "panels": [f"#shopPanel{k}" for k in range(4)]})
    return overlay(s, "Shop", rect_anchor(0.5, 0.5, 0, 0, 1120, 620), card, "shopScreen",
                   components=[dict({"type": "ShopManager"}, **fields)])


def links_screen(s):
    ur = "#linksScreen"
    socials = [("Social", "links.social", "socialPage"), ("Video", "links.video", "videoChannel"),
               ("Messenger", "links.messenger", "messengerChannel"), ("Chat", "links.chat", "chatInvite")]
    card = [
        label(s, "Title", rect_tl(40, 16, 600, 50), "links.title", size=34, bold=True, color=BLOOD,
              align="MiddleLeft"),
        action_button(s, "Review", rect_tl(40, 78, 820, 48), "links.review", [{"target": ur, "method": "reviewPage"}],
                      color=BLOOD_DARK),
    ]
    for i, (name, key, method) in enumerate(socials):
        card.append(action_button(s, name, rect_tl(40 + i * 208, 138, 196, 44), key,
                                  [{"target": ur, "method": method}], size=16))
    card.append(label(s, "MobileCaption", rect_tl(40, 196, 820, 30), "links.mobile", size=18, color=TEXT_DIM,
                      align="MiddleLeft"))
    for i in range(22):
        col, rowi = i % 11, i // 11
        card.append(action_button(s, f"Mobile{i + 1}", rect_tl(40 + col * 75, 232 + rowi * 56, 67, 48), None,
                                  [{"target": ur, "method": f"mobileGame{i + 1}"}], caption=str(i + 1), size=18))
    card.append(label(s, "DesktopCaption", rect_tl(40, 350, 820, 30), "links.desktop", size=18, color=TEXT_DIM,
                      align="MiddleLeft"))
    for i in range(2):
        card.append(action_button(s, f"Desktop{i + 1}", rect_tl(40 + i * 75, 386, 67, 48), None,
                                  [{"target": ur, "method": f"desktopGame{i + 1}"}], caption=str(i + 1), size=18))
    card.append(opener(s, "Back", rect_tl(40, 456, 820, 48), "common.back", [], ["#linksScreen"], color=BUTTON_DIM))
    return overlay(s, "Links", rect_anchor(0.5, 0.5, 0, 0, 900, 530), card, "linksScreen",
                   components=[{"type": "UR_scr"}])


def review_prompt(s):
    card = [
        label(s, "Title", rect_tl(40, 24, 540, 50), "review.title", size=32, bold=True, color=BLOOD),
        label(s, "Body", rect_tl(40, 84, 540, 80), "review.body", size=19, lineSpacing=1.1),
        action_button(s, "Rate", rect_tl(40, 184, 260, 52), "review.rate",
                      [{"target": "#reviewManager", "method": "otzUrl"}], color=BLOOD_DARK),
        opener(s, "Later", rect_tl(320, 184, 260, 52), "review.later", ["#gmenu"], ["#reviewPrompt"],
               color=BUTTON_DIM),
    ]
    return overlay(s, "ReviewPrompt", rect_anchor(0.5, 0.5, 0, 0, 620, 270), card, "reviewPrompt")


def promo_popup(s):
    """The promotion: a card over the free space under the difficulty row, so it never covers a button."""
    return obj(s, "Promotion", [rect_tl(440, 638, 380, 72), img(PANEL_EDGE, "gen:rounded", "Sliced")], [
        obj(s, "Fill", [rect_fill(2), img("#1b0d10f0", "gen:rounded", "Sliced")]),
        obj(s, "Badge", [rect_tl(10, 10, 52, 24), img(BLOOD, "gen:rounded", "Sliced")],
            [obj(s, "Label", [rect_fill()] + text(size=12, bold=True, key="promo.badge"))]),
        obj(s, "Text", [rect_tl(10, 36, 250, 30)] + text(size=13, color=TEXT, align="MiddleLeft", key="promo.text")),
        obj(s, "Headline", [rect_tl(70, 8, 200, 28)] + text(size=15, bold=True, color="#e0b84a", align="MiddleLeft",
                                                            key="promo.title")),
        action_button(s, "Play", rect_tl(266, 16, 64, 40), "promo.play", [{"target": "#manager", "method": "nightkey"}],
                      color=BLOOD_DARK, size=15),
        action_button(s, "Close", rect_tl(336, 16, 36, 40), None,
                      [{"target": "#promoManager", "method": "close"}, {"target": "#self", "method": "apply"}],
                      caption="✕", color=BUTTON_DIM, size=16, extra=[switch([], ["#promotion"])]),
    ], active=False, oid="promotion")


def nav_row(s):
    """The menu's way to the shop, the settings and the links: shown 0.1 s after the menu starts."""
    return obj(s, "Nav", [rect_fill()], [
        opener(s, "Shop", rect_tl(860, 44, 120, 50), "menu.nav.shop", ["#shopScreen", "#shopStage"],
               color=BLOOD_DARK, size=18),
        opener(s, "Settings", rect_tl(990, 44, 120, 50), "menu.nav.settings", ["#settingsScreen"], size=18),
        opener(s, "Links", rect_tl(1120, 44, 120, 50), "menu.nav.links", ["#linksScreen"], size=18),
    ], active=False, oid="menuButtons")


# ----------------------------------------------------------------------------------------- placeholders


def placeholder_scene(name, caption_key, first_person):
    s = Scene(name)
    card = panel(s, "Card", rect_anchor(0.5, 0.5, 0, 0, 640, 300), [
        label(s, "Caption", rect_tl(30, 36, 580, 70), caption_key, size=40, bold=True, color=BLOOD),
        label(s, "Note", rect_tl(30, 112, 580, 60), "placeholder.notYet", size=20, color=TEXT_DIM),
        button(s, "BackToMenu", rect_tl(170, 200, 300, 56), "common.backToMenu", "#back", "loadsc",
               color=BLOOD_DARK, size=22),
    ])
    canvas = canvas_root(s, backdrop(s) + [card])
    back = obj(s, "Back", [{"type": "loadScene"}], oid="back")
    ads = obj(s, "Ads", [{"type": "InitDeal"}, {"type": "InitStart"}], oid="ads")
    events = obj(s, "EventSystem", [{"type": "EventSystem"}], oid="eventSystem")
    s.objects = [localization(s), back, ads, events, canvas, pause_menu(s, first_person)]
    return s


# Scene files name an image's drawing type by this field ("type" names the component).
IMAGE_TYPE_FIELD = "imageType"


def finish(scene):
    """Puts each image's drawing type under the field name the scene format uses for it."""

    def walk(node):
        for c in node.get("components", []):
            if "_imageType" in c:
                t = c.pop("_imageType")
                if IMAGE_TYPE_FIELD:
                    c[IMAGE_TYPE_FIELD] = t
        for ch in node.get("children", []):
            walk(ch)

    for o in scene.objects:
        walk(o)
    return scene


def main():
    finish(menu_scene()).write("menu.json")
    # The levels have generators of their own: the day level tools/scenes/school.py, the arena arena.py, the
    # modes and the night key hunt modes.py and night_keys.py, the winter hunt winter.py.


if __name__ == "__main__":
    main()
