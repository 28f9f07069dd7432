/*
 * Answers each clock query from the TimeState that the Engine holds, keeping no copy here; only
 * the time scale can be written through this class.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& now() { return Engine::Get().time(); }
}  // namespace

float Time::deltaTime() { return now().deltaTime; }
float Time::unscaledDeltaTime() { return now().unscaledDeltaTime; }
float Time::timeScale() { return now().timeScale; }
// A negative scale is stored as 0, so -1 pauses scaled time and cannot run it backwards.
void Time::SetTimeScale(float scale) { now().timeScale = scale < 0 ? 0 : scale; }
double Time::time() { return now().time; }
double Time::unscaledTime() { return now().unscaledTime; }
double Time::realtimeSinceStartup() { return now().realtimeSinceStartup; }
float Time::fixedDeltaTime() { return now().fixedDeltaTime; }
long Time::frameCount() { return now().frameCount; }

}  // namespace engine
