#!/usr/bin/env python3
"""Plans a night walkthrough: a script of player input only (presses of visible buttons, touches) that wins
a campaign night of scene 2.

The night is deterministic for a given seed in a headless run, so the plan is built by replaying: run the
game with the script so far and watches on the night's state, find the first thing that would kill the
player, append the answer a player gives to it (turn to the view that faces it, pick the food it wishes for,
throw), and run again, until the night is won with no death. The opening goes to the kitchen first: the
starting stock is too little for a whole night.

    tools/walkthroughs/plan_night.py --lvl 4 --out tests/walkthroughs/night3
    tools/walkthroughs/plan_night.py --lvl 6 --out tests/walkthroughs/night5

It writes NAME.in (with short comments) and NAME.expect. --seed picks the night; with --seeds A-B it tries
seeds in turn until one plans.
"""

import argparse
import functools
import multiprocessing
import json
import os
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.path.join(ROOT, "build/release/app/hungry-nights")

SCREEN = (1280, 720)
FOODS = ["pie", "dumplings", "sandwich", "tea", "gingerbread"]
SLOT = {k: "FoodBag/Bag/Slot" + f.capitalize() for k, f in enumerate(FOODS)}
GINGERBREAD = 4

ROOM = "HUD/RoomPanel/"
TURN = {"L": ROOM + "Turns/TurnLeft", "R": ROOM + "Turns/TurnRight"}
THROW = ROOM + "Throw"
FOOD_BUTTON = ROOM + "SideButtons/Food"
CAMERAS = ROOM + "FrontButtons/Cameras"
TO_KITCHEN = ROOM + "FrontButtons/ToKitchen"
CAM_BUTTON = "HUD/FeedsPanel/HousePlan/CamButton%d"
CLOSE_FEEDS = "HUD/FeedsPanel/CloseFeeds"
KITCHEN = "KitchenScreen/"

TURN_WAIT = 0.45    # the seat's turn lock is 0.41 s
AIM_WAIT = 0.55     # the view glides to its pose; a throw waits until it is nearly there
THROW_GAP = 0.35    # between two throws (each food is its own body)
LAND_WAIT = 0.5     # a throw reaches its trigger in about a quarter of a second
KITCHEN_GAP = 0.45  # between two kitchen presses: the turn lock and the click lock

# Who can kill, how a watch sees them, and the view that faces them (door figure 0 stands in the right
# doorway, 1 in the left one; the visitors stand by the window, behind the seat).
TRIGGER = {"kurbo": "Visitors/DoorFeed", "zoze": "Visitors/Zoze/Feed", "zuva": "Visitors/Dizevever/Feed",
           "boo": "Visitors/Boo/Feed"}
NAMES = {"kurbo": "The enemy at the door", "zoze": "Zoze", "zuva": "Dizevever", "boo": "Boo"}
BACK_VIEWS = (2, -2)

WATCHES = [
    "CCTV.varrowPosition", "CCTV.varrowWaiting", "CCTV.varrowDoorIndex", "CCTV.isHideGG",
    "CCTV.golod_bar.fillAmount", "CCTV.cctvopen", "CCTV.lastCamera",
    "OboronaKurboZoze.zoze.activeSelf", "OboronaKurboZoze.zuva.activeSelf", "OboronaKurboZoze.by.activeSelf",
    "OboronaKurboZoze.kickG", "OboronaKurboZoze.kickP", "OboronaKurboZoze.kickB",
    "eatTrigger.rand", "eatTrigger.barHungry.fillAmount", "eatTrigger.randHungryCount", "eatTrigger.finish",
    "Inventory.counts", "Inventory.currIndex", "RoomControls.camPos", "Pryanik.activeSelf",
    "deathScream.kurbo", "deathScream.zoze", "deathScream.zuva", "deathScream.boo", "deathScream.toil",
    "deathScream.lose",
]
# Threats a build may not have yet; their watches are added when the binary knows the type.
OPTIONAL_WATCHES = {
    "box": ["TimerShkatulka.timerImage.fillAmount", "TimerShkatulka.ispointUp"],
    "dancer": ["skibidiDopTimer.skibidibool"],
}
BOX_UNWIND_BELOW = 0.35  # the box is wound once its bar is this low (a full box lasts about a minute)
BOX_STEP = (0.3, 0.05)   # while held, the bar gains this much per this many seconds


def features(binary):
    """The optional threats this binary knows (a watch on an unknown type is a bad argument)."""
    have = set()
    for name, specs in OPTIONAL_WATCHES.items():
        cmd = [binary, "--headless", "--scene", "0", "--seconds", "0.05"]
        for w in specs:
            cmd += ["--watch", w]
        if subprocess.run(cmd, capture_output=True, env=dict(os.environ, HN_AUDIO="off")).returncode == 0:
            have.add(name)
    return have


def turned(pos, way):
    if way == "L":
        return 1 if pos == -2 else pos - 1
    return -1 if pos == 2 else pos + 1


def turns_to(pos, goals):
    """Shortest list of turns from view `pos` to any of `goals`."""
    frontier, seen = [(pos, [])], {pos}
    while frontier:
        nxt = []
        for p, path in frontier:
            if p in goals:
                return path
            for w in "LR":
                q = turned(p, w)
                if q not in seen:
                    seen.add(q)
                    nxt.append((q, path + [w]))
        frontier = nxt
    raise ValueError("no way to %s" % (goals,))


class Run:
    """One headless run of the script: its events, the watches as timelines, how it ended."""

    def __init__(self, args, lines, seconds):
        self.lines = lines
        fd, script = tempfile.mkstemp(prefix="plan_night_", suffix=".in")
        with os.fdopen(fd, "w") as f:
            f.write(render(lines))
        cmd = [args.binary, "--headless", "--events", "--dump-prefs", "--scene", "2", "--seconds", str(seconds),
               "--seed", str(args.seed), "--set", "lvl=%d" % args.lvl, "--input", script]
        if args.assets:
            cmd += ["--assets", args.assets]
        for w in WATCHES + [w for f in sorted(args.features) for w in OPTIONAL_WATCHES[f]]:
            cmd += ["--watch", w]
        env = dict(os.environ, HN_AUDIO="off")
        try:
            p = subprocess.run(cmd, capture_output=True, text=True, env=env)
        finally:
            os.unlink(script)
        self.status = p.returncode
        self.events, self.prefs, self.errors = [], {}, []
        for line in p.stdout.splitlines():
            try:
                e = json.loads(line)
            except ValueError:
                continue
            if "type" not in e:
                self.prefs = e
            else:
                self.events.append(e)
                if e["type"] == "log" and e.get("level") in ("error", "warning"):
                    self.errors.append(e.get("message", ""))
        self.stderr = p.stderr
        self.watch = {}
        for e in self.events:
            if e["type"] == "watch":
                self.watch.setdefault(e["spec"], []).append((e["t"], dict((p, v) for p, v in e["values"])))
        self.loads = [(e["t"], e["index"]) for e in self.events if e["type"] == "scene"]
        self.death = next((e["t"] for e in self.events if e["type"] == "pref" and e.get("key") == "deathCount"),
                          None)
        self.win = next((e["t"] for e in self.events if e["type"] == "pref" and e.get("key") == "lvl"
                         and e.get("op") == "set" and e.get("value") == args.lvl + 1), None)

    def value(self, spec, path, t):
        v = None
        for tt, vals in self.watch.get(spec, []):
            if tt > t + 1e-9:
                break
            if path in vals:
                v = vals[path]
            elif not vals:
                v = None
        return v

    def changes(self, spec, path):
        out, last = [], object()
        for tt, vals in self.watch.get(spec, []):
            v = vals.get(path)
            if v != last:
                out.append((tt, v))
                last = v
        return out

    def cause(self):
        """Who killed (the flag the death sequence set; an empty music box uses the walking enemy's)."""
        for who in ("kurbo", "zoze", "zuva", "boo", "toil"):
            if any(any(v.values()) for t, v in self.watch.get("deathScream." + who, []) if t <= self.death + 0.1):
                if who == "kurbo" and self.box_fill(self.death) == 0:
                    return "box"
                return who
        return None

    def box_fill(self, t):
        spec = OPTIONAL_WATCHES["box"][0]
        vals = [v for tt, v in self.watch.get(spec, []) if tt <= t + 1e-9]
        return next(iter(vals[-1].values()), None) if vals and vals[-1] else None

    def box_low(self, after):
        """The first time after `after` the box's bar is below the winding mark."""
        for tt, v in self.watch.get(OPTIONAL_WATCHES["box"][0], []):
            f = next(iter(v.values()), None) if v else None
            if tt > after and f is not None and f < BOX_UNWIND_BELOW:
                return tt
        return None

    def became(self, spec, path, value, before):
        """The last time before `before` the value turned to `value`."""
        t0 = None
        for tt, v in self.changes(spec, path):
            if tt > before + 1e-9:
                break
            if v == value:
                t0 = tt
        return t0


def render(lines):
    out = []
    for t, cmd, note in lines:
        if note:
            out.append("# " + note)
        if cmd:
            out.append("%s %s" % (fmt(t), cmd))
    return "\n".join(out) + "\n"


def fmt(t):
    return ("%.2f" % t).rstrip("0").rstrip(".")


class Planner:
    def __init__(self, args):
        self.args = args
        self.lines = []
        self.t = 0.0          # when the player is free again
        self.view = 0         # the seat's view as the player left it
        self.selected = 0     # the bag's selected slot (slot 0 counts as selected at start)
        self.bag_open = False
        self.feeds_open = False
        self.runs = 0
        self.answers = []     # who was fed, in order
        self.followed = None  # the camera the feeds show
        self.wound = 0.0      # when the music box was last let go, full

    # --- writing input
    def at(self, t, cmd, note=None):
        self.lines.append((t, cmd, note))

    def press(self, path, gap, note=None):
        self.at(self.t, "press " + path, note)
        self.t += gap

    def note(self, text):
        self.lines.append((self.t, None, text))

    def run(self, seconds=None):
        self.runs += 1
        r = Run(self.args, self.lines, seconds or self.args.seconds)
        if r.status != 0:
            sys.stderr.write(render(self.lines[-12:]))
            sys.stderr.write("\n".join(r.stderr.splitlines()[-8:]) + "\n")
            raise RuntimeError("the script failed (exit %d)" % r.status)
        return r

    # --- the seat
    def close_feeds(self):
        if self.feeds_open:
            self.press(CLOSE_FEEDS, 0.3)
            self.feeds_open = False

    def face(self, goals):
        self.close_feeds()
        path = turns_to(self.view, goals)
        for w in path:
            self.press(TURN[w], TURN_WAIT)
            self.view = turned(self.view, w)
        if path:
            self.t += AIM_WAIT - TURN_WAIT
        return path

    def open_bag(self):
        if not self.bag_open:
            if self.view in (0, 4):
                raise RuntimeError("the bag opens from a side view")
            self.press(FOOD_BUTTON, 0.2)
            self.bag_open = True

    def throw(self, slot, n):
        self.open_bag()
        if self.selected != slot:
            self.press(SLOT[slot], 0.2)
            self.selected = slot
        for i in range(n):
            self.press(THROW, THROW_GAP)

    # --- the opening: the kitchen
    def kitchen(self, plan):
        """Cooks: `plan` is a list of (station, presses) pairs, done in order; waits for bars by time."""
        self.note("To the kitchen first: the starting stock is three pies, a sandwich and a tea.")
        self.press(TO_KITCHEN, 1.0)
        stove = True
        for station, presses, note in plan:
            on_stove = station in ("Pelmen", "Zharka", "Chai")
            if on_stove != stove:
                self.press(KITCHEN + ("ToStove" if on_stove else "ToTable"), KITCHEN_GAP)
                stove = on_stove
            group = "StoveButtons/" if on_stove else "TableButtons/"
            self.press(KITCHEN + group + "To" + station, KITCHEN_GAP, note)
            for gap in presses:
                self.press(KITCHEN + station + "Station/Do" + station, gap)
            self.press(KITCHEN + station + "Station/Back", KITCHEN_GAP)
        self.press(KITCHEN + "BackToRoom", 1.0, "Back to the room with the food.")

    # --- the night
    def came(self, r, who):
        if who == "box":
            return r.box_low(self.wound)
        if who == "toil":
            return r.became("skibidiDopTimer.skibidibool", "DancerTimer", True, r.death)
        if who == "kurbo":
            return r.became("CCTV.varrowWaiting", "CCTV", True, r.death)
        spec = {"zoze": "OboronaKurboZoze.zoze.activeSelf", "zuva": "OboronaKurboZoze.zuva.activeSelf",
                "boo": "OboronaKurboZoze.by.activeSelf"}.get(who)
        return r.became(spec, "VisitorSchedule", True, r.death) if spec else None

    def answer(self, r):
        """Appends the answer to the first death of run `r`."""
        who = r.cause()
        if who is None:
            raise RuntimeError("a death at %.2f with no cause seen" % r.death)
        if who == "box":
            return self.wind(r, max(self.t, r.box_low(self.wound) or self.t))
        if who == "toil":
            return self.flush(r)
        trig = TRIGGER[who]
        if who == "kurbo":
            came = r.became("CCTV.varrowWaiting", "CCTV", True, r.death)
            door = r.value("CCTV.varrowDoorIndex", "CCTV", came)
            goals = (1,) if door == 0 else (-1,)
        else:
            spec = {"zoze": "OboronaKurboZoze.zoze.activeSelf", "zuva": "OboronaKurboZoze.zuva.activeSelf",
                    "boo": "OboronaKurboZoze.by.activeSelf"}[who]
            came = r.became(spec, "VisitorSchedule", True, r.death)
            goals = BACK_VIEWS
        if came is None:
            raise RuntimeError("%s killed at %.2f but was never seen coming" % (who, r.death))
        start = max(self.t, came + self.args.react)
        if start >= r.death - 0.5:
            raise RuntimeError("no time left for %s (came %.2f, kills %.2f, free at %.2f)"
                               % (NAMES[who], came, r.death, self.t))
        self.t = start
        wish = r.value("eatTrigger.rand", trig, self.t)
        fill = r.value("eatTrigger.barHungry.fillAmount", trig, self.t) or 0.0
        left = r.value("eatTrigger.randHungryCount", trig, self.t) or 1
        stock = r.value("Inventory.counts", "Inventory", self.t)
        if wish == GINGERBREAD and stock[GINGERBREAD] == 0 and r.value("Pryanik.activeSelf", "Gingerbread",
                                                                       self.t):
            self.note("%s wishes for gingerbread, and one is on the desk: a tap takes it." % NAMES[who])
            self.take_gingerbread()
            return
        turns = turns_to(self.view, goals) if not self.feeds_open else turns_to(0, goals)
        if stock[wish] > 0:
            slot, n = wish, min(left, stock[wish])
            what = FOODS[wish]
        else:
            # A wrong food adds a share of the amount: the plentiful one.
            slot = max(range(len(stock) - 1), key=lambda k: stock[k])
            if stock[slot] == 0:
                raise RuntimeError("out of food at %.2f" % self.t)
            n = min(3, stock[slot])
            what = "%s (it wishes for %s, none left)" % (FOODS[slot], FOODS[wish])
        note = "%s (bar %.2f) wishes for %s: %s%s x%d" % (
            NAMES[who], fill, FOODS[wish], "turn %s, " % "".join(turns) if turns else "", what, n)
        self.note(note)
        self.face(goals)
        self.throw(slot, n)
        self.answers.append(who)
        self.t += LAND_WAIT - THROW_GAP
        return note

    def wind(self, r, start):
        """Holds the music box's winding button until the bar is full."""
        self.t = max(self.t, start)
        fill = r.box_fill(self.t) or 0.0
        step_s, gain = BOX_STEP
        hold = ((1.0 - fill) / gain + 2) * step_s
        x, y = self.args.wind
        self.note("The music box runs down (bar %.2f): wind it, holding the button %.1f s." % (fill, hold))
        self.at(self.t, "touch 2 down %d %d" % (x, y))
        self.t += hold
        self.at(self.t, "touch 2 up %d %d" % (x, y))
        self.wound = self.t
        self.t += 0.2
        self.answers.append("box")

    def flush(self, r):
        """The dancing monster on camera 6: its feed, then the flush button there."""
        came = r.became("skibidiDopTimer.skibidibool", "DancerTimer", True, r.death)
        self.t = max(self.t, came + self.args.react)
        self.note("The dancer is on: camera 6, and flush it.")
        if not self.feeds_open:
            self.face((0,))
            self.press(CAMERAS, 1.4)
            self.feeds_open = True
            self.followed = r.value("CCTV.lastCamera", "CCTV", self.t)
        if self.followed != 6:
            self.press(CAM_BUTTON % 6, 0.4)
            self.followed = 6
        self.press("@skibidiDopTimer.kickSkibidi", 0.4)
        self.answers.append("toil")

    def take_gingerbread(self):
        self.face((0,))
        self.t += 0.3
        x, y = self.args.gingerbread
        self.at(self.t, "touch 1 down %d %d" % (x, y))
        self.at(self.t + 0.1, "touch 1 up %d %d" % (x, y))
        self.t += 0.3

    def follow(self, r, t, pos):
        """Idle time: the feeds show the enemy's camera, as a player follows it through the house."""
        self.t = max(self.t, t)
        if not self.feeds_open:
            self.note("Time to spare: the cameras, to follow the enemy through the house.")
            if self.view != 0:
                self.face((0,))
            self.press(CAMERAS, 1.4)
            self.feeds_open = True
            self.followed = r.value("CCTV.lastCamera", "CCTV", self.t)
        if pos != self.followed:
            self.press(CAM_BUTTON % pos, 0.3)
            self.followed = pos

    def gingerbread_shows(self, r):
        """When, after the player is free, a gingerbread lies on the desk while the bag has none."""
        for t, on in r.changes("Pryanik.activeSelf", "Gingerbread"):
            if not on:
                continue
            t = max(t + self.args.react, self.t)
            off = next((tt for tt, v in r.changes("Pryanik.activeSelf", "Gingerbread") if tt > t and not v), None)
            stock = r.value("Inventory.counts", "Inventory", t)
            if r.value("Pryanik.activeSelf", "Gingerbread", t) and stock and stock[GINGERBREAD] == 0 and (
                    off is None or off > t + 1.5):
                return t
        return None

    def next_move(self, r):
        """The first step of the enemy onto a camera the feeds do not show, after the player is free."""
        for t, pos in r.changes("CCTV.varrowPosition", "CCTV"):
            if t + self.args.react > self.t and pos is not None and pos < 7 and (
                    pos != self.followed if self.feeds_open else pos >= self.args.follow_near):
                return t + self.args.react, pos
        return None

    def plan(self):
        a = self.args
        self.kitchen(KITCHEN_PLANS[a.kitchen])
        for step in range(a.max_steps):
            r = self.run()
            end = r.win if r.win is not None else a.seconds
            if r.death is not None:
                who = r.cause()
                came = self.came(r, who)
                end = min(end, came + a.react if came is not None else r.death)
            shows = self.gingerbread_shows(r)
            if shows is not None and shows + 2.5 < end and shows < (r.win or a.seconds) - 2:
                self.t = max(self.t, shows)
                self.note("Time to spare, and a gingerbread on the desk: a tap takes it for later.")
                self.take_gingerbread()
                continue
            move = self.next_move(r)
            if move and move[0] + 0.8 < end and move[0] < (r.win or a.seconds) - 2:
                self.follow(r, *move)
                continue
            if r.death is None and r.win is not None:
                for group in a.need:
                    if not any(w in self.answers for w in group.split("|")):
                        raise RuntimeError("won, but %s never needed feeding" % group)
                return r
            if r.death is None:
                raise RuntimeError("no death and no win")
            print("  step %d: death at %.2f (%s), free at %.2f" % (step, r.death, r.cause(), self.t),
                  file=sys.stderr)
            self.answer(r)
        raise RuntimeError("no win after %d steps" % a.max_steps)

# The opening's cooking, (station, the gaps after each press of its action button, comment). Dumplings boil
# for 4 s, the kettle for 5 s (then 1.2 s between cups), a sausage slices in 1.5 s, a sandwich takes 0.6 s,
# a batch of dough 1 s and a pie 0.8 s.
KITCHEN_PLANS = {}
KITCHEN_PLANS["full"] = [
    ("Pelmen", [0.45], "Dumplings on to boil."),
    ("Chai", [0.45], "The kettle on."),
    ("Rezka", [1.7], "A sausage sliced for sandwiches."),
    ("Buter", [0.75] * 6, "Sandwiches."),
    ("Testo", [1.2, 1.2], "Two batches of dough."),
    ("Zharka", [0.9] * 4, "Pies fried."),
    ("Pelmen", [0.45, 0.45], "The dumplings taken out, a second pot on."),
    ("Chai", [1.3] * 5, "Five cups of tea."),
    ("Pelmen", [0.45], "The second pot out."),
]
# Quicker, for nights whose enemy sets off at once: no dough.
KITCHEN_PLANS["quick"] = [
    ("Pelmen", [0.45], "Dumplings on to boil."),
    ("Chai", [0.45], "The kettle on."),
    ("Rezka", [1.7], "A sausage sliced for sandwiches."),
    ("Buter", [0.75] * 4, "Sandwiches."),
    ("Pelmen", [0.45, 0.45], "The dumplings taken out, a second pot on."),
    ("Chai", [1.3] * 5, "Five cups of tea."),
    ("Pelmen", [0.45], "The second pot out."),
]


def write(args, planner, r):
    name = os.path.basename(args.out)
    night = args.lvl - 1
    header = ["# Night %d from scene 2 with \"lvl\" %d (seed %d), played by a player's hands: the kitchen first, then"
              % (night, args.lvl, args.seed),
              "# each hungry one fed from the view that faces it with the food it wishes for, to six o'clock.",
              "# Written by tools/walkthroughs/plan_night.py; regenerate it when the night scene changes."]
    with open(args.out + ".in", "w") as f:
        f.write("\n".join(header) + "\n" + render(planner.lines))
    loads = [i for t, i in r.loads[1:]]
    final = loads[-1] if loads else 2
    with open(args.out + ".expect", "w") as f:
        f.write("# %s: night %d won with no death. Regenerate with\n# tools/walkthroughs/plan_night.py --lvl %d "
                "--seed %d --kitchen %s --follow-near %d --need %s --out tests/walkthroughs/%s\n"
                % (name, night, args.lvl, args.seed, args.kitchen, args.follow_near, shlex.quote(",".join(args.need)),
                   name))
        f.write("scene 2\nset lvl=%d\nseed %d\nseconds %d\n" % (args.lvl, args.seed, args.seconds))
        f.write("loads %d\nfinal %d\n" % (final, final))
        f.write("pref lvl=%d\nno-pref deathCount\n" % (args.lvl + 1))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--lvl", type=int, required=True, help='"lvl" at start (4 = night 3, 6 = night 5)')
    p.add_argument("--out", required=True, help="tests/walkthroughs/NAME (writes NAME.in and NAME.expect)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--seeds", help="A-B: try these seeds until one plans")
    p.add_argument("--seconds", type=int, default=104)
    p.add_argument("--react", type=float, default=0.8, help="seconds a player takes to see a newcomer")
    p.add_argument("--follow-near", default="0",
                   help="the cameras open to follow the enemy once it is on this camera or nearer the doors; a "
                        "comma-separated list tries each for every seed (opening them earlier or later changes "
                        "the night: the feeds draw random numbers)")
    p.add_argument("--need", default="kurbo,zoze|zuva",
                   help="who the plan must feed, comma-separated groups of alternatives (kurbo, zoze, zuva, boo)")
    p.add_argument("--kitchen", choices=sorted(KITCHEN_PLANS), default="full", help="the opening's cooking")
    p.add_argument("--binary", default=BINARY, help="the game binary (default: this tree's release build)")
    p.add_argument("--assets", help="the game's assets folder (default: the binary's own)")
    p.add_argument("--jobs", type=int, default=3, help="seeds planned at once")
    p.add_argument("--max-steps", type=int, default=200)
    p.add_argument("--wind", type=int, nargs=2, default=[266, 478], help="screen point of the music box's button")
    p.add_argument("--gingerbread", type=int, nargs=2, default=[540, 338], help="screen point of the gingerbread")
    args = p.parse_args()
    args.need = [g for g in args.need.split(",") if g]
    args.follow_near_list = [int(v) for v in args.follow_near.split(",")]
    args.features = features(args.binary)
    print("threats beyond the visitors and the enemy: %s" % (", ".join(sorted(args.features)) or "none"),
          file=sys.stderr)
    seeds = [args.seed]
    if args.seeds:
        lo, hi = map(int, args.seeds.split("-"))
        seeds = list(range(lo, hi + 1))
    with multiprocessing.Pool(args.jobs) as pool:
        for seed, planner, r, error in pool.imap(functools.partial(plan_seed, args), seeds):
            if error:
                print("seed %d: %s" % (seed, error), file=sys.stderr)
                continue
            args.seed, args.follow_near = seed, planner.args.follow_near
            write(args, planner, r)
            print("seed %d: won at %.2f, loads %s, fed %s, %d runs" % (seed, r.win, r.loads, planner.answers,
                                                                       planner.runs), file=sys.stderr)
            pool.terminate()
            return 0
    return 1


def plan_seed(args, seed):
    errors = []
    for near in args.follow_near_list:
        args = argparse.Namespace(**vars(args))
        args.seed, args.follow_near = seed, near
        planner = Planner(args)
        try:
            r = planner.plan()
        except RuntimeError as e:
            errors.append("follow from %d: %s (%d runs)" % (near, e, planner.runs))
            continue
        r.events = r.watch = None  # only the summary goes back
        return seed, planner, r, None
    return seed, None, None, "; ".join(errors)

if __name__ == "__main__":
    sys.exit(main())
