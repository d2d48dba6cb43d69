#include "platform/process/ApplicationVersion.h"

namespace tolvo {

// The build passes its project version to this one file only.
std::string applicationVersion() { return TOLVO_VERSION; }

} // namespace tolvo
