#pragma once

#include <filesystem>

namespace tolvo {

// The right to be the one running application of a user: an exclusive flock on a file beside the
// instance socket, held by this object's open descriptor until it goes or the process ends (the
// kernel lets go of it for a process that was killed). Taking it is the one atomic decision of
// which start runs; every other start hands its projects over.
class InstanceLock {
public:
    enum class Outcome {
        taken, // this object holds the lock now
        heldElsewhere, // another process holds it
        failed, // the file could not be made or locked
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once, without waiting, to take the lock at `path`, making the file (and its folder,
    // private to the user) when missing.
    Outcome tryTake(const std::filesystem::path& path);
    bool isHeld() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

// Creates `folder` and its missing parents, each new one private to the user; true when it is a
// folder of this user's that nobody else may enter (one that was not is made private).
bool makePrivateFolder(const std::filesystem::path& folder);

} // namespace tolvo
