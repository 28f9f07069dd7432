/*
 * Suspends for the delay, then runs the action unless it is empty.
 */
#include "game/core/DelayToInvoke.h"

engine::Routine DelayToInvoke::DelayToInvokeDo(std::function<void()> action, float delaySeconds) {
  co_await engine::WaitSeconds{delaySeconds};
  if (action) action();
}
