#pragma once
// The pool's dictionaries by pool type, as data files store them.
#include "kit/core/PoolConfig.h"
#include "kit/core/SceneObjectList.h"
#include "kit/core/SerializedDictionary.h"
#include "kit/core/ePoolType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

using DictionaryPoolTypeListPoolConfig = SerializedDictionary<ePoolType, PoolConfig>;
using DictionaryPoolTypeObjectList = SerializedDictionary<ePoolType, SceneObjectList>;
/// One holder node (a scene object used as a parent) per type.
using DictionaryPoolTypeHolder = SerializedDictionary<ePoolType, th::Ref<th::GameObject>>;

} // namespace VelmoraSDKSlim
