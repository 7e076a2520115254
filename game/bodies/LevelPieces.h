#pragma once
// What a level holds that play turns on: the cleaner, the bodies, the disposal points, the hydrant
// and the exit, found once under the level's root. Read by the camera's framing and the bot's
// observer; the references read as none once their objects are gone.
#include <vector>

#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/exit/ExitPoint.h"
#include "game/hose/WaterHydrant.h"
#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

struct LevelPieces {
    th::Ref<const th::GameObject> Level;
    th::Ref<const PlayerController> Player;
    std::vector<th::Ref<const DeadBody>> Bodies;
    std::vector<th::Ref<const Dumpster>> Disposals;
    th::Ref<const WaterHydrant> Hydrant;
    th::Ref<const ExitPoint> Exit;

    /// Everything under i_Level (inactive objects too), or nothing for none.
    static LevelPieces Find(const th::GameObject* i_Level) {
        LevelPieces p;
        p.Level = i_Level;
        if (!i_Level) return p;
        p.Player = i_Level->GetComponentInChildren<PlayerController>(true);
        for (const DeadBody* b : i_Level->GetComponentsInChildren<DeadBody>(true)) p.Bodies.emplace_back(b);
        for (const Dumpster* d : i_Level->GetComponentsInChildren<Dumpster>(true))
            p.Disposals.emplace_back(d);
        p.Hydrant = i_Level->GetComponentInChildren<WaterHydrant>(true);
        p.Exit = i_Level->GetComponentInChildren<ExitPoint>(true);
        return p;
    }
};
