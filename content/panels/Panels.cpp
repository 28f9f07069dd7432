#include "content/panels/Panels.h"

namespace content {

void RegisterPanelTemplates() {
  RegisterTipPanel();
  RegisterCreditsPanel();
  RegisterOffNetPanel();
  RegisterAdTemplates();
}

}  // namespace content
