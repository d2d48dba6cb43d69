#pragma once

#include <QLoggingCategory>

// Diagnostics of the editor's widgets ("dev.fernhollow.tolvo.UI").
Q_DECLARE_LOGGING_CATEGORY(tolvoUILog)
