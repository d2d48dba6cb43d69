#include "platform/logging/Logging.h"

Q_LOGGING_CATEGORY(tolvoViewportLog, "dev.fernhollow.tolvo.Viewport")
Q_LOGGING_CATEGORY(tolvoMCPLog, "dev.fernhollow.tolvo.MCP")
Q_LOGGING_CATEGORY(tolvoDocumentLog, "dev.fernhollow.tolvo.Document")
Q_LOGGING_CATEGORY(tolvoRenderLog, "dev.fernhollow.tolvo.Render")
Q_LOGGING_CATEGORY(tolvoTextLog, "dev.fernhollow.tolvo.Text")
Q_LOGGING_CATEGORY(tolvoExportLog, "dev.fernhollow.tolvo.Export")
Q_LOGGING_CATEGORY(tolvoImageLog, "dev.fernhollow.tolvo.Image")
