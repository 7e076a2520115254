#pragma once
#include <vector>

#include "kit/config/LevelsVariablesEditorBase.h"
#include "platform/assets/Reflection.h"
#include "platform/assets/Template.h"
#include "platform/core/Ref.h"

/// The ordered level list; level n uses entry (n - 1) modulo its length.
class LevelsVariablesEditor : public VelmoraSDKSlim::LevelsVariablesEditorBase {
public:
    std::vector<th::Ref<th::Template>> Levels;

    static void Reflect(th::Reflector<LevelsVariablesEditor>& r) {
        r.Base<VelmoraSDKSlim::LevelsVariablesEditorBase>().Field("Levels", &LevelsVariablesEditor::Levels);
    }
};
