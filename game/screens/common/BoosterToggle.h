#pragma once
#include "engine/core/GameObject.h"
#include "game/data/SaveData.h"

// The pre-level booster toggles shared by the home's start dialog and the level-end panel. A
// toggle node has the children "unlock" (locked look), "lock" (usable), "lock/add" (count badge,
// text "lock/add/txt"), "lock/ready" (chosen mark) and "lock/buy" (shop entry).
namespace booster_toggle {

// Shows the locked or usable look with the badge at `count`, unchosen.
void SetUp(engine::GameObject* toggle, bool unlocked, int count);
// With stock: the badge and the chosen or unchosen mark; without: the shop entry.
void Refresh(engine::GameObject* toggle, int count, bool chosen);
// A press: with stock the toggle flips (`chosen` follows); without, the item shop opens on
// `shopItem`.
void Press(engine::GameObject* toggle, bool& chosen, int count, int shopItem);
// Takes the chosen boosters (those still in stock) out of the stored counts, saves the counts,
// and returns them as the next level's pre-level boosters.
Model_2_ReadyStartProGame TakeChosen(bool clockChosen, bool lightChosen);

}  // namespace booster_toggle
