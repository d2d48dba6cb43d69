/*
 * Builds the pictures of the text inspector: each shot makes a fresh sample project, puts one
 * inspector section, or the whole inspector, on top of it and hands the widget to the runner. A
 * shot's state is set in two places. Changes to the model run before the section is constructed,
 * while focus, typing and popups run in the optional third step, once the widget is on screen.
 * That step also returns the widget to photograph, which need not be the one that was built.
 */
#include "Gallery.h"

#include "app/EditorView.h"
#include "inspector/FontFamilyPicker.h"
#include "inspector/InspectorView.h"
#include "inspector/TextColorSection.h"
#include "inspector/TextFontSection.h"
#include "inspector/TextFrameSection.h"
#include "inspector/TextInputSection.h"
#include "inspector/TextParagraphSection.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/PanelTextArea.h"
#include "ui/Popover.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tolvo::uishots {

namespace {

// Width in logical pixels of the pictures, apart from the narrowest stack and the font picker.
constexpr int textInspectorWidth = 300;

// The pictures never read the user's own recent fonts: the picker gets defaults of its own.
void useTextGalleryDefaults()
{
    // Static, so the folder lasts until the process ends; QTemporaryDir deletes it on destruction,
    // and the defaults file lives inside.
    static QTemporaryDir folder;
    static bool done = false;
    if (done)
        return;
    // The redirect has to come before the first write, or the two sample families would land in
    // the user's own defaults. The flag keeps later projects from repeating either step.
    done = true;
    UserDefaults::useFileForStandard(std::filesystem::path(folder.path().toStdString()) / "defaults.ini");
    UserDefaults::standard().setString(DefaultsKey::recentFontFamilies, "Noto Serif\nDejaVu Sans Mono");
}

// A scene with a headline, modes EN and DE, a collection of headlines; the headline selected.
struct TextGalleryProject {
    // Runs again for each shot and each appearance, so edits made for one picture do not reach the
    // next.
    TextGalleryProject()
    {
        // Comes first so that nothing created below can read the real defaults.
        useTextGalleryDefaults();
        auto scene = std::make_shared<MockupScene>("Hero", Point { 0, 0 });
        auto text = scene->makeTextLayer();
        TextContent content = text->content.get();
        content.text = "Plan your week *in seconds*";
        text->content.set(content);
        scene->insertLayer(SceneLayer(text));
        document = std::make_shared<MockupDocument>(MockupDocument::SceneList { scene });
        // EN is passed as the current mode too. The collection titles below are written for EN
        // only, which leaves DE without values until a shot sets them.
        document->modes->restore({ { en, "EN" }, { de, "DE" } }, en);
        collection = document->addCollection("Headlines", DataCollection::defaultFields());
        // Tops the collection up to three rows however many it starts with: from one row it adds
        // two. The title loop below indexes rows 0 to 2 and depends on this.
        while (collection->rows.get().size() < 3)
            collection->insertRow(DataRow { UUID(), {} });
        const char* titles[] = { "Plan your week in seconds", "Every widget, your way", "Private by design" };
        for (int i = 0; i < 3; ++i)
            collection->setValue(DataValue::text(titles[i]), collection->rows.get()[std::size_t(i)].id, titleField(), en);
        // InspectorView receives only the document, with no layer id, so this selection is what
        // points it at the headline.
        document->select(scene->id, text->id);
    }

    MockupScene& scene() const { return *document->scenes.get()[0]; }
    // Expects the headline at index 1, behind a layer the new scene already holds. If the scene's
    // starting layers change, this index must follow.
    TextLayer& layer() const { return *scene().baseLayers.get()[1].textLayer(); }
    // The title is taken to be the first of the default fields; writing values and linking both go
    // through this id.
    const UUID& titleField() const { return collection->fields.get()[0].id; }
    void editContent(const std::function<void(TextContent&)>& edit) const { layer().content.mutate(edit); }

    UUID en;
    UUID de;
    std::shared_ptr<MockupDocument> document;
    std::shared_ptr<DataCollection> collection;
};

// Wraps a section in a plain holder of inspector width. With margins of 10 on both sides, the
// content gets 300 - 20 = 280 pixels. A height of 0 leaves the height to the layout.
QWidget* textColumn(QWidget* content, int height = 0)
{
    auto* holder = new QWidget;
    holder->setFixedWidth(textInspectorWidth);
    if (height > 0)
        holder->setFixedHeight(height);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(content);
    // Takes up spare height, so the section stays at the top instead of being stretched.
    layout->addStretch(1);
    return holder;
}

// Returns the holder, not the section, so later steps look the section up with findChild. An empty
// setUp leaves the sample project as it is.
template <class Section>
QWidget* textSection(const std::function<void(TextGalleryProject&)>& setUp = {})
{
    auto project = std::make_shared<TextGalleryProject>();
    // Runs before the section exists, so the section is constructed from the final model and needs
    // no change notification.
    if (setUp)
        setUp(*project);
    auto* section = new Section(project->document, project->scene().id, project->layer().id);
    QWidget* holder = textColumn(section);
    // The project lives as long as the picture.
    QObject::connect(holder, &QObject::destroyed, [project] {});
    return holder;
}

// The cases differ in where the text comes from and how long it is: linked and rowsTooLong read it
// from a collection row, the others keep it in the layer.
enum class InputState { plain, linked, tooLong, rowsTooLong, limited };

QWidget* inputSection(InputState state)
{
    return textSection<TextInputSection>([state](TextGalleryProject& p) {
        switch (state) {
        case InputState::plain:
            break;
        // Both cases link the headline to row 0. rowsTooLong first gives rows 0 and 1 long DE
        // values, while their EN titles stay short, so the excess sits in a mode other than the
        // current one.
        case InputState::linked:
        case InputState::rowsTooLong: {
            const auto rows = p.collection->rows.get();
            if (state == InputState::rowsTooLong) {
                p.collection->setValue(DataValue::text("Plan your week, your month and your whole year in a few seconds"), rows[0].id, p.titleField(), p.de);
                p.collection->setValue(DataValue::text("Planen Sie Ihre Woche, Ihren Monat und Ihr ganzes Jahr in Sekunden"), rows[1].id, p.titleField(), p.de);
            }
            p.document->setTextLayerLink(DataLink { p.collection->id, p.titleField(), rows[0].id }, p.layer().id, p.scene());
            // Follows both the row values and the link, so it works from complete data.
            p.document->applyLinks();
            break;
        }
        case InputState::tooLong:
            p.editContent([](TextContent& c) { c.text = "Plan your week, your month and your whole year in seconds"; });
            break;
        case InputState::limited:
            // Same text as tooLong, so the two pictures differ only through the limit of two
            // lines.
            p.editContent([](TextContent& c) {
                c.text = "Plan your week, your month and your whole year in seconds";
                c.maxLines = 2;
            });
            break;
        }
    });
}

// The family picker open beside the font section, with `query` typed into its search.
Shot familyPickerShot(const char* name, const char* query)
{
    // The lambda keeps only the pointer to the query, so pass a string literal or something else
    // that outlives the shot.
    return { name, [] { return textSection<TextFontSection>(); }, [query](QWidget* holder) -> QWidget* {
        auto* section = holder->findChild<TextFontSection*>();
        // Open first: the picker pointer is fetched only afterwards, and typing needs its search
        // field.
        section->openFamilyPicker();
        FontFamilyPicker* picker = section->familyPicker();
        if (query[0] != 0)
            QTest::keyClicks(picker->searchField(), query);
        QTest::qWait(20);
        // The picture is of the widget around the picker, not the section. As it differs from the
        // built widget, the runner closes it separately.
        return picker->parentWidget();
    } };
}

std::vector<Shot> textGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "text-stack", [] {
        auto project = std::make_shared<TextGalleryProject>();
        auto* view = new InspectorView(project->document);
        view->setFixedSize(textInspectorWidth, 1500);
        // The empty handler exists for its capture: the connection holds the project and releases
        // it when the view is destroyed.
        QObject::connect(view, &QObject::destroyed, [project] {});
        return view;
    }, {} });
    shots.push_back({ "text-stack-narrowest", [] {
        auto project = std::make_shared<TextGalleryProject>();
        auto* view = new InspectorView(project->document);
        // Taken from the editor's own limit, so the picture follows if that minimum changes.
        view->setFixedSize(EditorView::inspectorMinimumWidth, 700);
        QObject::connect(view, &QObject::destroyed, [project] {});
        return view;
    }, {} });
    shots.push_back({ "text-input", [] { return inputSection(InputState::plain); }, {} });
    shots.push_back({ "text-input-typing", [] { return inputSection(InputState::plain); }, [](QWidget* holder) {
        QTextEdit* editor = holder->findChild<TextInputSection*>()->field()->editor();
        // The runner clears focus before this step, so it has to be given back for the caret to
        // show. Ctrl+End goes to the end of the whole text, where plain End would stop at the
        // current line; the typed words then form a new last line.
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "and months");
        return holder;
    } });
    shots.push_back({ "text-input-scripts", [] {
        return textSection<TextInputSection>([](TextGalleryProject& p) {
            // Right-to-left lines with Latin words and digits inside, around a line of emoji built
            // from several code points. Keep the string byte for byte, since dropping a joiner or
            // variation selector changes what is drawn.
            p.editContent([](TextContent& c) { c.text = "חסכו 50% על Pro עכשיו\n👍🏽 🏳️‍🌈 🧑🏽‍💻 1️⃣ 🇩🇪\nوفّر 10 GB مع Cloud+ الآن"; });
        });
    }, {} });
    shots.push_back({ "text-input-linked", [] { return inputSection(InputState::linked); }, {} });
    shots.push_back({ "text-input-too-long", [] { return inputSection(InputState::tooLong); }, {} });
    shots.push_back({ "text-input-limited", [] { return inputSection(InputState::limited); }, {} });
    shots.push_back({ "text-input-rows-too-long", [] { return inputSection(InputState::rowsTooLong); }, {} });
    shots.push_back({ "text-font", [] { return textSection<TextFontSection>(); }, {} });
    shots.push_back({ "text-font-family", [] {
        return textSection<TextFontSection>([](TextGalleryProject& p) {
            p.editContent([](TextContent& c) { c.fontFamily = "Noto Serif"; c.fontFace = "NotoSerif-Regular"; });
        });
    }, {} });
    shots.push_back({ "text-font-missing", [] {
        return textSection<TextFontSection>([](TextGalleryProject& p) {
            // Sets a family but no face. Whether it counts as missing depends on the fonts of the
            // machine that takes the picture.
            p.editContent([](TextContent& c) {
                c.fontFamily = "Helvetica Neue";
                c.weight = TextWeight::black;
            });
        });
    }, {} });
    // These four differ only in the query. The "empty" one shows no results only while no listed
    // family matches its text.
    shots.push_back(familyPickerShot("text-font-picker", ""));
    shots.push_back(familyPickerShot("text-font-picker-search", "sans"));
    shots.push_back(familyPickerShot("text-font-picker-empty", "Zapfino"));
    shots.push_back(familyPickerShot("text-font-picker-symbols", "Symbols"));
    shots.push_back({ "text-color", [] { return textSection<TextColorSection>(); }, {} });
    shots.push_back({ "text-color-highlight", [] {
        return textSection<TextColorSection>([](TextGalleryProject& p) { p.editContent([](TextContent& c) { c.highlightBold = true; }); });
    }, [](QWidget* holder) {
        // The role belongs to the section and not to the document, so it is switched here, after
        // building, while highlightBold is set in the model beforehand.
        holder->findChild<TextColorSection*>()->setRole(TextColorSection::Role::highlight);
        return holder;
    } });
    shots.push_back({ "text-paragraph", [] { return textSection<TextParagraphSection>(); }, {} });
    shots.push_back({ "text-paragraph-limited", [] {
        return textSection<TextParagraphSection>([](TextGalleryProject& p) {
            p.editContent([](TextContent& c) {
                c.alignment = TextAlignmentOption::leading;
                c.verticalAlignment = TextVerticalAlignment::top;
                c.maxLines = 1;
                c.balanceLines = false;
                c.lineHeight = 1.25f;
                c.letterSpacing = -2.5f;
            });
        });
    }, {} });
    shots.push_back({ "text-frame", [] { return textSection<TextFrameSection>(); }, {} });
    shots.push_back({ "text-frame-tiny-scene", [] {
        // Shrinks the scene to 12 units wide after the headline was placed, an extreme case for
        // the frame controls.
        return textSection<TextFrameSection>([](TextGalleryProject& p) { p.scene().size.set({ 12, 2796 }); });
    }, {} });
    return shots;
}

} // namespace

// Runs during static initialisation, before QApplication exists. Only the function is passed here,
// and the widgets are created later inside the build lambdas.
const GalleryRegistration textRegistration("text", &textGallery);

} // namespace tolvo::uishots
