#pragma once
// What the files of the organisation window share: the looks of its groups and command buttons,
// and the window's texts by key.

#include <QString>

#include "frame/DesignWidgets.h"
#include "frame/Langs.h"

namespace Hoz {

// The command buttons beside the three editors' grids. No button of this window is its default:
// Enter in a grid must not add or delete anything.
TLook CommandLook();
// The three editors' groups.
TLook GroupLook();

inline QString Msg(const char *key)
{
    return GetMessageText(QLatin1String(key));
}

inline QString Dyn(const char *key)
{
    return GetDynText(QLatin1String(key));
}

} // namespace Hoz
