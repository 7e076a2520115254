#!/usr/bin/env python3
"""Writes the game's level templates (and the hose they share) from compact level descriptions.

A description (tools/levels/LevelN.json) names the room, its walls, props and set dressing, the
bodies, the disposal points, the hydrant, the exit, bombs, exploding objects and the blood; this tool
turns it into assets/templates/LevelN.json with every object, component and reference the game
needs. The blood is scaled so that it covers exactly the configured BloodToFloorRatio share of the
floor's texels (assets/config/GameConfig.json), painted the way the game paints it.

Usage:
  python3 tools/make_level.py            write every level in tools/levels/ and the hose
  python3 tools/make_level.py --check    exit 1 when a written file differs from what it would write
  python3 tools/make_level.py --views    also say where each level's pieces land on the start screen

Description (positions are [x, z] in metres on the floor, the room centred on the origin; x runs
right and z away from the camera; yaw is in degrees about the vertical, 0 facing +z):
  name                     template name ("Level1")
  title                    what the place is ("Back alley"), for the gallery and the reader
  room.size                side of a square room, or [width, depth], metres
  room.openings            [{"wall": "north"|"south"|"east"|"west", "at": offset, "width": w}]
  room.floor/wall/ground   colours of the floor, the walls and the yard around the room
  camera                   {"height": m, "back": m, "pitch": deg, "fov": deg} of the follow camera
  walls                    inner walls: [{"from": [x, z], "to": [x, z], "openings": [{"at": metres
                           from "from", "width": w}], "height": h, "color": c}]; an opening is a door
  player                   {"at": [x, z], "yaw": deg}
  props                    [{"kind": "crate"|"barrel"|"shelf"|"table"|"counter"|"desk"|"sofa"|"pillar"|
                           "plant"|"parked_car"|"booth"|"pallet", "at": [x, z], "yaw": deg,
                           "size": [w, h, d], "color": c, "dynamic": true (crates and barrels: a
                           body a bomb can throw), "mass": kg}]
  dressing                 moving set dressing, no game rule: [{"kind": "sign" (a board spinning on a
                           pole) | "arrow" (a bobbing arrow) | "conveyor" (a belt whose texture
                           scrolls) | "water" (a pool of rippling water) | "beacon" (a turning warning
                           light) | "fan" (a spinning fan) | "lines" (painted bay lines) | "neon" (a
                           pulsing lamp), "at": [x, z], ...}]
  bodies                   [{"at": [x, z], "yaw": deg, "shirt": "#RRGGBB"}]
  disposal                 [{"kind": "dumpster"|"truck"|"car", "name": ..., "at": [x, z], "yaw": deg, "capacity": n}]
  hydrant                  {"at": [x, z], "yaw": deg}
  exit                     {"kind": "car"|"portal", "at": [x, z], "yaw": deg, "car_at": [x, z], "car_yaw": deg}
  bombs                    [{"at": [x, z], "delay": s, "force": f, "throws": ["body N", "prop N", ...]}]
                           (N counts from 1 in "bodies" and "props")
  exploding                [{"kind": "crates"|"cooler", "at": [x, z], "yaw": deg, "radius": m}]: bursts
                           when the cleaner comes within the radius
  blood.splats             [{"at": [x, z], "radius": r, "hardness": h}]
  blood.trails             [{"points": [[x, z], ...], "radius": r}]
"""
import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVELS = ROOT / "tools" / "levels"
TEMPLATES = ROOT / "assets" / "templates"
CONFIG = ROOT / "assets" / "config" / "GameConfig.json"

BLOOD = "#8B0A0A"
BLOOD_TOLERANCE = 0.1
FLOOR_COLOR = "#C8C2B4"
WALL_COLOR = "#8C8F9A"
GROUND_COLOR = "#55606B"
# Texels of a level's paintable floor, whatever its size: square in the world, about 512 x 512 in all.
TEXEL_BUDGET = 512 * 512
WALL_HEIGHT = 1.1
NEAR_WALL_HEIGHT = 0.45  # the wall nearest the camera stays low so it hides nothing
WALL_THICKNESS = 0.3
# Collision layers: the cleaner walks through bodies (lying or carried) instead of knocking them
# about; their reach triggers stay on the default layer, which meets everything.
LAYER_CLEANER = 1
LAYER_BODY = 2


# ----- JSON building -------------------------------------------------------------------------------


class Ids:
    """Unique ids within one file."""

    def __init__(self):
        self.used = set()

    def make(self, base):
        base = "".join(c if c.isalnum() else "_" for c in base)
        name, n = base, 2
        while name in self.used:
            name, n = f"{base}_{n}", n + 1
        self.used.add(name)
        return name


def r3(v):
    return [round(float(x), 4) for x in v]


def node(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None, active=None,
         id=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        t["position"] = r3(pos)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        t["rotation"] = r3(rot)
    if scale is not None and any(abs(x - 1) > 1e-9 for x in scale):
        t["scale"] = r3(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(primitive, color, unlit=False, shadows=True):
    m = {"type": "MeshRenderer", "Primitive": primitive, "Material": {"Color": color}}
    if unlit:
        m["Material"]["Unlit"] = True
    if not shadows:
        m["CastShadows"] = False
    return m


def box_mesh(name, pos, size, color, rot=None, **kw):
    """A box of the given size (metres) drawn by a unit box primitive."""
    return node(name, pos, rot, size, [mesh("Box", color, **kw)])


def capsule_mesh(name, pos, radius, height, color, rot=None):
    """A capsule of the given radius and full height along the node's Y."""
    return node(name, pos, rot, [2 * radius, height / 2, 2 * radius], [mesh("Capsule", color)])


def cylinder_mesh(name, pos, radius, height, color, rot=None, **kw):
    return node(name, pos, rot, [2 * radius, height / 2, 2 * radius], [mesh("Cylinder", color, **kw)])


def sphere_mesh(name, pos, diameter, color, **kw):
    return node(name, pos, None, [diameter] * 3, [mesh("Sphere", color, **kw)])


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "Size": r3(size)}
    if any(center):
        c["Center"] = r3(center)
    if trigger:
        c["IsTrigger"] = True
    return c


def particles(**fields):
    p = {"type": "ParticleSystem"}
    p.update(fields)
    return p


def at3(xz, y=0.0):
    return [xz[0], y, xz[1]]


def yaw_dir(yaw):
    a = math.radians(yaw)
    return (math.sin(a), math.cos(a))


def room_dims(room):
    """(width along x, depth along z) of the room, metres."""
    size = room["size"]
    return (float(size), float(size)) if isinstance(size, (int, float)) else (float(size[0]), float(size[1]))


def floor_texels(room):
    """(texels across x, texels across z): square texels in the world, TEXEL_BUDGET in all."""
    w, d = room_dims(room)
    density = math.sqrt(TEXEL_BUDGET / (w * d))
    return int(round(w * density)), int(round(d * density))


# ----- the pieces ----------------------------------------------------------------------------------


def arrow(name, color, id=None, active=None):
    """A flat arrow lying 1.3 m out along the node's +z, for guide arrows around the cleaner."""
    shaft = box_mesh("Shaft", [0, 0.05, 1.15], [0.16, 0.05, 0.5], color, unlit=True, shadows=False)
    head_l = box_mesh("HeadL", [-0.1, 0.05, 1.45], [0.08, 0.05, 0.34], color, rot=[0, 40, 0], unlit=True,
                      shadows=False)
    head_r = box_mesh("HeadR", [0.1, 0.05, 1.45], [0.08, 0.05, 0.34], color, rot=[0, -40, 0], unlit=True,
                      shadows=False)
    return node(name, children=[shaft, head_l, head_r], id=id, active=active)


def player(desc, ids, throw_points, exit_id):
    """The cleaner: a capsule body, a model of simple meshes with pivots for the pose, the hands,
    the broom, the guide arrows and the camera rig is made apart (it must not turn with him)."""
    pid = ids.make("player")
    model, pose = ids.make("model"), ids.make("pose")
    torso, arm_l, arm_r = ids.make("torso"), ids.make("arm_l"), ids.make("arm_r")
    leg_l, leg_r = ids.make("leg_l"), ids.make("leg_r")
    hand_l, hand_r, broom = ids.make("hand_l"), ids.make("hand_r"), ids.make("broom")
    holder, exit_arrow = ids.make("throw_arrows"), ids.make("exit_arrow")
    overalls, skin, cap, boots = "#2E6FD8", "#F1C27D", "#F2C230", "#3A3A3A"

    def leg(name, lid, x):
        return node(name, [x, 0.82, 0], id=lid, children=[
            capsule_mesh("Leg", [0, -0.38, 0], 0.11, 0.8, overalls),
            box_mesh("Boot", [0, -0.76, 0.06], [0.2, 0.12, 0.3], boots)])

    def arm(name, aid, x, extra):
        return node(name, [x, 0.52, 0], id=aid, children=[
            capsule_mesh("Arm", [0, -0.26, 0], 0.075, 0.6, overalls),
            sphere_mesh("Glove", [0, -0.56, 0], 0.17, "#E8E8E8")] + extra)

    broom_node = node("Broom", [0, -0.56, 0], [0, 0, 0], id=broom, children=[
        cylinder_mesh("Stick", [0, 0.1, 0.12], 0.025, 1.4, "#A0703C", rot=[25, 0, 0]),
        box_mesh("Brush", [0, -0.5, -0.18], [0.45, 0.1, 0.12], "#D9B54A", rot=[25, 0, 0])])
    model_node = node("Model", id=model, components=[
        {"type": "Animator", "State": "Idle", "Parameters": [
            {"Name": "Running", "Type": "Bool"}, {"Name": "Holding", "Type": "Bool"},
            {"Name": "Pushing", "Type": "Bool"}, {"Name": "HoldingHoe", "Type": "Bool"},
            {"Name": "Speed", "Type": "Float"}]},
        {"type": "PlayerPose", "id": pose, "Animator": f"#{model}", "Torso": f"#{torso}",
         "LeftArm": f"#{arm_l}", "RightArm": f"#{arm_r}", "LeftLeg": f"#{leg_l}", "RightLeg": f"#{leg_r}"}],
        children=[
            node("Torso", [0, 0.85, 0], id=torso, children=[
                capsule_mesh("Body", [0, 0.25, 0], 0.27, 0.8, overalls),
                box_mesh("Bib", [0, 0.28, 0.22], [0.3, 0.3, 0.06], "#FFFFFF"),
                sphere_mesh("Head", [0, 0.82, 0], 0.4, skin),
                cylinder_mesh("Cap", [0, 0.98, 0], 0.2, 0.12, cap),
                box_mesh("Peak", [0, 0.95, 0.2], [0.34, 0.04, 0.2], cap),
                sphere_mesh("EyeL", [-0.08, 0.86, 0.18], 0.06, "#202020"),
                sphere_mesh("EyeR", [0.08, 0.86, 0.18], 0.06, "#202020"),
                arm("LeftArm", arm_l, -0.34, []),
                arm("RightArm", arm_r, 0.34, [broom_node])]),
            leg("LeftLeg", leg_l, -0.13),
            leg("RightLeg", leg_r, 0.13),
            # The hand points: where a held body's grip and the hose end are carried.
            node("RightHand", [0.1, 0.6, 0.55], id=hand_r),
            node("LeftHand", [-0.22, 1.05, 0.45], id=hand_l)])

    arrows = [arrow("Arrow " + tp["name"], "#FFD21F") for tp in throw_points]
    holder_node = node("ThrowPointArrows", [0, 0.02, 0], id=holder, children=arrows)
    exit_node = arrow("ExitArrow", "#3DDC5A", id=exit_arrow, active=False)
    controller = {"type": "PlayerController", "PlayerRB": f"#{pid}", "PlayerAnimator": f"#{model}",
                  "BroomStick": f"#{broom}", "PlayerRightHand": f"#{hand_r}", "PlayerLeftHand": f"#{hand_l}",
                  "ThrowPointArrowsHolder": f"#{holder}",
                  "ThrowPoints": [f"#{tp['id']}" for tp in throw_points],
                  "ExitIndicator": f"#{exit_arrow}", "ExitPoint": f"#{exit_id}"}
    rigidbody = {"type": "Rigidbody", "id": pid, "Mass": 70, "UseGravity": False, "AngularDrag": 0,
                 "Constraints": 112}  # rotation frozen on all three axes: the controller turns it
    capsule = {"type": "CapsuleCollider", "Radius": 0.35, "Height": 1.8, "Center": [0, 0.92, 0],
               "Layer": LAYER_CLEANER}
    return node("Player", at3(desc["at"], 0.02), [0, desc.get("yaw", 0), 0], tag="Player",
                components=[rigidbody, capsule, controller],
                children=[model_node, holder_node, exit_node]), pid


CAMERA = {"pitch": 65, "fov": 55}


def camera_of(desc):
    """The follow camera's placement behind the cleaner: as the description gives it, else the lowest
    one from which the whole floor is in the clear part of the start screen."""
    c = dict(CAMERA)
    c.update(desc.get("camera", {}))
    if "height" not in c or "back" not in c:
        c["height"], c["back"] = fit_camera(desc, c)
    return c


def fit_camera(desc, cam):
    w, d = room_dims(desc["room"])
    rig = desc["player"]["at"]
    corners = [(sx * w / 2, 0, sz * d / 2) for sx in (-1, 1) for sz in (-1, 1)]
    for h10 in range(100, 600):
        for b10 in range(-100, 200):
            c = dict(cam, height=h10 / 10, back=b10 / 10)
            on = [project(c, rig, p) for p in corners]
            if all(s and -0.01 <= s[0] <= 1.01 and FLOOR_BOTTOM <= s[1] <= FLOOR_TOP for s in on):
                return h10 / 10, b10 / 10
    raise ValueError(f"{desc['name']}: no camera shows the whole room")


def camera_rig(target_id, at, cam_desc):
    """The follow camera: the rig trails the cleaner; the camera sits behind and above it."""
    # By default looking down at 60 degrees from 17 m away, 3 m ahead of the cleaner: about 10 m of
    # floor across a portrait screen where he stands; bigger levels pull the camera further back.
    c = cam_desc
    cam = node("Main Camera", [0, c["height"], -c["back"]], [c["pitch"], 0, 0], tag="MainCamera", components=[
        {"type": "Camera", "FieldOfView": c["fov"], "ClearColor": [0.55, 0.75, 0.95, 1]}])
    return node("CameraRig", at3(at), components=[{"type": "CameraBehaviour", "Target": f"#{target_id}"}],
                children=[cam])


# A figure about 1.75 m tall lying on its back; parts relative to the pelvis (scaled from the
# engine's ragdoll proportions). name, centre, radius, height, axis, parent, joint, mass share, swing, twist
RAGDOLL = [
    ("Pelvis", (0, 0, 0), 0.14, 0.36, "X", None, None, 0.16, 0, 0),
    ("Spine", (0, 0.22, 0), 0.12, 0.32, "X", "Pelvis", (0, 0.11, 0), 0.12, 20, 15),
    ("Chest", (0, 0.44, 0), 0.14, 0.36, "X", "Spine", (0, 0.33, 0), 0.16, 20, 15),
    ("Head", (0, 0.71, 0), 0.1, 0.27, "Y", "Chest", (0, 0.58, 0), 0.08, 40, 45),
    ("ArmL", (-0.37, 0.44, 0), 0.055, 0.44, "X", "Chest", (-0.15, 0.44, 0), 0.06, 70, 40),
    ("ArmR", (0.37, 0.44, 0), 0.055, 0.44, "X", "Chest", (0.15, 0.44, 0), 0.06, 70, 40),
    ("ThighL", (-0.09, -0.27, 0), 0.075, 0.4, "Y", "Pelvis", (-0.09, -0.07, 0), 0.1, 50, 20),
    ("ThighR", (0.09, -0.27, 0), 0.075, 0.4, "Y", "Pelvis", (0.09, -0.07, 0), 0.1, 50, 20),
    ("ShinL", (-0.09, -0.67, 0), 0.055, 0.4, "Y", "ThighL", (-0.09, -0.47, 0), 0.08, 40, 10),
    ("ShinR", (0.09, -0.67, 0), 0.055, 0.4, "Y", "ThighR", (0.09, -0.47, 0), 0.08, 40, 10),
]
BODY_MASS = 30
GRIP_FORCE = 900  # newtons: enough to drag the body briskly, too little to snap its joints


def dead_body(index, desc, ids):
    """A ragdoll of jointed capsules lying on the floor, with its grip (a kinematic body hidden until
    the body is held) tied to the top of the chest. Returns the body and the ids of its parts' rigid
    bodies by part name."""
    shirt = desc.get("shirt", "#D9D9D9")
    pants, skin = desc.get("pants", "#3B4A6B"), desc.get("skin", "#C9A27E")
    part_ids = {p[0]: ids.make(f"body{index}_{p[0].lower()}") for p in RAGDOLL}
    ragdoll_id, grip_id = ids.make(f"body{index}_ragdoll"), ids.make(f"body{index}_grip")
    parts = []
    for name, centre, radius, height, axis, parent, joint, share, swing, twist in RAGDOLL:
        color = skin if name == "Head" else pants if name in ("Pelvis",) or "Thigh" in name or "Shin" in name else shirt
        dir_index = {"X": 0, "Y": 1, "Z": 2}[axis]
        comps = [{"type": "CapsuleCollider", "Radius": radius, "Height": height, "Direction": dir_index,
                  "Layer": LAYER_BODY},
                 {"type": "Rigidbody", "id": part_ids[name], "Mass": round(BODY_MASS * share, 3), "Drag": 1,
                  "AngularDrag": 4}]
        if parent:
            bone = [centre[i] - joint[i] for i in range(3)]
            length = math.sqrt(sum(b * b for b in bone))
            bone = [b / length for b in bone]
            swing_axis = [1, 0, 0] if abs(bone[1]) > 0.9 else [0, 0, 1]
            comps.append({"type": "CharacterJoint", "ConnectedBody": f"#{part_ids[parent]}",
                          "Anchor": r3([joint[i] - centre[i] for i in range(3)]), "Axis": r3(bone),
                          "SwingAxis": swing_axis, "Swing1Limit": swing, "Swing2Limit": swing * 0.5,
                          "LowTwistLimit": -twist, "HighTwistLimit": twist})
        tag = None
        if name == "Pelvis":
            # The body's reach: the cleaner picks it up inside this sphere.
            comps.append({"type": "SphereCollider", "Radius": 1.0, "IsTrigger": True})
            comps.append({"type": "DeadBody", "HoldingPoint": f"#{grip_id}", "CharacterNode": f"#{ragdoll_id}",
                          "HoldingPointRB": f"#{grip_id}"})
            tag = "DeadBody"
        rot = [0, 0, 90] if axis == "X" else None
        # Drawn a little fuller than its collider, so a lying body reads at a glance.
        look = [capsule_mesh("Mesh", [0, 0, 0], radius * 1.3, height + radius * 0.6, color, rot=rot)]
        if name == "Head":
            look.append(node("Hair", [0, 0.05, -0.02], None, [0.21, 0.16, 0.21], [mesh("Sphere", "#3B2A1E")]))
        parts.append(node("DeadBody" if name == "Pelvis" else name, list(centre), tag=tag, components=comps,
                          children=look))
    grip = node("HoldingPoint", [0, 0.5, 0], id=grip_id, active=False, components=[
        {"type": "Rigidbody", "IsKinematic": True, "Mass": 1},
        # A soft pull: the grip goes live at the hand, a metre or so from the chest, and takes the body
        # up over a few steps rather than in one jolt.
        {"type": "PointJoint", "ConnectedBody": f"#{part_ids['Chest']}", "AutoConfigureConnectedAnchor": False,
         "ConnectedAnchor": [0, 0.05, 0], "ErrorReduction": 0.06, "MaxForce": GRIP_FORCE}])
    ragdoll = node("Ragdoll", id=ragdoll_id, children=parts)
    return node(f"Body{index}", at3(desc["at"], 0.15), [-90, desc.get("yaw", 0), 0],
                children=[ragdoll, grip]), part_ids


def dumpster(desc, ids):
    """A green dumpster with a lid that swings shut; its trigger covers the mouth in front."""
    did = desc["id"]
    lid, closed, trash, bin_mesh = ids.make("lid"), ids.make("lid_closed"), ids.make("trash"), ids.make("bin")
    fx_in, fx_closed = ids.make("throw_fx"), ids.make("closed_fx")
    green = desc.get("color", "#2E8B3E")
    trash_props = [
        box_mesh("Bag1", [-0.45, 1.02, 0.1], [0.45, 0.4, 0.45], "#1E1E1E"),
        sphere_mesh("Bag2", [0.35, 1.0, -0.1], 0.5, "#2B2B2B"),
        box_mesh("Bag3", [0.0, 1.05, 0.2], [0.5, 0.35, 0.4], "#303030"),
    ]
    for t in trash_props:
        t["active"] = False
    children = [
        node("Bin", components=[box_collider([1.9, 1.2, 1.3], [0, 0.6, 0])], children=[
            node("BinMesh", [0, 0.6, 0], None, [1.9, 1.2, 1.3], [mesh("Box", green)], id=bin_mesh),
            box_mesh("Rim", [0, 1.2, 0], [2.0, 0.08, 1.4], shade(green, 0.8)),
            box_mesh("WheelL", [-0.7, 0.08, 0.5], [0.16, 0.16, 0.16], "#222222"),
            box_mesh("WheelR", [0.7, 0.08, 0.5], [0.16, 0.16, 0.16], "#222222")]),
        node("Lid", [0, 1.24, -0.65], [-105, 0, 0], id=lid, children=[
            box_mesh("LidMesh", [0, 0.03, 0.66], [1.95, 0.06, 1.32], shade(green, 0.72))]),
        node("LidClosed", [0, 1.24, -0.65], id=closed),
        node("Trash", id=trash, children=trash_props),
        node("ThrowFx", [0, 1.3, 0], components=[particles(
            id=fx_in, Duration=0.4, BurstCount=14, StartLifetime=0.6, StartSpeed=2.5, StartSize=0.18,
            EndSizeFactor=0.4, StartColor=[0.35, 0.3, 0.25, 1], EndColor=[0.35, 0.3, 0.25, 0], GravityModifier=1,
            ConeAngle=35)]),
        node("ClosedFx", [0, 1.4, 0], components=[particles(
            id=fx_closed, Duration=0.5, BurstCount=24, StartLifetime=0.7, StartSpeed=3, StartSize=0.2,
            EndSizeFactor=0.2, StartColor=[1, 0.9, 0.3, 1], EndColor=[1, 0.6, 0.1, 0], GravityModifier=0.6,
            ConeAngle=60)]),
    ]
    comp = {"type": "Dumpster", "id": did, "DisposalType": "Dumpster", "Trash": f"#{trash}",
            "DumbsterLid": f"#{lid}", "DumbsterClosed": f"#{closed}", "ThrowInFx": f"#{fx_in}",
            "ClosedFx": f"#{fx_closed}", "MeshMaterialToColor": f"#{bin_mesh}", "TargetColor": "#5A5A5AFF",
            "Capacity": desc.get("capacity", 1)}
    mouth = box_collider([3.0, 2.0, 2.2], [0, 1.0, 1.0], trigger=True)
    return node(desc["name"], at3(desc["at"]), [0, desc.get("yaw", 0), 0], tag="Dumpster",
                components=[comp, mouth], children=children)


def truck(desc, ids):
    """A rubbish truck parked with its open back to the room: bodies go in the back, and once it
    is full it drives off along its forward direction (away from the room)."""
    did = desc["id"]
    truck_id, mesh_id, anim, smoke = ids.make("truck"), ids.make("truck_mesh"), ids.make("truck_anim"), ids.make(
        "smoke")
    orange, grey = "#E8892B", "#6D747F"
    body = node("TruckMesh", id=mesh_id, components=[box_collider([2.4, 2.4, 6.2], [0, 1.3, 0])], children=[
        box_mesh("Container", [0, 1.55, -0.7], [2.4, 2.0, 4.2], orange),
        box_mesh("Stripe", [0, 1.1, -0.7], [2.45, 0.2, 4.25], "#F6F6F6"),
        box_mesh("Cab", [0, 1.25, 2.3], [2.3, 1.7, 1.6], "#F0F0F0"),
        box_mesh("Windscreen", [0, 1.6, 3.11], [1.9, 0.6, 0.04], "#7FB6E0"),
        box_mesh("Chassis", [0, 0.45, 0], [2.2, 0.3, 6.0], grey),
        box_mesh("Hopper", [0, 0.9, -2.9], [2.2, 1.0, 0.5], "#3C3C3C"),
        cylinder_mesh("WheelFL", [-1.1, 0.45, 2.2], 0.45, 0.3, "#1E1E1E", rot=[0, 0, 90]),
        cylinder_mesh("WheelFR", [1.1, 0.45, 2.2], 0.45, 0.3, "#1E1E1E", rot=[0, 0, 90]),
        cylinder_mesh("WheelBL", [-1.1, 0.45, -1.8], 0.45, 0.3, "#1E1E1E", rot=[0, 0, 90]),
        cylinder_mesh("WheelBR", [1.1, 0.45, -1.8], 0.45, 0.3, "#1E1E1E", rot=[0, 0, 90]),
        beacon_lamp([0, 2.1, 2.3]),
        node("Exhaust", [0.9, 0.4, 3.0], components=[particles(
            id=smoke, Duration=1.5, RateOverTime=40, BurstCount=10, StartLifetime=1.2, StartSpeed=1.2,
            StartSize=0.4, EndSizeFactor=2.5, StartColor=[0.3, 0.3, 0.3, 0.8], EndColor=[0.5, 0.5, 0.5, 0],
            ConeAngle=30)])])
    truck_node = node(desc["name"] + " Truck", at3(desc["at"]), [0, desc.get("yaw", 0), 0], components=[
        {"type": "RubbishTruck", "id": truck_id, "SmokeFx": f"#{smoke}", "TruckMesh": f"#{mesh_id}",
         "Distance": 14, "Time": 2.5},
        {"type": "Animator", "id": anim, "State": "Parked", "Parameters": [{"Name": "Action", "Type": "Trigger"}]},
        {"type": "TruckAnimation", "Animator": f"#{anim}", "Truck": f"#{truck_id}", "Point": f"#{did}"}],
        children=[body])
    # The mouth: in the room, behind the truck's back.
    fx, fz = yaw_dir(desc.get("yaw", 0))
    mouth_at = [desc["at"][0] - fx * 5.0, desc["at"][1] - fz * 5.0]
    point = node(desc["name"], at3(mouth_at), [0, desc.get("yaw", 0), 0], tag="Dumpster", components=[
        {"type": "Dumpster", "id": did, "DisposalType": "RubbishTruck", "RubbishTruck": f"#{truck_id}",
         "OnCloseAnimator": f"#{anim}", "CloseTween": False, "Capacity": desc.get("capacity", 1)},
        box_collider([3.0, 2.0, 2.4], [0, 1.0, 0], trigger=True)], children=[
        box_mesh("Marker", [0, 0.01, 0], [2.6, 0.02, 1.6], "#F2C230", unlit=True, shadows=False)])
    return [truck_node, point]


def car_model(name, color, pos, yaw, components=None, id=None, trunk_id=None, trunk_closed_id=None):
    """A small car, 1.8 m wide and 3.6 m long, facing +z."""
    kids = [
        box_mesh("Hull", [0, 0.55, 0], [1.8, 0.6, 3.6], color),
        box_mesh("Cabin", [0, 1.1, -0.2], [1.6, 0.55, 1.9], color),
        box_mesh("Windows", [0, 1.1, -0.2], [1.62, 0.4, 1.7], "#84B9E3"),
        cylinder_mesh("WheelFL", [-0.9, 0.32, 1.15], 0.32, 0.22, "#1E1E1E", rot=[0, 0, 90]),
        cylinder_mesh("WheelFR", [0.9, 0.32, 1.15], 0.32, 0.22, "#1E1E1E", rot=[0, 0, 90]),
        cylinder_mesh("WheelBL", [-0.9, 0.32, -1.15], 0.32, 0.22, "#1E1E1E", rot=[0, 0, 90]),
        cylinder_mesh("WheelBR", [0.9, 0.32, -1.15], 0.32, 0.22, "#1E1E1E", rot=[0, 0, 90]),
        box_mesh("LightL", [-0.6, 0.6, 1.81], [0.3, 0.15, 0.02], "#FFF5B0", unlit=True),
        box_mesh("LightR", [0.6, 0.6, 1.81], [0.3, 0.15, 0.02], "#FFF5B0", unlit=True),
    ]
    if trunk_id:
        kids.append(node("Trunk", [0, 0.86, -1.2], [-70, 0, 0], id=trunk_id, children=[
            box_mesh("TrunkLid", [0, 0.02, -0.3], [1.7, 0.05, 0.6], color)]))
        kids.append(node("TrunkClosed", [0, 0.86, -1.2], id=trunk_closed_id))
    return node(name, pos, [0, yaw, 0], components=components, children=kids, id=id)


def pushable_car(desc, ids):
    """A car whose trunk takes a body; then its body turns dynamic and the cleaner can push it."""
    did = desc["id"]
    car_rb, trunk, trunk_closed, push = ids.make("car_rb"), ids.make("trunk"), ids.make("trunk_closed"), ids.make(
        "pushable")
    fx = ids.make("car_fx")
    car = car_model(desc["name"] + " Car", desc.get("color", "#C0392B"), at3(desc["at"]), desc.get("yaw", 0),
                    components=[{"type": "Rigidbody", "id": car_rb, "IsKinematic": True, "Mass": 120,
                                 "Drag": 1.5, "AngularDrag": 3},
                                box_collider([1.8, 1.4, 3.6], [0, 0.75, 0]),
                                {"type": "PushableCar", "id": push, "CarRB": f"#{car_rb}"}],
                    trunk_id=trunk, trunk_closed_id=trunk_closed)
    car["children"].append(node("DustFx", [0, 0.3, 0], components=[particles(
        id=fx, Duration=0.5, BurstCount=20, StartLifetime=0.8, StartSpeed=2, StartSize=0.3, EndSizeFactor=2,
        StartColor=[0.7, 0.65, 0.55, 0.8], EndColor=[0.7, 0.65, 0.55, 0], ConeAngle=80)]))
    fx_, fz_ = yaw_dir(desc.get("yaw", 0))
    mouth_at = [desc["at"][0] - fx_ * 2.6, desc["at"][1] - fz_ * 2.6]
    point = node(desc["name"], at3(mouth_at), [0, desc.get("yaw", 0), 0], tag="Dumpster", components=[
        {"type": "Dumpster", "id": did, "DisposalType": "PushableCar", "PushableCar": f"#{push}",
         "DumbsterLid": f"#{trunk}", "DumbsterClosed": f"#{trunk_closed}", "ClosedFx": f"#{fx}",
         "Capacity": desc.get("capacity", 1)},
        box_collider([2.6, 2.0, 1.8], [0, 1.0, 0], trigger=True)])
    return [car, point]


def hydrant(desc, ids):
    ind = ids.make("indication")
    red = "#D63A2F"
    comp = {"type": "WaterHydrant", "RopeTemplate": "templates/Hose.json", "LEulerOffset": [38, 0, 0],
            "Indication": f"#{ind}"}
    kids = [
        node("Post", components=[{"type": "CapsuleCollider", "Radius": 0.22, "Height": 1.0, "Center": [0, 0.5, 0]}],
             children=[cylinder_mesh("Barrel", [0, 0.4, 0], 0.18, 0.8, red),
                       sphere_mesh("Cap", [0, 0.82, 0], 0.36, red),
                       cylinder_mesh("NozzleL", [-0.22, 0.55, 0], 0.07, 0.16, "#B02A22", rot=[0, 0, 90]),
                       cylinder_mesh("NozzleR", [0.22, 0.55, 0], 0.07, 0.16, "#B02A22", rot=[0, 0, 90]),
                       cylinder_mesh("Base", [0, 0.05, 0], 0.26, 0.1, "#8E2019")]),
        # The arrow bobs over the hydrant while it invites the player to take the hose.
        node("Indication", [0, 2.0, 0], id=ind, children=[
            node("Arrow", components=[bob(0.3, 0.5)], children=[
                box_mesh("Stem", [0, 0.25, 0], [0.14, 0.45, 0.14], "#3DB5FF", unlit=True, shadows=False),
                box_mesh("TipL", [-0.09, -0.07, 0], [0.1, 0.32, 0.12], "#3DB5FF", rot=[0, 0, 40], unlit=True,
                         shadows=False),
                box_mesh("TipR", [0.09, -0.07, 0], [0.1, 0.32, 0.12], "#3DB5FF", rot=[0, 0, -40], unlit=True,
                         shadows=False)]),
            sphere_mesh("Glow", [0, -1.95, 0], 0.6, "#3DB5FF", unlit=True, shadows=False)]),
    ]
    return node("Hydrant", at3(desc["at"]), [0, desc.get("yaw", 0), 0], tag="WaterSource",
                components=[comp, {"type": "SphereCollider", "Radius": 1.3, "Center": [0, 0.5, 0], "IsTrigger": True}],
                children=kids)


def exit_point(desc, ids):
    """The exit: a marked zone by a get-away car, or a portal. Hidden until the level is clean."""
    eid = ids.make("exit")
    marker, after = ids.make("exit_marker"), ids.make("exit_after")
    out = []
    comp = {"type": "ExitPoint", "id": eid, "FxToDisableOnExit": f"#{marker}", "FxToEnableOnExit": f"#{after}"}
    if desc["kind"] == "car":
        car = ids.make("getaway")
        out.append(car_model("GetAwayCar", "#F2C230", at3(desc["car_at"]), desc.get("car_yaw", 0), id=car,
                             components=[box_collider([1.8, 1.4, 3.6], [0, 0.75, 0])]))
        comp.update({"ExitOption": "Car", "GetAwayCar": f"#{car}", "Distance": 10, "TravelTime": 2})
        look = [cylinder_mesh("Ring", [0, 0.02, 0], 0.85, 0.04, "#3DDC5A", unlit=True, shadows=False)]
        after_fx = particles(Duration=2, Looping=True, PlayOnAwake=True, RateOverTime=30,
                             StartLifetime=1, StartSpeed=1.5, StartSize=0.45, EndSizeFactor=2,
                             StartColor=[0.4, 0.4, 0.4, 0.7], EndColor=[0.6, 0.6, 0.6, 0], ConeAngle=40)
    else:
        comp.update({"ExitOption": "Portal"})
        look = [cylinder_mesh("Pad", [0, 0.03, 0], 0.9, 0.06, "#8E44FF", unlit=True, shadows=False),
                cylinder_mesh("Glow", [0, 0.9, 0], 0.7, 1.8, "#B388FF", unlit=True, shadows=False)]
        after_fx = particles(Duration=1, Looping=True, PlayOnAwake=True, RateOverTime=50,
                             StartLifetime=0.8, StartSpeed=3, StartSize=0.25, EndSizeFactor=0.2,
                             StartColor=[0.8, 0.6, 1, 1], EndColor=[0.5, 0.2, 1, 0], ConeAngle=15)
    zone = node("ExitPoint", at3(desc["at"]), [0, desc.get("yaw", 0), 0], tag="Exit", active=False,
                components=[comp, box_collider([1.6, 2.0, 1.6], [0, 1.0, 0], trigger=True)], children=[
            node("Marker", id=marker, children=look + [arrow("Pointer", "#3DDC5A")]),
            node("AfterFx", [0, 0.5, 0], id=after, active=False, components=[after_fx])])
    # The zone's own pointer arrow stands up over it.
    zone["children"][0]["children"][-1]["transform"] = {"position": [0, 2.2, 0], "rotation": [90, 0, 0]}
    out.append(zone)
    return out, eid


def prop(desc, i, ids):
    """A piece of furniture or clutter. Fixed, so the cleaner walks around it, unless "dynamic" (crates
    and barrels): then it is a rigid body that the cleaner shoves and a bomb throws. Returns the prop
    and the id of its rigid body (None when fixed)."""
    kind = desc["kind"]
    at, yaw = desc["at"], desc.get("yaw", 0)
    color = desc.get("color")
    rb = None
    if desc.get("dynamic"):
        if kind not in ("crate", "barrel"):
            raise ValueError(f"prop {i}: only crates and barrels can be dynamic, not '{kind}'")
        rb = ids.make(f"prop{i}")

    def body(components):
        if rb:
            components = components + [{"type": "Rigidbody", "id": rb, "Mass": desc.get("mass", 15), "Drag": 0.6,
                                        "AngularDrag": 1.5}]
        return components

    if kind == "crate":
        w, h, d = desc.get("size", [1, 1, 1])
        return node(f"Crate{i}", at3(at), [0, yaw, 0], components=body([box_collider([w, h, d], [0, h / 2, 0])]),
                    children=[box_mesh("Box", [0, h / 2, 0], [w, h, d], color or "#B9864B"),
                              box_mesh("Band", [0, h / 2, 0], [w + 0.02, 0.1, d + 0.02], "#8A5E2E")]), rb
    if kind == "barrel":
        return node(f"Barrel{i}", at3(at), components=body([
            {"type": "CapsuleCollider", "Radius": 0.35, "Height": 1.1, "Center": [0, 0.55, 0]}]), children=[
            cylinder_mesh("Drum", [0, 0.5, 0], 0.35, 1.0, color or "#2F6FB0"),
            cylinder_mesh("Lid", [0, 1.0, 0], 0.36, 0.04, "#24578A")]), rb
    if kind == "shelf":
        w, h, d = desc.get("size", [2.4, 1.6, 0.6])
        return node(f"Shelf{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])], children=[
            box_mesh("Back", [0, h / 2, -d / 2 + 0.03], [w, h, 0.06], "#7A6A58"),
            box_mesh("Board1", [0, 0.05, 0], [w, 0.06, d], "#8C7A66"),
            box_mesh("Board2", [0, h * 0.5, 0], [w, 0.06, d], "#8C7A66"),
            box_mesh("Board3", [0, h - 0.05, 0], [w, 0.06, d], "#8C7A66"),
            box_mesh("Tin1", [-w * 0.3, h * 0.5 + 0.15, 0], [0.25, 0.25, 0.25], "#D35400"),
            box_mesh("Tin2", [w * 0.2, 0.25, 0], [0.35, 0.35, 0.3], "#2980B9")]), None
    if kind in ("table", "desk"):
        w, h, d = desc.get("size", [1.6, 0.8, 0.9] if kind == "table" else [1.8, 0.78, 0.8])
        top = color or ("#7D5E45" if kind == "table" else "#A7A9AC")
        legs = [box_mesh(f"Leg{k}", [sx * (w / 2 - 0.08), h / 2, sz * (d / 2 - 0.08)], [0.08, h, 0.08], "#5B4636")
                for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
        extra = []
        if kind == "desk":  # a screen and a keyboard
            extra = [box_mesh("Screen", [0, h + 0.25, d * 0.2], [0.6, 0.4, 0.05], "#1C1C1C"),
                     box_mesh("Glass", [0, h + 0.27, d * 0.2 - 0.03], [0.54, 0.32, 0.01], "#4FA3E0", unlit=True),
                     box_mesh("Keys", [0, h + 0.02, -d * 0.15], [0.45, 0.03, 0.15], "#DADADA")]
        return node(f"{kind.title()}{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])],
                    children=[box_mesh("Top", [0, h, 0], [w, 0.06, d], top)] + legs + extra), None
    if kind == "counter":
        w, h, d = desc.get("size", [3.0, 1.0, 0.8])
        return node(f"Counter{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])], children=[
            box_mesh("Front", [0, h / 2 - 0.03, 0], [w, h - 0.06, d - 0.06], color or "#C0392B"),
            box_mesh("Top", [0, h - 0.03, 0], [w + 0.06, 0.06, d + 0.06], "#ECECEC"),
            box_mesh("Stripe", [0, h * 0.6, -d / 2 + 0.02], [w, 0.08, 0.02], "#F5F5F5")]), None
    if kind == "booth":
        # A diner booth: a table between two benches with high backs, along the node's x.
        w, h, d = desc.get("size", [1.2, 1.1, 2.4])
        seat = color or "#C0392B"
        return node(f"Booth{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])], children=[
            box_mesh("Table", [0, 0.75, 0], [w, 0.06, d * 0.36], "#ECECEC"),
            box_mesh("TableLeg", [0, 0.37, 0], [0.12, 0.74, 0.12], "#7F8C8D"),
            box_mesh("SeatA", [0, 0.45, d * 0.36], [w, 0.14, d * 0.22], seat),
            box_mesh("BackA", [0, 0.8, d / 2 - 0.08], [w, 0.7, 0.16], seat),
            box_mesh("SeatB", [0, 0.45, -d * 0.36], [w, 0.14, d * 0.22], seat),
            box_mesh("BackB", [0, 0.8, -d / 2 + 0.08], [w, 0.7, 0.16], seat)]), None
    if kind == "sofa":
        w, h, d = desc.get("size", [2.2, 0.8, 0.9])
        c = color or "#6C5B7B"
        return node(f"Sofa{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])], children=[
            box_mesh("Seat", [0, 0.25, 0.05], [w, 0.4, d - 0.1], c),
            box_mesh("Back", [0, 0.55, -d / 2 + 0.12], [w, 0.6, 0.24], c),
            box_mesh("ArmL", [-w / 2 + 0.1, 0.4, 0], [0.2, 0.5, d], c),
            box_mesh("ArmR", [w / 2 - 0.1, 0.4, 0], [0.2, 0.5, d], c)]), None
    if kind == "pillar":
        w = desc.get("size", [0.6])[0]
        return node(f"Pillar{i}", at3(at), components=[box_collider([w, 2.4, w], [0, 1.2, 0])], children=[
            box_mesh("Post", [0, 1.2, 0], [w, 2.4, w], color or "#9EA3A8"),
            box_mesh("Band", [0, 0.5, 0], [w + 0.02, 0.3, w + 0.02], "#F2C230"),
            box_mesh("Band2", [0, 0.9, 0], [w + 0.02, 0.15, w + 0.02], "#2C2C2C")]), None
    if kind == "plant":
        return node(f"Plant{i}", at3(at), components=[
            {"type": "CapsuleCollider", "Radius": 0.3, "Height": 1.2, "Center": [0, 0.6, 0]}], children=[
            cylinder_mesh("Pot", [0, 0.25, 0], 0.28, 0.5, color or "#B5651D"),
            sphere_mesh("Leaves", [0, 0.85, 0], 0.8, "#2E8B57"),
            sphere_mesh("Leaves2", [0.15, 1.15, 0.05], 0.5, "#3CB371")]), None
    if kind == "pallet":
        w, h, d = desc.get("size", [1.2, 0.9, 1.0])
        return node(f"Pallet{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])], children=[
            box_mesh("Boards", [0, 0.07, 0], [w, 0.14, d], "#C19A6B"),
            box_mesh("Load", [0, 0.14 + (h - 0.14) / 2, 0], [w * 0.92, h - 0.14, d * 0.92], color or "#D8CBB0"),
            box_mesh("Wrap", [0, 0.14 + (h - 0.14) * 0.7, 0], [w * 0.94, 0.08, d * 0.94], "#F0F0F0")]), None
    if kind == "parked_car":
        return car_model(f"ParkedCar{i}", color or "#7F8C8D", at3(at), yaw,
                         components=[box_collider([1.8, 1.4, 3.6], [0, 0.75, 0])]), None
    raise ValueError(f"prop {i}: unknown kind '{kind}'")


def wall_block(name, pos, size, yaw, color):
    """One straight piece of wall standing on the floor, its collider as tall as it is."""
    h = size[1]
    top = [size[0] + 0.02, 0.04, size[2] + 0.02]
    return node(name, pos, [0, yaw, 0] if yaw else None, components=[box_collider(size, [0, h / 2, 0])], children=[
        box_mesh("Mesh", [0, h / 2, 0], size, color),
        box_mesh("Top", [0, h + 0.02, 0], top, shade(color, 0.8))])


def spans(length, cuts):
    """The pieces of [0, length] left between the cuts (start, end)."""
    out, lo = [], 0.0
    for a, b in sorted(cuts):
        out.append((lo, a))
        lo = b
    out.append((lo, length))
    return [(a, b) for a, b in out if b - a >= 0.05]


def walls(room):
    """Four walls around the room, cut where the description opens them."""
    w, d = room_dims(room)
    t = WALL_THICKNESS
    color = room.get("wall", WALL_COLOR)
    out = []
    openings = room.get("openings", [])
    for side in ("north", "south", "east", "west"):
        height = NEAR_WALL_HEIGHT if side == "south" else WALL_HEIGHT
        half_len = (w if side in ("north", "south") else d) / 2 + t
        cuts = [(o["at"] - o["width"] / 2 + half_len, o["at"] + o["width"] / 2 + half_len)
                for o in openings if o["wall"] == side]
        for k, (a, b) in enumerate(spans(2 * half_len, cuts)):
            mid, length = (a + b) / 2 - half_len, b - a
            if side in ("north", "south"):
                z = d / 2 + t / 2 if side == "north" else -d / 2 - t / 2
                pos, size = [mid, 0, z], [length, height, t]
            else:
                x = w / 2 + t / 2 if side == "east" else -w / 2 - t / 2
                pos, size = [x, 0, mid], [t, height, length]
            out.append(wall_block(f"Wall {side} {k}", pos, size, 0, color))
    return out


def inner_walls(descs, room):
    """Walls inside the room, from one point to another, with doors cut into them."""
    out = []
    for i, wd in enumerate(descs):
        (ax, az), (bx, bz) = wd["from"], wd["to"]
        length = math.hypot(bx - ax, bz - az)
        if length < 0.1:
            raise ValueError(f"inner wall {i + 1}: from and to are the same point")
        ux, uz = (bx - ax) / length, (bz - az) / length
        yaw = math.degrees(math.atan2(ux, uz)) - 90  # the block's length runs along its x
        height = wd.get("height", WALL_HEIGHT)
        color = wd.get("color", room.get("wall", WALL_COLOR))
        cuts = []
        for o in wd.get("openings", []):
            if o["at"] - o["width"] / 2 < 0 or o["at"] + o["width"] / 2 > length:
                raise ValueError(f"inner wall {i + 1}: an opening at {o['at']} runs past the wall's ends")
            cuts.append((o["at"] - o["width"] / 2, o["at"] + o["width"] / 2))
        for k, (a, b) in enumerate(spans(length, cuts)):
            mid = (a + b) / 2
            pos = [ax + ux * mid, 0, az + uz * mid]
            out.append(wall_block(f"Inner wall {i + 1} {k}", pos, [b - a, height, WALL_THICKNESS], yaw, color))
        for o in wd.get("openings", []):  # a door frame's lintel-less posts read as a door
            for sgn in (-1, 1):
                m = o["at"] + sgn * o["width"] / 2
                out.append(box_mesh(f"Door post {i + 1}", [ax + ux * m, height / 2 + 0.05, az + uz * m],
                                    [0.12, height + 0.1, WALL_THICKNESS + 0.08], shade(color, 0.65)))
    return out


def shade(color, k):
    """The colour darkened (k below 1) or lightened (above 1)."""
    r, g, b, a = hex_rgba(color)
    f = lambda v: max(0, min(255, int(round(v * k))))
    return "#%02X%02X%02X" % (f(r), f(g), f(b))


# ----- moving set dressing, bombs and exploding objects ---------------------------------------------


def bob(distance=0.35, seconds=0.6):
    """A Mover that bobs its node up and down for ever."""
    return {"type": "Mover", "IsLocal": True, "IsRelative": True, "FinalPosition": [0, distance, 0],
            "Duration": seconds, "LoopType": "Yoyo", "Ease": "InOutSine", "PlayWhenEnabled": True}


def down_arrow(name, color, components=None, id=None):
    """An arrow pointing down at the floor, its tip at the node."""
    return node(name, id=id, components=components, children=[
        box_mesh("Shaft", [0, 0.55, 0], [0.16, 0.6, 0.16], color, unlit=True, shadows=False),
        box_mesh("TipL", [-0.1, 0.14, 0], [0.1, 0.36, 0.14], color, rot=[0, 0, 40], unlit=True, shadows=False),
        box_mesh("TipR", [0.1, 0.14, 0], [0.1, 0.36, 0.14], color, rot=[0, 0, -40], unlit=True, shadows=False)])


def dressing(desc, i):
    """Moving set dressing: the motion helpers at work. Only still parts (poles, frames, rims) collide."""
    kind = desc["kind"]
    at, yaw = desc.get("at", [0, 0]), desc.get("yaw", 0)
    color = desc.get("color")
    if kind == "sign":
        # A board on a pole, spinning about the vertical.
        h = desc.get("height", 2.6)
        bw, bh = desc.get("size", [1.6, 0.8])
        c = color or "#E74C3C"
        board = node("Board", [0, h, 0], components=[
            {"type": "SimpleRotator", "Speed": desc.get("spin", 60), "RotationVector": [0, 1, 0]}], children=[
            box_mesh("Panel", [0, 0, 0], [bw, bh, 0.16], c),
            box_mesh("Face", [0, 0, 0], [bw * 0.8, bh * 0.55, 0.18], desc.get("face", "#FFF3C4"), unlit=True),
            # Seen from the camera above, the sign's top reads in its own colour.
            box_mesh("Frame", [0, bh / 2 + 0.05, 0], [bw + 0.1, 0.1, 0.24], shade(c, 0.75)),
            box_mesh("Frame2", [0, -bh / 2 - 0.05, 0], [bw + 0.1, 0.1, 0.24], shade(c, 0.75))])
        return node(f"Sign{i}", at3(at), [0, yaw, 0], components=[
            {"type": "CapsuleCollider", "Radius": 0.12, "Height": h, "Center": [0, h / 2, 0]}], children=[
            cylinder_mesh("Pole", [0, (h - bh / 2) / 2, 0], 0.07, h - bh / 2, "#5D6D7E"), board])
    if kind == "arrow":
        return node(f"Arrow{i}", at3(at, desc.get("height", 2.2)), children=[
            down_arrow("Bob", color or "#FFD21F", components=[bob()])])
    if kind == "conveyor":
        length, width, h = desc.get("length", 6), desc.get("width", 1.2), desc.get("height", 0.8)
        belt = node("Belt", [0, h, 0], None, [length, 0.06, width], components=[
            {"type": "MeshRenderer", "Primitive": "Box", "Material": {"Texture": "images/conveyor.png"}},
            {"type": "MeshFilter"},
            {"type": "UVPanner", "UVScale": [length / width, 1], "UVPanDirection": [1, 0],
             "AnimationSpeed": desc.get("speed", 0.6)}])
        kids = [box_mesh("Frame", [0, (h - 0.05) / 2, 0], [length, h - 0.05, width - 0.1], "#4A4F57"), belt]
        for k, x in enumerate([-length / 2, length / 2]):
            kids.append(cylinder_mesh(f"Roller{k}", [x, h - 0.05, 0], 0.12, width + 0.1, "#9AA0A6", rot=[90, 0, 0]))
        for k in range(max(2, int(length / 2.5) + 1)):
            x = -length / 2 + 0.3 + k * (length - 0.6) / max(1, max(2, int(length / 2.5) + 1) - 1)
            kids.append(box_mesh(f"Leg{k}", [x, 0.2, 0], [0.1, 0.4, width + 0.1], "#2F3338"))
        return node(f"Conveyor{i}", at3(at), [0, yaw, 0],
                    components=[box_collider([length, h + 0.05, width], [0, (h + 0.05) / 2, 0])], children=kids)
    if kind == "water":
        # A pool behind a low rim: the water's texture ripples across it.
        w, d = desc.get("size", [3, 2])
        rim = desc.get("rim", 0.4)
        c = color or "#D5D8DC"
        kids = [box_mesh("RimN", [0, rim / 2, d / 2 - 0.1], [w, rim, 0.2], c),
                box_mesh("RimS", [0, rim / 2, -d / 2 + 0.1], [w, rim, 0.2], c),
                box_mesh("RimE", [w / 2 - 0.1, rim / 2, 0], [0.2, rim, d], c),
                box_mesh("RimW", [-w / 2 + 0.1, rim / 2, 0], [0.2, rim, d], c),
                node("Water", [0, rim - 0.1, 0], None, [(w - 0.4) / 10, 1, (d - 0.4) / 10], components=[
                    {"type": "MeshRenderer", "Primitive": "Plane", "CastShadows": False, "Material": {
                        "Texture": "images/water.png", "TextureScale": [round((w - 0.4) / 1.5, 3), round((d - 0.4) / 1.5, 3)]}},
                    {"type": "UVPannerPerformance", "AnimationDir": desc.get("flow", [0.3, 1]),
                     "AnimationSpeed": desc.get("speed", 0.15)}])]
        return node(f"Water{i}", at3(at), [0, yaw, 0], components=[box_collider([w, rim, d], [0, rim / 2, 0])],
                    children=kids)
    if kind == "beacon":
        h = desc.get("height", 2.2)
        return node(f"Beacon{i}", at3(at), components=[
            {"type": "CapsuleCollider", "Radius": 0.12, "Height": h, "Center": [0, h / 2, 0]}], children=[
            cylinder_mesh("Post", [0, h / 2, 0], 0.06, h, "#2C2C2C"), beacon_lamp([0, h, 0], color)])
    if kind == "fan":
        h = desc.get("height", 2.0)
        blades = node("Blades", [0, h, 0], components=[
            {"type": "TweenRotate", "SpinDurration": desc.get("turn", 0.8), "Axis": [0, 1, 0]}], children=[
            box_mesh("Blade1", [0, 0, 0], [1.5, 0.03, 0.2], color or "#ECF0F1"),
            box_mesh("Blade2", [0, 0, 0], [0.2, 0.03, 1.5], color or "#ECF0F1"),
            cylinder_mesh("Hub", [0, 0, 0], 0.12, 0.12, "#7F8C8D")])
        return node(f"Fan{i}", at3(at), components=[
            {"type": "CapsuleCollider", "Radius": 0.15, "Height": h, "Center": [0, h / 2, 0]}], children=[
            cylinder_mesh("Stand", [0, h / 2, 0], 0.05, h, "#566573"),
            cylinder_mesh("Foot", [0, 0.03, 0], 0.3, 0.06, "#566573"), blades])
    if kind == "lines":
        # Painted bay lines: flat strips just above the floor, not part of its paint.
        (ax, az), (bx, bz) = desc["from"], desc["to"]
        n = desc.get("count", 4)
        length = desc.get("length", 4.0)
        kids = []
        for k in range(n):
            f = k / max(1, n - 1)
            kids.append(box_mesh(f"Line{k}", [ax + (bx - ax) * f, 0.006, az + (bz - az) * f], [0.12, 0.01, length],
                                 color or "#F4F4F4", rot=[0, yaw, 0], unlit=True, shadows=False))
        return node(f"Lines{i}", children=kids)
    if kind == "neon":
        # A lamp that pulses (a Scaler between its size and a little more).
        h = desc.get("height", 1.0)
        size = desc.get("size", 0.5)
        return node(f"Neon{i}", at3(at, h), [0, yaw, 0], None, components=[
            {"type": "Scaler", "FinalScale": [1.25, 1.25, 1.25], "Duration": 0.5, "LoopType": "Yoyo",
             "Ease": "InOutSine", "PlayWhenEnabled": True}], children=[
            sphere_mesh("Lamp", [0, 0, 0], size, color or "#FF4FD8", unlit=True, shadows=False)])
    raise ValueError(f"dressing {i}: unknown kind '{kind}'")


def beacon_lamp(pos, color=None):
    """A warning light: two beams turning on a cap (SimpleRotatorV2)."""
    c = color or "#FF9F1A"
    return node("Beacon", pos, children=[
        cylinder_mesh("Cap", [0, 0.08, 0], 0.14, 0.16, "#F5B041", unlit=True, shadows=False),
        node("Beams", [0, 0.1, 0], components=[{"type": "SimpleRotatorV2", "Speed": 1, "RotationVector": [0, 300, 0]}],
             children=[box_mesh("Beam", [0, 0, 0], [0.7, 0.06, 0.1], c, unlit=True, shadows=False)])])


def bomb(desc, i, ids, bodies, props):
    """A bomb on a timer: its model pulses until the blast throws the bodies and props it names away
    from it. The blast's centre sits under the floor, so what it throws goes up and out."""
    model, fx = ids.make(f"bomb{i}_model"), ids.make(f"bomb{i}_fx")
    throws = []
    for t in desc.get("throws", []):
        what, _, n = t.partition(" ")
        k = int(n) - 1
        if what == "body" and 0 <= k < len(bodies):
            throws += [f"#{bodies[k][part]}" for part in ("Pelvis", "Spine", "Chest")]
        elif what == "prop" and 0 <= k < len(props) and props[k]:
            throws.append(f"#{props[k]}")
        else:
            raise ValueError(f"bomb {i}: '{t}' is not a body or a dynamic prop of the level")
    comp = {"type": "Bomb", "ExplodeDelay": desc.get("delay", 3), "ExplosionForce": desc.get("force", 40),
            "ExplosionFx": f"#{fx}", "TheBomb": f"#{model}", "RigidBodies": throws}
    look = node("Model", [0, 0.62, 0], id=model, components=[
        {"type": "Scaler", "FinalScale": [1.2, 1.2, 1.2], "Duration": 0.25, "LoopType": "Yoyo", "Ease": "InOutSine",
         "PlayWhenEnabled": True}], children=[
        sphere_mesh("Shell", [0, 0, 0], 0.75, "#1C1C1C"),
        cylinder_mesh("Band", [0, 0, 0], 0.385, 0.12, "#E74C3C"),
        cylinder_mesh("Fuse", [0, 0.44, 0], 0.04, 0.2, "#C8A165"),
        sphere_mesh("Spark", [0, 0.57, 0], 0.18, "#FFD21F", unlit=True, shadows=False)])
    blast = node("Blast", [0, 0.6, 0], components=[particles(
        id=fx, Duration=0.6, BurstCount=70, StartLifetime=0.8, StartSpeed=6, StartSize=0.55, EndSizeFactor=2.2,
        StartColor=[1, 0.75, 0.2, 1], EndColor=[0.3, 0.3, 0.3, 0], GravityModifier=-0.2, Shape="Sphere")])
    return node(f"Bomb{i}", at3(desc["at"], -0.25), components=[comp], children=[look, blast])


def exploding(desc, i, ids):
    """An object that bursts into pieces when the cleaner walks up to it (ProximityExploder): its
    intact model has no collider; the pieces are rigid bodies once it has burst."""
    kind = desc.get("kind", "crates")
    intact, broken = ids.make(f"exploding{i}_model"), ids.make(f"exploding{i}_pieces")
    pieces, whole = [], []
    if kind == "crates":
        # Four crates stacked two by two, each breaking into two halves.
        for k, (x, y, z) in enumerate([(-0.35, 0.35, 0), (0.35, 0.35, 0), (0, 1.05, 0)]):
            whole.append(box_mesh(f"Crate{k}", [x, y, z], [0.68, 0.68, 0.68], "#C68E4E"))
            whole.append(box_mesh(f"Band{k}", [x, y, z], [0.7, 0.1, 0.7], "#8A5E2E"))
            for h in (-1, 1):
                pieces.append((f"Half{k}{h}", [x + h * 0.17, y, z], [0.33, 0.66, 0.66], "#C68E4E"))
    elif kind == "machine":
        # A vending machine that bursts into panels and cans.
        whole += [box_mesh("Cabinet", [0, 0.9, 0], [1.0, 1.8, 0.8], desc.get("color", "#2471A3")),
                  box_mesh("Window", [-0.12, 1.05, 0.41], [0.6, 1.1, 0.02], "#AED6F1", unlit=True),
                  box_mesh("Slot", [0.35, 0.35, 0.41], [0.2, 0.12, 0.02], "#1B2631")]
        pieces += [("Side", [-0.45, 0.9, 0], [0.1, 1.8, 0.8], "#2471A3"), ("Side", [0.45, 0.9, 0], [0.1, 1.8, 0.8], "#2471A3"),
                   ("Front", [0, 1.3, 0.35], [0.8, 0.9, 0.1], "#AED6F1"), ("Front", [0, 0.45, 0.35], [0.8, 0.9, 0.1], "#2471A3"),
                   ("Top", [0, 1.75, 0], [0.8, 0.1, 0.8], "#1F618D")]
        pieces += [(f"Can{k}", [-0.25 + 0.25 * (k % 3), 0.5 + 0.4 * (k // 3), 0], [0.14, 0.24, 0.14],
                    ["#E74C3C", "#F1C40F", "#27AE60"][k % 3]) for k in range(6)]
    else:
        raise ValueError(f"exploding {i}: unknown kind '{kind}'")
    piece_nodes = [node(name, pos, None, size, components=[
        mesh("Box", c), {"type": "BoxCollider"}, {"type": "Rigidbody", "Mass": 2, "Drag": 0.4, "AngularDrag": 0.8}])
        for name, pos, size, c in pieces]
    comp = {"type": "ExplodingObjectBase", "Model": f"#{intact}", "ExplodedModel": f"#{broken}",
            "ExplosionForceRange": [6, 10], "ExplosionUpModifierRange": [0.4, 0.9], "HorizontalForce": 1,
            "Torque": 1, "ExplosionRadius": 3}
    trigger = {"type": "ProximityExploder", "Tag": "Player", "Radius": desc.get("radius", 1.6),
               "CentreOffset": [0, 0.2, 0]}
    return node(f"Exploding{i}", at3(desc["at"]), [0, desc.get("yaw", 0), 0], components=[comp, trigger], children=[
        node("Model", id=intact, children=whole),
        node("Exploded Model", id=broken, active=False, children=piece_nodes)])


# ----- blood ---------------------------------------------------------------------------------------


def hex_rgba(h):
    h = h.lstrip("#")
    v = [int(h[i:i + 2], 16) for i in range(0, len(h), 2)]
    return v + [255] * (4 - len(v))


class Floor:
    """The paintable floor's texels, painted as the engine's paint surface paints them. Only painted
    texels are kept: the rest are the floor colour, never blood."""

    def __init__(self, nx, ny, base, blood, tolerance):
        self.nx, self.ny = nx, ny
        self.base = hex_rgba(base)
        self.texels = {}
        c = hex_rgba(blood)
        t = int(round(tolerance * 255))
        self.lo = [max(0, v - t) for v in c]
        self.hi = [min(255, v + t) for v in c]
        if self.counted(self.base):
            raise ValueError(f"the floor colour {base} counts as blood")

    def counted(self, px):
        return all(self.lo[k] <= px[k] <= self.hi[k] for k in range(4))

    def solid(self):
        return sum(1 for p in self.texels.values() if self.counted(p))

    @staticmethod
    def blend(o, t, a):
        diff = t - o
        step = (abs(diff) * a + 128) >> 8
        if step == 0 and a > 0:
            step = 1
        step = min(step, abs(diff))
        return o + step if diff >= 0 else o - step

    def disc(self, cx, cy, rx, ry, color, hardness):
        """PaintDiscLocal with full opacity, in texel coordinates: centre (cx, cy), radii rx and ry."""
        nx, ny = self.nx, self.ny
        inner2 = hardness * hardness
        inv_fade2 = 1.0 / (1.0 - inner2) if inner2 < 1 else 1e30
        target = hex_rgba(color)
        y0 = max(0, min(ny, math.floor(cy - ry)))
        y1 = max(-1, min(ny - 1, math.ceil(cy + ry)))
        for y in range(y0, y1 + 1):
            dy = (y + 0.5 - cy) / ry
            span2 = 1 - dy * dy
            if span2 < 0:
                continue
            half = rx * math.sqrt(span2)
            xs = max(0, min(nx, math.ceil(cx - half - 0.5)))
            xe = max(-1, min(nx - 1, math.floor(cx + half - 0.5)))
            for x in range(xs, xe + 1):
                dx = (x - (cx - 0.5)) / rx
                d2 = dx * dx + dy * dy
                t = min((1 - d2) * inv_fade2, 1.0)
                a = 256 if t >= 1 else int((0 if d2 > 1 else t * t * (3 - 2 * t)) * 256 + 0.5)
                px = self.texels.setdefault(y * nx + x, list(self.base))
                for k in range(4):
                    px[k] = self.blend(px[k], target[k], a)


def blood_splats(blood, scale):
    """The description's splats and trails as discs in world units, radii times scale."""
    out = []
    for s in blood.get("splats", []):
        out.append((s["at"][0], s["at"][1], s["radius"] * scale, s.get("hardness", 0.65), s.get("color", BLOOD)))
    for tr in blood.get("trails", []):
        pts = tr["points"]
        r = tr.get("radius", 0.22) * scale
        for (ax, az), (bx, bz) in zip(pts, pts[1:]):
            length = math.hypot(bx - ax, bz - az)
            steps = max(1, int(length / (r * 0.6)))
            for k in range(steps + 1):
                f = k / steps
                # Drag marks thin out towards their end.
                out.append((ax + (bx - ax) * f, az + (bz - az) * f, r * (1 - 0.35 * f), 0.7, tr.get("color", "#7A0808")))
    return out


def paint(room, splats):
    w, d = room_dims(room)
    nx, ny = floor_texels(room)
    floor = Floor(nx, ny, room.get("floor", FLOOR_COLOR), BLOOD, BLOOD_TOLERANCE)
    for x, z, r, hard, color in splats:
        floor.disc((x / w + 0.5) * nx, (z / d + 0.5) * ny, r / w * nx, r / d * ny, color, hard)
    return floor.solid()


def fit_blood(room, blood, ratio):
    """The radius scale at which the blood covers ratio of the floor's texels, and its count."""
    nx, ny = floor_texels(room)
    want = ratio * nx * ny
    lo, hi = 0.2, 4.0
    best = (1.0, paint(room, blood_splats(blood, 1.0)))
    for _ in range(22):
        mid = (lo + hi) / 2
        got = paint(room, blood_splats(blood, mid))
        if abs(got - want) < abs(best[1] - want):
            best = (mid, got)
        if got < want:
            lo = mid
        else:
            hi = mid
    return best, want


def floor_node(room, splats):
    """The paintable floor (its plane stretched to the room; the surface's local units are 10 x 10),
    its collider and the yard around it."""
    w, d = room_dims(room)
    nx, ny = floor_texels(room)
    kx, kz = 10.0 / w, 10.0 / d  # world metres to the surface's local units
    out = []
    for x, z, r, hard, color in splats:
        splat = {"Center": [round(x * kx, 4), round(z * kz, 4)], "Radius": round(r * kx, 4), "Color": color,
                 "Hardness": hard}
        if abs(kx - kz) > 1e-9:
            splat["RadiusZ"] = round(r * kz, 4)
        out.append(splat)
    return [
        node("Floor", [0, 0, 0], None, [w / 10.0, 1, d / 10.0], components=[
            mesh("Plane", "#FFFFFF"),
            {"type": "PaintSurface", "Width": nx, "Height": ny, "Size": [10, 10],
             "BaseColor": room.get("floor", FLOOR_COLOR), "Splats": out},
            {"type": "ColorCounter", "Color": BLOOD, "Tolerance": BLOOD_TOLERANCE}]),
        node("FloorCollider", [0, -0.5, 0], components=[box_collider([w + 4, 1, d + 4])]),
        # The yard around the room, so the camera never looks past the world's edge.
        node("Ground", [0, -0.02, 0], None, [8, 1, 8], components=[mesh("Plane", room.get("ground", GROUND_COLOR))]),
    ]


# ----- levels --------------------------------------------------------------------------------------


def build_level(desc, ratio):
    ids = Ids()
    room = desc["room"]
    disposals = []
    for d in desc["disposal"]:
        d = dict(d)
        d["id"] = ids.make(d["name"])
        disposals.append(d)
    exit_nodes, exit_id = exit_point(desc["exit"], ids)
    player_node, player_id = player(desc["player"], ids, disposals, exit_id)
    objects = [camera_rig(player_id, desc["player"]["at"], camera_of(desc)), player_node]
    (scale, count), want = fit_blood(room, desc["blood"], ratio)
    objects += floor_node(room, blood_splats(desc["blood"], scale))
    objects += walls(room)
    objects += inner_walls(desc.get("walls", []), room)
    props = [prop(p, i + 1, ids) for i, p in enumerate(desc.get("props", []))]
    objects += [p for p, _ in props]
    objects += [dressing(d, i + 1) for i, d in enumerate(desc.get("dressing", []))]
    bodies = [dead_body(i + 1, b, ids) for i, b in enumerate(desc["bodies"])]
    objects += [b for b, _ in bodies]
    for d in disposals:
        kind = d["kind"]
        if kind == "dumpster":
            objects.append(dumpster(d, ids))
        elif kind == "truck":
            objects += truck(d, ids)
        elif kind == "car":
            objects += pushable_car(d, ids)
        else:
            raise ValueError(f"{desc['name']}: unknown disposal kind '{kind}'")
    objects.append(hydrant(desc["hydrant"], ids))
    objects += exit_nodes
    objects += [bomb(b, i + 1, ids, [parts for _, parts in bodies], [rb for _, rb in props])
                for i, b in enumerate(desc.get("bombs", []))]
    objects += [exploding(e, i + 1, ids) for i, e in enumerate(desc.get("exploding", []))]
    layers = {"type": "PhysicsSettings", "IgnoreLayers": [{"A": LAYER_CLEANER, "B": LAYER_BODY}]}
    template = {"type": "Template", "root": node(desc["name"], components=[layers], children=objects)}
    return template, count, want


# ----- the start screen ----------------------------------------------------------------------------

SCREEN = (540, 960)
# The part of a portrait screen where a level's pieces read at the start: under the top bars and
# above the banner. The floor's corners go in a little lower than the top bars, as walls and tall
# things stand up from it.
VIEW_TOP, VIEW_BOTTOM, VIEW_SIDE = 0.80, 0.10, 0.0
FLOOR_TOP, FLOOR_BOTTOM = 0.77, 0.12


def project(cam, rig, point):
    """Screen position (x right, y up, both 0 to 1) of a world point seen by the level's camera with
    its rig at rig; None when behind the camera."""
    p = math.radians(cam["pitch"])
    cx, cy, cz = rig[0], cam["height"], rig[1] - cam["back"]
    dx, dy, dz = point[0] - cx, point[1] - cy, point[2] - cz
    fwd = (0, -math.sin(p), math.cos(p))
    up = (0, math.cos(p), math.sin(p))
    depth = dy * fwd[1] + dz * fwd[2]
    if depth <= 0.1:
        return None
    t = math.tan(math.radians(cam["fov"]) / 2)
    aspect = SCREEN[0] / SCREEN[1]
    return (0.5 + dx / (depth * t * aspect) / 2, 0.5 + (dy * up[1] + dz * up[2]) / (depth * t) / 2)


def start_view(desc):
    """Where the level's pieces land on the start screen, and what falls outside its clear part."""
    cam, rig = camera_of(desc), desc["player"]["at"]
    pieces = [("cleaner", desc["player"]["at"], 1.0)]
    pieces += [(f"body {i + 1}", b["at"], 0.2) for i, b in enumerate(desc["bodies"])]
    pieces += [(d["name"], d["at"], 0.5) for d in desc["disposal"] if d["kind"] == "dumpster"]
    pieces += [("hydrant", desc["hydrant"]["at"], 0.5)]
    w, d = room_dims(desc["room"])
    corners = [("room corner", (sx * w / 2, sz * d / 2), 0) for sx in (-1, 1) for sz in (-1, 1)]
    lines, outside = [], []
    for name, (x, z), y in pieces + corners:
        s = project(cam, rig, (x, y, z))
        inside = s and VIEW_SIDE <= s[0] <= 1 - VIEW_SIDE and VIEW_BOTTOM <= s[1] <= VIEW_TOP
        where = f"({s[0]:.2f}, {s[1]:.2f})" if s else "behind the camera"
        lines.append(f"  {name:12s} at ({x:5.1f}, {z:5.1f}) -> {where}{'' if inside else '  OUT OF VIEW'}")
        if not inside and name != "room corner":
            outside.append(name)
    return lines, outside


def hose():
    """The hose: a rope of 16 points from the hydrant's outlet to the nozzle in the cleaner's hand,
    simulated by VerletRope and drawn by SimpleRope; the nozzle carries the water painter and the
    spray, and a splash follows where the water lands."""
    n = 16
    ids = Ids()
    end, line, water, splash = ids.make("end"), ids.make("line"), ids.make("water"), ids.make("splash")
    points = [ids.make(f"p{i}") for i in range(n)]
    end_node = node("HoseEnd", id=end, components=[
        {"type": "WaterPainter", "id": water, "Direction": [0, 0, 1], "Range": 4.5, "BrushRadius": 0.42,
         "Hardness": 0.6, "Rate": 40, "Opacity": 1, "UpdateKind": "PhysicsStep"}], children=[
        cylinder_mesh("Nozzle", [0, 0, 0.1], 0.05, 0.3, "#2C2C2C", rot=[90, 0, 0]),
        node("Spray", [0, 0, 0.25], [90, 0, 0], components=[particles(
            Duration=1, Looping=True, PlayOnAwake=True, RateOverTime=120, StartLifetime=0.4, StartSpeed=6.5,
            StartSize=0.2, EndSizeFactor=2.5, StartColor=[0.85, 0.95, 1, 0.95], EndColor=[0.6, 0.85, 1, 0.1],
            GravityModifier=1.0, ConeAngle=5)])])
    # Laid out in a loose coil on the floor beside the hydrant.
    point_nodes = []
    for i, pid in enumerate(points):
        a = i / (n - 1) * math.pi * 1.5
        point_nodes.append(node(f"P{i}", [0.6 * math.sin(a), -0.5 if i else 0, 0.6 * (1 - math.cos(a))], id=pid))
    splash_node = node("Splash", id=splash, active=False, components=[particles(
        Duration=1, Looping=True, PlayOnAwake=True, RateOverTime=50, StartLifetime=0.35, StartSpeed=1.6,
        StartSize=0.22, EndSizeFactor=1.8, StartColor=[0.9, 0.97, 1, 0.9], EndColor=[0.7, 0.9, 1, 0],
        GravityModifier=0.8, ConeAngle=70, Radius=0.25)], children=[
        cylinder_mesh("Puddle", [0, 0, 0], 0.45, 0.01, "#BFE6FF", unlit=True, shadows=False)])
    chain = [f"#{p}" for p in points] + [f"#{end}"]
    root = node("Hose", [0, 0.55, 0.25], components=[
        {"type": "VerletRope", "Points": chain, "SegmentLength": 0.45, "Damping": 0.08, "Iterations": 10,
         "Radius": 0.05},
        {"type": "LineRenderer", "id": line, "Width": 0.1, "Color": "#F2C230"},
        {"type": "SimpleRope", "Rope": f"#{line}", "Points": chain},
        {"type": "WaterSplash", "Painter": f"#{water}", "Splash": f"#{splash}"}],
        children=[end_node] + point_nodes + [splash_node])
    return {"type": "Template", "root": root}


# What a description may hold, section by section: a misspelt key is an error, not a silent default.
KEYS = {
    "": {"name", "title", "room", "camera", "walls", "player", "props", "dressing", "bodies", "disposal", "hydrant",
         "exit", "bombs", "exploding", "blood"},
    "room": {"size", "openings", "floor", "wall", "ground"},
    "room.openings": {"wall", "at", "width"},
    "camera": {"height", "back", "pitch", "fov"},
    "walls": {"from", "to", "openings", "height", "color"},
    "walls.openings": {"at", "width"},
    "player": {"at", "yaw"},
    "props": {"kind", "at", "yaw", "size", "color", "dynamic", "mass"},
    "dressing": {"kind", "at", "yaw", "color", "height", "size", "face", "spin", "length", "width", "speed", "rim",
                 "flow", "turn", "from", "to", "count"},
    "bodies": {"at", "yaw", "shirt", "pants", "skin"},
    "disposal": {"kind", "name", "at", "yaw", "capacity", "color"},
    "hydrant": {"at", "yaw"},
    "exit": {"kind", "at", "yaw", "car_at", "car_yaw"},
    "bombs": {"at", "delay", "force", "throws"},
    "exploding": {"kind", "at", "yaw", "radius", "color"},
    "blood": {"splats", "trails"},
    "blood.splats": {"at", "radius", "hardness", "color"},
    "blood.trails": {"points", "radius", "color"},
}
REQUIRED = ["name", "room", "player", "bodies", "disposal", "hydrant", "exit", "blood"]


def check_keys(desc):
    """Faults of a description's shape: missing sections and keys this tool does not know."""
    faults = [f"'{k}' is missing" for k in REQUIRED if k not in desc]

    def walk(value, section, where):
        if isinstance(value, list):
            for i, item in enumerate(value):
                walk(item, section, f"{where}[{i}]")
            return
        if not isinstance(value, dict) or section not in KEYS:
            return
        for k, v in value.items():
            if k not in KEYS[section]:
                faults.append(f"{where or 'the description'}: unknown key '{k}'")
            elif f"{section}.{k}".lstrip(".") in KEYS:
                walk(v, f"{section}.{k}".lstrip("."), f"{where}.{k}".lstrip("."))

    walk(desc, "", "")
    return faults


def dump(obj):
    return json.dumps(obj, indent=1) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="only compare with the files on disk")
    ap.add_argument("--views", action="store_true", help="say where each piece lands on the start screen")
    ap.add_argument("levels", nargs="*", help="level descriptions (default: every tools/levels/*.json)")
    args = ap.parse_args()
    ratio = json.loads(CONFIG.read_text())["GamePlay"]["BloodToFloorRatio"]
    outputs = {TEMPLATES / "Hose.json": dump(hose())}
    sources = [Path(p) for p in args.levels] or sorted(LEVELS.glob("*.json"))
    for src in sources:
        try:
            desc = json.loads(src.read_text())
            if not isinstance(desc, dict):
                raise ValueError("is not a JSON object")
            faults = check_keys(desc)
            if faults:
                raise ValueError("; ".join(faults))
            template, count, want = build_level(desc, ratio)
        except (OSError, ValueError, KeyError, TypeError, IndexError) as e:
            what = f"missing key {e}" if isinstance(e, KeyError) else str(e)
            print(f"make_level: {src}: {what}", file=sys.stderr)
            return 1
        nx, ny = floor_texels(desc["room"])
        print(f"{desc['name']}: blood {count} texels of {nx * ny} ({count / (nx * ny):.4%}, wanted {want:.0f})")
        lines, outside = start_view(desc)
        if args.views:
            print("\n".join(lines))
        if outside:
            print(f"{desc['name']}: out of the start view: {', '.join(outside)}", file=sys.stderr)
        outputs[TEMPLATES / f"{desc['name']}.json"] = dump(template)
    stale = []
    for path, text in outputs.items():
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
        else:
            path.write_text(text)
            print(f"wrote {path.relative_to(ROOT)}")
    if stale:
        for p in stale:
            print(f"out of date: {p.relative_to(ROOT)} (run python3 tools/make_level.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
