#pragma once

namespace engine {
class Prefab;
}

namespace content {

// The lightning's carrier: a storm cloud the struck objects ride off the screen on. The root
// is turned (80, 0, 0) on arrival; its picture is turned back, so it faces the camera then.
inline constexpr const char* kCarrierPath = "Prefabs/Effect/Skill_Light_Model2";
const engine::Prefab* RegisterCarrierTemplate(bool pictures);

}  // namespace content
