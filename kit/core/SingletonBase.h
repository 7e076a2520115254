#pragma once
#include "platform/core/Component.h"

namespace VelmoraSDKSlim {

/// Scene component at the root of every singleton; its creation hook does nothing.
template <class T> class SingletonBase : public th::Component {
public:
    void Awake() override { th::Component::Awake(); }
};

} // namespace VelmoraSDKSlim
