#include "content/Assets.h"

namespace content {

const char* AssetsDir() { return KELVORA_ASSETS_DIR; }

}  // namespace content
