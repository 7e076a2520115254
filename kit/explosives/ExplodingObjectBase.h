#pragma once
// An object that swaps its intact model ("Model") for a model broken into pieces ("Exploded
// Model", one rigid body per direct child) and scatters the pieces from a point. Until it explodes
// the pieces are kinematic and hidden with their model; every Explode puts each piece back at its
// rest position first. The game's code drives none of it: scenes place it, and other code calls
// Explode. Main thread only.
#include <functional>
#include <random>
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace VelmoraSDKSlim {

class ExplodingObjectBase : public th::Component {
public:
    th::Ref<th::GameObject> Model;
    th::Ref<th::GameObject> ExplodedModel;
    /// One per piece (direct child of ExplodedModel), in child order, and each one's rest
    /// position relative to its parent.
    std::vector<th::Ref<th::Rigidbody>> ExplodedModelPieces;
    std::vector<th::Vector3> ExplodedModelPiecesPos;
    /// (minimum, maximum) explosion impulse per piece, newton-seconds.
    th::Vector2 ExplosionForceRange{0, 0};
    /// (minimum, maximum) upward modifier of the blast, metres.
    th::Vector2 ExplosionUpModifierRange{0, 0};
    /// Bound of the extra sideways impulse along world right, newton-seconds.
    float HorizontalForce = 0;
    /// Bound of the spin impulse about each world axis.
    float Torque = 0;
    /// Radius of the blast, metres (0 reaches every piece at full strength).
    float ExplosionRadius = 0;

    /// The draws of Explode: a uniform number in [min, max], both included. Seeded the same on
    /// every run; tests may replace it.
    std::function<float(float, float)> RandomRange;

    ExplodingObjectBase();

    void Start() override { th::Component::Start(); }
    /// Finds "Model" and "Exploded Model" below this object, then gathers the pieces afresh.
    virtual void SetRefs();
    /// Shows the intact model and hides the broken one, gathering the pieces when none are known.
    void Awake() override;
    void OnEnable() override { th::Component::OnEnable(); }
    /// Back to the intact model.
    void OnDisable() override;
    /// Blows the object up around a world point: per piece, back to rest and dynamic, then an
    /// explosion impulse, a sideways impulse and a spin impulse, from six draws in that order.
    virtual void Explode(const th::Vector3& i_ExplosionCenter);
    /// Shows Model and hides ExplodedModel; the pieces keep their pose until the next Explode.
    virtual void ResetObject();
    virtual void OnCoreLoop_Reset() { ResetObject(); }

    static void Reflect(th::Reflector<ExplodingObjectBase>& r);

protected:
    th::Ref<th::Rigidbody> m_DummyPiece; // the piece being worked on

private:
    void GatherPieces();
    std::mt19937 m_Random{0xb1a57};
};

} // namespace VelmoraSDKSlim
