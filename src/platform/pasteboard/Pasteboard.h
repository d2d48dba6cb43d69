#pragma once

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QClipboard;
class QMimeData;

namespace tolvo {

// The system clipboard as a board of strings under MIME types, with a change count that grows
// with every write: each of ours, and each change by another application or by any other code of
// this one that writes to the clipboard directly. Main thread only; needs the GUI application.
class Pasteboard {
public:
    using Items = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view plainTextType = "text/plain";

    // The clipboard that every application shares.
    static Pasteboard& general();

    explicit Pasteboard(QClipboard* clipboard);
    ~Pasteboard();
    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    // Replaces the whole content by these strings, each under its MIME type, in one write.
    void setStrings(const Items& items);
    // The string held under `type`, or none when the clipboard holds nothing of that type.
    std::optional<std::string> string(std::string_view type) const;
    std::int64_t changeCount() const { return m_changeCount; }

private:
    void clipboardChanged();

    QClipboard* m_clipboard;
    // The data of our last write while the clipboard still holds it; Qt deletes it when anything
    // else takes its place, so a new object at the same address is never mistaken for ours.
    QPointer<QMimeData> m_written;
    std::int64_t m_changeCount = 0;
    std::unique_ptr<QObject> m_context;
};

} // namespace tolvo
