#pragma once
// A perspective camera looking along its object's forward (+Z) direction, +Y up. Screen points
// are in pixels of th::Screen with the origin at the bottom-left.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/render/Ray.h"

namespace th {

class Engine;

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float FieldOfView = 60;
    /// Clip distances in metres along the forward direction.
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    th::Color ClearColor{0.19f, 0.30f, 0.47f, 1};

    /// The camera the game draws with: the first enabled camera on an active object tagged
    /// "MainCamera", else the first enabled one, else nullptr.
    static Camera* Main(const Engine& i_Engine);
    static Camera* Main();

    /// Pixel size of the target: th::Screen's, or 540 × 960 when the engine has no Screen.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

    /// World to the camera's eye space (OpenGL convention: looking down -Z).
    Matrix4 ViewMatrix() const;
    /// Eye space to clip space for the current pixel size.
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    /// x, y in pixels (bottom-left origin), z = distance in metres in front of the camera
    /// (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& i_World) const;
    /// The ray from the camera's position through a pixel (z of the point is ignored).
    Ray ScreenPointToRay(const Vector3& i_Screen) const;
    Ray ScreenPointToRay(const Vector2& i_Screen) const { return ScreenPointToRay(Vector3(i_Screen, 0)); }
    /// The world point at distance i_Screen.z in front of the camera under pixel (x, y).
    Vector3 ScreenToWorldPoint(const Vector3& i_Screen) const;

    static void Reflect(Reflector<Camera>& r) {
        r.Field("FieldOfView", &Camera::FieldOfView)
            .Field("NearClipPlane", &Camera::NearClipPlane)
            .Field("FarClipPlane", &Camera::FarClipPlane)
            .Field("ClearColor", &Camera::ClearColor);
    }
};

} // namespace th
