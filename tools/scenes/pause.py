#!/usr/bin/env python3
"""Writes the pause menu templates (assets/scenes/templates/pause.json) that every playable scene includes
through scenekit.pause_menu(scene):

- "pauseMenu": the pause button, and the pause panel (resume, restart, exit) with a row of quality labels;
- "pauseMenuFP": the same for the first-person rig's scenes, whose panel also holds the look-speed slider.

Escape (the phone's back key) opens and closes the panel; the buttons never touch the key's toggle. Run:

    python3 tools/scenes/pause.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenekit import (ASSETS, PAUSE_TEMPLATES, Scene, best_fit, call, canvas, comp, image, label, rect_at, rect_fill,  # noqa: E402
                      rect_tl, text_parts, ui)

# The menu's palette.
BLOOD = "#c3161c"
BLOOD_DARK = "#5c0d12"
BUTTON = "#3a0c10"
BUTTON_DIM = "#1d1518"
PANEL = "#120d10f2"
PANEL_EDGE = "#3b1a1e"
TEXT = "#efe3cc"
TEXT_DIM = "#9c8f86"
QUALITY_LEVELS = 4


def button(s, name, rect, key, clicks, color=BUTTON, size=22, caption_id=None, caption="", fit=None):
    comps = [image(color, "gen:rounded", raycast=True, imageType="Sliced"),
             comp("Button", onClick=clicks, highlightedColor=[1, 0.82, 0.78, 1], pressedColor=[0.7, 0.55, 0.5, 1],
                  disabledColor=[0.45, 0.4, 0.4, 0.75])]
    cap = ui(s, "Label", rect_fill(4), text_parts(key, size=size, color=TEXT, content=caption,
                                                    **(best_fit(size, fit) if fit else {})), oid=caption_id)
    return ui(s, name, rect, comps, [cap])


def card(s, name, rect, children):
    fill = ui(s, "Fill", rect_fill(2), [image(PANEL, "gen:rounded", imageType="Sliced")])
    return ui(s, name, rect, [image(PANEL_EDGE, "gen:rounded", imageType="Sliced")], [fill, *children])


def quality_row(s, prefix, y, target, method):
    """The caption and one pressable label per quality level; returns (object, label refs)."""
    labels, kids = [], [label(s, "Caption", rect_tl(0, 0, 380, 28), "settings.quality", size=18, color=TEXT_DIM,
                              align="MiddleLeft")]
    w = 380 // QUALITY_LEVELS
    for i in range(QUALITY_LEVELS):
        lid = f"{prefix}QualityLabel{i}"
        kids.append(button(s, f"Level{i}", rect_tl(i * w, 32, w - 8, 40), f"settings.quality.{i}",
                           [call({"id": target}, method, i)], color=BUTTON_DIM, size=15, fit=11, caption_id=lid))
        labels.append("#" + lid)
    return kids, labels


def pause_template(s, tid, first_person):
    prefix = tid
    panel_id = f"{prefix}Panel"
    height = 446 if first_person else 376
    resume = button(s, "Resume", rect_tl(40, 84, 380, 52), "pause.resume", [call({"id": tid}, "pauseOff")],
                    color=BLOOD_DARK)
    restart = button(s, "Restart", rect_tl(40, 146, 380, 48), "pause.restart", [call({"id": tid}, "restart")])
    exit_ = button(s, "Exit", rect_tl(40, 204, 380, 48), "pause.exit", [call({"id": tid}, "exit")], color=BUTTON_DIM)
    title = label(s, "Title", rect_tl(40, 22, 380, 52), "pause.title", size=38, bold=True, color=BLOOD)
    if first_person:
        look_id = f"{prefix}Look"
        fill = ui(s, "Fill", comp("RectTransform", anchorMin=[0, 0], anchorMax=[0.4, 1], sizeDelta=[0, 0]),
                  [image(BLOOD, "gen:rounded", imageType="Sliced")], oid=f"{prefix}SliderFill")
        handle = ui(s, "Handle", comp("RectTransform", anchorMin=[0.4, 0.5], anchorMax=[0.4, 0.5],
                                      sizeDelta=[26, 8]), [image(TEXT, "gen:circle")], oid=f"{prefix}SliderHandle")
        slider = ui(s, "Slider", rect_tl(0, 32, 380, 18), [
            image("#24161a", "gen:rounded", raycast=True, imageType="Sliced"),
            comp("Slider", minValue=0.05, maxValue=2.0, value=0.4, fillRect=f"#{prefix}SliderFill",
                 handleRect=f"#{prefix}SliderHandle",
                 onValueChanged=[{"target": "#" + look_id, "method": "sensCamera", "dynamic": True}])],
            [fill, handle])
        q_kids, q_labels = quality_row(s, prefix, 0, look_id, "QualitySet")
        look = ui(s, "Settings", rect_tl(40, 272, 380, 160), [
            comp("Settings", setCam="#" + slider["id"], txtLights=q_labels)], [
            label(s, "Caption", rect_tl(0, 0, 380, 28), "settings.lookSpeed", size=18, color=TEXT_DIM,
                  align="MiddleLeft"), slider,
            ui(s, "Quality", rect_tl(0, 70, 380, 80), [], q_kids)], oid=look_id)
        settings = look
    else:
        qid = f"{prefix}Quality"
        q_kids, q_labels = quality_row(s, prefix, 0, qid, "QualityChange")
        settings = ui(s, "Quality", rect_tl(40, 272, 380, 80), [comp("QualitySett", textsQuality=q_labels)], q_kids,
                      oid=qid)
    panel = ui(s, "Panel", rect_fill(), [image("#000000b8", raycast=True)], [
        card(s, "Card", rect_at(0.5, 0.5, 0, 0, 460, height), [title, resume, restart, exit_, settings]),
    ], active=False, oid=panel_id)
    pause_button = button(s, "PauseButton", comp("RectTransform", anchorMin=[0.5, 1], anchorMax=[0.5, 1],
                                                 pivot=[0.5, 1], anchoredPosition=[0, -12], sizeDelta=[52, 52]),
                          None, [call({"id": tid}, "pauseOn")], color="#1d1518cc", size=22, caption="II")
    root = canvas(s, "PauseMenu", 40, [pause_button, panel], oid=tid)
    root["components"].append(comp("PauseMenu", pause_ui="#" + panel_id))
    return root


class TemplateScene(Scene):
    """Ids of the template file share the including scene's id space: every one starts with "pause"."""

    def uid(self, base):
        return super().uid(base if base.startswith("pause") else "pause_" + base)


def main():
    s = TemplateScene("PauseTemplates")
    templates = [pause_template(s, "pauseMenu", False), pause_template(s, "pauseMenuFP", True)]
    path = os.path.join(ASSETS, PAUSE_TEMPLATES)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"name": s.name, "templates": templates}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
