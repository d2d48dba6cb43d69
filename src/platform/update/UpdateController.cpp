#include "platform/update/UpdateController.h"

namespace tolvo {

namespace {

class PackageManagerUpdates final : public UpdateController {
public:
    bool canCheckForUpdates() const override { return false; }
    void checkForUpdates() override {}
};

} // namespace

std::unique_ptr<UpdateController> UpdateController::platform() { return std::make_unique<PackageManagerUpdates>(); }

} // namespace tolvo
