#pragma once

namespace engine {
class Transform;
}
class KuangAtt;

// One unit of a frame: the place for exactly one object. Owned by its frame (KuangAtt), which
// keeps the same unit records across rebuilds, so a pointer to a unit stays valid as long as
// the frame exists.
class KuangUnitAtt {
 public:
  int Kuang_Index = 0;                                // the frame's running number in the level
  int Kuang_Unit_Index = 0;                           // index within the frame
  engine::Transform* Kuang_Unit_Transform = nullptr;  // the anchor an object is parented to
  KuangAtt* kuangAtt = nullptr;
  // Unit size 1, 1.5 or 2; 0 when the template gives any other size.
  float unit = 0.0f;
};
