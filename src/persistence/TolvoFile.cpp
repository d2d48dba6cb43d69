#include "persistence/TolvoFile.h"

#include "model/MockupDocument.h"
#include "persistence/DocumentSnapshot.h"
#include "platform/mainqueue/MainQueue.h"

namespace tolvo {

TolvoFile::TolvoFile(const ReadConfiguration& configuration)
    : m_package(TolvoPackage::read(configuration.file))
{
    m_latestSnapshot = *m_package;
    setFileURL(configuration.path);
}

TolvoFile::~TolvoFile() = default;

const std::shared_ptr<MockupDocument>& TolvoFile::document()
{
    if (m_loaded)
        return m_loaded;
    if (m_package) {
        try {
            m_loaded = m_package->makeDocument();
        } catch (const std::exception& error) {
            m_loadError = error.what();
            // The new project shown in its place must never be saved over the damaged package.
            m_holdsBackSavingInPlace = true;
        }
    }
    if (!m_loaded)
        m_loaded = std::make_shared<MockupDocument>();
    // From now on the snapshot is what the window shows, also when the package did not decode: a
    // Save As then writes the new project, never the damaged bytes it replaced.
    observeDocument();
    return m_loaded;
}

void TolvoFile::observeDocument()
{
    std::weak_ptr<TolvoFile> weak = weak_from_this();
    // The snapshot reads every saved value, so the same pass subscribes to exactly those. Its JSON
    // is written only when something asks for the bytes (saving).
    m_observation = trackObservation([this] {
        try {
            setLatest(TolvoPackage::fromDocument(*m_loaded));
        } catch (...) {
            setLatest(std::current_exception());
        }
    }, [weak] {
        MainQueue::post([weak] {
            if (auto file = weak.lock())
                file->takeInPendingChange();
        });
    });
}

void TolvoFile::takeInPendingChange()
{
    // Armed again means the change was taken in already, this turn.
    if (!m_loaded || m_observation.isArmed())
        return;
    observeDocument();
    if (m_changeHandler)
        m_changeHandler();
}

void TolvoFile::setLatest(std::variant<TolvoPackage, std::exception_ptr> latest)
{
    std::lock_guard lock(m_snapshotMutex);
    m_latestSnapshot = std::move(latest);
}

TolvoPackage TolvoFile::snapshot()
{
    std::optional<TolvoPackage> latest;
    {
        std::lock_guard lock(m_snapshotMutex);
        if (m_latestSnapshot) {
            if (const auto* package = std::get_if<TolvoPackage>(&*m_latestSnapshot))
                latest = *package;
            else
                std::rethrow_exception(std::get<std::exception_ptr>(*m_latestSnapshot));
        }
    }
    if (!latest) {
        if (!MainQueue::isMainThread())
            throw DocumentError(DocumentError::Kind::fileWriteUnknown);
        latest = TolvoPackage::fromDocument(*document());
    }
    // The JSON is written here, on the saving thread, outside the lock; a failure to encode fails
    // this save rather than saving an older state.
    latest->documentJSON();
    return std::move(*latest);
}

FileWrapper TolvoFile::fileWrapper(const TolvoPackage& snapshot) const { return snapshot.makeFileWrapper(); }

void TolvoFile::didSave(const std::filesystem::path&)
{
    // Saved elsewhere: that file holds what the user sees, so saving over it is fine.
    m_holdsBackSavingInPlace = false;
}

} // namespace tolvo
