/*
 * Builds the pictures of the mode switcher, the mode list, the mode inspector and the dialogs for
 * adding and deleting a mode, all on a two-scene project that modeViewsProject() brings into one
 * of three states. Plain shots make their project inside the build function; shots with a second
 * step make it while the list is put together and capture it. The views take the document by
 * reference, so holder() ties its life to the host widget. Dialogs open later than the call that
 * asks for them and are found by polling the host's children.
 */
#include "Gallery.h"

#include "dataui/AddModeAlert.h"
#include "dataui/ModeInspectorView.h"
#include "dataui/ModeListView.h"
#include "dataui/ModeSwitcher.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "sidebar/ModeRemoval.h"
#include "ui/Popover.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace tolvo::uishots {

namespace {

// The last two states have the same modes and content; they differ only in the mode selected at
// the end of modeViewsProject().
enum class ModeViewsState {
    oneMode, // EN alone
    defaultActive, // EN, DE, FR with EN shown
    otherActive, // the same with DE shown
};

// Two store scenes in EN with a collection of their headlines; with more modes, DE (its own
// customized headline, one cell to translate) and FR (a headline too long for its box).
std::shared_ptr<MockupDocument> modeViewsProject(ModeViewsState state, const std::string& defaultName = "EN")
{
    auto document = storeProject({ "Hero", "Sync" });
    // The mode is kept by id, which stays the same when the next line changes its name.
    const UUID en = document->modes->baseMode().id;
    document->modes->renameMode(en, defaultName);
    auto screens = document->addCollection("Screens", { DataField { UUID(), "headline", DataFieldType::text, true } });
    const UUID field = screens->fields.peek()[0].id;
    // A new collection already has one row, so a single insert gives the two read below, one for
    // each scene's headline.
    screens->insertRow(DataRow { UUID(), {} });
    const UUID first = screens->rows.peek()[0].id;
    const UUID second = screens->rows.peek()[1].id;
    // Without a mode argument the value belongs to the default mode. The later calls that pass
    // DE's id give the same cells a value for DE.
    screens->setValue(DataValue::text("Plan trips together"), first, field);
    screens->setValue(DataValue::text("Sync on every device"), second, field);
    // Leaves before any other mode or layer copy is made, so the default stays the only mode and
    // nothing needs to be selected or applied.
    if (state == ModeViewsState::oneMode)
        return document;
    const UUID de = document->addMode("DE", en, UUID()).id;
    screens->setValue(DataValue::text("Reisen gemeinsam planen"), first, field, de);
    screens->setValue(DataValue::text(""), second, field, de);
    // FR gets no cells of its own in the collection; what sets it apart is the copy of the
    // headline made below.
    const UUID fr = document->addMode("FR", std::nullopt, UUID()).id;
    MockupScene& hero = *document->scenes.peek()[0];
    // Takes the last layer of the first scene as the headline, so this relies on storeProject()
    // putting the text after the device.
    const UUID headline = hero.baseLayers.peek().back().id();
    hero.forkLayer(headline, de);
    // Both forks start from the id of the shared headline, so DE and FR each get a copy of the
    // same layer. The result is tested, and tested for being text, before the long French line is
    // written into it.
    if (auto copy = hero.forkLayer(headline, fr); copy && copy->textLayer()) {
        TextContent content = copy->textLayer()->content.get();
        content.text = "Planifiez vos voyages ensemble, partagez chaque étape et gardez tout au même endroit";
        copy->textLayer()->content.set(content);
    }
    // The mode is chosen after all the edits, so applyActiveMode() runs once, with the forks and
    // cells in place. FR exists in the project but is never the one shown.
    document->modes->selectMode(state == ModeViewsState::otherActive ? de : en);
    document->applyActiveMode();
    return document;
}

// A host of the given size on the window colour that keeps the project alive.
QWidget* holder(std::shared_ptr<MockupDocument> document, QSize size)
{
    auto* host = new QWidget;
    host->setFixedSize(size);
    // The empty function's only job is to hold the shared pointer for as long as the connection
    // exists. A QWidget deletes its children before its QObject part drops its connections, so the
    // views that refer to the document are gone before this reference is released.
    QObject::connect(host, &QObject::destroyed, [document] {});
    return host;
}

// The toolbar's centre: the switcher in a 44-point strip.
QWidget* switcherStrip(ModeViewsState state)
{
    auto document = modeViewsProject(state);
    QWidget* host = holder(document, { 320, 44 });
    auto* row = new QHBoxLayout(host);
    // Equal stretches on both sides centre the switcher and leave it at its own width in the
    // 320-point strip.
    row->addStretch();
    row->addWidget(new ModeSwitcher(*document), 0, Qt::AlignVCenter);
    row->addStretch();
    return host;
}

Shot popoverShot(const char* name, ModeViewsState state)
{
    // Made once, while the list is built, and captured by value, so the project lives as long as
    // the shot's build function even before a host exists.
    auto document = modeViewsProject(state);
    auto build = [document] {
        QWidget* host = holder(document, { 420, 360 });
        // Placed by hand without a layout; the tall host leaves room for the popover below it.
        auto* switcher = new ModeSwitcher(*document, host);
        switcher->move(160, 10);
        return host;
    };
    auto prepare = [](QWidget* host) -> QWidget* {
        auto* switcher = host->findChild<ModeSwitcher*>();
        // A new switcher has its popover closed, so one toggle opens it. The popover is asked for
        // only after that.
        switcher->toggle();
        return switcher->popover();
    };
    return { name, build, prepare };
}

// The switcher reached by Tab, and its list opened from there by Down.
Shot keyboardShot(const char* name, bool opened)
{
    auto document = modeViewsProject(ModeViewsState::otherActive);
    auto build = [document, opened] {
        // The open list needs the tall host; the focused switcher alone fits the strip used by
        // switcherStrip().
        QWidget* host = holder(document, opened ? QSize(420, 360) : QSize(320, 44));
        auto* switcher = new ModeSwitcher(*document, host);
        switcher->move(opened ? 160 : 110, 9);
        return host;
    };
    auto prepare = [opened](QWidget* host) -> QWidget* {
        auto* switcher = host->findChild<ModeSwitcher*>();
        // Passing Tab as the reason makes this count as keyboard focus, unlike a focus set by a
        // click.
        switcher->setFocus(Qt::TabFocusReason);
        if (!opened)
            return host;
        // The key event is delivered before keyClick() returns, so the popover can be read on the
        // next line.
        QTest::keyClick(switcher, Qt::Key_Down);
        return switcher->popover();
    };
    return { name, build, prepare };
}

// The sidebar's column width.
QWidget* modeList(std::shared_ptr<MockupDocument> document)
{
    QWidget* host = holder(document, { 270, 300 });
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ModeListView(*document));
    return host;
}

Shot renamingShot()
{
    auto document = modeViewsProject(ModeViewsState::otherActive);
    return { "modeviews-list-renaming", [document] { return modeList(document); }, [document](QWidget* host) -> QWidget* {
                auto* list = host->findChild<ModeListView*>();
                // The row is looked up by the active mode's id, which is DE in this project, so
                // the shown mode is the one being renamed.
                list->row(document->modes->activeModeID.get())->startRename();
                return host;
            } };
}

QWidget* inspector(std::shared_ptr<MockupDocument> document)
{
    QWidget* host = holder(document, { 300, 420 });
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ModeInspectorView(*document));
    return host;
}

// Waits for the window-modal dialog that a posted task opens over `host`.
template <typename Dialog>
QWidget* openedDialog(QWidget* host)
{
    // Up to 50 turns of 10 ms, so about half a second at most. Each wait runs the event loop,
    // without which the posted task would never open the dialog.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTest::qWait(10);
        // A dialog is a window of its own but still a child object of its parent, so the search
        // from the host reaches it. Hidden candidates are skipped.
        for (Dialog* candidate : host->findChildren<Dialog*>()) {
            if (candidate->isVisible())
                return candidate;
        }
    }
    // Nothing opened in time: the host is returned, so callers never have to deal with null.
    return host;
}

// The New Mode prompt over the project, its default mode named `defaultName` and shown.
Shot newModeShot(const char* name, const std::string& defaultName = "EN")
{
    // With the usual name DE is shown; with a name of its own the default mode is shown instead,
    // so the prompt deals with the long name.
    auto document = modeViewsProject(defaultName == "EN" ? ModeViewsState::otherActive : ModeViewsState::defaultActive, defaultName);
    return { name, [document] { return holder(document, { 480, 320 }); }, [document](QWidget* host) {
                auto* alert = new AddModeAlert(*document, host);
                alert->present();
                return openedDialog<QDialog>(host);
            } };
}

// The New Mode prompt with a name typed and the keys moved by `tabs` presses of Tab: to the
// default button "Copy of DE", or on to Cancel.
Shot newModeRingedShot(const char* name, int tabs)
{
    auto document = modeViewsProject(ModeViewsState::otherActive);
    return { name, [document] { return holder(document, { 480, 320 }); }, [document, tabs](QWidget* host) {
                auto* alert = new AddModeAlert(*document, host);
                alert->present();
                QWidget* dialog = openedDialog<QDialog>(host);
                // If the dialog didn't open, this is the bare host; the tests for a field and for
                // a focused widget then skip the typing and the Tab presses.
                if (auto* field = dialog->findChild<QLineEdit*>())
                    QTest::keyClicks(field, "FR");
                // The focused widget is read anew for each press, because every Tab moves the
                // focus on. One press reaches the default button, three reach Cancel.
                for (int i = 0; i < tabs && dialog->focusWidget(); ++i)
                    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                QTest::qWait(20);
                return dialog;
            } };
}

// The question before the shown mode DE, named `modeName`, is deleted.
Shot deleteQuestionShot(const char* name, const std::string& modeName = "DE")
{
    auto document = modeViewsProject(ModeViewsState::otherActive);
    // Changes only the name; the mode keeps its id and stays active, so the active mode read later
    // is the renamed one.
    document->modes->renameMode(document->modes->activeModeID.get(), modeName);
    return { name, [document] { return holder(document, { 480, 320 }); }, [document](QWidget* host) {
                auto* removal = new ModeRemoval(*document, host);
                removal->remove(document->modes->activeMode());
                return openedDialog<QMessageBox>(host);
            } };
}

// A name of 200 characters without a space, as a paste of a long title makes it.
std::string unbrokenName(const std::string& word)
{
    // Far longer than needed, so even a one-letter word gives 200 characters to cut from.
    const QString whole = QString::fromStdString(word).repeated(200);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
    qsizetype end = 0;
    // Steps over 200 user-visible characters, so the cut never separates a letter from its marks.
    // The 39 letters of the German example give five whole words, 195 letters, and then "Germa".
    for (int count = 0; count < 200; ++count)
        end = graphemes.toNextBoundary();
    return whole.left(end).toStdString();
}

std::vector<Shot> modeViewsGallery()
{
    // The helper calls run right here, so their projects are made with the list, while the entries
    // written as plain functions make theirs when built.
    return {
        { "modeviews-switcher-one-mode", [] { return switcherStrip(ModeViewsState::oneMode); }, {} },
        { "modeviews-switcher-default", [] { return switcherStrip(ModeViewsState::defaultActive); }, {} },
        { "modeviews-switcher-other", [] { return switcherStrip(ModeViewsState::otherActive); }, {} },
        keyboardShot("modeviews-switcher-focused", false),
        keyboardShot("modeviews-popover-opened-by-down", true),
        popoverShot("modeviews-popover-one-mode", ModeViewsState::oneMode),
        popoverShot("modeviews-popover-default", ModeViewsState::defaultActive),
        popoverShot("modeviews-popover-other", ModeViewsState::otherActive),
        { "modeviews-list-one-mode", [] { return modeList(modeViewsProject(ModeViewsState::oneMode)); }, {} },
        { "modeviews-list-long-default-name",
            [] { return modeList(modeViewsProject(ModeViewsState::oneMode, "English (United Kingdom, British spelling)")); }, {} },
        { "modeviews-list-default", [] { return modeList(modeViewsProject(ModeViewsState::defaultActive)); }, {} },
        { "modeviews-list-other", [] { return modeList(modeViewsProject(ModeViewsState::otherActive)); }, {} },
        renamingShot(),
        { "modeviews-inspector-one-mode", [] { return inspector(modeViewsProject(ModeViewsState::oneMode)); }, {} },
        { "modeviews-inspector-default", [] { return inspector(modeViewsProject(ModeViewsState::defaultActive)); }, {} },
        { "modeviews-inspector-other", [] { return inspector(modeViewsProject(ModeViewsState::otherActive)); }, {} },
        { "modeviews-inspector-long-name",
            [] {
                auto document = modeViewsProject(ModeViewsState::otherActive);
                // The rename comes before the inspector is made, so the view is built with the
                // long name in place.
                document->modes->renameMode(document->modes->activeModeID.get(), "Deutsch für die Kundschaft in der Schweiz und in Österreich");
                return inspector(document);
            },
            {} },
        newModeShot("modeviews-new-mode"),
        newModeShot("modeviews-new-mode-long-name", unbrokenName("GermanAustriaSpringCampaignFinalVersion")),
        newModeRingedShot("modeviews-new-mode-default-ringed", 1),
        newModeRingedShot("modeviews-new-mode-cancel-ringed", 3),
        deleteQuestionShot("modeviews-delete-question"),
        deleteQuestionShot("modeviews-delete-question-arabic-name", unbrokenName("حملةالربيعالنسخةالنهائيةلصفحةالمتجر")),
    };
}

const GalleryRegistration modeViewsRegistration("modeviews", &modeViewsGallery);

} // namespace

} // namespace tolvo::uishots
