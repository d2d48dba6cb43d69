#pragma once

#include "export/ExportScale.h"
#include "export/SceneExporter.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace tolvo {

class MockupScene;

// Writes the PNG files of a list of scenes into one folder, named after the scenes, made safe
// for the file system and unique within the batch, with progress per file.
class BatchExporter {
public:
    // One progress report: the file's position in the whole export, and the phase it reached.
    struct Progress {
        int index = 0;
        SceneExporter::Phase phase = SceneExporter::Phase::rendering;
        friend bool operator==(const Progress&, const Progress&) = default;
    };
    using ProgressCallback = std::function<void(Progress)>;
    using SceneList = std::vector<std::shared_ptr<MockupScene>>;

    // The longest name of a file or folder the file systems take, in bytes of UTF-8.
    static constexpr std::size_t longestName = 255;

    // The name with "/", ":", "\", control characters and line breaks each replaced by "-", and
    // white space and dots trimmed from both ends. Also names the folders of a per-mode export.
    static std::string sanitizedName(std::string_view name);

    // `name` whole when it takes at most `bytes` bytes; else its longest start of whole
    // user-perceived characters that does, without white space or dots where it was cut.
    static std::string fittedName(std::string_view name, std::size_t bytes);
    // The bytes a file's name may take before the scale's suffix and ".png".
    static std::size_t nameRoom(ExportScale scale);

    // One file name per scene name, in order: cleaned ("Scene" when nothing is left), made unique
    // ignoring case, then the scale's suffix and ".png".
    static std::vector<std::string> fileNames(const std::vector<std::string>& sceneNames, ExportScale scale);

    // The name for one cleaned base name given the lower-cased names taken so far (updated) and
    // every lower-cased base name of the batch (each fitted into `room`): the base itself when
    // free, else the base with " 2", " 3" … skipping any taken or used as another base. A base
    // longer than `room` bytes is cut to fit, before its number.
    static std::string uniqueName(const std::string& base, std::unordered_set<std::string>& used,
                                  const std::unordered_set<std::string>& all, std::size_t room = longestName);
    // `uniqueName`, then the scale's suffix and ".png".
    static std::string uniqueFileName(const std::string& base, std::unordered_set<std::string>& used,
                                      const std::unordered_set<std::string>& all, ExportScale scale);
    // Unique names of at most `room` bytes for cleaned base names, in order, as `uniqueName`
    // chooses them.
    static std::vector<std::string> uniqueNames(const std::vector<std::string>& bases, std::size_t room = longestName);

    // Lower case for comparing names without regard to case.
    static std::string folded(std::string_view name);

    // Renders and writes every scene into `folder`, which must exist; returns the files written,
    // in order. Rendering the next scene overlaps encoding and writing the last; files still
    // finish in order, and reports for each file come as rendering, encoding, writing, done.
    // `cancellation` is checked before each render and once its pixels are back; a file whose
    // pixels went to the encoder is completed. Throws the first failure, after the file before
    // it has been finished. Main thread.
    static Task<std::vector<std::filesystem::path>> write(SceneList scenes, std::filesystem::path folder, ExportScale scale,
                                                          CancellationToken cancellation = {}, ProgressCallback progress = {},
                                                          int firstIndex = 0);
};

} // namespace tolvo
