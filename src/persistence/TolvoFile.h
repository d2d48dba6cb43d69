#pragma once

#include "persistence/TolvoPackage.h"
#include "platform/document/FileDocument.h"
#include "platform/observation/ObservationTracking.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace tolvo {

class MockupDocument;

// The project as the document machinery sees it. It reads a package without decoding it,
// decodes it when the document is first asked for, and from then on keeps a package of the
// current document ready, renewed once after every turn of the main thread in which a saved value
// changed, so saving (on any thread) never touches the model. The package holds the snapshot; its
// JSON is written when a save asks for it.
// Always owned by a shared_ptr (pending renewals hold it weakly).
class TolvoFile final : public ReferenceFileDocument<TolvoPackage>, public std::enable_shared_from_this<TolvoFile> {
public:
    // A new project: no package, no snapshot, no document yet.
    TolvoFile() = default;
    // Opens what the platform read; throws TolvoPackage::ReadError. Any thread.
    explicit TolvoFile(const ReadConfiguration& configuration);
    ~TolvoFile() override;

    // The document, made on the first call: the package decoded, or a new project (one default
    // scene) when there is no package or it does not decode. Main thread.
    const std::shared_ptr<MockupDocument>& document();

    // Why the package did not decode, set by the first `document()` call; the editor window
    // tells the user.
    const std::optional<std::string>& loadError() const { return m_loadError; }
    // The package read when the project was opened; none for a new project.
    const std::optional<TolvoPackage>& package() const { return m_package; }

    // The newest package, its JSON written, for saving; any thread (the JSON is written on the
    // calling thread, once per package). Without one it is built here on the main thread and
    // refused elsewhere (DocumentError fileWriteUnknown). When the latest state cannot be written
    // (a number JSON cannot hold) that error is thrown instead of saving an older state.
    TolvoPackage snapshot() override;
    FileWrapper fileWrapper(const TolvoPackage& snapshot) const override;

    // A package that was read but did not decode is never saved over by the new project shown in
    // its place; Save As stays possible.
    bool isSavingInPlaceHeldBack() const override { return m_holdsBackSavingInPlace; }

    // Called on the main thread after each turn in which a saved value changed, once the
    // snapshot holds the change.
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }
    // Takes in a change made this turn now rather than on the next turn: renews the snapshot and
    // calls the change handler, so that a save right after holds the change. Main thread.
    void takeInPendingChange();

protected:
    void didSave(const std::filesystem::path& path) override;

private:
    // Encodes the document into a new snapshot, and renews it after the next change.
    void observeDocument();
    void setLatest(std::variant<TolvoPackage, std::exception_ptr> latest);

    std::optional<TolvoPackage> m_package;
    mutable std::mutex m_snapshotMutex;
    std::optional<std::variant<TolvoPackage, std::exception_ptr>> m_latestSnapshot;
    std::shared_ptr<MockupDocument> m_loaded;
    std::optional<std::string> m_loadError;
    std::atomic<bool> m_holdsBackSavingInPlace { false };
    ObservationHandle m_observation;
    std::function<void()> m_changeHandler;
};

} // namespace tolvo
