#!/usr/bin/env python3
"""Generates assets/city.json, the layout of the city level, once; the result is checked in.

The city is a grid of blocks separated by roads: houses and gardens in the residential blocks,
a school, two parks and a farm with the animals, an industrial quarter with the oil tankers and
the fans, and a harbour strip along the north edge with the boats. Street furniture lines the
roads. Its life comes last, from a random stream of its own so the city above never moves: the
navigation mesh's cut-outs and water, the animals' behaviour and herds, pools of shuttling people
and wanderers, traffic on the ring road, a train and boats. The same seed always gives the same
city. Run: tools/gen_city.py > assets/city.json; then rebake the navigation mesh with
`dinostomp bake-navmesh` (a test fails while the bake is stale).
"""
import json
import math
import random

SEED = 1980
BLOCKS = 8          # blocks per side
BLOCK = 60.0        # block edge, world units
ROAD = 20.0         # road width
PITCH = BLOCK + ROAD
HALF = BLOCKS * PITCH / 2  # the city spans -HALF..HALF on x and z

# kind: tag, collider size (x, y, z), children (name, shown at start)
KINDS = {
    "House":          ("House",          (12, 9, 12), []),
    "Wall":           ("Wall",           (10, 2, 0.6), []),
    "CityEdge":       ("Untagged",       (2 * HALF + 40, 8, 2), []),
    "Hydrant":        ("Hydrant",        (0.6, 1, 0.6), [("Spray", False)]),
    "ElectroPole":    ("ElectroPole",    (0.5, 8, 0.5), []),
    "WoodFench":      ("WoodFench",      (4, 1.2, 0.3), []),
    "StreetLight":    ("StreetLight",    (0.4, 6, 0.4), []),
    "MailBox":        ("MailBox",        (0.6, 1.2, 0.6), []),
    "Tree_Palm":      ("Tree_Palm",      (1, 7, 1), []),
    "Tree_Big":       ("Tree_Big",       (2, 9, 2), []),
    "Tree_Tall":      ("Tree_Tall",      (1.2, 11, 1.2), []),
    "Tree_Fat":       ("Tree_Fat",       (2.5, 6, 2.5), []),
    "Home_Container": ("Home_Container", (7, 3, 3), [("Wreck", False)]),
    "Dumpster":       ("Dumpster",       (2.5, 1.6, 1.5), [("Spill", False), ("Lid", True)]),
    "GarbageCan":     ("GarbageCan",     (0.7, 1, 0.7), []),
    "GarbageBag":     ("GarbageBag",     (0.8, 0.7, 0.8), []),
    "Electric_Boxes": ("Electric_Boxes", (1.5, 2, 1), [("Sparks", False), ("Panel", True)]),
    "RoadBarrier":    ("RoadBarrier",    (2.5, 1, 0.4), []),
    "Chair_Wood":     ("Chair_Wood",     (0.6, 1, 0.6), []),
    "Bench":          ("Bench",          (2, 1, 0.7), []),
    "Box_Paper":      ("Box_Paper",      (0.8, 0.8, 0.8), []),
    "Fench_Iron":     ("Fench_Iron",     (4, 1.5, 0.2), []),
    "dessertObjects": ("dessertObjects", (1, 1, 1), []),
    "Vehicle":        ("Vehicle",        (2, 1.6, 4.5), [("Smoke", False)]),
    "boat":           ("boat",           (3, 2, 7), [("Splash", False)]),
    "schoolAsset":    ("schoolAsset",    (1.5, 1.5, 1.5), [("Broken", False)]),
    "busstation":     ("busstation",     (4, 3, 1.5), [("Glass", False)]),
    "OilTanker":      ("OilTanker",      (2.6, 3, 9), [("Fire", False)]),
    "Fan":            ("Fan",            (3, 10, 3), [("Base", True), ("Blades", True)]),
    "People":         ("People",         (0.6, 1.8, 0.6), []),
    "Stag":           ("Stag",           (1, 1.6, 2), [("Alive", True), ("Dead", False)]),
    "Zebra":          ("Zebra",          (1, 1.6, 2.2), [("Alive", True), ("Dead", False)]),
    "Sheep":          ("Sheep",          (0.8, 1, 1.3), [("Alive", True), ("Dead", False)]),
    "DinoChild2":     ("DinoChild2",     (1.5, 2.5, 4), [("Alive", True), ("Dead", False)]),
    "DinoChild1":     ("DinoChild1",     (2, 4, 6), [("Alive", True), ("Dead", False)]),
    "Bear":           ("Bear",           (1.2, 1.5, 2), [("Alive", True), ("Dead", False)]),
    "Cow":            ("Cow",            (1, 1.6, 2.4), [("Alive", True), ("Dead", False)]),
    "Bus":            ("Vehicle",        (2.6, 3.2, 11), [("Smoke", False)]),
    "Taxi":           ("Vehicle",        (2, 1.6, 4.6), [("Smoke", False)]),
    "TrainEngine":    ("Vehicle",        (3, 4, 12), [("Smoke", False)]),
    "TrainWagon":     ("Vehicle",        (3, 3.5, 11), [("Smoke", False)]),
}

rng = random.Random(SEED)
objects = []
counters = {}


def add(kind, x, z, heading=0.0, y=0.0):
    counters[kind] = counters.get(kind, 0) + 1
    objects.append({"kind": kind, "name": f"{kind}_{counters[kind]:03d}",
                    "pos": [round(x, 2), round(y, 2), round(z, 2)], "heading": round(heading % 360, 1)})


def block_origin(i, j):
    """South-west corner of block (i, j)."""
    return -HALF + ROAD / 2 + i * PITCH, -HALF + ROAD / 2 + j * PITCH


def scatter(kind, count, i, j, margin=6.0):
    x0, z0 = block_origin(i, j)
    for _ in range(count):
        add(kind, x0 + rng.uniform(margin, BLOCK - margin), z0 + rng.uniform(margin, BLOCK - margin),
            rng.uniform(0, 360))


# Districts: (i, j) -> use. The top row (j = BLOCKS-1) is the harbour.
uses = {}
for i in range(BLOCKS):
    for j in range(BLOCKS):
        uses[(i, j)] = "houses"
for b in [(1, 1), (2, 1)]:
    uses[b] = "park"
for b in [(5, 5), (6, 5)]:
    uses[b] = "wild"
uses[(6, 1)] = "farm"
uses[(1, 5)] = "farm"
uses[(3, 3)] = "school"
uses[(4, 3)] = "school"
for b in [(5, 1), (6, 2), (7, 1), (7, 2)]:
    uses[b] = "industry"
for i in range(BLOCKS):
    uses[(i, BLOCKS - 1)] = "harbour"

for (i, j), use in sorted(uses.items()):
    x0, z0 = block_origin(i, j)
    if use == "houses":
        for (dx, dz) in [(15, 15), (45, 15), (15, 45), (45, 45)]:
            add("House", x0 + dx, z0 + dz, rng.choice([0, 90, 180, 270]))
        add("Wall", x0 + 30, z0 + 30, rng.choice([0, 90]))
        scatter(rng.choice(["Tree_Palm", "Tree_Big", "Tree_Tall", "Tree_Fat"]), 2, i, j)
        scatter(rng.choice(["WoodFench", "Fench_Iron", "Chair_Wood", "Box_Paper", "GarbageBag"]), 2, i, j)
        if rng.random() < 0.35:
            scatter("Home_Container", 1, i, j, 10)
        if rng.random() < 0.5:
            scatter("Dumpster", 1, i, j, 8)
    elif use == "park":
        scatter("Tree_Palm", 4, i, j)
        scatter("Tree_Big", 3, i, j)
        scatter("Tree_Tall", 3, i, j)
        scatter("Bench", 4, i, j)
        scatter("dessertObjects", 3, i, j)
        scatter("People", 6, i, j)
        scatter("Stag", 5, i, j)
    elif use == "wild":
        scatter("Stag", 4, i, j)
        scatter("Zebra", 8, i, j)
        scatter("DinoChild2", 7, i, j)
        scatter("DinoChild1", 3, i, j)
        scatter("Bear", 5, i, j)
        scatter("Tree_Fat", 3, i, j)
    elif use == "farm":
        scatter("Sheep", 10, i, j)
        scatter("Cow", 5, i, j)
        scatter("Stag", 2, i, j)
        scatter("WoodFench", 6, i, j)
    elif use == "school":
        scatter("schoolAsset", 10, i, j)
        add("House", x0 + 30, z0 + 48, 0)
        scatter("Chair_Wood", 3, i, j)
    elif use == "industry":
        scatter("OilTanker", 5, i, j, 8)
        scatter("Fan", 5, i, j, 6)
        scatter("Electric_Boxes", 3, i, j)
        scatter("Dumpster", 2, i, j)
    elif use == "harbour":
        add("boat", x0 + 20, z0 + 40, 90)
        add("boat", x0 + 42, z0 + 30, 270)
        scatter("Box_Paper", 2, i, j, 10)
        scatter("MailBox", 1, i, j, 10)

# Streets: lights, bus stations, hydrants, poles and small furniture along every road.
for k in range(BLOCKS + 1):
    line = -HALF + k * PITCH  # centre of road k
    for m in range(BLOCKS):
        a = -HALF + ROAD / 2 + m * PITCH
        # A road running along z at x = line, and one running along x at z = line.
        for along_x in (False, True):
            def place(kind, t, side, heading):
                off = side * (ROAD / 2 - 1.5)
                if along_x:
                    add(kind, a + t, line + off, heading)
                else:
                    add(kind, line + off, a + t, heading + 90)
            place("StreetLight", 12, 1, 0)
            if (k + m) % 2 == 0:
                place("StreetLight", 48, -1, 180)
            if (k * 3 + m + along_x) % 5 < 2:
                place("busstation", 30, -1 if m % 2 else 1, 0)
            if (k + m + along_x) % 3 == 0:
                place("Hydrant", 20, 1, 0)
            if (k + 2 * m + along_x) % 4 == 0:
                place("ElectroPole", 40, -1, 0)
            extra = ["GarbageCan", "Bench", "RoadBarrier", "MailBox", "Electric_Boxes", "GarbageBag"]
            place(extra[(k + m + 2 * along_x) % len(extra)], 5, -1, 0)

# Traffic and people: vehicles parked in the road lanes, people on the pavements.
for n in range(36):
    k, m = rng.randrange(BLOCKS + 1), rng.randrange(BLOCKS)
    line = -HALF + k * PITCH
    a = -HALF + ROAD / 2 + m * PITCH + rng.uniform(8, BLOCK - 8)
    lane = rng.choice([-4.0, 4.0])
    if n % 2:
        add("Vehicle", a, line + lane, 90 if lane > 0 else 270)
    else:
        add("Vehicle", line + lane, a, 0 if lane > 0 else 180)
for n in range(30):
    k, m = rng.randrange(BLOCKS + 1), rng.randrange(BLOCKS)
    line = -HALF + k * PITCH
    a = -HALF + ROAD / 2 + m * PITCH + rng.uniform(4, BLOCK - 4)
    side = rng.choice([-1, 1]) * (ROAD / 2 - 0.8)
    if n % 2:
        add("People", a, line + side, rng.uniform(0, 360))
    else:
        add("People", line + side, a, rng.uniform(0, 360))

# The edge of the city: four solid walls that nothing knocks over.
for (x, z, h) in [(0, -HALF - 10, 0), (0, HALF + 10, 0), (-HALF - 10, 0, 90), (HALF + 10, 0, 90)]:
    add("CityEdge", x, z, h)

# Twenty start points, one per level, on road crossings spread over the city.
starts = []
crossings = [(-HALF + a * PITCH, -HALF + b * PITCH) for a in range(1, BLOCKS) for b in range(1, BLOCKS - 1)]
rng.shuffle(crossings)
for n in range(20):
    x, z = crossings[n]
    starts.append({"pos": [round(x, 2), 0.0, round(z, 2)], "heading": float(rng.choice([0, 90, 180, 270]))})
starts[0] = {"pos": [-HALF + 2 * PITCH, 0.0, -HALF + 2 * PITCH], "heading": 45.0}  # near the first park


# --- life ----------------------------------------------------------------------------------------
# Everything below draws on its own stream, so the static city above stays exactly as it was.
life_rng = random.Random(SEED * 7 + 1)
start_xz = [(p["pos"][0], p["pos"][2]) for p in starts]


def clearance(x, z):
    """Distance to the nearest level start point: life that comes near one would bump into the
    dinosaur before the player moves."""
    return min(math.hypot(x - sx, z - sz) for sx, sz in start_xz)


def rounded(v):
    return [round(c, 2) for c in v]


# Navigation: the ground is walkable but where buildings and walls stand; the harbour's northern
# strip is water, which people keep off (their mask holds the ground only).
navigation = {"cellSize": 0.5, "agentRadius": 0.5, "agentHeight": 2.0, "maxClimb": 0.4,
              "cutKinds": ["House", "Wall", "CityEdge"],
              "areas": [{"name": "Harbour", "pos": [0.0, 0.0, 291.0], "size": [620.0, 1.0, 38.0], "heading": 0.0,
                         "area": 3}]}

# Herds: each animal district has 14 reference points its wanderers walk between.
herd_blocks = {"Park1": (1, 1), "Park2": (2, 1), "Wild1": (5, 5), "Wild2": (6, 5), "Farm1": (6, 1), "Farm2": (1, 5)}
ref_points = []
for herd, (i, j) in herd_blocks.items():
    x0, z0 = block_origin(i, j)
    pts = [rounded([x0 + life_rng.uniform(8, BLOCK - 8), 0.0, z0 + life_rng.uniform(8, BLOCK - 8)]) for _ in range(14)]
    ref_points.append({"name": "RefPoints_" + herd, "points": pts})


def herd_of(x, z):
    for herd, (i, j) in herd_blocks.items():
        x0, z0 = block_origin(i, j)
        if x0 <= x <= x0 + BLOCK and z0 <= z <= z0 + BLOCK:
            return "RefPoints_" + herd
    return ""


# Animals: every animal of the city reacts. Near a start point an animal only flees or stands
# and faces the dinosaur; further off some hunt (run at it) or creep up backwards, and some step
# aside. About a third of those in a herd's block also wander between its reference points.
animals = []
for o in objects:
    if KINDS[o["kind"]][0] not in ("Stag", "Zebra", "Sheep", "DinoChild2", "DinoChild1", "Bear", "Cow"):
        continue
    x, z = o["pos"][0], o["pos"][2]
    roll = life_rng.random()
    if clearance(x, z) < 110:
        kind = "flee" if roll < 0.6 else "face"
    else:
        kind = "flee" if roll < 0.4 else "face" if roll < 0.6 else "hunt" if roll < 0.75 else \
            "creep" if roll < 0.9 else "aside"
    switches = {"flee": (False, False, False), "face": (False, False, False), "hunt": (True, True, True),
                "creep": (True, False, False), "aside": (False, True, False)}[kind]
    speed = 0.0 if kind == "face" else round(life_rng.uniform(2.0, 4.0), 1)
    herd = herd_of(x, z)
    wander = herd if herd and life_rng.random() < 0.35 else ""
    animals.append({"object": o["name"], "speed": speed, "towardsDino": switches[0], "fixAngle": switches[1],
                    "hunt": switches[2], "refPoints": wander})

# People: pools of 11 on the inner pavements of the ring road, each person shuttling along the
# pavement (headings along it, so the mirrored heading keeps them on it); wanderers on the
# harbour's dry strip.
PAVE = HALF - (ROAD / 2 - 0.8)
pools = []
for n, (x, z, heading) in enumerate([(-PAVE, -200, 0), (-PAVE, 150, 180), (PAVE, -150, 0), (PAVE, 100, 180),
                                     (-150, -PAVE, 90), (150, -PAVE, 270)]):
    people = [{"offset": [0.0, 0.0, round(4.0 * k, 2)], "heading": 0.0} for k in range(11)]
    assert clearance(x, z) > 60
    pools.append({"name": f"PeoplePool_{n + 1:02d}", "pos": rounded([x, 0.0, z]), "heading": float(heading),
                  "people": people})
wanderers = []
for n in range(16):
    x = -300 + n * 40 + life_rng.uniform(-8, 8)
    z = life_rng.uniform(253, 268)
    assert clearance(x, z) > 60
    wanderers.append({"name": f"Walker_{n + 1:02d}", "pos": rounded([x, 0.0, z])})

# Traffic on the ring road, which no start point touches: one loop each way in the lanes (cars
# drive on the right), waypoints at every crossing. Cars change their animation speed at the
# corners; buses stop at every other crossing.
LANE = 4


def ring(offset, clockwise):
    c = HALF + offset
    side = [-c + k * (2 * c) / 8 for k in range(8)]
    south = [(x, -c) for x in side]
    east = [(c, z) for z in side]
    north = [(-x, c) for x in side]
    west = [(-c, -z) for z in side]
    pts = south + east + north + west  # counter-clockwise seen from above
    if clockwise:
        pts = [pts[0]] + pts[:0:-1]
    return [rounded([x, 0.0, z]) for (x, z) in pts]


routes = [{"name": "Ring_Outer", "loop": "loop", "points": ring(LANE, False)},
          {"name": "Ring_Inner", "loop": "loop", "points": ring(-LANE, True)},
          {"name": "Rail_North", "loop": "none",
           "points": [[-300.0, 0.0, 240.0], [-100.0, 0.0, 240.0], [100.0, 0.0, 240.0], [300.0, 0.0, 240.0]]}]
for k, (x0, x1) in enumerate([(-290, -90), (-80, 110), (120, 290)]):
    routes.append({"name": f"Harbour_{k + 1}", "loop": "pingpong",
                   "points": [[float(x0), 0.0, 302.0], [float((x0 + x1) // 2), 0.0, 302.0], [float(x1), 0.0, 302.0]]})

vehicles = []
corners = [0, 8, 16, 24]


def drive(kind, route, start, speed, change_speed=False, stops=()):
    r = next(r for r in routes if r["name"] == route)
    x, _, z = r["points"][start]
    nxt = r["points"][(start + 1) % len(r["points"])]
    heading = math.degrees(math.atan2(nxt[0] - x, nxt[2] - z))
    add(kind, x, z, heading)
    entry = {"object": objects[-1]["name"], "route": route, "start": start, "speed": speed}
    if change_speed:
        entry["changeSpeedAt"] = corners
    if stops:
        entry["stops"] = [{"at": a, "seconds": 3.0} for a in stops]
    vehicles.append(entry)


for n, start in enumerate([1, 5, 9, 13, 17, 21, 25, 29]):
    drive("Vehicle" if n % 3 else "Taxi", "Ring_Outer" if n % 2 == 0 else "Ring_Inner", start,
          round(life_rng.uniform(7, 10), 1), change_speed=True)
drive("Bus", "Ring_Outer", 3, 6.0, stops=range(0, 32, 2))
drive("Bus", "Ring_Inner", 19, 6.0, stops=range(1, 32, 2))
drive("OilTanker", "Ring_Outer", 11, 6.5)
drive("OilTanker", "Ring_Inner", 27, 6.5)
for k in range(3):
    drive("boat", f"Harbour_{k + 1}", 0, 3.0)
    drive("boat", f"Harbour_{k + 1}", 2, 3.0)

trains = [{"name": "Train_North", "route": "Rail_North", "speed": 8.0, "engine": "TrainEngine", "wagon": "TrainWagon",
           "wagons": 4, "gap": 12.5}]

life = {"navigation": navigation, "refPoints": ref_points, "peoplePools": pools, "wanderers": wanderers,
        "animals": animals, "routes": routes, "vehicles": vehicles, "trains": trains}

kinds = {k: {"tag": t, "size": list(s), "children": [{"name": n, "active": a} for (n, a) in c]}
         for k, (t, s, c) in KINDS.items()}
print(json.dumps({"version": 1, "halfExtent": HALF, "kinds": kinds, "objects": objects, "startPoints": starts,
                  "life": life}, indent=1))
