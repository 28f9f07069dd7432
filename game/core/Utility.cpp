/*
 * Forwards the vibration length unchanged to the engine's host layer.
 */
#include "game/core/Utility.h"

#include "engine/host/Host.h"

void Utility::Vibrate(long milliseconds) { engine::Host::Vibrate(milliseconds); }
