/*
 * Registers the game's panel templates by calling each template's own register function in turn;
 * it builds no panel itself.
 */
#include "content/panels/Panels.h"

namespace content {

void RegisterPanelTemplates() {
  RegisterTipPanel();
  RegisterCreditsPanel();
  RegisterOffNetPanel();
  RegisterGameOverPanel();
  RegisterLevelPanels();
  RegisterHeartShopPanel();
  RegisterItemShopPanel();
  RegisterMainPanel();
  RegisterStartPanel();
  RegisterProtocolPanel();
  RegisterRewardPanels();
  RegisterSettingPanel();
  RegisterRatePanel();
  RegisterAdTemplates();
}

}  // namespace content
