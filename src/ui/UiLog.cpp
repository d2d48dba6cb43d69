#include "ui/UiLog.h"

Q_LOGGING_CATEGORY(tolvoUILog, "dev.fernhollow.tolvo.UI")
