#include "export/BatchExporter.h"

#include "export/AtomicFileWriter.h"
#include "model/MockupScene.h"
#include "platform/async/ThreadPool.h"
#include "platform/localized/Localized.h"
#include "platform/mainqueue/MainQueue.h"
#include "platform/text/Graphemes.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace tolvo {

namespace {

bool isSeparator(char32_t c)
{
    if (c == '/' || c == ':' || c == '\\')
        return true;
    if (c == 0x85 || c == 0x2028 || c == 0x2029 || (c >= 0x0A && c <= 0x0D))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

bool isTrimmed(char32_t c)
{
    return c == '.' || c == '\t' || QChar::category(c) == QChar::Separator_Space;
}

std::string toUtf8(const std::u32string& text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

// A file that was rendered and handed to the pool to encode and write.
struct PendingFile {
    int index = 0;
    Future<std::filesystem::path> written;
};

} // namespace

std::string BatchExporter::sanitizedName(std::string_view name)
{
    std::u32string text = QString::fromUtf8(name.data(), qsizetype(name.size())).toStdU32String();
    for (char32_t& c : text) {
        if (isSeparator(c))
            c = U'-';
    }
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return toUtf8(text.substr(begin, end - begin));
}

std::string BatchExporter::fittedName(std::string_view name, std::size_t bytes)
{
    if (name.size() <= bytes)
        return std::string(name);
    const GraphemeText graphemes = splitGraphemes(name);
    std::size_t end = 0;
    for (std::size_t boundary : graphemes.boundaries) {
        if (boundary > bytes)
            break;
        end = boundary;
    }
    // A single character longer than the room (a letter under a pile of marks) is cut between
    // its code points rather than leaving nothing.
    if (end == 0) {
        end = std::min(bytes, graphemes.text.size());
        while (end > 0 && (static_cast<unsigned char>(graphemes.text[end]) & 0xC0) == 0x80)
            --end;
    }
    std::u32string text = QString::fromUtf8(graphemes.text.data(), qsizetype(end)).toStdU32String();
    while (!text.empty() && isTrimmed(text.back()))
        text.pop_back();
    return toUtf8(text);
}

std::size_t BatchExporter::nameRoom(ExportScale scale)
{
    return longestName - fileSuffix(scale).size() - std::string_view(".png").size();
}

std::string BatchExporter::folded(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toLower().toStdString();
}

std::string BatchExporter::uniqueName(const std::string& base, std::unordered_set<std::string>& used,
                                      const std::unordered_set<std::string>& all, std::size_t room)
{
    std::string chosen = fittedName(base, room);
    if (used.contains(folded(chosen))) {
        for (long long n = 2;; ++n) {
            const std::string number = " " + std::to_string(n);
            std::string candidate = fittedName(base, room - std::min(room, number.size())) + number;
            const std::string key = folded(candidate);
            if (!used.contains(key) && !all.contains(key)) {
                chosen = std::move(candidate);
                break;
            }
        }
    }
    used.insert(folded(chosen));
    return chosen;
}

std::string BatchExporter::uniqueFileName(const std::string& base, std::unordered_set<std::string>& used,
                                          const std::unordered_set<std::string>& all, ExportScale scale)
{
    return uniqueName(base, used, all, nameRoom(scale)) + fileSuffix(scale) + ".png";
}

std::vector<std::string> BatchExporter::uniqueNames(const std::vector<std::string>& bases, std::size_t room)
{
    // The names as each base would be chosen first, so a number never makes one of them.
    std::unordered_set<std::string> all;
    for (const std::string& base : bases)
        all.insert(folded(fittedName(base, room)));
    std::unordered_set<std::string> used;
    std::vector<std::string> names;
    names.reserve(bases.size());
    for (const std::string& base : bases)
        names.push_back(uniqueName(base, used, all, room));
    return names;
}

std::vector<std::string> BatchExporter::fileNames(const std::vector<std::string>& sceneNames, ExportScale scale)
{
    std::vector<std::string> bases;
    bases.reserve(sceneNames.size());
    for (const std::string& name : sceneNames) {
        std::string base = sanitizedName(name);
        bases.push_back(base.empty() ? localized("Scene") : std::move(base));
    }
    std::vector<std::string> names = uniqueNames(bases, nameRoom(scale));
    for (std::string& name : names)
        name += fileSuffix(scale) + ".png";
    return names;
}

Task<std::vector<std::filesystem::path>> BatchExporter::write(SceneList scenes, std::filesystem::path folder, ExportScale scale,
                                                              CancellationToken cancellation, ProgressCallback progress,
                                                              int firstIndex)
{
    std::vector<std::string> sceneNames;
    sceneNames.reserve(scenes.size());
    for (const auto& scene : scenes)
        sceneNames.push_back(scene->name.get());
    const std::vector<std::string> names = fileNames(sceneNames, scale);

    auto report = [progress](int index, SceneExporter::Phase phase) {
        if (progress)
            progress(Progress { index, phase });
    };

    std::vector<std::filesystem::path> written;
    std::optional<PendingFile> pending;
    // Waits for the file handed to the pool before; its failure is the batch's failure.
    auto finishPending = [&]() -> Task<> {
        if (!pending)
            co_return;
        PendingFile file = std::move(*pending);
        pending.reset();
        auto result = file.written.result();
        written.push_back(co_await result);
        report(file.index, SceneExporter::Phase::done);
    };

    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const int index = firstIndex + int(i);
        // Reports stay one file at a time for those who watch: a render that starts while the
        // file before is still being written is reported once that file is done.
        const bool reportNow = !pending;
        std::exception_ptr failure;
        std::optional<OffscreenImage> image;
        const bool cancelledBefore = cancellation.isCancelled();
        if (cancelledBefore) {
            failure = std::make_exception_ptr(CancellationError());
        } else {
            if (reportNow)
                report(index, SceneExporter::Phase::rendering);
            try {
                image.emplace(co_await SceneExporter::renderPixels(*scenes[i], scale));
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // The file before this one is finished first, so files end in order and an earlier
        // failure is the one reported.
        co_await finishPending();
        if (!reportNow && !cancelledBefore)
            report(index, SceneExporter::Phase::rendering);
        if (failure)
            std::rethrow_exception(failure);
        cancellation.throwIfCancelled();

        report(index, SceneExporter::Phase::encoding);
        auto pixels = std::make_shared<OffscreenImage>(std::move(*image));
        const std::string name = names[i];
        pending = PendingFile { index, ThreadPool::shared().start([pixels, name, folder, index, progress] {
            std::vector<std::uint8_t> png = SceneExporter::encodePNG(pixels->bytes, pixels->width, pixels->height);
            if (progress)
                MainQueue::post([progress, index] { progress(Progress { index, SceneExporter::Phase::writing }); });
            AtomicFileWriter::write(folder, name, png);
            return folder / name;
        }) };
    }
    co_await finishPending();
    co_return written;
}

} // namespace tolvo
