#include "ui/PointerGesture.h"

namespace tolvo {

namespace {
int gesturesUnderWay = 0;
}

PointerGesture::PointerGesture() { ++gesturesUnderWay; }

PointerGesture::~PointerGesture() { --gesturesUnderWay; }

bool PointerGesture::isUnderWay() { return gesturesUnderWay > 0; }

} // namespace tolvo
