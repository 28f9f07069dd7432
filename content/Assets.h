#pragma once

namespace content {

// Where the shipped assets live (the source tree's assets/ folder in this build).
const char* AssetsDir();

}  // namespace content
