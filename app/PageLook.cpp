/*
 * Turns one snapshot of the game into JSON text with positions in page pixels. Projection converts
 * screen and floor points, and PageLookJson chooses which points to report: the tap of the current
 * screen, the nearest free body, open disposal point and blood. A thing that is not there becomes
 * null, so a reader can tell it from a point at 0, 0. The keys about the cleaner and the pieces
 * around him are written only while he is present.
 */
#include "app/PageLook.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/storage/StorageManagerBase.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ads/SimulatedMaxNetwork.h"

namespace {

using nlohmann::json;

// Reads the camera and the window size once, when constructed, and does not own the camera, so an
// instance is good for a single look: a later resize or camera change would go unnoticed.
class Projection {
public:
    Projection(const th::Engine& i_Engine, const PageCanvas& i_Canvas, float i_FloorY)
        : m_Camera(th::Camera::Main(i_Engine)), m_Canvas(i_Canvas), m_FloorY(i_FloorY) {
        if (const th::Screen* s = i_Engine.FindSystem<th::Screen>()) {
            // The window's size is preferred because the canvas shows the whole window; the
            // offsets then place the picture inside it. Without a Screen the 540 by 960 defaults
            // stay.
            m_Width = s->WindowWidth > 0 ? s->WindowWidth : s->Width;
            m_Height = s->WindowHeight > 0 ? s->WindowHeight : s->Height;
            m_OffsetX = s->OffsetX, m_OffsetY = s->OffsetY;
        }
    }

    /// A screen point (pixels of the picture, bottom-left origin) in page pixels.
    json Page(th::Vector2 i_Screen) const {
        // Flips y, since the page counts down from the top. With a window 960 high and a canvas
        // 480 high at Top 0, a screen y of 240 becomes 720 from the top and 360 on the page.
        const double x = i_Screen.x + m_OffsetX, yDown = m_Height - (i_Screen.y + m_OffsetY);
        return {{"x", Round(m_Canvas.Left + x * m_Canvas.Width / m_Width)},
                {"y", Round(m_Canvas.Top + yDown * m_Canvas.Height / m_Height)}};
    }
    json Page(const BotRect& i_Rect) const { return i_Rect.Shown() ? Page(i_Rect.Center()) : json(); }
    /// A floor point, seen at the cleaner's height so that steering at it is steering on the floor.
    json Floor(th::Vector3 i_World) const {
        if (!m_Camera) return json();
        const th::Vector3 at = m_Camera->WorldToScreenPoint({i_World.x, m_FloorY, i_World.z});
        // A depth of zero or less is not in front of the camera, and its projection would be a
        // misleading point. Points in front but outside the picture are still returned, as nothing
        // is clamped.
        return at.z > 0 ? Page(th::Vector2(at)) : json();
    }
    /// Page pixels per picture pixel across.
    double Scale() const { return m_Canvas.Width / m_Width; }
    static double Round(double i_V) { return std::round(i_V * 10) / 10; }

private:
    const th::Camera* m_Camera;
    PageCanvas m_Canvas;
    float m_FloorY;
    double m_Width = 540, m_Height = 960, m_OffsetX = 0, m_OffsetY = 0; // the canvas, pixels
};

// Height is ignored: points 3 apart in x and 4 in z are 5 apart, whatever their y.
float FloorDistance(th::Vector3 i_A, th::Vector3 i_B) { return std::hypot(i_A.x - i_B.x, i_A.z - i_B.z); }

const char* ScreenName(eBotScreen i_Screen) {
    switch (i_Screen) {
        case eBotScreen::Start: return "start";
        case eBotScreen::InGame: return "playing";
        case eBotScreen::Failed: return "failed";
        case eBotScreen::Completed: return "completed";
        default: return "none";
    }
}

} // namespace

std::string PageLookJson(th::Engine& i_Engine, const GameSnapshot& i_S, const PageCanvas& i_Canvas) {
    const GameSnapshot::Cleaner& me = i_S.Player;
    const Projection to(i_Engine, i_Canvas, me.Position.y);
    json j{{"frame", i_S.Frame},
           {"gameTime", i_S.GameTime},
           {"screen", ScreenName(i_S.Screen)},
           {"clean", i_S.BloodPercent},
           {"cleaned", i_S.CleaningComplete},
           {"bodies", i_S.BodyCount},
           {"disposed", i_S.BodiesDisposed}};
    // Only these three screens wait for a tap; any other gets an empty rectangle.
    const BotRect tap = i_S.Screen == eBotScreen::Start       ? i_S.StartTap
                        : i_S.Screen == eBotScreen::Completed ? i_S.ContinueTap
                        : i_S.Screen == eBotScreen::Failed    ? i_S.RestartTap
                                                              : BotRect{};
    j["tap"] = to.Page(tap);
    j["cover"] =
        i_S.Covering.empty() ? json() : json{{"name", i_S.Covering}, {"close", to.Page(i_S.CoveringClose)}};
    j["action"] = i_S.ActionButton.Shown()
                      ? json{{"at", to.Page(i_S.ActionButton)}, {"label", i_S.ActionLabel}}
                      : json();
    j["touch"] = i_S.TouchRadius > 0
                     ? json{{"at", to.Page(i_S.TouchPoint)}, {"room", i_S.TouchRadius * to.Scale()}}
                     : json();

    json ad;
    // The cast also fails when no ad SDK or another kind of it is installed, and "ad" then stays
    // null.
    if (const auto* net = dynamic_cast<const th::SimulatedMaxNetwork*>(i_Engine.FindSystem<th::IMaxSdk>())) {
        const th::AdScreenState screen = net->ScreenState();
        if (screen.HasFullscreen)
            ad = {{"format", screen.Ad.Format == th::eAdFormat::Rewarded ? "rewarded" : "interstitial"},
                  {"canClose", screen.Ad.CanClose}};
    }
    j["ad"] = ad;
    if (auto* prefs = i_Engine.FindSystem<th::PreferencesSystem>())
        j["interstitialsWatched"] =
            prefs->Store().GetInt(VelmoraSDKSlim::StorageManagerBase::k_TotalInterstitialsWatchedKey);

    // From here on the keys are absent, not null, when there is no cleaner.
    if (!me.Present) return j.dump();
    json cleaner = to.Floor(me.Position);
    // Updating a null value would make it an object holding flags but no point, so an unseen
    // cleaner stays null.
    if (cleaner.is_object())
        cleaner.update({{"body", me.HoldingBody}, {"hose", me.HoldingHose}, {"left", me.HasLeft}});
    j["cleaner"] = cleaner;

    // The next pieces: the nearest body still on the floor, the nearest open disposal point.
    const GameSnapshot::Body* body = nullptr;
    // The strict comparison keeps the first body in the list when two are equally near.
    for (const auto& b : i_S.Bodies)
        if (!b.ThrownAway && !b.Held &&
            (!body || FloorDistance(b.Position, me.Position) < FloorDistance(body->Position, me.Position)))
            body = &b;
    j["body"] = body ? to.Floor(body->Position) : json();
    const GameSnapshot::Disposal* point = nullptr;
    for (const auto& d : i_S.Disposals)
        if (!d.Closed &&
            (!point || FloorDistance(d.Position, me.Position) < FloorDistance(point->Position, me.Position)))
            point = &d;
    j["disposal"] = point ? to.Floor(point->Position) : json();
    j["hydrant"] = i_S.HasHydrant ? to.Floor(i_S.Hydrant.Position) : json();
    j["exit"] = i_S.ExitShown ? to.Floor(i_S.Exit.Position) : json();

    // The blood nearest to where the water lands (or to the cleaner while it lands nowhere), with
    // its distance from the cleaner: blood at his feet is out of the water's reach.
    j["spray"] = i_S.Spraying ? to.Floor(i_S.SprayPoint) : json();
    const th::Vector3 from = i_S.Spraying ? i_S.SprayPoint : me.Position;
    const GameSnapshot::BloodPatch* blood = nullptr;
    // A patch's centre is two-dimensional: its y is the world's z.
    auto away = [&](const GameSnapshot::BloodPatch& p) {
        return std::hypot(p.Center.x - from.x, p.Center.y - from.z);
    };
    for (const auto& p : i_S.Blood)
        if (!blood || away(p) < away(*blood)) blood = &p;
    json nearest;
    if (blood) {
        const th::Vector3 at{blood->Center.x, me.Position.y, blood->Center.y};
        nearest = to.Floor(at);
        // The patch was chosen by its distance from the landing point, but this is its distance
        // from the cleaner. The check keeps a null point from turning into an object with only
        // this member.
        if (nearest.is_object()) nearest["metres"] = Projection::Round(FloorDistance(at, me.Position));
    }
    j["blood"] = nearest;
    return j.dump();
}
