#!/usr/bin/env python3
"""Generates the game's models as data: assets/models/*.json, built from the engine's kit of shapes.

Every city kind of assets/city.json, the traffic, the people, the animals and the twenty dinosaurs
of assets/dinosaurs.json get a low-poly model of rigid parts painted from one palette. Models face
+z and stand on y = 0; each fits the size its collider has, so what is seen is what is hit. The
dinosaurs are built from the body plans their names give (a tyrant walks on two legs with a heavy
head, a long-neck on four with a tail as long as its neck, a horned one carries a frill, ...), each
with its own proportions and colours. Moving parts name a pivot and a swing for the walk and run
clips, and a tuck angle for the jump. Also writes models/choice.json (which model each city kind
is drawn with) and ui/sprites.json (the interface pictures).

Run: tools/gen_models.py   (writes into assets/; the result is checked in)
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

PALETTE = {
    "asphalt": "#4A4E54", "pavement": "#A9A79E", "grass": "#6FA356", "grass_dark": "#5C8E47", "line": "#EDE7CF",
    "wall_cream": "#E9DDBF", "wall_brick": "#B4573F", "wall_blue": "#8DB3CF", "wall_mint": "#A8D5B5",
    "wall_grey": "#C2C4C6", "roof_red": "#A8402F", "roof_slate": "#4F5C6B", "roof_brown": "#7A4E31",
    "roof_green": "#3F7A5A", "window": "#3B5F86", "door": "#6B4226", "trim": "#F4F1E8",
    "wood": "#9C6B3F", "wood_dark": "#6E4A2A", "metal": "#9AA3AB", "metal_dark": "#5E666E", "iron": "#3A3F45",
    "red": "#D0392B", "yellow": "#F1C232", "orange": "#E67E22", "blue": "#2F6DB5", "white": "#F3F3F0",
    "black": "#26282B", "green": "#3E8E41", "leaf": "#4F9A3A", "leaf_dark": "#3C7A2E", "leaf_light": "#7DBA4A",
    "trunk": "#7B5435", "palm": "#5FA14A", "sand": "#D8C690", "cardboard": "#C59A5B", "bag": "#2E3A36",
    "glass": "#A9D6E5", "water": "#3E7CB1", "skin": "#E0AC80", "skin_dark": "#9C6A44", "hair": "#3B2A1E",
    "shirt1": "#D84A4A", "shirt2": "#3E7FC1", "shirt3": "#F0B83C", "shirt4": "#6BAA5C", "pants": "#34425A",
    "jeans": "#4A6A9A", "shoe": "#2A2522", "fur_brown": "#8A5A34", "fur_tan": "#C89A62", "fur_dark": "#4B3425",
    "wool": "#EFEBE0", "zebra_white": "#F2F0EA", "zebra_black": "#2A2A2A", "cow_white": "#F1EFE8",
    "cow_patch": "#3B3430", "hoof": "#3A302A", "antler": "#D9C7A0", "nose": "#E7A0A0",
    "marker_red": "#FF4A3D", "marker_gold": "#FFD24A", "arrow": "#33E0FF", "tanker": "#E8E6E0",
    "boat_hull": "#F4F2EC", "boat_stripe": "#C23B32", "school": "#E3B04B", "taxi": "#F5C518",
    "car1": "#C8362E", "car2": "#2F6DB5", "car3": "#E8E6E0", "car4": "#3E8E5A", "tyre": "#1F2124",
    "fan_white": "#EDEFF1", "edge": "#8E8A80",
    # dinosaurs
    "rex_green": "#5E8C3A", "rex_belly": "#C9C08A", "teeth": "#F4F0E0", "eye": "#1A1A1A",
    "steg_olive": "#7C8B45", "steg_plate": "#C0643A", "tri_brown": "#9B6B45", "tri_frill": "#C98B4E",
    "raptor_sand": "#C7A15A", "raptor_stripe": "#7A5632", "anky_grey": "#7D7A6A", "anky_spike": "#D8D0B4",
    "spino_red": "#A2553D", "spino_sail": "#D98A4A", "allo_orange": "#C07A3A", "carno_red": "#B2452F",
    "pachy_blue": "#5E7FA3", "pachy_dome": "#D8C8A8", "dilo_teal": "#3F8A7E", "dilo_crest": "#E0603C",
    "bary_khaki": "#8F8A52", "giga_grey": "#6E6A66", "iggy_green": "#6E9A5A", "para_purple": "#7D5E94",
    "para_crest": "#E3B34C", "bronto_grey": "#8A8F86", "brachio_teal": "#6E9C9A", "thera_brown": "#8C6A4E",
    "thera_claw": "#EEE6D0", "utah_rust": "#A85C36", "mega_brown": "#7B5A3A", "titan_stone": "#A39D8C",
}


def shape(kind, at=(0, 0, 0), color="white", rot=None, mirror=False, **kw):
    s = {"shape": kind, "at": [round(v, 3) for v in at], "color": color}
    if rot:
        s["rot"] = [round(v, 2) for v in rot]
    if mirror:
        s["mirror"] = True
    for k, v in kw.items():
        if isinstance(v, (list, tuple)):
            s[k] = [x if isinstance(x, list) else round(x, 3) for x in v]
        else:
            s[k] = round(v, 3) if isinstance(v, float) else v
    return s


def box(size, at, color, **kw):
    return shape("box", at, color, size=size, **kw)


def plate(size, at, color, **kw):
    """A flat rectangle facing +z (turn it with rot): a pane or a marking laid on a closed shape."""
    return shape("plate", at, color, size=size, **kw)


def bevel(size, at, color, b=0.1, **kw):
    return shape("bevel", at, color, size=size, bevel=b, **kw)


def taper(size, at, color, top=(0.5, 0.5), **kw):
    return shape("taper", at, color, size=size, top=list(top), **kw)


def cyl(r, h, at, color, sides=8, top=None, **kw):
    extra = {} if top is None else {"topRadius": top}
    return shape("cylinder", at, color, radius=r, height=h, sides=sides, **extra, **kw)


def cone(r, h, at, color, sides=8, **kw):
    return shape("cone", at, color, radius=r, height=h, sides=sides, **kw)


def sphere(size, at, color, detail=1, jitter=0.0, seed=1, **kw):
    return shape("sphere", at, color, size=size, detail=detail, jitter=jitter, seed=seed, **kw)


def extrude(points, depth, at, color, **kw):
    return shape("extrude", at, color, points=[[round(x, 3), round(y, 3)] for x, y in points], depth=depth, **kw)


def part(name, shapes, pivot=None, swing=None, tuck=None, mirror=None):
    p = {"name": name, "shapes": shapes}
    if pivot is not None:
        p["pivot"] = [round(v, 3) for v in pivot]
    if swing:
        p["swing"] = swing
    if tuck is not None:
        p["tuck"] = tuck
    if mirror:
        p["mirror"] = mirror
    return p


def still(shapes):
    return {"parts": [part("body", shapes)]}


# --- the city -------------------------------------------------------------------------------------

def house(wall, roof, floors_style, seed):
    w, h, d = 12, 9, 12
    body_h = 5.6 if floors_style != "flat" else 8.4
    s = [box([w, body_h, d], (0, body_h / 2, 0), wall)]
    if floors_style == "flat":
        s.append(box([w + 0.4, 0.5, d + 0.4], (0, body_h + 0.25, 0), roof))
        s.append(box([2.5, 0.8, 2.5], (2.5, body_h + 0.9, -2), "metal"))
    elif floors_style == "hip":
        s.append(taper([w + 0.6, h - body_h, d + 0.6], (0, body_h + (h - body_h) / 2, 0), roof, top=(0.15, 0.55)))
    else:
        s.append(extrude([(-w / 2 - 0.4, 0), (w / 2 + 0.4, 0), (0, h - body_h)], d + 0.4, (0, body_h, 0), roof,
                         rot=(0, 0, 0)))
    # windows on the front and back, a door in front; a pane is a plate just off its wall
    rows = [1.8, 4.2] if floors_style != "flat" else [1.8, 4.4, 7.0]
    for y in rows:
        for x in (-3.6, 0.0, 3.6):
            if y == rows[0] and x == 0.0:
                continue
            s.append(plate([1.6, 1.3], (x, y, d / 2 + 0.08), "window"))
            s.append(plate([1.6, 1.3], (x, y, -d / 2 - 0.08), "window", rot=(0, 180, 0)))
        s.append(plate([1.6, 1.3], (w / 2 + 0.08, y, 2.5), "window", rot=(0, 90, 0), mirror=True))
    s.append(box([1.6, 2.6, 0.15], (0, 1.3, d / 2 + 0.05), "door"))
    s.append(box([3, 0.25, 1.5], (0, 2.8, d / 2 + 0.7), "trim"))
    return still(s)


def tree(kind):
    if kind == "palm":
        return still([cyl(0.22, 6.2, (0, 3.1, 0), "trunk", sides=6, top=0.16),
                      sphere([3.6, 1.2, 3.6], (0, 6.5, 0), "palm", detail=0, jitter=0.2, seed=5)])
    if kind == "big":
        return still([cyl(0.45, 4, (0, 2, 0), "trunk", sides=6, top=0.32),
                      sphere([4.2, 4.0, 4.2], (0, 5.6, 0), "leaf", jitter=0.15, seed=7),
                      sphere([2.6, 2.4, 2.6], (0.6, 7.6, 0.3), "leaf_light", detail=0, jitter=0.1, seed=8)])
    if kind == "tall":
        return still([cyl(0.3, 3, (0, 1.5, 0), "trunk", sides=6),
                      cone(1.3, 4.5, (0, 5.0, 0), "leaf_dark", sides=7),
                      cone(1.0, 4.0, (0, 7.8, 0), "leaf_dark", sides=7),
                      cone(0.7, 3.0, (0, 9.6, 0), "leaf", sides=7)])
    return still([cyl(0.5, 2.2, (0, 1.1, 0), "trunk", sides=6),
                  sphere([5.0, 4.0, 5.0], (0, 3.9, 0), "leaf_light", jitter=0.18, seed=11)])


def vehicle(body, roof=None, sign=False, van=False):
    w, h, l = 2, 1.6, 4.5
    s = [bevel([w, 0.75, l], (0, 0.7, 0), body, b=0.18)]
    if van:
        s.append(bevel([w * 0.96, 0.75, l * 0.8], (0, 1.22, -0.35), body, b=0.12))
        s.append(box([w * 0.9, 0.45, 0.1], (0, 1.28, l * 0.5 - 0.92), "glass"))
    else:
        s.append(taper([w * 0.9, 0.6, l * 0.5], (0, 1.3, -0.2), roof or body, top=(0.9, 0.75)))
        s.append(box([w * 0.84, 0.4, 0.08], (0, 1.3, 0.98), "glass", rot=(-30, 0, 0)))
    for z in (-1.45, 1.45):
        s.append(cyl(0.36, 0.3, (w / 2 - 0.1, 0.36, z), "tyre", sides=10, rot=(0, 0, 90), mirror=True))
    s.append(box([0.5, 0.2, 0.06], (0.6, 0.8, l / 2), "yellow", mirror=True))
    if sign:
        s.append(box([0.7, 0.25, 0.35], (0, 1.72, -0.2), "white"))
    return still(s)


def bus():
    w, h, l = 2.6, 3.2, 11
    s = [bevel([w, 2.6, l], (0, 1.7, 0), "yellow", b=0.2), box([w + 0.04, 0.9, l * 0.9], (0, 2.1, 0), "glass")]
    for z in (-3.3, 3.3):
        s.append(cyl(0.5, 0.35, (w / 2 - 0.1, 0.5, z), "tyre", sides=10, rot=(0, 0, 90), mirror=True))
    return still(s)


def oil_tanker():
    s = [bevel([2.5, 1.9, 2.4], (0, 1.35, 3.2), "red", b=0.15), box([2.3, 0.7, 0.1], (0, 1.85, 4.42), "glass"),
         box([2.4, 0.5, 8.6], (0, 0.6, -0.3), "metal_dark"),
         cyl(1.15, 5.6, (0, 1.9, -1.3), "tanker", sides=12, rot=(90, 0, 0)),
         box([0.5, 0.3, 5.0], (0, 3.05, -1.3), "metal")]
    for z in (3.2, -0.2, -3.0):
        s.append(cyl(0.5, 0.4, (1.05, 0.5, z), "tyre", sides=10, rot=(0, 0, 90), mirror=True))
    return still(s)


def boat():
    hull = [(-1.5, 0.6), (1.5, 0.6), (1.1, -0.6), (-1.1, -0.6)]
    return still([extrude(hull, 6.2, (0, 0.6, -0.3), "boat_hull", rot=(0, 0, 0)),
                  cone(1.5, 1.4, (0, 0.95, 3.3), "boat_hull", sides=4, rot=(90, 45, 0)),
                  box([3.02, 0.25, 6.0], (0, 0.55, -0.3), "boat_stripe"),
                  bevel([1.8, 0.9, 2.2], (0, 1.6, -1.0), "white", b=0.15),
                  box([1.6, 0.35, 0.08], (0, 1.75, 0.12), "glass")])


def train_engine():
    s = [bevel([3, 3.3, 12], (0, 2.35, 0), "blue", b=0.25), box([3.04, 0.8, 10.5], (0, 2.9, 0), "glass"),
         box([2.6, 0.7, 12], (0, 0.35, 0), "iron"), box([1.2, 0.4, 1.2], (0, 4.2, 3.5), "metal_dark")]
    return still(s)


def train_wagon():
    s = [bevel([3, 2.8, 11], (0, 2.1, 0), "car3", b=0.2), box([3.04, 0.7, 9.5], (0, 2.6, 0), "glass"),
         box([2.6, 0.7, 11], (0, 0.35, 0), "iron"), box([3.04, 0.25, 11], (0, 1.5, 0), "blue")]
    return still(s)


def people(shirt, trousers, skin="skin"):
    # Head and body ride with the hips; the legs and the arms swing.
    return {
        "die": "flatten", "bob": 0.05, "walkRate": 1.6, "runRate": 2.6,
        "clips": {"triggers": {"DieAnim": "die"}},
        "parts": [
            part("body", [bevel([0.46, 0.62, 0.28], (0, 1.2, 0), shirt, b=0.06),
                          sphere([0.3, 0.34, 0.3], (0, 1.68, 0), skin, detail=0),
                          box([0.32, 0.1, 0.32], (0, 1.82, -0.01), "hair")]),
            part("leg", [box([0.16, 0.88, 0.2], (0.11, 0.45, 0), trousers), box([0.17, 0.1, 0.28], (0.11, 0.05, 0.05), "shoe")],
                 pivot=(0.11, 0.9, 0), swing={"axis": [1, 0, 0], "amp": 32, "phase": 0}, tuck=-30,
                 mirror={"phase": 0.5}),
            part("arm", [box([0.12, 0.56, 0.14], (0.3, 1.2, 0), shirt), sphere([0.11, 0.11, 0.11], (0.3, 0.9, 0), skin, detail=0)],
                 pivot=(0.3, 1.45, 0), swing={"axis": [1, 0, 0], "amp": 28, "phase": 0.5}, tuck=-60,
                 mirror={"phase": 0.0}),
        ]}


def quadruped(w, h, l, body_color, legs_color, head, extras=(), neck_up=0.55, tail=True, die="tip", seed=3,
              belly=None, leg_thick=0.22):
    """A four-legged animal of bounding size w, h, l (facing +z)."""
    leg_h = h * 0.45
    body_h = h * 0.38
    body_y = leg_h + body_h / 2
    body_l = l * 0.62
    parts = [
        part("body", [bevel([w * 0.8, body_h, body_l], (0, body_y, -l * 0.05), body_color, b=min(w, h) * 0.12)]
             + ([box([w * 0.6, 0.05, body_l * 0.8], (0, leg_h + 0.02, -l * 0.05), belly)] if belly else [])
             + list(extras)),
        part("head", head, pivot=(0, body_y + body_h * 0.3, body_l / 2 - l * 0.05),
             swing={"axis": [1, 0, 0], "amp": 6, "phase": 0.25}),
    ]
    lx, lz = w * 0.28, body_l * 0.38
    for name, z, ph in (("front_leg", lz - l * 0.05, 0.0), ("back_leg", -lz - l * 0.05, 0.5)):
        parts.append(part(name, [box([w * leg_thick, leg_h + 0.05, w * leg_thick], (lx, leg_h / 2, z), legs_color),
                                 box([w * leg_thick * 1.05, 0.12, w * leg_thick * 1.1], (lx, 0.06, z), "hoof")],
                          pivot=(lx, leg_h, z), swing={"axis": [1, 0, 0], "amp": 26, "phase": ph}, tuck=-25,
                          mirror={"phase": ph + 0.5}))
    if tail:
        parts.append(part("tail", [taper([w * 0.12, w * 0.12, l * 0.22], (0, body_y + body_h * 0.2, -l * 0.05 - body_l / 2 - l * 0.09),
                                         body_color, top=(0.5, 0.5), rot=(-25, 0, 0))],
                          pivot=(0, body_y + body_h * 0.3, -l * 0.05 - body_l / 2),
                          swing={"axis": [0, 1, 0], "amp": 14, "phase": 0.1}))
    return {"die": die, "bob": 0.05 * h, "walkRate": 1.4, "runRate": 2.6, "clips": {"triggers": {"DieAnim": "die"}},
            "parts": parts}


def animal(kind):
    if kind == "stag":
        w, h, l = 1.0, 1.6, 2.0
        head = [bevel([0.3, 0.34, 0.52], (0, 1.32, 0.9), "fur_brown", b=0.06),
                box([0.05, 0.5, 0.05], (0.12, 1.7, 0.8), "antler", rot=(0, 0, -20), mirror=True),
                box([0.05, 0.05, 0.28], (0.2, 1.85, 0.85), "antler", mirror=True)]
        return quadruped(w, h, l, "fur_brown", "fur_brown", head, belly="fur_tan")
    if kind == "zebra":
        w, h, l = 1.0, 1.6, 2.2
        stripes = [box([0.82, 0.07, 0.08], (0, 1.02, z), "zebra_black") for z in (-0.6, -0.3, 0.0, 0.3, 0.55)]
        head = [bevel([0.28, 0.34, 0.6], (0, 1.3, 1.0), "zebra_white", b=0.06), box([0.06, 0.2, 0.5], (0, 1.55, 0.8), "zebra_black")]
        return quadruped(w, h, l, "zebra_white", "zebra_white", head, extras=stripes)
    if kind == "sheep":
        w, h, l = 0.8, 1.0, 1.3
        head = [bevel([0.26, 0.28, 0.32], (0, 0.78, 0.6), "fur_dark", b=0.05)]
        return quadruped(w, h, l, "wool", "fur_dark", head, extras=[sphere([0.72, 0.5, 0.85], (0, 0.68, -0.05), "wool", jitter=0.12, seed=4)],
                         tail=False, leg_thick=0.16)
    if kind == "cow":
        w, h, l = 1.0, 1.6, 2.4
        patches = [box([0.84, 0.3, 0.4], (0, 1.1, -0.3), "cow_patch"), box([0.84, 0.25, 0.3], (0, 0.95, 0.4), "cow_patch")]
        head = [bevel([0.36, 0.36, 0.5], (0, 1.18, 1.1), "cow_white", b=0.06), box([0.3, 0.16, 0.14], (0, 1.04, 1.36), "nose"),
                box([0.08, 0.08, 0.2], (0.16, 1.42, 1.02), "antler", rot=(0, 40, 0), mirror=True)]
        return quadruped(w, h, l, "cow_white", "cow_white", head, extras=patches)
    if kind == "bear":
        w, h, l = 1.2, 1.5, 2.0
        head = [sphere([0.55, 0.5, 0.55], (0, 1.15, 0.85), "fur_dark", detail=0, jitter=0.05),
                box([0.24, 0.2, 0.2], (0, 1.08, 1.12), "fur_tan"), sphere([0.14, 0.14, 0.1], (0.18, 1.42, 0.8), "fur_dark", detail=0, mirror=True)]
        return quadruped(w, h, l, "fur_dark", "fur_dark", head, tail=False, leg_thick=0.3)
    raise ValueError(kind)


# --- the dinosaurs ----------------------------------------------------------------------------------

def biped(w, h, l, c, belly, head_len=0.22, head_h=0.18, neck=0.12, arms=0.12, tail_len=0.45, upright=0.0,
          extras=(), head_extras=(), bulky=1.0, claws=False, jaw_color="teeth"):
    """Two legs, a body leaning forwards, a tail balancing a head on a short neck."""
    hip_y = h * (0.42 + upright * 0.1)
    leg_w = w * 0.26 * bulky
    body_l = l * 0.36
    body_h = h * (0.30 + upright * 0.1) * bulky
    body_z = l * 0.05
    head_y = h * (0.78 + upright * 0.1)
    head_z = body_z + body_l * 0.5 + l * neck + l * head_len * 0.4
    tail_z0 = body_z - body_l * 0.5
    parts = [
        part("body", [bevel([w * 0.7 * bulky, body_h, body_l], (0, hip_y + body_h * 0.35, body_z), c, b=w * 0.1, rot=(-8 - upright * 30, 0, 0)),
                      box([w * 0.5, body_h * 0.4, body_l * 0.8], (0, hip_y + body_h * 0.05, body_z + body_l * 0.05), belly),
                      taper([w * 0.38, h * 0.16, l * neck * 1.5], (0, (hip_y + head_y) / 2 + h * 0.05, body_z + body_l * 0.5 + l * neck * 0.4), c,
                            top=(0.8, 0.8), rot=(-35 - upright * 20, 0, 0))] + list(extras)),
        part("head", [bevel([w * 0.34, h * head_h, l * head_len], (0, head_y, head_z), c, b=w * 0.05),
                      box([w * 0.3, h * head_h * 0.3, l * head_len * 0.8], (0, head_y - h * head_h * 0.55, head_z + l * head_len * 0.05), belly),
                      box([w * 0.31, h * 0.02, l * head_len * 0.6], (0, head_y - h * head_h * 0.35, head_z + l * head_len * 0.15), jaw_color),
                      sphere([w * 0.06, w * 0.06, w * 0.06], (w * 0.17, head_y + h * head_h * 0.2, head_z + l * head_len * 0.15), "eye", detail=0, mirror=True)]
             + list(head_extras),
             pivot=(0, head_y - h * 0.05, head_z - l * head_len * 0.5), swing={"axis": [1, 0, 0], "amp": 7, "phase": 0.2}, tuck=-10),
        part("tail", [taper([w * 0.42, h * 0.16, l * tail_len * 0.5], (0, hip_y + h * 0.06, tail_z0 - l * tail_len * 0.25), c, top=(0.55, 0.55), rot=(5, 0, 0))],
             pivot=(0, hip_y + h * 0.08, tail_z0), swing={"axis": [0, 1, 0], "amp": 8, "phase": 0.0}, tuck=6),
        part("tail_tip", [taper([w * 0.22, h * 0.09, l * tail_len * 0.5], (0, hip_y + h * 0.02, tail_z0 - l * tail_len * 0.75), c, top=(0.15, 0.15), rot=(5, 0, 0))],
             pivot=(0, hip_y + h * 0.03, tail_z0 - l * tail_len * 0.5), swing={"axis": [0, 1, 0], "amp": 16, "phase": 0.15}, tuck=10),
        part("leg", [bevel([leg_w, hip_y * 0.62, leg_w * 1.3], (w * 0.24, hip_y * 0.66, body_z - l * 0.02), c, b=leg_w * 0.2),
                     box([leg_w * 0.7, hip_y * 0.45, leg_w * 0.7], (w * 0.24, hip_y * 0.25, body_z - l * 0.06), c),
                     box([leg_w * 1.1, hip_y * 0.07, leg_w * 1.9], (w * 0.24, hip_y * 0.035, body_z + leg_w * 0.3), belly)],
             pivot=(w * 0.24, hip_y, body_z), swing={"axis": [1, 0, 0], "amp": 30, "phase": 0.0}, tuck=-40, mirror={"phase": 0.5}),
        part("arm", [box([w * 0.08 * bulky, h * arms, w * 0.08 * bulky], (w * 0.22, hip_y + body_h * 0.3, body_z + body_l * 0.45), c, rot=(30, 0, 0))]
             + ([box([w * 0.03, h * arms * 0.8, w * 0.05], (w * 0.22, hip_y + body_h * 0.3 - h * arms * 0.8, body_z + body_l * 0.5 + h * arms * 0.3), "thera_claw", rot=(40, 0, 0))] if claws else []),
             pivot=(w * 0.22, hip_y + body_h * 0.3 + h * arms * 0.4, body_z + body_l * 0.42), swing={"axis": [1, 0, 0], "amp": 14, "phase": 0.5},
             tuck=-30, mirror={"phase": 0.0}),
    ]
    return {"die": "tip", "bob": h * 0.025, "walkRate": 1.0, "runRate": 1.9,
            "clips": {"param": "AnimCount", "values": ["idle", "walk", "run"], "triggers": {"DieAnim": "die", "Jump": "jump"}},
            "parts": parts}


def four_legs(w, h, l, c, belly, neck_len=0.1, neck_up=0.0, head_len=0.12, tail_len=0.35, body_h=0.45, leg=0.4,
              extras=(), head_extras=(), tail_extras=(), front_taller=0.0):
    """Four legs under a heavy body; a neck from short to very long, and a tail."""
    leg_h = h * leg
    bh = h * body_h
    body_l = l * (0.42 if neck_len < 0.2 else 0.3)
    body_z = l * (0.0 if neck_len < 0.2 else 0.02)
    body_y = leg_h + bh * 0.42 + h * front_taller * 0.1
    neck_base = (0, body_y + bh * 0.2, body_z + body_l * 0.45)
    head_y = min(h * 0.92, neck_base[1] + l * neck_len * neck_up + h * 0.02) if neck_len > 0.2 else body_y + bh * 0.1
    head_z = body_z + body_l * 0.5 + l * neck_len * (1 - neck_up * 0.5) + l * head_len * 0.5
    neck_mid_y = (neck_base[1] + head_y) / 2
    neck_mid_z = (neck_base[2] + head_z - l * head_len * 0.5) / 2
    neck_span = ((head_y - neck_base[1]) ** 2 + (head_z - l * head_len * 0.5 - neck_base[2]) ** 2) ** 0.5
    neck_pitch = -math.degrees(math.atan2(head_y - neck_base[1], max(head_z - l * head_len * 0.5 - neck_base[2], 0.01)))
    tail_z0 = body_z - body_l * 0.5
    parts = [
        part("body", [bevel([w * 0.85, bh, body_l], (0, body_y, body_z), c, b=min(w, bh) * 0.18),
                      box([w * 0.65, bh * 0.3, body_l * 0.85], (0, body_y - bh * 0.38, body_z), belly)] + list(extras)),
        part("neck", [taper([w * 0.34, w * 0.34, max(neck_span, 0.2)], (0, neck_mid_y, neck_mid_z), c, top=(0.65, 0.65), rot=(neck_pitch, 0, 0))],
             pivot=neck_base, swing={"axis": [0, 1, 0], "amp": 4, "phase": 0.3}),
        part("head", [bevel([w * 0.3, w * 0.26, l * head_len], (0, head_y, head_z), c, b=w * 0.04),
                      sphere([w * 0.06, w * 0.06, w * 0.06], (w * 0.15, head_y + w * 0.06, head_z + l * head_len * 0.1), "eye", detail=0, mirror=True)]
             + list(head_extras),
             pivot=(0, head_y, head_z - l * head_len * 0.5), swing={"axis": [1, 0, 0], "amp": 6, "phase": 0.2}),
        part("tail", [taper([w * 0.36, w * 0.3, l * tail_len * 0.55], (0, body_y + bh * 0.05, tail_z0 - l * tail_len * 0.27), c, top=(0.5, 0.5), rot=(8, 0, 0))]
             + list(tail_extras[:1]),
             pivot=(0, body_y + bh * 0.1, tail_z0), swing={"axis": [0, 1, 0], "amp": 9, "phase": 0.0}),
        part("tail_tip", [taper([w * 0.18, w * 0.15, l * tail_len * 0.5], (0, body_y - bh * 0.12, tail_z0 - l * tail_len * 0.78), c, top=(0.15, 0.15), rot=(10, 0, 0))]
             + list(tail_extras[1:]),
             pivot=(0, body_y - bh * 0.05, tail_z0 - l * tail_len * 0.53), swing={"axis": [0, 1, 0], "amp": 16, "phase": 0.12}),
    ]
    lw = w * 0.22
    for name, z, ph, extra in (("front_leg", body_z + body_l * 0.36, 0.0, front_taller), ("back_leg", body_z - body_l * 0.36, 0.5, 0.0)):
        top = leg_h + h * extra * 0.1
        parts.append(part(name, [bevel([lw, top + bh * 0.2, lw * 1.1], (w * 0.3, (top + bh * 0.2) / 2, z), c, b=lw * 0.2),
                                 box([lw * 1.1, 0.06 * h, lw * 1.3], (w * 0.3, 0.03 * h, z + lw * 0.1), belly)],
                          pivot=(w * 0.3, top, z), swing={"axis": [1, 0, 0], "amp": 22, "phase": ph}, tuck=-20,
                          mirror={"phase": ph + 0.5}))
    return {"die": "tip", "bob": h * 0.015, "walkRate": 0.9, "runRate": 1.7,
            "clips": {"param": "AnimCount", "values": ["idle", "walk", "run"], "triggers": {"DieAnim": "die", "Jump": "jump"}},
            "parts": parts}


def dinosaurs(sizes):
    d = {}
    S = lambda name: sizes[name]
    w, h, l = S("trex")
    d["trex"] = biped(w, h, l, "rex_green", "rex_belly", head_len=0.2, head_h=0.2, arms=0.08, bulky=1.1)
    w, h, l = S("allosaurus")
    d["allosaurus"] = biped(w, h, l, "allo_orange", "rex_belly", head_len=0.18, head_h=0.16, arms=0.13,
                            head_extras=[box([w * 0.05, h * 0.05, l * 0.05], (w * 0.1, h * 0.88, l * 0.42), "allo_orange", mirror=True)])
    w, h, l = S("carnotaurus")
    d["carnotaurus"] = biped(w, h, l, "carno_red", "rex_belly", head_len=0.15, head_h=0.17, arms=0.05,
                             head_extras=[cone(w * 0.05, h * 0.1, (w * 0.12, h * 0.92, l * 0.38), "anky_spike", sides=5, rot=(0, 0, -30), mirror=True)])
    w, h, l = S("giganotosaurus")
    d["giganotosaurus"] = biped(w, h, l, "giga_grey", "rex_belly", head_len=0.2, head_h=0.17, arms=0.1, bulky=1.05)
    w, h, l = S("megalosaurus")
    d["megalosaurus"] = biped(w, h, l, "mega_brown", "fur_tan", head_len=0.18, head_h=0.16, arms=0.13)
    w, h, l = S("baryonyx")
    d["baryonyx"] = biped(w, h, l, "bary_khaki", "rex_belly", head_len=0.26, head_h=0.1, arms=0.16, claws=True)
    w, h, l = S("spinosaurus")
    sail = extrude([(-0.5, 0), (0.5, 0), (0.32, 0.5), (0.0, 0.62), (-0.3, 0.5)], w * 0.06, (0, h * 0.62, l * 0.05), "spino_sail")
    sail["points"] = [[round(x * l * 0.5, 3), round(y * h * 0.5, 3)] for x, y in [(-0.5, 0), (0.5, 0), (0.32, 0.5), (0.0, 0.62), (-0.3, 0.5)]]
    sail["rot"] = [0, 90, 0]
    d["spinosaurus"] = biped(w, h, l, "spino_red", "rex_belly", head_len=0.24, head_h=0.1, arms=0.16, extras=[sail])
    w, h, l = S("dilophosaurus")
    crest = [extrude([(0, 0), (0.5, 0), (0.15, 0.4)], w * 0.04, (w * 0.06, h * 0.86, l * 0.36), "dilo_crest", rot=(0, -90, 0), mirror=True)]
    for c in crest:
        c["points"] = [[round(x * l * 0.2, 3), round(y * h * 0.3, 3)] for x, y in [(0, 0), (1, 0), (0.3, 0.8)]]
    d["dilophosaurus"] = biped(w, h, l, "dilo_teal", "rex_belly", head_len=0.16, head_h=0.12, arms=0.14, head_extras=crest)
    w, h, l = S("velociraptor")
    d["velociraptor"] = biped(w, h, l, "raptor_sand", "white", head_len=0.16, head_h=0.12, arms=0.16, tail_len=0.5, claws=True,
                              extras=[box([w * 0.72, h * 0.04, l * 0.1], (0, h * 0.62, l * z), "raptor_stripe") for z in (0.0, 0.08, -0.08)])
    w, h, l = S("utahraptor")
    d["utahraptor"] = biped(w, h, l, "utah_rust", "raptor_sand", head_len=0.16, head_h=0.12, arms=0.17, tail_len=0.5, claws=True,
                            extras=[box([w * 0.72, h * 0.04, l * 0.1], (0, h * 0.62, l * z), "raptor_stripe") for z in (0.02, -0.06)])
    w, h, l = S("therizinosaurus")
    d["therizinosaurus"] = biped(w, h, l, "thera_brown", "fur_tan", head_len=0.1, head_h=0.08, neck=0.2, arms=0.3, upright=1.0,
                                 claws=True, bulky=1.2)
    w, h, l = S("pachycephalo")
    d["pachycephalo"] = biped(w, h, l, "pachy_blue", "white", head_len=0.16, head_h=0.2, arms=0.1, upright=0.5,
                              head_extras=[sphere([w * 0.4, h * 0.18, l * 0.14], (0, h * 0.93, l * 0.4), "pachy_dome", detail=0)])
    w, h, l = S("iguanodon")
    d["iguanodon"] = biped(w, h, l, "iggy_green", "fur_tan", head_len=0.14, head_h=0.11, neck=0.16, arms=0.22, upright=0.6, bulky=1.1)
    w, h, l = S("parasaurolophus")
    crest = taper([w * 0.08, w * 0.1, l * 0.22], (0, h * 0.98, l * 0.31), "para_crest", top=(0.6, 0.6), rot=(-30, 0, 0))
    d["parasaurolophus"] = biped(w, h, l, "para_purple", "fur_tan", head_len=0.12, head_h=0.1, neck=0.16, arms=0.2, upright=0.6,
                                 head_extras=[crest], bulky=1.05)
    w, h, l = S("stegosaurus")
    plates = []
    for i, z in enumerate([-0.28, -0.16, -0.04, 0.08, 0.2]):
        size = 0.75 - abs(z + 0.04) * 1.3
        pts = [(-0.25 * size, 0), (0.25 * size, 0), (0, 0.5 * size)]
        plates.append(extrude([(x * l * 0.5, y * h * 0.8) for x, y in pts], w * 0.05, (w * 0.08 * (1 if i % 2 else -1), h * 0.72, l * z), "steg_plate",
                              rot=(0, 90, 0)))
    spikes = [cone(w * 0.05, l * 0.08, (w * 0.12, h * 0.4, -l * 0.38), "anky_spike", sides=5, rot=(-60, 0, -30), mirror=True),
              cone(w * 0.05, l * 0.08, (w * 0.08, h * 0.32, -l * 0.44), "anky_spike", sides=5, rot=(-60, 0, -40), mirror=True)]
    d["stegosaurus"] = four_legs(w, h, l, "steg_olive", "rex_belly", neck_len=0.08, head_len=0.1, tail_len=0.42, body_h=0.5,
                                 leg=0.36, extras=plates, tail_extras=[spikes[0], spikes[1]])
    w, h, l = S("triceratops")
    frill = [extrude([(-0.5, 0), (0.5, 0), (0.4, 0.5), (0, 0.62), (-0.4, 0.5)], l * 0.03, (0, h * 0.5, l * 0.3), "tri_frill", rot=(-30, 0, 0))]
    frill[0]["points"] = [[round(x * w * 1.0, 3), round(y * h * 0.7, 3)] for x, y in [(-0.5, 0), (0.5, 0), (0.4, 0.5), (0, 0.62), (-0.4, 0.5)]]
    horns = [cone(w * 0.05, l * 0.12, (w * 0.12, h * 0.62, l * 0.42), "anky_spike", sides=5, rot=(70, 0, 0), mirror=True),
             cone(w * 0.05, l * 0.06, (0, h * 0.5, l * 0.47), "anky_spike", sides=5, rot=(60, 0, 0))]
    d["triceratops"] = four_legs(w, h, l, "tri_brown", "fur_tan", neck_len=0.05, head_len=0.16, tail_len=0.3, body_h=0.5, leg=0.36,
                                 head_extras=frill + horns)
    w, h, l = S("ankylosaurus")
    armour = [cone(w * 0.04, h * 0.12, (w * 0.42, h * 0.55, l * z), "anky_spike", sides=4, rot=(0, 0, -70), mirror=True) for z in (-0.15, 0.0, 0.15)]
    armour += [sphere([w * 0.2, h * 0.1, l * 0.08], (w * 0.2 * s, h * 0.8, l * z), "anky_spike", detail=0) for z in (-0.12, 0.05) for s in (-1, 1)]
    club = [sphere([w * 0.3, h * 0.22, l * 0.1], (0, h * 0.3, -l * 0.48), "anky_spike", detail=0, jitter=0.1)]
    d["ankylosaurus"] = four_legs(w, h, l, "anky_grey", "anky_spike", neck_len=0.04, head_len=0.12, tail_len=0.38, body_h=0.5,
                                  leg=0.3, extras=armour, tail_extras=[club[0]])
    w, h, l = S("brontosaurus")
    d["brontosaurus"] = four_legs(w, h, l, "bronto_grey", "rex_belly", neck_len=0.3, neck_up=0.75, head_len=0.06, tail_len=0.42,
                                  body_h=0.3, leg=0.33)
    w, h, l = S("brachiosaurus")
    d["brachiosaurus"] = four_legs(w, h, l, "brachio_teal", "rex_belly", neck_len=0.3, neck_up=1.5, head_len=0.06, tail_len=0.3,
                                   body_h=0.24, leg=0.3, front_taller=1.0)
    w, h, l = S("titanosaurus")
    bumps = [sphere([w * 0.25, h * 0.05, l * 0.06], (0, h * 0.56, l * z), "anky_spike", detail=0) for z in (-0.08, 0.0, 0.08)]
    d["titanosaurus"] = four_legs(w, h, l, "titan_stone", "rex_belly", neck_len=0.32, neck_up=1.2, head_len=0.05, tail_len=0.4,
                                  body_h=0.25, leg=0.33, extras=bumps)
    return d


def main():
    city = json.load(open(os.path.join(ROOT, "city.json")))
    dinos = json.load(open(os.path.join(ROOT, "dinosaurs.json")))["dinosaurs"]
    half = city["halfExtent"]

    # The ground: the lawns on the pavement slabs of the blocks, road lines, and asphalt under
    # everything. Listed top layer first, so a pixel covered by a lawn is shaded once: the depth
    # test turns the slab and the asphalt under it away before they are shaded.
    lawns, slabs, lines = [], [], []
    blocks, block, road = 8, 60.0, 20.0
    pitch = block + road
    for i in range(blocks):
        for j in range(blocks):
            x0 = -half + road / 2 + i * pitch + block / 2
            z0 = -half + road / 2 + j * pitch + block / 2
            slabs.append(box([block + 3, 0.06, block + 3], (x0, 0.01, z0), "pavement"))
            lawns.append(box([block - 4, 0.08, block - 4], (x0, 0.02, z0), "grass" if (i + j) % 3 else "grass_dark"))
    for k in range(blocks + 1):
        c = -half + k * pitch
        for t in range(blocks * 2):
            a = -half + (t + 0.5) * pitch / 2
            lines.append(plate([0.35, 9], (c, 0.015, a), "line", rot=(-90, 0, 0)))
            lines.append(plate([9, 0.35], (a, 0.015, c), "line", rot=(-90, 0, 0)))
    ground = lawns + slabs + lines + [box([2 * half + 80, 1, 2 * half + 80], (0, -0.5, 0), "asphalt")]
    outside = 2 * half + 80
    models = {
        "city_ground": still(ground),
        "map_marker": still([cone(2.2, 4.5, (0, 2.25, 0), "marker_red", sides=6, rot=(180, 0, 0)),
                             cyl(1.5, 0.6, (0, 5.0, 0), "marker_gold", sides=8)]),
        "pedestal": still([cyl(0.5, 0.9, (0, 0.45, 0), "pavement", sides=16), cyl(0.52, 0.1, (0, 0.95, 0), "marker_gold", sides=16)]),
        "menu_backdrop": still([box([120, 3, 4], (0, -9, 0), "grass")]
                               + [box([7, h, 6], (x, -7.5 + h / 2, 2), c) for x, h, c in
                                  ((-40, 14, "wall_blue"), (-31, 9, "wall_cream"), (-22, 18, "wall_grey"), (-12, 11, "wall_brick"),
                                   (12, 13, "wall_mint"), (21, 20, "wall_grey"), (30, 10, "wall_cream"), (39, 15, "wall_blue"))]
                               + [sphere([6, 6, 6], (x, -4, -1), "leaf", jitter=0.15, seed=int(x) + 50) for x in (-35, -17, -3, 5, 17, 35)]),
        "map_arrow": still([extrude([(0, 6), (4.5, -4), (0, -1.5), (-4.5, -4)], 1.5, (0, 0, 0), "arrow", rot=(90, 0, 0))]),
    }

    props = {
        "house_a": house("wall_cream", "roof_red", "gable", 1),
        "house_b": house("wall_blue", "roof_slate", "hip", 2),
        "house_c": house("wall_brick", "roof_brown", "gable", 3),
        "house_d": house("wall_grey", "roof_green", "flat", 4),
        "house_e": house("wall_mint", "roof_slate", "gable", 5),
        "garden_wall": still([box([10, 1.8, 0.6], (0, 0.9, 0), "wall_brick"), box([10.2, 0.2, 0.8], (0, 1.9, 0), "trim")]),
        "city_edge": still([box([city["kinds"]["CityEdge"]["size"][0], 8, 2], (0, 4, 0), "edge")]),
        "hydrant": still([cyl(0.22, 0.75, (0, 0.375, 0), "red", sides=8), sphere([0.44, 0.3, 0.44], (0, 0.8, 0), "red", detail=0),
                          cyl(0.08, 0.5, (0, 0.5, 0), "red", sides=6, rot=(0, 0, 90)), cyl(0.28, 0.08, (0, 0.04, 0), "red", sides=8)]),
        "electric_pole": still([cyl(0.18, 8, (0, 4, 0), "wood_dark", sides=6, top=0.14), box([2.6, 0.18, 0.18], (0, 7.3, 0), "wood_dark"),
                                cyl(0.07, 0.25, (1.1, 7.5, 0), "white", sides=5, mirror=True)]),
        "wood_fence": still([box([4, 0.12, 0.08], (0, h, 0), "wood") for h in (0.35, 0.85)]
                            + [box([0.12, 1.2, 0.14], (x, 0.6, 0), "wood_dark") for x in (-1.9, -0.65, 0.65, 1.9)]),
        "street_light": still([cyl(0.1, 6, (0, 3, 0), "metal_dark", sides=6), box([0.15, 0.15, 1.4], (0, 5.9, 0.6), "metal_dark"),
                               box([0.35, 0.15, 0.5], (0, 5.8, 1.2), "yellow"), cyl(0.2, 0.3, (0, 0.15, 0), "metal_dark", sides=6)]),
        "mail_box": still([cyl(0.06, 0.8, (0, 0.4, 0), "metal_dark", sides=5), bevel([0.5, 0.42, 0.55], (0, 1.0, 0), "blue", b=0.08)]),
        "tree_palm": tree("palm"), "tree_big": tree("big"), "tree_tall": tree("tall"), "tree_fat": tree("fat"),
        "home_container": still([box([7, 2.7, 3], (0, 1.45, 0), "wall_blue"), box([7.1, 0.2, 3.1], (0, 2.85, 0), "white")]
                                + [plate([1.1, 1.0], (x, 1.7, 1.56), "window") for x in (-2.2, 0.0)]
                                + [box([0.9, 2, 0.08], (2.4, 1.1, 1.52), "door"), box([6.4, 0.3, 2.4], (0, 0.15, 0), "iron")]),
        "dumpster": still([taper([2.5, 1.3, 1.5], (0, 0.75, 0), "green", top=(1.0, 0.9)), box([2.55, 0.12, 1.5], (0, 1.45, 0), "green"),
                           cyl(0.12, 0.1, (1.0, 0.1, 0.55), "tyre", sides=6, rot=(0, 0, 90), mirror=True)]),
        "garbage_can": still([cyl(0.33, 0.9, (0, 0.45, 0), "metal", sides=8, top=0.3), cyl(0.36, 0.1, (0, 0.95, 0), "metal_dark", sides=8)]),
        "garbage_bag": still([sphere([0.8, 0.62, 0.75], (0, 0.31, 0), "bag", jitter=0.12, seed=3), cone(0.1, 0.2, (0, 0.7, 0), "bag", sides=5)]),
        "electric_box": still([bevel([1.5, 1.9, 1.0], (0, 0.95, 0), "metal", b=0.06), box([0.9, 0.7, 0.05], (0, 1.2, 0.52), "yellow"),
                               box([0.3, 0.3, 0.06], (0, 1.2, 0.55), "black")]),
        "road_barrier": still([box([2.5, 0.3, 0.2], (0, 0.75, 0), "orange"), box([2.5, 0.08, 0.21], (0, 0.75, 0), "white"),
                               box([0.15, 0.9, 0.4], (1.0, 0.45, 0), "white", mirror=True)]),
        "chair": still([box([0.55, 0.08, 0.55], (0, 0.48, 0), "wood"), box([0.55, 0.5, 0.06], (0, 0.75, -0.25), "wood"),
                        box([0.06, 0.48, 0.06], (0.24, 0.24, 0.24), "wood_dark", mirror=True),
                        box([0.06, 0.48, 0.06], (0.24, 0.24, -0.24), "wood_dark", mirror=True)]),
        "bench": still([box([2, 0.08, 0.5], (0, 0.5, 0.05), "wood"), box([2, 0.4, 0.06], (0, 0.8, -0.25), "wood"),
                        box([0.08, 0.5, 0.55], (0.85, 0.25, 0), "iron", mirror=True)]),
        "paper_box": still([box([0.8, 0.75, 0.8], (0, 0.375, 0), "cardboard"), box([0.82, 0.05, 0.15], (0, 0.76, 0), "sand")]),
        "iron_fence": still([box([4, 0.08, 0.08], (0, h, 0), "iron") for h in (0.2, 1.35)]
                            + [cyl(0.03, 1.5, (x, 0.75, 0), "iron", sides=4) for x in [-1.9 + 0.38 * i for i in range(11)]]),
        "desert_rock": still([sphere([1, 0.9, 1], (0, 0.45, 0), "sand", detail=0, jitter=0.25, seed=9)]),
        "car_red": vehicle("car1"), "car_blue": vehicle("car2", roof="white"), "car_white": vehicle("car3"),
        "van_green": vehicle("car4", van=True), "taxi": vehicle("taxi", sign=True),
        "bus": bus(), "oil_tanker": oil_tanker(), "boat": boat(), "train_engine": train_engine(), "train_wagon": train_wagon(),
        "school_desk": still([box([1.4, 0.08, 0.9], (0, 0.75, 0), "school"), box([0.08, 0.75, 0.08], (0.6, 0.375, 0.38), "metal_dark", mirror=True),
                              box([0.08, 0.75, 0.08], (0.6, 0.375, -0.38), "metal_dark", mirror=True),
                              box([1.4, 0.6, 0.05], (0, 1.2, -0.42), "green")]),
        "bus_stop": still([box([4, 0.12, 1.5], (0, 2.9, 0), "metal"), box([0.1, 2.9, 0.1], (1.9, 1.45, 0.6), "metal_dark", mirror=True),
                           box([0.1, 2.9, 0.1], (1.9, 1.45, -0.6), "metal_dark", mirror=True),
                           box([3.8, 2.2, 0.05], (0, 1.6, -0.68), "glass"), box([3, 0.1, 0.45], (0, 0.5, -0.35), "wood"),
                           box([0.8, 0.5, 0.1], (1.5, 3.2, 0.6), "blue")]),
        "wind_fan": {"parts": [
            part("tower", [cyl(0.45, 8.6, (0, 4.3, 0), "fan_white", sides=8, top=0.25), box([0.7, 0.7, 1.2], (0, 8.7, 0), "fan_white")]),
            part("blades", [box([0.25, 1.5, 0.1], (0, 9.5, 0.65), "fan_white"), box([1.3, 0.25, 0.1], (0.65, 8.3, 0.65), "fan_white", rot=(0, 0, 30)),
                            box([1.3, 0.25, 0.1], (-0.65, 8.3, 0.65), "fan_white", rot=(0, 0, -30))],
                 pivot=(0, 8.7, 0.65), swing={"axis": [0, 0, 1], "amp": 60, "phase": 0}),
        ]},
        "person_a": people("shirt1", "jeans"), "person_b": people("shirt2", "pants"), "person_c": people("shirt3", "jeans", "skin_dark"),
        "person_d": people("shirt4", "pants", "skin_dark"),
        "stag": animal("stag"), "zebra": animal("zebra"), "sheep": animal("sheep"), "cow": animal("cow"), "bear": animal("bear"),
    }
    sizes = {d["model"]: d["size"] for d in dinos}
    dino_models = dinosaurs(sizes)
    # The little ones of the farm: a young crested one and a young long-neck, as targets.
    dino_models["baby_parasaurolophus"] = biped(1.5, 2.5, 4, "para_purple", "fur_tan", head_len=0.12, head_h=0.1, neck=0.16, arms=0.2,
                                                upright=0.6, head_extras=[taper([0.12, 0.15, 0.9], (0, 2.45, 1.24), "para_crest", top=(0.6, 0.6), rot=(-30, 0, 0))])
    dino_models["baby_brontosaurus"] = four_legs(2, 4, 6, "bronto_grey", "rex_belly", neck_len=0.28, neck_up=0.9, head_len=0.07,
                                                 tail_len=0.4, body_h=0.3, leg=0.33)
    for m in ("baby_parasaurolophus", "baby_brontosaurus"):
        dino_models[m]["clips"] = {"triggers": {"DieAnim": "die"}}

    choice = {
        "version": 1,
        "note": "Which model each city kind is drawn with (a list: variants by object name), and the ground, map markers and the dinosaur's map arrow. Models are in the files models/index.json lists.",
        "ground": "city_ground", "marker": "map_marker", "arrow": "map_arrow",
        "pedestal": "pedestal", "backdrop": "menu_backdrop",
        "kinds": {
            "House": ["house_a", "house_b", "house_c", "house_d", "house_e"], "Wall": "garden_wall", "CityEdge": "city_edge",
            "Hydrant": "hydrant", "ElectroPole": "electric_pole", "WoodFench": "wood_fence", "StreetLight": "street_light",
            "MailBox": "mail_box", "Tree_Palm": "tree_palm", "Tree_Big": "tree_big", "Tree_Tall": "tree_tall", "Tree_Fat": "tree_fat",
            "Home_Container": "home_container", "Dumpster": "dumpster", "GarbageCan": "garbage_can", "GarbageBag": "garbage_bag",
            "Electric_Boxes": "electric_box", "RoadBarrier": "road_barrier", "Chair_Wood": "chair", "Bench": "bench",
            "Box_Paper": "paper_box", "Fench_Iron": "iron_fence", "dessertObjects": "desert_rock",
            "Vehicle": ["car_red", "car_blue", "car_white", "van_green", "taxi"], "boat": "boat", "schoolAsset": "school_desk",
            "busstation": "bus_stop", "OilTanker": "oil_tanker", "Fan": "wind_fan",
            "People": ["person_a", "person_b", "person_c", "person_d"], "Stag": "stag", "Zebra": "zebra", "Sheep": "sheep",
            "DinoChild2": "baby_parasaurolophus", "DinoChild1": "baby_brontosaurus", "Bear": "bear", "Cow": "cow",
            "Bus": "bus", "Taxi": "taxi", "TrainEngine": "train_engine", "TrainWagon": "train_wagon",
        },
    }
    missing = set(city["kinds"]) - set(choice["kinds"])
    assert not missing, missing

    out = os.path.join(ROOT, "models")
    os.makedirs(out, exist_ok=True)

    def write(path, doc):
        with open(path, "w") as f:
            json.dump(doc, f, separators=(",", ":"), sort_keys=False)
            f.write("\n")

    note = "Generated by tools/gen_models.py from the kit of shapes; regenerate rather than edit by hand."
    write(os.path.join(out, "palette.json"), {"version": 1, "colors": PALETTE})
    write(os.path.join(out, "world.json"), {"version": 1, "note": note, "models": models})
    write(os.path.join(out, "props.json"), {"version": 1, "note": note, "models": props})
    write(os.path.join(out, "dinosaurs.json"), {"version": 1, "note": note, "models": dino_models})
    write(os.path.join(out, "index.json"), {"version": 1, "palette": "models/palette.json",
                                            "files": ["models/world.json", "models/props.json", "models/dinosaurs.json"]})
    os.makedirs(os.path.join(ROOT, "ui"), exist_ok=True)
    with open(os.path.join(ROOT, "ui", "sprites.json"), "w") as f:
        json.dump(sprites(), f, indent=1)
        f.write("\n")
    with open(os.path.join(out, "choice.json"), "w") as f:
        json.dump(choice, f, indent=1)
        f.write("\n")


def sprites():
    """The interface pictures: panels are rounded and stretch by their corners, icons are models."""
    panel = lambda fill, edge="#FFFFFF66", radius=28, gloss=False: {"draw": "panel", "fill": fill, "edge": edge, "radius": radius,
                                                                    "edgeWidth": 4, **({"gloss": True} if gloss else {})}
    icons = {"icon_hydrant": "hydrant", "icon_electric_box": "electric_box", "icon_tree": "tree_big", "icon_boat": "boat",
             "icon_house_trailer": "home_container", "icon_street_light": "street_light", "icon_people": "person_a",
             "icon_dumpster": "dumpster", "icon_electric_pole": "electric_pole", "icon_vehicle": "car_red",
             "icon_oil_tanker": "oil_tanker", "icon_fan": "wind_fan", "icon_bus_station": "bus_stop", "icon_school": "school_desk",
             "icon_stag": "stag", "icon_zebra": "zebra", "icon_sheep": "sheep", "icon_cow": "cow", "icon_bear": "bear",
             "icon_dino": "baby_parasaurolophus"}
    sp = {
        "missing": {"draw": "panel", "fill": "#FF00FF80", "edge": "#FFFFFFFF", "radius": 6},
        "button": panel("#F29A2EFF", "#7A3F0AFF", 22, gloss=True),
        "toggle_on": {"draw": "panel", "fill": "#4CC25AFF", "edge": "#1F5A25FF", "radius": 10, "edgeWidth": 4},
        "toggle_off": {"draw": "panel", "fill": "#E8E4DAFF", "edge": "#6B665CFF", "radius": 10, "edgeWidth": 4},
        # Full-page panels over the level are nearly opaque, so the display under them does not show through.
        "panel_mission": panel("#1C3557F7"), "panel_help": panel("#1F4A3AF7"), "panel_controls": panel("#2A2F57F7"),
        "panel_pause": panel("#10203AD9"), "panel_time_up": panel("#5A1E1EF2", "#FFD24AFF", 36),
        "panel_complete": panel("#1B4D2EF7", "#FFD24AFF", 36), "panel_fail": panel("#4D1B1BF7", "#FFFFFF88", 36),
        "map_frame": {"draw": "panel", "fill": "#00000000", "edge": "#FFD24AFF", "radius": 16, "edgeWidth": 8},
        "shade": {"draw": "rect", "fill": "#00000099"},
        "loading_background": {"draw": "rect", "fill": "#17324FFF"},
        "mission_board": panel("#0E1C2ECC", "#FFFFFF55", 20),
        "tip_box": panel("#000000A0", "#FFFFFF66", 18), "help_box": panel("#2B5E7AF0", "#FFD24AFF", 18),
        "joystick_base": {"draw": "circle", "fill": "#FFFFFF33", "edge": "#FFFFFFAA", "edgeWidth": 6},
        "joystick_knob": {"draw": "circle", "fill": "#FFFFFFCC", "edge": "#2E3A4AFF", "edgeWidth": 5},
        "button_jump": {"draw": "circle", "fill": "#E2483DE6", "edge": "#FFFFFFFF", "edgeWidth": 6},
    }
    sp.update({
        "badge_frame": panel("#00000066", "#FFD24AFF", 14), "coin_panel": panel("#00000080", "#FFD24AFF", 20),
        "coin_stack": {"draw": "circle", "fill": "#FFC93CFF", "edge": "#B07A10FF", "edgeWidth": 8},
        "icon_coin": {"draw": "circle", "fill": "#FFD24AFF", "edge": "#B07A10FF", "edgeWidth": 10},
        "icon_lock": {"draw": "panel", "fill": "#3A3F45E6", "edge": "#FFFFFFAA", "radius": 12, "edgeWidth": 4},
        "daily_frame": panel("#1C3557D9", "#FFD24AFF", 24), "day_card": panel("#2E6DB5F0", "#FFFFFFAA", 16, gloss=True),
        "day_card_big": panel("#E8A32EF0", "#FFFFFFCC", 20, gloss=True), "list_frame": panel("#00000055", "#FFFFFF55", 20),
        "menu_corner_leaves": {"draw": "circle", "fill": "#4F9A3ACC", "edge": "#3C7A2EFF", "edgeWidth": 10},
        "mission_row": panel("#FFFFFF22", "#FFFFFF44", 12), "panel_gift": panel("#5A2E7AF7", "#FFD24AFF", 36),
        "panel_levels": panel("#1C3557CC"), "panel_popup": panel("#1B2A4AF2", "#FFD24AFF", 32),
        "panel_reward": panel("#1B4D2EF2", "#FFD24AFF", 32), "panel_settings": panel("#2A2F57E6"),
        "shutter": {"draw": "rect", "fill": "#0E1C2EFF"}, "splash": {"draw": "rect", "fill": "#F29A2EFF"},
        "strip_frame": panel("#00000044", "#FFFFFF44", 16),
        "scroll_thumb": {"draw": "panel", "fill": "#FFFFFFCC", "edge": "#2E3A4AFF", "radius": 8, "edgeWidth": 3},
        # The rate prompt's stars: a dull plate, and the gold one a lit star shows over it.
        "star_off": panel("#5A6478FF", "#2E3442FF", 22), "star_on": panel("#FFD24AFF", "#B07A10FF", 22, gloss=True),
        # A lock drawn in three parts: the shackle, the body over its lower half, the keyhole.
        "lock_shackle": {"draw": "circle", "fill": "#00000000", "edge": "#E8E8E8FF", "edgeWidth": 14},
        "lock_body": {"draw": "panel", "fill": "#3A3F45F2", "edge": "#E8E8E8FF", "radius": 10, "edgeWidth": 4},
        "lock_keyhole": {"draw": "circle", "fill": "#E8E8E8FF"},
        "toast": panel("#323232EB", "#FFFFFF33", 34),
        # The outside services' own look (game service, notifications, the exit web page): light
        # cards that their pages tint.
        "panel_game_service": panel("#FFFFFFFF", "#B4B4B4FF", 18), "panel_achievement_row": panel("#FFFFFF14", "#FFFFFF40", 14),
        "panel_notification": panel("#FFFFFFFF", "#C8C8C8FF", 22),
        "web_page": {"draw": "rect", "fill": "#F4F4F4FF"}, "link_plate": panel("#FFFFFFFF", "#1A4DB3FF", 12),
    })
    for name, model in icons.items():
        sp[name] = {"draw": "model", "model": model}
    # The game service's achievement icons (assets/game_service.json names them).
    achievements = {"ach_first_footprint": "trex", "ach_hydrant_hopper": "hydrant", "ach_block_buster": "house_a",
                    "ach_rush_hour": "car_red", "ach_harbour_havoc": "boat", "ach_tanker_toppler": "oil_tanker",
                    "ach_farmyard_frenzy": "cow", "ach_skyline_shaker": "house_c", "ach_unstoppable": "spinosaurus",
                    "ach_king_of_the_city": "giganotosaurus"}
    for name, model in achievements.items():
        sp[name] = {"draw": "model", "model": model}
    # The level pictures of the level selection: each level's first target, as a model.
    levels = json.load(open(os.path.join(ROOT, "levels.json")))["levels"]
    by_kind = {"Hydrant": "hydrant", "ElectrcBox": "electric_box", "Tree": "tree_big", "Boats": "boat",
               "HouseTrailer": "home_container", "Vehicles": "car_red", "StreetLight": "street_light", "People": "person_b",
               "Dumpster": "dumpster", "Electricpole": "electric_pole", "Busstation": "bus_stop", "schoolStuff": "school_desk",
               "fan": "wind_fan", "OilTankers": "oil_tanker", "damage": "house_a", "Stag": "stag", "Zebra": "zebra",
               "Sheep": "sheep", "Prasaaurolophs": "baby_parasaurolophus", "Apatosaurus": "baby_brontosaurus", "Bear": "bear",
               "Cow": "cow"}
    for level in levels:
        rows = level.get("targets") or level.get("rows") or []
        kind = rows[0]["kind"] if rows and isinstance(rows[0], dict) else (rows[0][0] if rows else "damage")
        sp[level["picture"]] = {"draw": "model", "model": by_kind.get(kind, "house_a")}
    return {"version": 1,
            "note": "Generated by tools/gen_models.py. Fonts: a playful title font from fromSize on, a plain one below.",
            "fonts": {"title": {"file": "fonts/CherryBomb-Regular.otf", "fromSize": 40}, "text": {"file": "fonts/DejaVuSans-Bold.ttf"}},
            "defaults": {"button": "button", "toggleOn": "toggle_on", "toggleOff": "toggle_off"},
            "sprites": sp}


if __name__ == "__main__":
    main()
