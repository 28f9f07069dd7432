#pragma once
#include "content/panels/PanelKit.h"

namespace content::panels {

// The sound, music and vibration switches of the settings and pause panels: three rows 150
// units apart from `top` down, wired to the panel's handlers and kept in its fields.
template <class Panel>
void SoundRows(Panel* panel, engine::Transform* box, float top) {
  engine::GameObject *soundOff = nullptr, *musicOff = nullptr, *vibrateOff = nullptr;
  engine::ui::Button* sound = SwitchRow("Sound", box, "Sound", top, soundOff);
  engine::ui::Button* music = SwitchRow("Music", box, "Music", top - 150, musicOff);
  engine::ui::Button* vibrate = SwitchRow("Vibrate", box, "Vibration", top - 300, vibrateOff);
  sound->onClick.AddListener([panel] { panel->SoundBtn(); });
  music->onClick.AddListener([panel] { panel->MusicBtn(); });
  vibrate->onClick.AddListener([panel] { panel->VibrateBtn(); });
  panel->SoundObj = soundOff;
  panel->MusicObj = musicOff;
  panel->VibrateObj = vibrateOff;
  panel->SoundButton = sound;
  panel->MusicButton = music;
  panel->VibrateButton = vibrate;
}

}  // namespace content::panels
