/*
 * Builds the program's icon from two PNG sizes through PngIcon.
 */
#include "ProgramIcon.h"

#include "PngIcon.h"

QIcon ProgramIcon()
{
    return PngIcon({QStringLiteral(":/icons/testarion-48.png"), QStringLiteral(":/icons/testarion-128.png")});
}
