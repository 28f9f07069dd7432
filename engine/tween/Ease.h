#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InBack };
enum class LoopType { Restart, Yoyo };

// Maps normalised time t in [0, 1] to progress; the back eases overshoot.
float Evaluate(Ease ease, float t);

}  // namespace engine
