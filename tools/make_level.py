#!/usr/bin/env python3
"""Writes the game's level templates (and the hose they share) from compact level descriptions.

A description (tools/levels/LevelN.json) names the room, its props, the bodies, the disposal points,
the hydrant, the exit and the blood; this tool turns it into assets/templates/LevelN.json with every
object, component and reference the game needs. The blood is scaled so that it covers exactly the
configured BloodToFloorRatio share of the floor's texels (assets/config/GameConfig.json), painted the
way the game paints it.

Usage:
  python3 tools/make_level.py            write every level in tools/levels/ and the hose
  python3 tools/make_level.py --check    exit 1 when a written file differs from what it would write

Description (positions are [x, z] in metres on the floor, the room centred on the origin; x runs
right and z away from the camera; yaw is in degrees about the vertical, 0 facing +z):
  name                     template name ("Level1")
  room.size                side of the square room, metres
  room.openings            [{"wall": "north"|"south"|"east"|"west", "at": offset, "width": w}]
  player                   {"at": [x, z], "yaw": deg}
  props                    [{"kind": "crate"|"barrel"|"shelf"|"table", "at": [x, z], "yaw": deg, "size": [w, h, d]}]
  bodies                   [{"at": [x, z], "yaw": deg, "shirt": "#RRGGBB"}]
  disposal                 [{"kind": "dumpster"|"truck"|"car", "name": ..., "at": [x, z], "yaw": deg, "capacity": n}]
  hydrant                  {"at": [x, z], "yaw": deg}
  exit                     {"kind": "car"|"portal", "at": [x, z], "yaw": deg, "car_at": [x, z], "car_yaw": deg}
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
FLOOR_TEXELS = 512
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


def camera_rig(target_id, at):
    """The follow camera: the rig trails the cleaner; the camera sits behind and above it."""
    # Looking down at 60 degrees from 17 m away, 3 m ahead of the cleaner: about 10 m of floor
    # across a portrait screen where he stands, and the room's far side in view.
    cam = node("Main Camera", [0, 14.5, -5.2], [60, 0, 0], tag="MainCamera", components=[
        {"type": "Camera", "FieldOfView": 55, "ClearColor": [0.55, 0.75, 0.95, 1]}])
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
    the body is held) tied to the top of the chest."""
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
    return node(f"Body{index}", at3(desc["at"], 0.15), [-90, desc.get("yaw", 0), 0], children=[ragdoll, grip])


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
            box_mesh("Rim", [0, 1.2, 0], [2.0, 0.08, 1.4], "#246E31"),
            box_mesh("WheelL", [-0.7, 0.08, 0.5], [0.16, 0.16, 0.16], "#222222"),
            box_mesh("WheelR", [0.7, 0.08, 0.5], [0.16, 0.16, 0.16], "#222222")]),
        node("Lid", [0, 1.24, -0.65], [-105, 0, 0], id=lid, children=[
            box_mesh("LidMesh", [0, 0.03, 0.66], [1.95, 0.06, 1.32], "#1F6A2D")]),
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
        node("Indication", [0, 2.0, 0], id=ind, children=[
            box_mesh("Stem", [0, 0.25, 0], [0.14, 0.45, 0.14], "#3DB5FF", unlit=True, shadows=False),
            box_mesh("TipL", [-0.09, -0.07, 0], [0.1, 0.32, 0.12], "#3DB5FF", rot=[0, 0, 40], unlit=True,
                     shadows=False),
            box_mesh("TipR", [0.09, -0.07, 0], [0.1, 0.32, 0.12], "#3DB5FF", rot=[0, 0, -40], unlit=True,
                     shadows=False),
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


def prop(desc, i):
    kind = desc["kind"]
    at, yaw = desc["at"], desc.get("yaw", 0)
    if kind == "crate":
        w, h, d = desc.get("size", [1, 1, 1])
        return node(f"Crate{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])], children=[
            box_mesh("Box", [0, h / 2, 0], [w, h, d], "#B9864B"),
            box_mesh("Band", [0, h / 2, 0], [w + 0.02, 0.1, d + 0.02], "#8A5E2E")])
    if kind == "barrel":
        return node(f"Barrel{i}", at3(at), components=[
            {"type": "CapsuleCollider", "Radius": 0.35, "Height": 1.1, "Center": [0, 0.55, 0]}], children=[
            cylinder_mesh("Drum", [0, 0.5, 0], 0.35, 1.0, desc.get("color", "#2F6FB0")),
            cylinder_mesh("Lid", [0, 1.0, 0], 0.36, 0.04, "#24578A")])
    if kind == "shelf":
        w, h, d = desc.get("size", [2.4, 1.6, 0.6])
        return node(f"Shelf{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])], children=[
            box_mesh("Back", [0, h / 2, -d / 2 + 0.03], [w, h, 0.06], "#7A6A58"),
            box_mesh("Board1", [0, 0.05, 0], [w, 0.06, d], "#8C7A66"),
            box_mesh("Board2", [0, h * 0.5, 0], [w, 0.06, d], "#8C7A66"),
            box_mesh("Board3", [0, h - 0.05, 0], [w, 0.06, d], "#8C7A66"),
            box_mesh("Tin1", [-w * 0.3, h * 0.5 + 0.15, 0], [0.25, 0.25, 0.25], "#D35400"),
            box_mesh("Tin2", [w * 0.2, 0.25, 0], [0.35, 0.35, 0.3], "#2980B9")])
    if kind == "table":
        w, h, d = desc.get("size", [1.6, 0.8, 0.9])
        legs = [box_mesh(f"Leg{k}", [sx * (w / 2 - 0.08), h / 2, sz * (d / 2 - 0.08)], [0.08, h, 0.08], "#5B4636")
                for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
        return node(f"Table{i}", at3(at), [0, yaw, 0], components=[box_collider([w, h, d], [0, h / 2, 0])],
                    children=[box_mesh("Top", [0, h, 0], [w, 0.06, d], "#7D5E45")] + legs)
    raise ValueError(f"unknown prop kind '{kind}'")


def walls(room):
    """Four walls around the room, cut where the description opens them."""
    s = room["size"]
    half = s / 2
    t = WALL_THICKNESS
    out = []
    openings = room.get("openings", [])
    for side in ("north", "south", "east", "west"):
        height = NEAR_WALL_HEIGHT if side == "south" else WALL_HEIGHT
        cuts = sorted((o["at"] - o["width"] / 2, o["at"] + o["width"] / 2) for o in openings if o["wall"] == side)
        lo = -half - t
        spans = []
        for a, b in cuts:
            spans.append((lo, a))
            lo = b
        spans.append((lo, half + t))
        for k, (a, b) in enumerate(spans):
            if b - a < 0.05:
                continue
            mid, length = (a + b) / 2, b - a
            if side in ("north", "south"):
                z = half + t / 2 if side == "north" else -half - t / 2
                pos, size = [mid, 0, z], [length, height, t]
            else:
                x = half + t / 2 if side == "east" else -half - t / 2
                pos, size = [x, 0, mid], [t, height, length]
            out.append(node(f"Wall {side} {k}", pos, components=[box_collider(size, [0, height / 2, 0])], children=[
                box_mesh("Mesh", [0, height / 2, 0], size, "#8C8F9A"),
                box_mesh("Top", [0, height + 0.02, 0], [size[0] + 0.02, 0.04, size[2] + 0.02], "#6E717C")]))
    return out


# ----- blood ---------------------------------------------------------------------------------------


def hex_rgba(h):
    h = h.lstrip("#")
    v = [int(h[i:i + 2], 16) for i in range(0, len(h), 2)]
    return v + [255] * (4 - len(v))


class Floor:
    """The paintable floor's texels, painted as the engine's paint surface paints them."""

    def __init__(self, size, texels, base, blood, tolerance):
        self.size, self.n = size, texels
        self.base = hex_rgba(base)
        self.texels = [list(self.base) for _ in range(texels * texels)]
        c = hex_rgba(blood)
        t = int(round(tolerance * 255))
        self.lo = [max(0, v - t) for v in c]
        self.hi = [min(255, v + t) for v in c]

    def counted(self, px):
        return all(self.lo[k] <= px[k] <= self.hi[k] for k in range(4))

    def solid(self):
        return sum(1 for p in self.texels if self.counted(p))

    @staticmethod
    def blend(o, t, a):
        diff = t - o
        step = (abs(diff) * a + 128) >> 8
        if step == 0 and a > 0:
            step = 1
        step = min(step, abs(diff))
        return o + step if diff >= 0 else o - step

    def disc(self, local_x, local_z, radius_local, color, hardness):
        """PaintDiscLocal with a round disc of full opacity (the surface's local units are 10 x 10)."""
        n = self.n
        cx = (local_x / 10.0 + 0.5) * n
        cy = (local_z / 10.0 + 0.5) * n
        r = radius_local / 10.0 * n
        inner2 = hardness * hardness
        inv_fade2 = 1.0 / (1.0 - inner2) if inner2 < 1 else 1e30
        target = hex_rgba(color)
        y0 = max(0, min(n, math.floor(cy - r)))
        y1 = max(-1, min(n - 1, math.ceil(cy + r)))
        for y in range(y0, y1 + 1):
            dy = (y + 0.5 - cy) / r
            span2 = 1 - dy * dy
            if span2 < 0:
                continue
            half = r * math.sqrt(span2)
            xs = max(0, min(n, math.ceil(cx - half - 0.5)))
            xe = max(-1, min(n - 1, math.floor(cx + half - 0.5)))
            for x in range(xs, xe + 1):
                dx = (x - (cx - 0.5)) / r
                d2 = dx * dx + dy * dy
                t = min((1 - d2) * inv_fade2, 1.0)
                a = 256 if t >= 1 else int((0 if d2 > 1 else t * t * (3 - 2 * t)) * 256 + 0.5)
                px = self.texels[y * n + x]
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


def paint(room_size, splats):
    floor = Floor(room_size, FLOOR_TEXELS, FLOOR_COLOR, BLOOD, BLOOD_TOLERANCE)
    k = 10.0 / room_size  # world metres to the surface's local units
    for x, z, r, hard, color in splats:
        floor.disc(x * k, z * k, r * k, color, hard)
    return floor.solid()


def fit_blood(room_size, blood, ratio):
    """The radius scale at which the blood covers ratio of the floor's texels, and its count."""
    want = ratio * FLOOR_TEXELS * FLOOR_TEXELS
    lo, hi = 0.2, 4.0
    best = (1.0, paint(room_size, blood_splats(blood, 1.0)))
    for _ in range(22):
        mid = (lo + hi) / 2
        got = paint(room_size, blood_splats(blood, mid))
        if abs(got - want) < abs(best[1] - want):
            best = (mid, got)
        if got < want:
            lo = mid
        else:
            hi = mid
    return best, want


def floor_node(room_size, splats):
    k = 10.0 / room_size
    out = [{"Center": [round(x * k, 4), round(z * k, 4)], "Radius": round(r * k, 4), "Color": color,
            "Hardness": hard} for x, z, r, hard, color in splats]
    s = room_size / 10.0
    return [
        node("Floor", [0, 0, 0], None, [s, 1, s], components=[
            mesh("Plane", "#FFFFFF"),
            {"type": "PaintSurface", "Width": FLOOR_TEXELS, "Height": FLOOR_TEXELS, "Size": [10, 10],
             "BaseColor": FLOOR_COLOR, "Splats": out},
            {"type": "ColorCounter", "Color": BLOOD, "Tolerance": BLOOD_TOLERANCE}]),
        node("FloorCollider", [0, -0.5, 0], components=[box_collider([room_size + 4, 1, room_size + 4])]),
        # The yard around the room, so the camera never looks past the world's edge.
        node("Ground", [0, -0.02, 0], None, [8, 1, 8], components=[mesh("Plane", "#55606B")]),
    ]


# ----- levels --------------------------------------------------------------------------------------


def build_level(desc, ratio):
    ids = Ids()
    disposals = []
    for d in desc["disposal"]:
        d = dict(d)
        d["id"] = ids.make(d["name"])
        disposals.append(d)
    exit_nodes, exit_id = exit_point(desc["exit"], ids)
    player_node, player_id = player(desc["player"], ids, disposals, exit_id)
    objects = [camera_rig(player_id, desc["player"]["at"]), player_node]
    (scale, count), want = fit_blood(desc["room"]["size"], desc["blood"], ratio)
    objects += floor_node(desc["room"]["size"], blood_splats(desc["blood"], scale))
    objects += walls(desc["room"])
    objects += [prop(p, i + 1) for i, p in enumerate(desc.get("props", []))]
    objects += [dead_body(i + 1, b, ids) for i, b in enumerate(desc["bodies"])]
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
    layers = {"type": "PhysicsSettings", "IgnoreLayers": [{"A": LAYER_CLEANER, "B": LAYER_BODY}]}
    template = {"type": "Template", "root": node(desc["name"], components=[layers], children=objects)}
    return template, count, want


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


def dump(obj):
    return json.dumps(obj, indent=1) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="only compare with the files on disk")
    ap.add_argument("levels", nargs="*", help="level descriptions (default: every tools/levels/*.json)")
    args = ap.parse_args()
    ratio = json.loads(CONFIG.read_text())["GamePlay"]["BloodToFloorRatio"]
    outputs = {TEMPLATES / "Hose.json": dump(hose())}
    sources = [Path(p) for p in args.levels] or sorted(LEVELS.glob("*.json"))
    for src in sources:
        desc = json.loads(src.read_text())
        template, count, want = build_level(desc, ratio)
        print(f"{desc['name']}: blood {count} texels of {FLOOR_TEXELS * FLOOR_TEXELS} "
              f"({count / (FLOOR_TEXELS * FLOOR_TEXELS):.4%}, wanted {want:.0f})")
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
