// Precompiled for the layers below the user interface: the standard library, Qt Core and Gui,
// JSON and vector maths, which nearly every file reaches through the platform layer's headers.
// Only third-party headers belong here, so a change to the project's own headers never
// invalidates it.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>
