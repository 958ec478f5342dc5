/*
 * Holds the single AppGlobals, made on first use and kept until exit.
 */
#include "base/appglobals.h"

namespace stampel {

AppGlobals& globals()
{
    static AppGlobals g;
    return g;
}

}  // namespace stampel
