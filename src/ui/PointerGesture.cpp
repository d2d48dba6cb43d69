#include "ui/PointerGesture.h"

#include <QGuiApplication>

namespace tolvo {

namespace {
// Guards made since the last time no button was held, and how many such times there were.
int gesturesUnderWay = 0;
int generation = 0;
}

PointerGesture::PointerGesture()
    : m_generation(generation)
{
    ++gesturesUnderWay;
}

PointerGesture::~PointerGesture()
{
    if (m_generation == generation)
        --gesturesUnderWay;
}

bool PointerGesture::isUnderWay()
{
    if (gesturesUnderWay > 0 && QGuiApplication::mouseButtons() == Qt::NoButton) {
        ++generation;
        gesturesUnderWay = 0;
    }
    return gesturesUnderWay > 0;
}

} // namespace tolvo
