#include "ui/ShortcutCatalog.h"

#include "platform/localized/Localized.h"

#include <QStringList>

namespace tolvo {

namespace {

QString text(const char* key) { return QString::fromStdString(localized(key)); }

QString capName(const QString& portable)
{
    static const std::pair<const char*, const char*> names[] = {
        { "Return", "Enter" }, { "Escape", "Esc" }, { "Del", "Delete" }, { "PgDown", "Page Down" }, { "PgUp", "Page Up" },
        { "Left", "←" }, { "Up", "↑" }, { "Right", "→" }, { "Down", "↓" }, { "Meta", "Super" },
    };
    for (const auto& [from, to] : names) {
        if (portable == from)
            return to;
    }
    return portable;
}

const std::vector<QString> arrows { "←", "↑", "→", "↓" };

Shortcut keys(const char* title, const QKeySequence& sequence) { return { text(title), keyCaps(sequence), {} }; }
Shortcut gesture(const char* title, std::vector<QString> caps, const char* gesture) { return { text(title), std::move(caps), text(gesture) }; }

// Folded for matching: lower case without accents.
QString folded(const QString& value)
{
    const QString decomposed = value.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            result.append(character);
    }
    return result.toCaseFolded();
}

QString trimmed(const QString& query)
{
    qsizetype start = 0, end = query.size();
    while (start < end && (query[start] == ' ' || query[start] == '\t'))
        ++start;
    while (end > start && (query[end - 1] == ' ' || query[end - 1] == '\t'))
        --end;
    return query.mid(start, end - start);
}

} // namespace

std::vector<QString> keyCaps(const QKeySequence& sequence)
{
    std::vector<QString> caps;
    if (sequence.isEmpty())
        return caps;
    QString portable = sequence[0].toCombined() ? QKeySequence(sequence[0]).toString(QKeySequence::PortableText) : QString();
    // "Ctrl++" names the plus key; split on the separators only.
    QStringList parts = portable.split('+');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].isEmpty() && i + 1 < parts.size()) {
            parts[i] = "+";
            parts.removeAt(i + 1);
        }
    }
    for (const QString& part : parts)
        caps.push_back(capName(part));
    return caps;
}

const std::vector<ShortcutSection>& shortcutCatalog()
{
    static const std::vector<ShortcutSection> catalog = [] {
        const QString ctrl = "Ctrl", shift = "Shift", alt = "Alt";
        std::vector<QString> shiftArrows { shift };
        shiftArrows.insert(shiftArrows.end(), arrows.begin(), arrows.end());
        return std::vector<ShortcutSection> {
            { text("Projects"), "doc",
                { keys("New Project", AppShortcuts::newProject), keys("Open Project", AppShortcuts::openProject), keys("Save", AppShortcuts::save),
                    keys("Undo", AppShortcuts::undo), keys("Redo", AppShortcuts::redo),
                    keys("Welcome Window", AppShortcuts::welcomeWindow), keys("Keyboard Shortcuts", AppShortcuts::keyboardShortcuts) } },
            { text("Canvas"), "rectangle.dashed",
                { gesture("Pan", {}, "Scroll, or drag empty space"), gesture("Zoom", { ctrl }, "Scroll, or pinch"),
                    keys("Zoom In", AppShortcuts::zoomIn), keys("Zoom Out", AppShortcuts::zoomOut),
                    keys("Zoom to Fit", AppShortcuts::zoomToFit), keys("Show or Hide Rulers", AppShortcuts::rulers),
                    gesture("Add a Guide", {}, "Drag from a ruler onto a scene"), gesture("Remove a Guide", {}, "Drag it off the scene"),
                    keys("Show or Hide Guides", AppShortcuts::guides), gesture("Show or Hide Inspector", {}, "Toolbar button") } },
            { text("Scenes"), "number",
                { keys("New Scene", AppShortcuts::newScene), gesture("Move a Scene", {}, "Drag its title"),
                    gesture("Move Without Snapping", { ctrl }, "Drag its title"), gesture("Select Several Scenes", { ctrl }, "Click their titles"),
                    { text("Nudge Selected Scenes"), arrows, {} }, keys("Export Selected Scene", AppShortcuts::exportSelectedScene),
                    keys("Export All", AppShortcuts::exportScenes) } },
            { text("Selecting"), "cursorarrow.rays",
                { gesture("Select a Layer", {}, "Click"), gesture("Add to or Remove from Selection", { shift }, "Click"),
                    gesture("Select with a Rectangle", {}, "Drag empty space"), gesture("Add with a Rectangle", { shift }, "Drag empty space"),
                    keys("Select All Layers in Scene", AppShortcuts::selectAll), keys("Deselect Layers", AppShortcuts::deselect),
                    gesture("Select a Range in the Sidebar", { shift }, "Click") } },
            { text("Layers"), "square.3.layers.3d",
                { keys("Add Device", AppShortcuts::addDevice), keys("Add Text", AppShortcuts::addText),
                    keys("Duplicate", AppShortcuts::duplicateLayers), keys("Delete", AppShortcuts::deleteLayers),
                    keys("Copy", AppShortcuts::copy), keys("Cut", AppShortcuts::cut),
                    keys("Paste into Selected Scene", AppShortcuts::paste), keys("Bring Forward", AppShortcuts::bringForward),
                    keys("Bring to Front", AppShortcuts::bringToFront), keys("Send Backward", AppShortcuts::sendBackward),
                    keys("Send to Back", AppShortcuts::sendToBack) } },
            { text("Moving"), "arrow.up.and.down.and.arrow.left.and.right",
                { gesture("Move Selection", {}, "Drag"), gesture("Move Without Snapping", { ctrl }, "Drag"), { text("Nudge 1 px"), arrows, {} },
                    { text("Nudge 10 px"), shiftArrows, {} }, gesture("Align and Distribute", {}, "Layer menu or inspector") } },
            { text("Devices"), "iphone",
                { gesture("Rotate", { alt }, "Drag, or right-drag"), gesture("Roll", { ctrl }, "Drag, or rotate on trackpad"),
                    gesture("Move Closer or Further", { alt }, "Scroll"), gesture("Reset Placement", {}, "Double-click") } },
            { text("Text"), "textformat",
                { gesture("Edit on the Canvas", {}, "Double-click"), gesture("Finish Editing", keyCaps(QKeySequence(Qt::Key_Return)), "or Esc, or click elsewhere"),
                    gesture("Highlight Words", {}, "Wrap them in *asterisks*") } },
            { text("Data"), "tablecells",
                { keys("New Collection", AppShortcuts::newCollection), keys("Add Row", AppShortcuts::addRow),
                    keys("Delete Selected Rows", AppShortcuts::deleteRows) } },
            { text("Modes"), "globe",
                { keys("Next Mode", AppShortcuts::nextMode), keys("Previous Mode", AppShortcuts::previousMode) } },
        };
    }();
    return catalog;
}

std::vector<ShortcutSection> filterShortcuts(const std::vector<ShortcutSection>& sections, const QString& query)
{
    const QString needle = folded(trimmed(query));
    if (needle.isEmpty())
        return sections;
    auto matches = [&](const QString& value) { return folded(value).contains(needle); };
    std::vector<ShortcutSection> result;
    for (const ShortcutSection& section : sections) {
        if (matches(section.title)) {
            result.push_back(section);
            continue;
        }
        ShortcutSection kept { section.title, section.symbol, {} };
        for (const Shortcut& shortcut : section.shortcuts) {
            QStringList caps;
            for (const QString& cap : shortcut.keys)
                caps.append(cap);
            if (matches(shortcut.title) || (!shortcut.gesture.isEmpty() && matches(shortcut.gesture)) || matches(caps.join('+')))
                kept.shortcuts.push_back(shortcut);
        }
        if (!kept.shortcuts.empty())
            result.push_back(std::move(kept));
    }
    return result;
}

} // namespace tolvo
