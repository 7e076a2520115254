/*
 * Picks the active camera and converts between world space and screen pixels. World points go
 * through the view and projection matrices, while the way back builds a ray directly from the
 * field of view and the object's rotation, without inverting a matrix. Both directions share the
 * same pixel size and aspect, which keeps them consistent.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace th {

Camera* Camera::Main(const Engine& i_Engine) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    i_Engine.ForEachObject([&](GameObject& o) {
        // The visit goes on after a match, so later objects are skipped here.
        if (tagged || !o.ActiveInHierarchy()) return;
        for (Camera* c : o.GetComponents<Camera>()) {
            if (!c->Enabled()) continue;
            if (!first) first = c;
            if (o.CompareTag("MainCamera")) {
                tagged = c;
                return;
            }
        }
    });
    return tagged ? tagged : first;
}

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    return e ? Main(*e) : nullptr;
}

int Camera::PixelWidth() const {
    const Screen* s = GetEngine().FindSystem<Screen>();
    return s && s->Width > 0 ? s->Width : 540;
}

int Camera::PixelHeight() const {
    const Screen* s = GetEngine().FindSystem<Screen>();
    return s && s->Height > 0 ? s->Height : 960;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetGameObject().GetTransform();
    // Rigid part only: a scaled camera object must not distort the picture. The engine looks
    // down +Z, eye space down -Z, hence the flip.
    const Matrix4 world = glm::translate(Matrix4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(FieldOfView), Aspect(), NearClipPlane, FarClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& i_World) const {
    const Vector4 eye = ViewMatrix() * Vector4(i_World, 1);
    const Vector4 clip = ProjectionMatrix() * eye;
    const float depth = -eye.z;
    // A point in the camera's own plane has no projection; x and y come back as 0 instead of
    // dividing by almost zero.
    if (std::abs(clip.w) < 1e-12f) return Vector3(0, 0, depth);
    const Vector2 ndc = Vector2(clip) / clip.w;
    return Vector3((ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
                   (ndc.y * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), depth);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& i_Screen) const {
    const Ray r = ScreenPointToRay(i_Screen);
    // z is a distance along the forward axis, not along the ray.
    const Vector3 fwd = GetGameObject().GetTransform().Forward();
    const float cosA = glm::dot(r.Direction, fwd);
    // At the top centre of a 60 degree view cosA is 0.866, so a depth of 10 lies 11.55 along the
    // ray.
    return r.GetPoint(cosA > 1e-6f ? i_Screen.z / cosA : i_Screen.z);
}

Ray Camera::ScreenPointToRay(const Vector3& i_Screen) const {
    const Transform& t = GetGameObject().GetTransform();
    const float ndcX = i_Screen.x / static_cast<float>(PixelWidth()) * 2.f - 1.f;
    const float ndcY = i_Screen.y / static_cast<float>(PixelHeight()) * 2.f - 1.f;
    const float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    // A point on the plane one unit ahead, where the view reaches tanHalf up and down. On a 540 by
    // 960 screen pixel (270, 480) gives (0, 0, 1), straight forward.
    const Vector3 local(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.f);
    Ray r;
    r.Origin = t.Position();
    r.Direction = glm::normalize(t.Rotation() * local);
    return r;
}

} // namespace th
