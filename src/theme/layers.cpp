/*
 * Builds the first-start record by switching four layers on in an all-off one.
 */
#include "theme/layers.h"

namespace hl {

Layers Layers::defaults()
{
    Layers l;
    for (LayerKey key : {LayerKey::Month, LayerKey::Date, LayerKey::Prayer, LayerKey::Verse})
        l.set(key, true);
    return l;
}

} // namespace hl
