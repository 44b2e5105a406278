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
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                 "matchWidthOrHeight": 0.5}],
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

    canvas = canvas_root(s, backdrop(s) + [main, paper, loading])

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

    s.objects = [localization(s), manager, ads, events, canvas]
    return s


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
    # The kit rig plays the day and the modes; the first-person rig the shooter, winter and night key hunt.
    for file, name, key, fp in [("day.json", "Day", "placeholder.day", False),
                                ("modes.json", "Modes", "placeholder.modes", False),
                                ("shooter.json", "Shooter", "placeholder.shooter", True),
                                ("winter.json", "Winter", "placeholder.winter", True),
                                ("night_keys.json", "NightKeys", "placeholder.nightKeys", True)]:
        finish(placeholder_scene(name, key, fp)).write(file)


if __name__ == "__main__":
    main()
