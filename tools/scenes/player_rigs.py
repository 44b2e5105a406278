"""Writes the two first-person rigs as template files that scenes include:

- assets/scenes/templates/kit_rig.json: template "kitRig" (the kit controller: MovementController, CameraLook,
  nonMobileInput, StaminScr) and "playerDeath" (the hazard death object);
- assets/scenes/templates/starter_rig.json: template "starterRig" (FirstPersonController, TouchField, Stamina,
  the move and look sticks) and "starterDeath".

Each rig is one root holding the body tagged "Player1" (character controller, health hub, a child tagged
"Player" for zone volumes, the head camera tagged "MainCamera" with the interaction ray and the flashlight)
and its HUD canvas tagged "canvasGG" (sticks, buttons, stamina and health bars, the interact button with
its E bridge, the flashlight button, the way back to the menu). A scene places a rig with
{"instance": "kitRig", "transform": {...}} and may override fields through "set".

Run: python3 tools/scenes/player_rigs.py (what ships is the JSON).
"""

import json
import os

from scenekit import (ASSETS, Scene, button, call, canvas, comp, image, label, obj, rect_at, rect_fill, rect_tl,
                      ref, spot_light, ui)

FOOTSTEPS = [f"gen:noise:0.09:{seed}:amp=0.22:a=0.004:r=0.08" for seed in (31, 32, 33, 34)]
HURT = "gen:sweep:420:160:0.25:amp=0.5:r=0.15"
DEATH_SOUND = "gen:sweep:300:60:1.4:amp=0.5:a=0.02:r=0.8"
RUN_OUT = "gen:tone:180:0.3:square:amp=0.25:r=0.2"


class Prefixed(Scene):
    """Ids of a template file: prefixed so they never meet the including scene's own ids."""

    def __init__(self, name, prefix):
        super().__init__(name)
        self.prefix = prefix

    def uid(self, base):
        return super().uid(self.prefix + base)


def audio_source(clip=None, volume=1.0):
    c = comp("AudioSource", volume=volume, playOnAwake=False, spatialBlend=0.0)
    if clip:
        c["clip"] = clip
    return c


def head(s, p):
    """The head camera with its interaction ray, listener and flashlight (a spot light, off at start)."""
    torch = spot_light(s, "Flashlight", [0.15, -0.1, 0.1], [2, 0, 0], "#fff1d6", intensity=2.2, rng=14, angle=48,
                       active=False)
    torch["id"] = p + "Flashlight"
    return obj(s, "Head", [
        comp("Camera", depth=0, fieldOfView=68, nearClipPlane=0.05, farClipPlane=45, clearFlags="SolidColor",
             backgroundColor="#040406"),
        comp("AudioListener"),
        comp("InteractionRay", maxDistance=2.0, interactionButton="#" + p + "Interact"),
        comp("FlashLight", sLight="#" + p + "Flashlight"),
    ], [torch], pos=[0, 1.62, 0], tag="MainCamera", oid=p + "Head")


def zone_child(s):
    """What zone volumes test: a kinematic trigger capsule tagged "Player" (ignored by ray casts)."""
    return obj(s, "PlayerZone", [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", isTrigger=True, radius=0.3, height=1.7, center=[0, 0.9, 0]),
    ], tag="Player", layer=2)


def bar(s, name, rect, frame, fill, oid, extra=()):
    """A frame with a horizontally filled image inside; `oid` names the fill."""
    f = ui(s, "Fill", rect_fill(3), [image(fill, imageType="Filled", fillMethod="Horizontal", fillAmount=1.0),
                                      *extra], oid=oid)
    return ui(s, name, rect, [image(frame, "gen:rounded", imageType="Sliced")], [f])


def round_button(s, name, rect, key, oid=None, components=(), color="#2a1416", size=20, clicks=()):
    """A round on-screen control with a caption; `components` go on the control's object."""
    comps = [image(color + "b0", "gen:circle", raycast=True), *components]
    if clicks:
        comps.append(comp("Button", onClick=list(clicks)))
    cap = label(s, "Label", rect_fill(6), key, size=size, bold=True, color="#e9dcc6")
    return ui(s, name, rect, comps, [cap], oid=oid)


def stick(s, name, x, y, p, stick_components):
    """A move or look stick: a ring with a knob; the stick component goes on the ring."""
    knob = ui(s, "Knob", rect_at(0.5, 0.5, 0, 0, 92, 92), [image("#d8c8b0a0", "gen:circle")], oid=p + name + "Knob")
    return ui(s, name, rect_tl(x, y, 220, 220), [image("#2a181a70", "gen:circle", raycast=True),
                                                 *stick_components(p + name, p + name + "Knob")],
              [knob], oid=p + name)


def common_hud(s, p, menu_target):
    """What both HUDs show: health and stamina bars, crosshair, interact button (E), flashlight, menu."""
    health = bar(s, "HealthBar", rect_tl(24, 20, 280, 22), "#140a0ad0", "#b3262b", p + "HealthFill")
    stamina_fill = p + "StaminaFill"
    interact = ui(s, "Interact", rect_at(0.5, 0.5, 0, -150, 190, 64), [
        image("#3a0c10e0", "gen:rounded", raycast=True, imageType="Sliced"),
        comp("Button", onClick=[call({"id": p + "Head"}, "OnInteractionButtonClick", type_name="InteractionRay")]),
        comp("EButton", button="#" + p + "Interact"),
    ], [label(s, "Label", rect_fill(4), "player.interact", size=24, bold=True, color="#f2e6cf")],
        active=False, oid=p + "Interact")
    torch = round_button(s, "FlashlightButton", rect_tl(1280 - 120, 90, 96, 96), "player.flashlight", size=16,
                         clicks=[call({"id": p + "Head"}, "flashLight", type_name="FlashLight")])
    menu = button(s, "Menu", rect_tl(1280 - 200, 20, 176, 52), "common.backToMenu",
                  [call({"id": menu_target}, "loadsc", type_name="loadScene")], color="#2a0a0ccc", size=18)
    cross = ui(s, "Crosshair", rect_at(0.5, 0.5, 0, 0, 8, 8), [image("#e8dcc890", "gen:circle")])
    return health, stamina_fill, interact, torch, menu, cross


def death_template(s, name, oid):
    """The hazard death object: a fallen view from where the player was and the death screen."""
    screen = canvas(s, "DeathScreen", 50, [
        ui(s, "Shade", rect_fill(), [image("#3a0000b8", raycast=True)]),
        label(s, "Title", rect_at(0.5, 0.5, 0, 90, 800, 110), "player.dead", size=64, bold=True, color="#e8c8b8"),
        button(s, "Restart", rect_at(0.5, 0.5, 0, -30, 300, 60), "player.restart",
               [call({"id": oid}, "restartLevel", type_name="ButtonsGOver")], color="#5a0e12"),
        button(s, "BackToMenu", rect_at(0.5, 0.5, 0, -110, 300, 60), "common.backToMenu",
               [call({"id": oid}, "loadsc", type_name="loadScene")], color="#2a0a0c"),
    ])
    view = obj(s, "FallenView", [
        comp("Camera", depth=5, fieldOfView=70, nearClipPlane=0.05, farClipPlane=30, clearFlags="SolidColor",
             backgroundColor="#050000"),
    ], pos=[0, -1.3, 0], rot=[-25, 0, 28])
    return obj(s, name, [comp("ButtonsGOver"), comp("loadScene"), audio_source(DEATH_SOUND)], [view, screen],
               oid=oid)


def write_templates(file, name, templates):
    path = os.path.join(ASSETS, "scenes", "templates", file)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"name": name, "templates": templates}, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---------------------------------------------------------------------------------------------- kit rig

def kit_rig():
    s = Prefixed("KitRig", "kit")
    p = "kit"
    health, stamina_fill, interact, torch, menu, cross = common_hud(s, p, p + "Rig")
    stamina = bar(s, "StaminaBar", rect_tl(24, 50, 200, 14), "#140a0ad0", "#d9c27a", stamina_fill,
                  extra=[comp("StaminScr", staminaImage="#" + stamina_fill, staminaSpeed=0.0001)])
    move = stick(s, "MoveStick", 70, 720 - 70 - 220, p, lambda own, knob: [
        comp("MoveStick", containerRect="#" + own, handleRect="#" + knob, range=70, movement="#" + p + "Player1")])
    body_ref = "#" + p + "Player1"
    sprint = round_button(s, "Sprint", rect_tl(1280 - 170, 720 - 300, 120, 120), "player.sprint",
                          components=[comp("ControlButton", action="Sprint", movement=body_ref)])
    jump = round_button(s, "Jump", rect_tl(1280 - 300, 720 - 170, 120, 120), "player.jump",
                        components=[comp("ControlButton", action="Jump", movement=body_ref)])
    crouch = round_button(s, "Crouch", rect_tl(1280 - 150, 720 - 150, 100, 100), "player.crouch", size=16,
                          components=[comp("ControlButton", action="Crouch", movement=body_ref)])
    hud = canvas(s, "HUD", 10, [health, stamina, cross, move, sprint, jump, crouch, interact, torch, menu],
                 oid=p + "HUD")
    hud["tag"] = "canvasGG"

    body = obj(s, "Player1", [
        comp("CharacterController", radius=0.35, height=1.8, center=[0, 0.9, 0], stepOffset=0.3),
        audio_source(volume=0.8),
        # The touch look starts before the desktop holder, so a first run stores its playable "sens" 0.5.
        comp("CameraLook", m_TouchDetectMode="FirstTouch"),
        comp("nonMobileInput"),
        comp("MovementController", m_Camera="#" + p + "Head", m_FootstepSounds=FOOTSTEPS,
             m_JumpSound="gen:noise:0.12:40:amp=0.25:r=0.1", m_LandSound="gen:noise:0.15:41:amp=0.35:r=0.12"),
        comp("HPDruzhok", controller=body_ref, imgHP="#" + p + "HealthFill", damage=0.5, drug=False, maloy=True,
             drugPref="#playerDeath", deathPoint="#" + p + "DeathPoint", audUronMal="#" + p + "Hurt"),
    ], [head(s, p), zone_child(s), obj(s, "DeathPoint", [], pos=[0, 1.62, 0], oid=p + "DeathPoint"),
        obj(s, "Hurt", [audio_source(HURT)], oid=p + "Hurt")], tag="Player1", oid=p + "Player1")
    rig = obj(s, "KitRig", [comp("loadScene")], [body, hud], oid=p + "Rig")
    return [rig, death_template(s, "PlayerDeath", "playerDeath")]


# ------------------------------------------------------------------------------------------ starter rig

def starter_rig():
    s = Prefixed("StarterRig", "st")
    p = "st"
    body_ref = "#" + p + "Player1"
    health, stamina_fill, interact, torch, menu, cross = common_hud(s, p, "starterRig")
    stamina = bar(s, "StaminaBar", rect_tl(24, 50, 200, 14), "#140a0ad0", "#d9c27a", stamina_fill,
                  extra=[comp("Stamina", timerImage="#" + stamina_fill, speed_Stamina=0.02,
                              reload_speed_Stamina=0.01, aud="#" + p + "RunOut")])
    look_area = ui(s, "LookArea", rect_fill(), [image("#00000000", raycast=True),
                                                 comp("TouchField", cont=body_ref, timerSmooth=0)], oid=p + "LookArea")
    move = stick(s, "MoveStick", 70, 720 - 70 - 220, p, lambda own, knob: [
        comp("MoveStick", containerRect="#" + own, handleRect="#" + knob, range=70,
             output={"target": body_ref, "value": "Move"})])
    look = stick(s, "LookStick", 1280 - 70 - 220 - 160, 720 - 70 - 220, p, lambda own, knob: [
        comp("UIVirtualJoystickLook", containerRect="#" + own, handleRect="#" + knob, joystickRange=50,
             magnitudeMultiplier=60, joystickOutputEvent={"target": body_ref, "value": "Look"},
             touch="#" + p + "LookArea")])
    run = round_button(s, "Run", rect_tl(1280 - 150, 720 - 330, 120, 120), "player.sprint", components=[
        comp("ControlButton", action="Sprint", inputs=body_ref,
             onPress=[call({"id": p + "StaminaFill"}, "OnPointerDown", type_name="Stamina")],
             onRelease=[call({"id": p + "StaminaFill"}, "OnPointerUP", type_name="Stamina")]),
        comp("rotateRunning")])
    jump = round_button(s, "Jump", rect_tl(1280 - 150, 720 - 190, 120, 120), "player.jump",
                        components=[comp("ControlButton", action="Jump", inputs=body_ref)])
    hud = canvas(s, "HUD", 10, [look_area, health, stamina, cross, move, look, run, jump, interact, torch, menu,
                                obj(s, "RunOut", [audio_source(RUN_OUT)], oid=p + "RunOut")], oid=p + "HUD")
    hud["tag"] = "canvasGG"
    body = obj(s, "Player1", [
        comp("CharacterController", radius=0.35, height=1.8, center=[0, 0.9, 0], stepOffset=0.3),
        audio_source(volume=0.8),
        comp("StarterInputs"),
        comp("FirstPersonController", touch_panel="#" + p + "LookArea", CameraTarget="#" + p + "Head",
             stepsAudio=FOOTSTEPS, audioSource=body_ref),
        comp("HPDruzhok", controller=body_ref, imgHP="#" + p + "HealthFill", damage=0.25, drug=True,
             drugPref="#starterDeath", deathPoint="#" + p + "DeathPoint", audUronMal="#" + p + "Hurt"),
    ], [head(s, p), zone_child(s), obj(s, "DeathPoint", [], pos=[0, 1.62, 0], oid=p + "DeathPoint"),
        obj(s, "Hurt", [audio_source(HURT)], oid=p + "Hurt")], tag="Player1", oid=p + "Player1")
    rig = obj(s, "StarterRig", [comp("loadScene")], [body, hud], oid="starterRig")
    return [rig, death_template(s, "PlayerDeath", "starterDeath")]


def main():
    write_templates("kit_rig.json", "KitRig", kit_rig())
    write_templates("starter_rig.json", "StarterRig", starter_rig())


if __name__ == "__main__":
    main()
