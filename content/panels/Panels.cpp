#include "content/panels/Panels.h"

namespace content {

void RegisterPanelTemplates() { RegisterTipPanel(); }

}  // namespace content
