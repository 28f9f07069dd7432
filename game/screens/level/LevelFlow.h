#pragma once

// The ways into and out of a level of either mode (GameManager::PlayMode), shared by the home,
// the level-end, pause and heart shop panels.
namespace level_flow {

// Clears the old level's frames and heap and starts the level at CurLevelID in PlayMode. With `spendHeart`
// a heart is spent first; without one the heart shop opens instead and false is returned.
bool PlayCurrentLevel(bool spendHeart);

// Clears the level's frames and heap and shows the home over hidden mode roots.
void GoHome();

// Lets play go on behind a closing panel, only while the level is undecided and its play area
// is shown; true when the gates were opened. Under the booster guide only the boosters open:
// the level goes back to waiting for the guide.
bool ResumePlay();

// ResumePlay, and the played mode's clock from where the pause or the full tray stopped it; under a
// freeze the clock waits for the freeze's end.
void ResumeClock();

// The window lost focus: a running Mode 2 level with no panel over it pauses, as the back key
// pauses it.
void PauseForFocusLoss();

}  // namespace level_flow
