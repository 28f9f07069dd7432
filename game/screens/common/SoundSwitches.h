#pragma once

namespace engine {
class GameObject;
}

// The sound, music and vibration switches that the settings and the pause panel both carry.
namespace sound_switches {

// Shows each "off" mark while its stored switch is off.
void ShowOffMarks(engine::GameObject* sound, engine::GameObject* music, engine::GameObject* vibrate);

// Flips a stored switch and saves the player state; returns the new value.
bool Toggle(bool& stored);

// Flips the music switch, starts or stops the music, and saves.
void ToggleMusic();

}  // namespace sound_switches
