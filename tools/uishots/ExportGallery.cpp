/*
 * Supplies the pictures of the export picker, the progress sheet and the export section. Builders
 * make a small document, session or scene in memory and put the real widget on it, and
 * exportGallery() pairs each builder with a name and, where needed, a step to run once the widget
 * shows. Nothing is built while the list is made: the lambdas run later, one per picture. The
 * registration at the end makes the list reachable through registeredGalleries(), so no other file
 * has to name it.
 */
#include "Gallery.h"

#include "export/ModeExport.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportProgressSheet.h"
#include "export/ui/ExportSection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/clock/ManualClock.h"
#include "ui/WindowTheme.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

namespace tolvo::uishots {

namespace {

using Phase = SceneExporter::Phase;
using Outcome = ExportSession::Outcome;

// documentOf() reads the first `count` names, so a longer document needs more entries here. Entry
// 3, "Dark Mode", is the scene it hides.
const char* const sceneNames[] = { "Hero", "Collections", "Widgets on the Home Screen and the Lock Screen", "Dark Mode", "Sharing", "Privacy" };

// Takes a `count` from 4 to 6: scenes[3] must exist, and there are six names. `modes` is either
// empty, which leaves the document's modes as they are, or holds at least two names, because the
// id of the second is handed to restore().
std::shared_ptr<MockupDocument> documentOf(int count, std::vector<std::string> modes)
{
    MockupDocument::SceneList scenes;
    for (int i = 0; i < count; ++i)
        scenes.push_back(std::make_shared<MockupScene>(sceneNames[i], Point { i * 1400.0, 0 }));
    scenes[3]->isVisible.set(false);
    auto document = std::make_shared<MockupDocument>(std::move(scenes));
    if (!modes.empty()) {
        std::vector<DataMode> list;
        for (const std::string& name : modes)
            list.push_back({ UUID(), name });
        document->modes->restore(list, list[1].id);
    }
    return document;
}

QWidget* picker(std::vector<std::string> modes, bool everyMode = false)
{
    auto document = documentOf(6, modes);
    std::unordered_set<UUID> chosen;
    // Index 3 is the hidden scene and stays unchosen, as does the last one, so the sheet opens
    // with four of six scenes ticked.
    for (int i : { 0, 1, 2, 4 })
        chosen.insert(document->scenes.peek()[std::size_t(i)]->id);
    const std::vector<DataMode> choices = ModeExport::modeChoices(*document);
    std::unordered_set<UUID> chosenModes;
    // Without `everyMode` the first two choices are taken, or fewer if the document offers fewer;
    // with it, the whole list.
    for (std::size_t i = 0; i < choices.size() && (everyMode || i < 2); ++i)
        chosenModes.insert(choices[i].id);
    return new ExportPickerSheet(document, chosen, choices, chosenModes, {}, {});
}

enum class Stage { running, finished, cancelled, failed };

// A per-mode export of six scenes in two modes, stopped at `stage`, with file times that give
// an estimate.
QWidget* progress(Stage stage)
{
    // The session and the sheet share this clock, so the times they work with come from the
    // advances below and not from how long the tool takes.
    auto clock = std::make_shared<ManualClock>();
    std::vector<ExportSession::Item> items;
    const char* modes[] = { "English", "German" };
    for (int m = 0; m < 2; ++m) {
        for (int i = 0; i < 6; ++i) {
            const std::string name = sceneNames[i];
            const std::string file = i == 2 ? "Widgets on the Home Screen and the Lock Screen.png" : name + ".png";
            // Ids run on across the modes, and apply() is given the same numbers: German
            // "Collections" is 1 * 6 + 1 = 7.
            items.push_back({ m * 6 + i, name, std::string(modes[m]) + "/" + file, modes[m], std::nullopt });
        }
    }
    auto session = std::make_shared<ExportSession>("/home/me/Pictures/App Store Shots", items, clock);
    // With 7 done, all of English and the first German file are finished; with 5 done, the last
    // English scene, item 5, is the one in progress.
    const int done = stage == Stage::finished ? 12 : stage == Stage::running ? 7 : 5;
    for (int i = 0; i < done; ++i) {
        // Items 0 and 6 open a mode, so they pass through preparingMode where the others start at
        // rendering. The 5.8 seconds pass before encoding, so each file's time falls in that first
        // phase.
        session->apply({ i, i % 6 == 0 ? Phase::preparingMode : Phase::rendering });
        clock->advance(std::chrono::milliseconds(5800));
        session->apply({ i, Phase::encoding });
        session->apply({ i, Phase::writing });
        session->apply({ i, Phase::done });
    }
    // Time spent since the last file was done. The running sheet thus stands at 7 * 5.8 + 1.4 = 42
    // seconds.
    clock->advance(std::chrono::milliseconds(1400));
    switch (stage) {
    case Stage::running:
        // The current file comes once the sheet shows, which scrolls it into the middle.
        break;
    case Stage::finished:
        session->finish(Outcome::finished());
        break;
    case Stage::cancelled:
        // The next item is started before the session ends, so the sheet has a file that was
        // interrupted and not just a shorter list of finished ones.
        session->apply({ done, Phase::rendering });
        session->finish(Outcome::cancelled());
        break;
    case Stage::failed:
        session->apply({ done, Phase::writing });
        session->finish(Outcome::failed("“German/Hero.png” couldn’t be written: No space left on device."));
        break;
    }
    return new ExportProgressSheet(session, {}, nullptr, clock);
}

// The pair is the text and whether it reports an error; std::nullopt leaves the section without a
// message. The holder becomes the section's parent through the layout, which is what lets a later
// step find it with findChild().
QWidget* section(std::optional<std::pair<std::string, bool>> message)
{
    auto* holder = new QWidget;
    holder->setFixedWidth(280);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(8, 8, 8, 8);
    auto scene = std::make_shared<MockupScene>("Hero", Point {});
    scene->size.set({ 1290, 2796 });
    auto* exportSection = new ExportSection(scene, ExportScale::x1);
    layout->addWidget(exportSection);
    // The line a finished save or a failure leaves.
    exportSection->setMessage(message);
    return holder;
}

std::vector<Shot> exportGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "export-picker", [] { return picker({}); }, {} });
    shots.push_back({ "export-picker-modes", [] { return picker({ "English", "German", "French", "Japanese" }); }, {} });
    // Every mode chosen: the modes' link reads "Select None", as the scenes' does with every scene.
    shots.push_back({ "export-picker-modes-all", [] { return picker({ "English", "German", "French", "Japanese" }, true); }, {} });
    // The keys brought by Tab to Cancel, to "Choose Folder…", to a scene's check box and to the
    // scenes' link.
    const std::pair<const char*, std::function<QWidget*(ExportPickerSheet*)>> ringed[] = {
        { "export-picker-cancel-ringed", [](ExportPickerSheet* sheet) -> QWidget* { return sheet->cancelButton(); } },
        { "export-picker-choose-ringed", [](ExportPickerSheet* sheet) -> QWidget* { return sheet->chooseButton(); } },
        { "export-picker-box-ringed", [](ExportPickerSheet* sheet) -> QWidget* { return sheet->sceneBoxes()[1]; } },
        { "export-picker-link-ringed", [](ExportPickerSheet* sheet) -> QWidget* { return sheet->sceneSelectButton(); } },
    };
    // `control` is copied into the lambda because `ringed` is gone by the time the picture is
    // taken. The cast holds since the builder beside it returns picker()'s sheet.
    for (const auto& shot : ringed) {
        shots.push_back({ shot.first, [] { return picker({ "English", "German", "French", "Japanese" }); }, [control = shot.second](QWidget* widget) {
            control(static_cast<ExportPickerSheet*>(widget))->setFocus(Qt::TabFocusReason);
            return widget;
        } });
    }
    // Items 0 to 6 are done by now, so 7 is the next in order. The short wait runs the event loop,
    // letting the sheet scroll and repaint before it is grabbed.
    shots.push_back({ "export-progress-running", [] { return progress(Stage::running); }, [](QWidget* widget) {
        static_cast<ExportProgressSheet*>(widget)->session()->apply({ 7, Phase::rendering });
        QTest::qWait(50);
        return widget;
    } });
    shots.push_back({ "export-progress-finished", [] { return progress(Stage::finished); }, {} });
    shots.push_back({ "export-progress-cancelled", [] { return progress(Stage::cancelled); }, {} });
    shots.push_back({ "export-progress-failed", [] { return progress(Stage::failed); }, {} });
    shots.push_back({ "export-section", [] { return section(std::nullopt); }, {} });
    shots.push_back({ "export-section-rendering", [] { return section(std::nullopt); }, [](QWidget* holder) {
        // Photographed while the render runs; the section is gone before it could save. The
        // renderer's shaders sit in the build tree's resources, two folders above the tool.
        if (qEnvironmentVariableIsEmpty("TOLVO_RESOURCE_DIR"))
            qputenv("TOLVO_RESOURCE_DIR", QDir(QCoreApplication::applicationDirPath() + "/../../resources").absolutePath().toLocal8Bit());
        holder->findChild<ExportSection*>()->exportScene();
        return holder;
    } });
    shots.push_back({ "export-section-saved", [] { return section(std::pair<std::string, bool>("Saved Hero.png", false)); }, {} });
    shots.push_back({ "export-section-error", [] { return section(std::pair<std::string, bool>("The scene is too large to export: 20000 × 2796 pixels; the limit is 16384 on each side.", true)); }, {} });
    return shots;
}

// Constructed during static initialisation, which only stores the function pointer;
// exportGallery() itself runs when registeredGalleries() is called. A second gallery under the
// same name would replace this one.
const GalleryRegistration registration("export", &exportGallery);

} // namespace

} // namespace tolvo::uishots
