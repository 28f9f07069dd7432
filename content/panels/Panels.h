#pragma once

namespace content {

// Registers the template of every panel the game has, under UIManager::TemplatePath.
// Call once at start-up (and in tests that show panels).
void RegisterPanelTemplates();

// One per panel template file.
void RegisterTipPanel();

}  // namespace content
