#pragma once
// The debug group. Its switches only take effect in a development build (TH_DEVELOPMENT_BUILD).
#include "platform/assets/Reflection.h"
#include "platform/assets/Template.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

class DebugVariablesEditorBase {
public:
#if defined(TH_DEVELOPMENT_BUILD)
    static constexpr bool k_IsDevelopmentBuild = true;
#else
    static constexpr bool k_IsDevelopmentBuild = false;
#endif

    /// No behaviour reads it.
    bool GodMode = false;
    /// Frame-rate overlay created at start-up while ShowFPSCounter holds.
    th::Ref<th::Template> FPSCounterTemplate;
    /// Debug overlay for tall screens; nothing creates it at run time.
    th::Ref<th::Template> IphoneXDiagram;

    /// The master debug switch: set, and in a development build.
    bool DebugMode() const { return DebugModeFor(k_IsDevelopmentBuild, m_DebugMode); }
    /// The frame-rate overlay: both switches set, in a development build.
    bool ShowFPSCounter() const {
        return ShowFPSCounterFor(k_IsDevelopmentBuild, m_DebugMode, m_ShowFPSCounter);
    }
    void SetDebugMode(bool i_On) { m_DebugMode = i_On; }
    void SetShowFPSCounter(bool i_On) { m_ShowFPSCounter = i_On; }

    static constexpr bool DebugModeFor(bool i_DevelopmentBuild, bool i_DebugMode) {
        return i_DevelopmentBuild && i_DebugMode;
    }
    static constexpr bool ShowFPSCounterFor(bool i_DevelopmentBuild, bool i_DebugMode,
                                            bool i_ShowFPSCounter) {
        return i_DevelopmentBuild && i_DebugMode && i_ShowFPSCounter;
    }

    static void Reflect(th::Reflector<DebugVariablesEditorBase>& r) {
        r.Field("GodMode", &DebugVariablesEditorBase::GodMode)
            .Field("m_DebugMode", &DebugVariablesEditorBase::m_DebugMode)
            .Field("m_ShowFPSCounter", &DebugVariablesEditorBase::m_ShowFPSCounter)
            .Field("FPSCounterTemplate", &DebugVariablesEditorBase::FPSCounterTemplate)
            .Field("IphoneXDiagram", &DebugVariablesEditorBase::IphoneXDiagram);
    }

private:
    bool m_DebugMode = false;
    bool m_ShowFPSCounter = false;
};

} // namespace VelmoraSDKSlim
