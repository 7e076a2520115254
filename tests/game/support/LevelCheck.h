/*
 * Walks a level instance by component type and collects every fault it meets in one list, so a
 * single run reports them together instead of stopping at the first. The floor is resolved first
 * because each later position check goes through it, then the cleaner, whose references the exit
 * and disposal checks compare against. Capacity is summed while the disposal points are visited
 * and compared once the bodies have been counted. The level is only read. A missing floor or
 * cleaner leaves a null pointer that switches off the checks depending on it.
 */
#pragma once
// What every level template must hold so that it can be played through: one cleaner with its
// references, one exit, disposal points with their arrows in order and room for every body, one
// hydrant with a hose, bodies with a grip, blood at the configured share of the floor, and every
// point of play inside the room. Returns one line per fault, naming the object; empty when sound.
#include <algorithm>
#include <string>
#include <vector>

#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/bodies/PushableCar.h"
#include "game/config/GameConfig.h"
#include "game/exit/ExitPoint.h"
#include "game/hose/WaterHydrant.h"
#include "game/player/PlayerController.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSurface.h"
#include "platform/paint/WaterPainter.h"
#include "platform/physics/Joint.h"
#include "tests/game/support/TriggerOf.h"

namespace th::test {

/// Faults of the level instance i_Level (instantiated and awake), for a blood share i_Ratio.
inline std::vector<std::string> CheckLevel(const GameObject& i_Level, float i_Ratio) {
    std::vector<std::string> out;
    auto fault = [&](const std::string& i_What) { out.push_back(i_Level.Name() + ": " + i_What); };
    // Checks tag and trigger separately, so an object lacking both yields two lines. The path is
    // printed rather than the name, which tells apart objects that share a name.
    auto tagged = [&](const GameObject& i_O, const char* i_Tag, const std::string& i_What) {
        if (!i_O.CompareTag(i_Tag)) fault(i_What + " '" + i_O.Path() + "' is not tagged \"" + i_Tag + "\"");
        if (!TriggerOf(i_O)) fault(i_What + " '" + i_O.Path() + "' has no trigger collider");
    };

    // The room: the floor's painted rectangle in the world.
    const std::vector<ColorCounter*> counters = i_Level.GetComponentsInChildren<ColorCounter>(true);
    // Stays null unless there is exactly one counter and it watches a surface. With two counters
    // it would be unclear which floor bounds the room, so both the position checks and the blood
    // check are skipped and only the fault below is reported.
    const PaintSurface* floor = counters.size() == 1 ? counters[0]->Watched() : nullptr;
    if (!floor)
        fault("needs exactly one colour counter on a paintable floor, found " +
              std::to_string(counters.size()));
    auto inside = [&](const Vector3& i_P, const std::string& i_What) {
        if (!floor) return;
        const Vector2 t = floor->WorldToTexel(i_P);
        // Turns 0.3 world units into texels by dividing by the world width of one texel. A floor
        // 10 units wide with 100 texels at scale 1 has 0.1 units per texel, so the margin is 3
        // texels. The x scale serves both axes, which presumes texels as tall as they are wide.
        const float margin =
            0.3f / (floor->Size.x / float(floor->TexWidth()) * floor->GetTransform().LossyScale().x);
        if (t.x < margin || t.y < margin || t.x > float(floor->TexWidth()) - margin ||
            t.y > float(floor->TexHeight()) - margin)
            fault(i_What + " at (" + std::to_string(i_P.x) + ", " + std::to_string(i_P.z) +
                  ") is outside the room");
    };

    // The cleaner.
    const std::vector<PlayerController*> players = i_Level.GetComponentsInChildren<PlayerController>(true);
    if (players.size() != 1)
        fault("needs exactly one PlayerController, found " + std::to_string(players.size()));
    // With several cleaners the first one is still checked, so its own faults appear next to the
    // wrong count.
    const PlayerController* player = players.empty() ? nullptr : players[0];
    if (player) {
        // Pairs each reference with the name to print. A new required reference on the controller
        // needs a row here to be checked.
        const std::pair<const char*, bool> refs[] = {
            {"PlayerRB", bool(player->PlayerRB)},
            {"PlayerAnimator", bool(player->PlayerAnimator)},
            {"BroomStick", bool(player->BroomStick)},
            {"PlayerRightHand", bool(player->PlayerRightHand)},
            {"PlayerLeftHand", bool(player->PlayerLeftHand)},
            {"ThrowPointArrowsHolder", bool(player->ThrowPointArrowsHolder)},
            {"ExitIndicator", bool(player->ExitIndicator)},
            {"ExitPoint", bool(player->ExitPoint)}};
        for (auto [name, set] : refs)
            if (!set) fault(std::string("PlayerController.") + name + " is not set");
        inside(player->GetTransform().Position(), "the cleaner");
    }

    // The exit.
    const std::vector<ExitPoint*> exits = i_Level.GetComponentsInChildren<ExitPoint>(true);
    if (exits.size() != 1) fault("needs exactly one ExitPoint, found " + std::to_string(exits.size()));
    // Runs for every exit found. With two exits the cleaner can point at only one of them, so the
    // other also reports the mismatch, and an unset reference differs from each exit.
    for (const ExitPoint* e : exits) {
        tagged(e->GetGameObject(), "Exit", "the exit");
        if (e->ExitOption == eExitOptions::Car && !e->GetAwayCar) fault("the car exit has no GetAwayCar");
        if (player && player->ExitPoint.Get() != e)
            fault("PlayerController.ExitPoint is not the level's exit");
        inside(TriggerOf(e->GetGameObject()) ? e->GetTransform().Position() : Vector3(0), "the exit");
    }

    // Disposal points and their arrows, in the same order.
    const std::vector<Dumpster*> points = i_Level.GetComponentsInChildren<Dumpster>(true);
    if (points.empty()) fault("has no disposal point");
    int room = 0;
    for (const Dumpster* d : points) {
        tagged(d->GetGameObject(), "Dumpster", "the disposal point");
        inside(d->GetTransform().Position(), "disposal point '" + d->GetGameObject().Name() + "'");
        // A capacity of zero or less still counts as room for one body: capacities 0 and 3 add up
        // to 4.
        room += std::max(d->Capacity, 1);
        if (d->DisposalType == eDisposalOptions::RubbishTruck && !d->RubbishTruck)
            fault("disposal point '" + d->GetGameObject().Name() + "' is a truck without its RubbishTruck");
        // The car reference is tested before its body is read through it; swapping the two would
        // dereference an unset reference.
        if (d->DisposalType == eDisposalOptions::PushableCar && (!d->PushableCar || !d->PushableCar->CarRB))
            fault("disposal point '" + d->GetGameObject().Name() + "' is a car without its PushableCar body");
        // Compares by identity, not by name. This covers points in the level that the cleaner does
        // not list; the loop over ThrowPoints further down covers entries that are not set.
        if (player && std::none_of(player->ThrowPoints.begin(), player->ThrowPoints.end(),
                                   [&](const Ref<Dumpster>& i_P) { return i_P.Get() == d; }))
            fault("disposal point '" + d->GetGameObject().Name() +
                  "' is not in PlayerController.ThrowPoints");
    }
    if (player) {
        const GameObject* holder = player->ThrowPointArrowsHolder.Get();
        // A missing holder counts as zero arrows. Below, i < arrows can then hold only when the
        // holder exists, which is what makes holder->Child(i) valid there.
        const std::size_t arrows = holder ? holder->ChildCount() : 0;
        if (arrows != player->ThrowPoints.size())
            fault("ThrowPointArrowsHolder has " + std::to_string(arrows) + " arrows for " +
                  std::to_string(player->ThrowPoints.size()) + " ThrowPoints");
        for (std::size_t i = 0; i < player->ThrowPoints.size(); ++i) {
            const Dumpster* d = player->ThrowPoints[i].Get();
            if (!d) {
                fault("ThrowPoints[" + std::to_string(i) + "] is not set");
                continue;
            }
            // Arrows and points are paired by index, so equal counts are not enough. If
            // ThrowPoints[1] is named 'Bin', child 1 of the holder must be named 'Arrow Bin'; two
            // swapped arrows give two faults.
            const std::string want = "Arrow " + d->GetGameObject().Name();
            if (i < arrows && holder->Child(i)->Name() != want)
                fault("arrow " + std::to_string(i) + " is '" + holder->Child(i)->Name() + "', not '" + want +
                      "' for ThrowPoints[" + std::to_string(i) + "]");
        }
    }

    // The hydrant and its hose.
    const std::vector<WaterHydrant*> hydrants = i_Level.GetComponentsInChildren<WaterHydrant>(true);
    if (hydrants.size() != 1)
        fault("needs exactly one WaterHydrant, found " + std::to_string(hydrants.size()));
    for (const WaterHydrant* h : hydrants) {
        tagged(h->GetGameObject(), "WaterSource", "the hydrant");
        inside(h->GetTransform().Position(), "the hydrant");
        const Template* hose = h->RopeTemplate.Get();
        // Each link is tested before the next is followed, so an unset template, a missing root
        // and a root without children all end as null and share one message.
        const GameObject* end =
            hose && hose->Root() && hose->Root()->ChildCount() ? hose->Root()->Child(0) : nullptr;
        if (!end)
            fault("the hydrant's RopeTemplate is not set or has no hose end (its first child)");
        else if (!end->GetComponentInChildren<WaterPainter>(true))
            fault("the hose end carries no WaterPainter");
    }

    // Bodies, each with its grip tied into its own ragdoll.
    const std::vector<DeadBody*> bodies = i_Level.GetComponentsInChildren<DeadBody>(true);
    for (const DeadBody* b : bodies) {
        const std::string name = "body '" + b->GetGameObject().Path() + "'";
        tagged(b->GetGameObject(), "DeadBody", name);
        inside(b->GetTransform().Position(), name);
        if (!b->HoldingPoint || !b->HoldingPointRB || !b->CharacterNode) {
            fault(name + " lacks its HoldingPoint, HoldingPointRB or CharacterNode");
            continue;
        }
        // The grip is the joint on the holding point, and the body it connects to must belong to
        // this character. No joint, or a joint connected to nothing, leaves held null and fails
        // the test below.
        const Joint* grip = b->HoldingPoint->GetComponent<Joint>();
        const Rigidbody* held = grip ? grip->ConnectedBody() : nullptr;
        bool own = false;
        // Climbs from the held part to the top of the hierarchy. Passing CharacterNode, or
        // starting on it, proves ownership; a joint tied to another body's ragdoll climbs a
        // different branch and is reported.
        for (const GameObject* o = held ? &held->GetGameObject() : nullptr; o; o = o->Parent())
            own = own || o == b->CharacterNode.Get();
        if (!own) fault(name + "'s grip has no joint to a part of its own ragdoll");
    }
    // Compares totals only: points with capacities 2 and 1 hold three bodies, so a fourth body is
    // a fault.
    if (room < int(bodies.size()))
        fault("disposal points take " + std::to_string(room) + " bodies, the level has " +
              std::to_string(bodies.size()));

    // Blood: the configured share of the counted texels, so the bar starts at 0 % and ends at 100 %.
    if (floor) {
        // A share of 1 means exactly the configured amount. With 10000 counted texels and a ratio
        // of 0.3, 3000 are expected: 2990 gives about 0.997 and passes, 2980 gives about 0.993 and
        // fails. With a ratio of 0 and no blood the result is not a number, both comparisons are
        // false and no fault is added.
        const double share = double(counters[0]->Solid()) / (double(i_Ratio) * double(counters[0]->Total()));
        if (share < 0.995 || share > 1.005)
            fault("its blood covers " + std::to_string(counters[0]->Solid()) + " of " +
                  std::to_string(counters[0]->Total()) + " floor texels, " + std::to_string(share * 100) +
                  " % of BloodToFloorRatio's share (run tools/make_level.py)");
    }
    return out;
}

} // namespace th::test
