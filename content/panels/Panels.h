#pragma once

namespace content {

// Registers the template of every panel the game has, under UIManager::TemplatePath.
// Call once at start-up (and in tests that show panels).
void RegisterPanelTemplates();

// One per panel template file.
void RegisterTipPanel();
void RegisterCreditsPanel();
void RegisterOffNetPanel();
void RegisterGameOverPanel();
void RegisterLevelPanels();  // revive and pause
void RegisterHeartShopPanel();
void RegisterItemShopPanel();
void RegisterMainPanel();      // the home and its start dialog
void RegisterStartPanel();     // the launch loading bar
void RegisterProtocolPanel();  // the terms
void RegisterRewardPanels();   // the chest openings: daily reward, star chest, level chest
void RegisterSettingPanel();   // the home's settings
void RegisterRatePanel();      // the rating prompt and the exit prompt
// The ad networks' views and the house ad (not panels of the manager).
void RegisterAdTemplates();
void RegisterPromoTile();  // called by RegisterAdTemplates

// Places the shapes and pictures and bakes the glyphs of the start panel's first frame on the
// calling thread. Any thread may call it while nothing else reaches the atlas or the fonts (the launch
// does it while the window opens).
void PrepareStartPanelAhead();

}  // namespace content
