/*
 * Reads and flips the switches kept in the save data. Toggle works on a reference to the stored
 * field, so the new value is in place before the save is written and before ToggleMusic acts on
 * it.
 */
#include "game/screens/common/SoundSwitches.h"

#include "engine/core/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"

namespace sound_switches {

void ShowOffMarks(engine::GameObject* sound, engine::GameObject* music, engine::GameObject* vibrate) {
  const SaveData& save = SaveData::Instance();
  // The marks mean "off", hence the negation; null marks are skipped.
  if (sound) sound->SetActive(!save.soundSwitch);
  if (music) music->SetActive(!save.musicSwitch);
  if (vibrate) vibrate->SetActive(!save.vibrateValue);
}

bool Toggle(bool& stored) {
  stored = !stored;
  DataManager::SaveGameDataToJson();
  return stored;
}

void ToggleMusic() {
  if (Toggle(SaveData::Instance().musicSwitch))
    AudioManager::Instance().PlayBGM();
  else
    AudioManager::Instance().StopBGM();
}

}  // namespace sound_switches
