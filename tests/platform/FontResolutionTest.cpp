#include "platform/text/FontData.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextLayoutEngine.h"

#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

namespace tolvo {
namespace {

// What is laid out must be the face that was chosen, at its point size in layout units, even a
// fractional one.
TEST(FontResolution, QtDrawsTheChosenFaceAtOnePixelPerPoint)
{
    std::vector<FontFace> faces = FontManager::members("Inter");
    const auto dejaVu = FontManager::members("DejaVu Sans");
    faces.insert(faces.end(), dejaVu.begin(), dejaVu.end());
    if (faces.empty())
        GTEST_SKIP() << "neither Inter nor DejaVu Sans is installed";
    for (const FontFace& face : faces) {
        const Font font = *FontManager::fontWithPostScriptName(face.postScriptName, 37.25);
        const QFont qfont = layoutQFont(font, TextLayoutEngine::unitsPerPoint);
        const QRawFont raw = QRawFont::fromFont(qfont);
        EXPECT_EQ(raw.familyName().toStdString(), face.family) << face.postScriptName;
        EXPECT_EQ(raw.styleName().toStdString(), face.styleName) << face.postScriptName;
        EXPECT_NEAR(raw.pixelSize(), 37.25 * TextLayoutEngine::unitsPerPoint, 1e-9) << face.postScriptName;
    }
    const QFont fallback = layoutQFont(FontManager::systemFont(0, SystemFontWeight::regular));
    EXPECT_NEAR(QRawFont::fromFont(fallback).pixelSize(), 12, 1e-9) << "a size of 0 means the default size";
}

} // namespace
} // namespace tolvo
