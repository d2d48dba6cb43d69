/*
 * Lists the pictures of the panel controls and then appends those of the shell and of the
 * registered galleries. Each picture has a function that builds a host widget and, for states that
 * need a visible window such as focus, an open menu or a popover, a second one that runs after
 * showing. The two share no pointers: the second finds its control again by type, or by an object
 * name the first one set. The helpers up front fill the hosts with sample content that several
 * pictures reuse.
 */
#include "Gallery.h"

#include "model/Color.h"
#include "platform/display/ScreenTranslucency.h"
#include "ui/ApplicationStyle.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/ColorWell.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelSection.h"
#include "ui/PanelTabs.h"
#include "ui/PanelToggle.h"
#include "ui/Popover.h"
#include "ui/PresetSwatch.h"
#include "ui/SidebarEmptyCard.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"
#include "ui/ThemeColors.h"
#include "ui/ValueSlider.h"
#include "ui/WindowTheme.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace tolvo::uishots {

namespace {

constexpr int panelWidth = 280;

// The width is fixed and the height left to the layout, so a host grows with its rows unless a
// picture also fixes its height. The widget comes back without a parent, for the caller to own.
QWidget* panel(int width = panelWidth)
{
    auto* widget = new QWidget;
    widget->setFixedWidth(width);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    return widget;
}

// The cast is unchecked, so pass only widgets made by panel(), which have a QVBoxLayout. The grid
// that gradientPresets() returns, for one, would not do.
QVBoxLayout* stack(QWidget* widget)
{
    return static_cast<QVBoxLayout*>(widget->layout());
}

// Plain text keeps Qt from reading a caption as markup. The colour is set as a palette role, not a
// fixed value, so it follows the palette in use.
QLabel* note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    font.setPixelSize(10);
    label->setFont(font);
    return label;
}

enum class Fill { color, gradient, image };

// Builds a row of the three fills. `selection` may be empty for a row with no tab chosen, and
// `imageEnabled` touches the third tab alone: when false, the test gives true for color and
// gradient and false for image. The last callback does nothing, so nothing here moves the
// selection after set(). The Qt widget is returned, not the typed wrapper around it.
PanelTabsWidget* tabRow(QWidget* owner, PanelTabsContent content, std::optional<Fill> selection, bool imageEnabled = true)
{
    auto* tabs = new PanelTabs<Fill>(owner);
    tabs->set({
        { Fill::color, Fill::gradient, Fill::image },
        selection,
        content,
        [](Fill f) { return f == Fill::color ? QString("Color") : f == Fill::gradient ? QString("Gradient") : QString("Image"); },
        [](Fill f) { return f == Fill::color ? QString("paintpalette") : f == Fill::gradient ? QString("circle.lefthalf.filled") : QString("photo"); },
        [imageEnabled](Fill f) { return imageEnabled || f != Fill::image; },
        [](Fill) { return std::nullopt; },
        [](Fill) {},
    });
    // The typed wrapper lives as long as its row.
    QObject::connect(tabs->widget(), &QObject::destroyed, [tabs] { delete tabs; });
    return tabs->widget();
}

// The range goes in before the value, so the value meets its final limits. Neither is checked
// here, which lets the "sliders" picture pass 400 for a range of -180 to 180, and a range from 10
// down to 5.
ValueSlider* slider(const char* label, const QString& unit, int digits, float lower, float upper, float value)
{
    auto* s = new ValueSlider(label, unit, digits);
    s->setRange(lower, upper);
    s->setValue(value);
    return s;
}

// The menu's entries are the same whatever the field shows, since the builder ignores `value`. It
// is a function and not a finished menu, so the entries are added when the field asks for them.
PanelMenuField* menuField(const char* label, const QString& value, const QString& icon, const QString& detail = {})
{
    auto* field = new PanelMenuField(label);
    field->setValue(value);
    field->setSystemImage(icon);
    field->setDetail(detail);
    field->setMenuBuilder([](QMenu& menu) {
        addPanelMenuItem(menu, "iPhone 18 Pro Max", [] {}, "iphone");
        addPanelMenuItem(menu, "iPhone 18 Pro", [] {}, "iphone");
        menu.addSeparator();
        // QMenu takes a single "&" in an action's text as the mark of a shortcut letter, so this
        // title shows how addPanelMenuItem() treats one. It is also the entry without an icon.
        addPanelMenuItem(menu, "Tips & Tricks", [] {});
    });
    return field;
}

// Built once on first use and then shared by reference. Pictures pick their colour by position, 4
// for Blue and 6 for Pink, so a new entry ahead of those changes what they show.
const std::vector<NamedColor>& presets()
{
    static const std::vector<NamedColor> list {
        { "White", colorFromHex(0xFFFFFF) }, { "Snow", colorFromHex(0xF2F2F7) }, { "Graphite", colorFromHex(0x3A3A3C) },
        { "Black", colorFromHex(0x000000) }, { "Blue", colorFromHex(0x0A84FF) }, { "Indigo", colorFromHex(0x5E5CE6) },
        { "Pink", colorFromHex(0xFF375F) }, { "Orange", colorFromHex(0xFF9F0A) }, { "Yellow", colorFromHex(0xFFD60A) },
        { "Green", colorFromHex(0x30D158) }, { "Mint", colorFromHex(0x66D4CF) }, { "Sand", colorFromHex(0xE5D3B3) },
    };
    return list;
}

// Two sections under each other, of which `collapsed` folds only the first; the second shows where
// the rest of the panel ends up.
QWidget* backgroundSection(bool collapsed)
{
    auto* host = panel();
    auto* section = new PanelSection("Background", "paintpalette");
    section->addRow(tabRow(section, PanelTabsContent::iconAndTitle, Fill::color, false));
    // The picker is not added as one row: addTo() puts it into the section's own layout. Its
    // colour is that of a preset, so a swatch matches.
    auto* picker = new ColorSwatchPicker(presets(), "Custom", { 6, 4 }, section);
    picker->setColor(presets()[4].color);
    picker->addTo(section->contentLayout());
    section->addRow(slider("Angle", "°", 0, -180, 180, 45));
    stack(host)->addWidget(section);
    auto* second = new PanelSection("Lighting", "lightbulb.max");
    second->setAccessory(new PanelIconButton("Reset", "arrow.counterclockwise", [] {}));
    second->addRow(menuField("Light Setup", "Studio", "lamp.ceiling.fill"));
    stack(host)->addWidget(second);
    if (collapsed)
        section->setExpanded(false);
    // Takes up any spare height, so the sections keep to the top instead of spreading apart.
    stack(host)->addStretch(1);
    return host;
}

// Four gradient presets in a row, the second selected.
QWidget* gradientPresets()
{
    auto* gradients = new QWidget;
    auto* grid = new QGridLayout(gradients);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // QColor's constructor from a single number ignores the alpha bits, so these six-digit values
    // come out opaque.
    const QColor pairs[][2] = { { QColor(0x5E5CE6), QColor(0xFF375F) }, { QColor(0x0A84FF), QColor(0x30D158) },
        { QColor(0xFF9F0A), QColor(0xFFD60A) }, { QColor(0x1C1C1E), QColor(0x48484A) } };
    for (int i = 0; i < 4; ++i) {
        // ObjectMode measures the gradient in fractions of the shape being filled, so (0, 0) to
        // (1, 1) runs from corner to corner at any swatch size.
        QLinearGradient gradient(0, 0, 1, 1);
        gradient.setCoordinateMode(QGradient::ObjectMode);
        gradient.setColorAt(0, pairs[i][0]);
        gradient.setColorAt(1, pairs[i][1]);
        auto* swatch = new PresetSwatch(QString("Gradient %1").arg(i + 1), gradient);
        swatch->setSelected(i == 1);
        grid->addWidget(swatch, 0, i);
    }
    return gradients;
}

} // namespace

// The phrase has 41 characters and "Deutsch" 7, so seven rounds give 294, which is still short,
// and the eighth gives 335. The cut then ends the name inside the phrase, after " for c". The text
// is plain ASCII, so bytes and characters count the same.
std::string longModeName()
{
    std::string name = "Deutsch";
    while (name.size() < 300)
        name += " for customers in Switzerland and Austria";
    return name.substr(0, 300);
}

// The order here is the order of the pictures: the panel controls, the shell's windows, then the
// registered galleries. Lambdas that depend on a loop variable capture it by value, because they
// run after this function has returned.
std::vector<Shot> gallery()
{
    std::vector<Shot> shots;

    shots.push_back({ "section-expanded", [] { return backgroundSection(false); }, {} });
    shots.push_back({ "section-collapsed", [] { return backgroundSection(true); }, {} });

    shots.push_back({ "tabs", [] {
        auto* host = panel();
        stack(host)->addWidget(note("Icon and title, third tab disabled"));
        stack(host)->addWidget(tabRow(host, PanelTabsContent::iconAndTitle, Fill::color, false));
        stack(host)->addWidget(note("Icon only"));
        stack(host)->addWidget(tabRow(host, PanelTabsContent::iconOnly, Fill::gradient));
        stack(host)->addWidget(note("Title only, no selection"));
        stack(host)->addWidget(tabRow(host, PanelTabsContent::titleOnly, std::nullopt));
        stack(host)->addWidget(note("Keyboard focus on the second tab"));
        // The third tab is selected while the second gets the focus, so the ring and the selection
        // can be told apart.
        auto* focused = tabRow(host, PanelTabsContent::titleOnly, Fill::image);
        focused->setObjectName("focused");
        stack(host)->addWidget(focused);
        return host;
    }, [](QWidget* host) {
        // Tabs count from 0, so 1 is the second. Qt::TabFocusReason tells the widget that the
        // keyboard brought the focus, which a control may draw differently from a click.
        host->findChild<PanelTabsWidget*>("focused")->tabButton(1)->setFocus(Qt::TabFocusReason);
        return host;
    } });

    shots.push_back({ "fields", [] {
        auto* host = panel();
        stack(host)->addWidget(menuField("Model", "iPhone 18 Pro Max", "iphone", "6.9″"));
        stack(host)->addWidget(menuField("Collection", "A collection name far too long to fit in the field", "tablecells", "12 rows"));
        auto* disabled = menuField("Row", "None", "list.bullet.rectangle");
        disabled->setFieldEnabled(false);
        stack(host)->addWidget(disabled);
        auto* button = new PanelButtonField("Font", [] {});
        button->setValue("Inter");
        button->setSystemImage("character");
        button->setObjectName("focused");
        stack(host)->addWidget(button);
        return host;
    }, [](QWidget* host) {
        // The focus goes to the field's face, not to the field around it.
        host->findChild<PanelButtonField*>("focused")->face()->setFocus(Qt::TabFocusReason);
        return host;
    } });

    shots.push_back({ "menu-open", [] {
        auto* host = panel();
        host->setFixedHeight(170);
        stack(host)->addWidget(menuField("Model", "iPhone 18 Pro", "iphone", "6.3″"));
        stack(host)->addStretch(1);
        return host;
    }, [](QWidget* host) -> QWidget* {
        auto* field = host->findChild<PanelMenuField*>();
        // The menu must still be open when this returns, since it is the menu that gets
        // photographed and not the host. The wait gives its window time to show and paint.
        QMenu* menu = field->openMenu();
        QTest::qWait(30);
        return menu;
    } });

    // A context menu whose last item deletes content, once at rest and once under the pointer.
    for (const bool hovered : { false, true }) {
        // Both pictures build the same empty host; only the second function depends on `hovered`.
        shots.push_back({ hovered ? "menu-destructive-hovered" : "menu-destructive", [] {
            auto* host = panel();
            host->setFixedHeight(170);
            return host;
        }, [hovered](QWidget* host) -> QWidget* {
            auto* menu = new QMenu(host);
            for (const char* title : { "Duplicate Row", "Move Up", "Move Down" })
                menu->addAction(title);
            menu->addSeparator();
            QAction* remove = menu->addAction("Delete Row");
            markDestructive(remove);
            // popup() returns at once, where exec() would block until the menu closed and the
            // picture would never be taken. The position is worked out from the host on screen, so
            // the host has to be shown first.
            menu->popup(host->mapToGlobal(QPoint(20, 10)));
            QTest::qWait(30);
            // Making the action active highlights it without moving the real pointer, so the
            // result does not depend on where the pointer is.
            if (hovered)
                menu->setActiveAction(remove);
            return menu;
        } });
    }

    shots.push_back({ "buttons", [] {
        auto* host = panel();
        auto* icons = new QWidget;
        auto* row = new QHBoxLayout(icons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        for (const char* symbol : { "plus", "minus.circle", "trash", "arrow.counterclockwise", "link", "ellipsis", "eye.slash" })
            row->addWidget(new PanelIconButton("Action", symbol, [] {}));
        auto* pressedIcon = new PanelIconButton("Pressed", "star", [] {});
        pressedIcon->setObjectName("pressedIcon");
        row->addWidget(pressedIcon);
        row->addStretch(1);
        stack(host)->addWidget(note("Icon buttons (last one pressed)"));
        stack(host)->addWidget(icons);
        stack(host)->addWidget(note("Action buttons: accent, red, pressed, focused"));
        stack(host)->addWidget(new PanelActionButton("New Collection", "plus"));
        // The theme's red is read when the widget is built, not when the list is made, so a theme
        // set in between is respected.
        stack(host)->addWidget(new PanelActionButton("Delete Mode", "trash", WindowTheme::colors().red));
        auto* pressed = new PanelActionButton("Export Scene", "square.and.arrow.up");
        pressed->setObjectName("pressed");
        stack(host)->addWidget(pressed);
        auto* focused = new PanelActionButton("Make Default", "star");
        focused->setObjectName("focused");
        stack(host)->addWidget(focused);
        return host;
    }, [](QWidget* host) {
        // setDown() holds the pressed look with no mouse involved. The two pressed buttons have
        // different names and types, and each lookup needs both to match.
        host->findChild<PanelActionButton*>("pressed")->setDown(true);
        host->findChild<PanelIconButton*>("pressedIcon")->setDown(true);
        host->findChild<PanelActionButton*>("focused")->setFocus(Qt::TabFocusReason);
        return host;
    } });

    shots.push_back({ "sliders", [] {
        auto* host = panel();
        stack(host)->addWidget(slider("Line Height", "", 2, 0.5f, 2.5f, 1.2f));
        stack(host)->addWidget(slider("Letter Spacing", " pt", 1, -10, 10, -2.5f));
        // Edge cases: this value lies above its range, and the last slider's lower end, 10, is
        // above its upper end, 5.
        stack(host)->addWidget(slider("Pitch (outside its range)", "°", 0, -180, 180, 400));
        auto* focused = slider("Depth (focused)", "%", 0, 0, 100, 35);
        focused->setObjectName("focused");
        stack(host)->addWidget(focused);
        stack(host)->addWidget(slider("Empty range (disabled)", "", 0, 10, 5, 7));
        return host;
    }, [](QWidget* host) {
        host->findChild<ValueSlider*>("focused")->slider()->setFocus(Qt::TabFocusReason);
        return host;
    } });

    // A checked and an unchecked toggle, the one named reached by Tab.
    for (const bool checkedFocused : { true, false }) {
        shots.push_back({ checkedFocused ? "toggles-checked-focused" : "toggles-unchecked-focused", [checkedFocused] {
            auto* host = panel();
            stack(host)->addWidget(note(checkedFocused ? "Toggles: the checked one reached by Tab" : "Toggles: the unchecked one reached by Tab"));
            for (const bool on : { false, true }) {
                auto* toggle = new PanelToggle(on ? "Bold Highlights" : "Balance Lines");
                toggle->setOn(on);
                // Exactly one of the two toggles gets the name, so the second function needs no
                // capture. With `checkedFocused` false it is "Balance Lines", the first one built.
                if (on == checkedFocused)
                    toggle->setObjectName("focused");
                stack(host)->addWidget(toggle);
            }
            return host;
        }, [](QWidget* host) {
            host->findChild<PanelToggle*>("focused")->setFocus(Qt::TabFocusReason);
            return host;
        } });
    }

    shots.push_back({ "swatches", [] {
        auto* host = panel();
        stack(host)->addWidget(note("Preset selected"));
        auto* picker = new ColorSwatchPicker(presets(), "Custom", { 6, 4 }, host);
        picker->setColor(presets()[6].color);
        picker->addTo(stack(host));
        stack(host)->addWidget(note("Custom colour: no swatch selected, hex shown"));
        auto* custom = new ColorSwatchPicker(presets(), "Custom", { 6, 4 }, host);
        // About #338C6B, which is none of the presets, so no swatch can match it.
        custom->setColor(Color(0.2f, 0.55f, 0.42f));
        custom->addTo(stack(host));
        stack(host)->addWidget(note("Gradient presets, second selected"));
        stack(host)->addWidget(gradientPresets());
        return host;
    }, {} });
    // The selected gradient swatch and the custom colour's well reached by the keyboard: the ring
    // outside the selection, and round the well's chip.
    for (const bool well : { false, true }) {
        shots.push_back({ well ? "swatches-well-ringed" : "swatches-selected-ringed", [] {
            auto* host = panel();
            stack(host)->addWidget(note("Gradient presets, second selected"));
            stack(host)->addWidget(gradientPresets());
            stack(host)->addWidget(note("Colours"));
            auto* picker = new ColorSwatchPicker(presets(), "Custom", { 6, 4 }, host);
            picker->setColor(presets()[6].color);
            picker->addTo(stack(host));
            return host;
        }, [well](QWidget* host) {
            // There is one picker and so one well to find. For the swatch, findChildren() goes
            // through the children in the order they were added, and the gradients come before the
            // picker, so [1] is the second gradient, the selected one. Putting the picker first
            // could make it a different swatch.
            if (well)
                host->findChild<ColorWell*>()->setFocus(Qt::TabFocusReason);
            else
                host->findChildren<PresetSwatch*>()[1]->setFocus(Qt::TabFocusReason);
            return host;
        } });
    }

    // On a screen that blends see-through windows, and on one that cannot (an X desktop without a
    // compositing manager), where the bubble is an opaque window cut to its shape.
    for (const bool translucent : { true, false }) {
        shots.push_back({ translucent ? "popover" : "popover-without-translucency", [] {
            auto* host = panel(420);
            host->setFixedHeight(200);
            auto* anchor = new PanelIconButton("Info", "globe", [] {});
            anchor->setObjectName("anchor");
            auto* row = new QHBoxLayout;
            // Pushes the anchor to the right edge, leaving room in the 420-point host for a
            // popover on its leading side.
            row->addStretch(1);
            row->addWidget(anchor);
            stack(host)->addStretch(1);
            stack(host)->addLayout(row);
            stack(host)->addStretch(1);
            return host;
        }, [translucent](QWidget* host) -> QWidget* {
            auto* popover = new Popover(host);
            auto* content = new QWidget;
            auto* layout = new QVBoxLayout(content);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(8);
            auto* title = new QLabel("Mode");
            // A point size of -1 makes Qt use its default size; only the family is carried over
            // from the label.
            title->setFont(QFont(title->font().family(), -1, QFont::DemiBold));
            layout->addWidget(title);
            layout->addWidget(menuField("Show", "English", "globe", "3 modes"));
            layout->addWidget(new PanelActionButton("Add Mode", "plus"));
            content->setFixedWidth(220);
            popover->setContent(content);
            // The override is in force just while showFor() runs and is cleared right after, so
            // later pictures get the screen's real answer again.
            setScreenTranslucencyForTesting(translucent);
            popover->showFor(host->findChild<QWidget*>("anchor"), Popover::Placement::leading);
            setScreenTranslucencyForTesting(std::nullopt);
            return popover;
        } });
    }

    shots.push_back({ "empty-cards", [] {
        auto* host = panel(240);
        stack(host)->addWidget(new SidebarEmptyCard("No collections yet",
            "Collections hold texts and images, like titles and screenshots, for your scenes to use.", "New Collection", [] {},
            new CollectionIllustration));
        stack(host)->addWidget(new SidebarEmptyCard("One mode so far",
            "Add a mode for each language. Texts and screenshots can then differ per mode.", "Add Mode", [] {},
            new ModesIllustration("EN")));
        // Two illustrations without a card, to show a lower-case code and a whole word in the
        // place where the card above has "EN".
        stack(host)->addWidget(new ModesIllustration("fr"));
        stack(host)->addWidget(new ModesIllustration("Default"));
        return host;
    }, {} });

    shots.push_back({ "icons", [] {
        auto* host = panel(560);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(4);
        int i = 0;
        for (const SymbolIconEntry& entry : symbolIconTable()) {
            auto* cell = new QWidget;
            auto* row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            // Entries 3, 10, 17 and so on use the accent colour. As 7 is not a multiple of the
            // three columns, they fall in columns 0, 1 and 2 in turn.
            const bool accent = i % 7 == 3;
            row->addWidget(new SymbolView(entry.symbol, 16, 18,
                [accent](const ThemeColors& c) { return accent ? c.accent : c.label; }));
            auto* name = note(entry.symbol);
            row->addWidget(name, 1);
            // Fills the grid row by row, three to a row: entry 7 goes to row 2, column 1.
            grid->addWidget(cell, i / 3, i % 3);
            ++i;
        }
        // The cells have no parent until now; adding the grid to the host's layout gives them one.
        stack(host)->addLayout(grid);
        return host;
    }, {} });

    // The returned list lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (Shot& shot : shellGallery())
        shots.push_back(std::move(shot));
    for (Shot& shot : registeredGalleries())
        shots.push_back(std::move(shot));
    return shots;
}

} // namespace tolvo::uishots
