#pragma once

#include <QLoggingCategory>

// Diagnostic categories, one per area, all named "dev.fernhollow.tolvo.<Area>" so that
// QT_LOGGING_RULES="dev.fernhollow.tolvo.*=true" turns them on together.
Q_DECLARE_LOGGING_CATEGORY(tolvoViewportLog)
Q_DECLARE_LOGGING_CATEGORY(tolvoMCPLog)
Q_DECLARE_LOGGING_CATEGORY(tolvoDocumentLog)
Q_DECLARE_LOGGING_CATEGORY(tolvoRenderLog)
Q_DECLARE_LOGGING_CATEGORY(tolvoTextLog)
Q_DECLARE_LOGGING_CATEGORY(tolvoExportLog)
Q_DECLARE_LOGGING_CATEGORY(tolvoImageLog)
