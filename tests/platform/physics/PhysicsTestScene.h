/*
 * Builds scenes from parts: Spawn makes an object, Box, Sphere, Body and Record each add one
 * component and return it for further setup, and RunFor steps the engine. An object without a Body
 * acts as static. ContactRecorder turns hooks into text lines, so a test can compare a whole
 * sequence at once.
 */
#pragma once
// Small builders for test scenes; every scene runs on a fake clock of one physics step per frame.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace th::test {

constexpr float k_Step = 0.02f;

// Adding 0.5 before the cast rounds to the nearest whole step, so 1.6 s gives 80 steps even if the
// float division lands just below 80.
inline void RunFor(Engine& i_E, float i_Seconds) {
    int frames = static_cast<int>(i_Seconds / k_Step + 0.5f);
    for (int i = 0; i < frames; ++i) i_E.Step(k_Step);
}

inline GameObject* Spawn(Engine& i_E, const std::string& i_Name, const Vector3& i_Pos,
                         const std::string& i_Tag = "Untagged") {
    GameObject* o = i_E.CreateObject(i_Name);
    o->SetTag(i_Tag);
    o->GetTransform().SetPosition(i_Pos);
    return o;
}

// The size is the full edge length: {2, 2, 2} reaches 1 m from the centre.
inline BoxCollider* Box(GameObject* i_O, const Vector3& i_Size, bool i_Trigger = false) {
    auto* c = i_O->AddComponent<BoxCollider>();
    c->SetSize(i_Size);
    c->SetIsTrigger(i_Trigger);
    return c;
}

inline SphereCollider* Sphere(GameObject* i_O, float i_Radius, bool i_Trigger = false) {
    auto* c = i_O->AddComponent<SphereCollider>();
    c->SetRadius(i_Radius);
    c->SetIsTrigger(i_Trigger);
    return c;
}

inline Rigidbody* Body(GameObject* i_O, float i_Mass = 1, bool i_Gravity = true) {
    auto* rb = i_O->AddComponent<Rigidbody>();
    rb->SetMass(i_Mass);
    rb->SetUseGravity(i_Gravity);
    return rb;
}

/// Records every contact hook as "<self> <Hook> <other name>/<other tag>" into a shared list.
class ContactRecorder : public Component {
public:
    // Not owned. It must be set before a hook writes a line and must outlive the engine.
    std::vector<std::string>* Log = nullptr;
    bool RecordStay = false;
    // Counts every stay, even with RecordStay off, once per touching collider and step.
    int Stays = 0;
    // Copies taken on enter only, so index 0 is the first hit.
    std::vector<Collision> Collisions;

    void OnTriggerEnter(Collider& i_O) override { Add("TriggerEnter", i_O.GetGameObject()); }
    void OnTriggerStay(Collider& i_O) override {
        ++Stays;
        if (RecordStay) Add("TriggerStay", i_O.GetGameObject());
    }
    void OnTriggerExit(Collider& i_O) override { Add("TriggerExit", i_O.GetGameObject()); }
    void OnCollisionEnter(const Collision& i_C) override {
        Collisions.push_back(i_C);
        Add("CollisionEnter", i_C.GetGameObject());
    }
    void OnCollisionExit(const Collision& i_C) override { Add("CollisionExit", i_C.GetGameObject()); }

private:
    void Add(const char* i_Hook, const GameObject& i_Other) {
        Log->push_back(GetGameObject().Name() + " " + i_Hook + " " + i_Other.Name() + "/" + i_Other.Tag());
    }
};

inline ContactRecorder* Record(GameObject* i_O, std::vector<std::string>& i_Log) {
    auto* r = i_O->AddComponent<ContactRecorder>();
    r->Log = &i_Log;
    return r;
}

} // namespace th::test
