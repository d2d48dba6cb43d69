#pragma once

#include "platform/uuid/UUID.h"

namespace tolvo {

class MockupDocument;
class MockupScene;

// Whether text typed into a text layer may be written now. Through a link that can write its
// cell the text goes to the cell for the active mode, so no customized copy is needed; anything
// else changes the layer itself, which in a mode other than the default one passes the fork gate
// first (and may leave a request for the user to confirm, the typing being dropped).
bool requestTypedTextEdit(MockupDocument& document, const UUID& layerID, MockupScene& scene);

} // namespace tolvo
