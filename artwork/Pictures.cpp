/*
 * Maps a picture number to an entry in a function-local array of 28 Picture values, filled from
 * the declared arrays and their lengths and indexed by number minus one.
 */
#include "artwork/Artwork.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace korvo::artwork
{
// The table is a function-local static, so the language initialises it exactly once, even when
// several threads make the first call at the same time.
Picture picture(int number)
{
    // Built on first use: the sizes are constants of other files, so they are read at run time.
    static const std::array<Picture, 28> pictures { {
        { temp1, temp1Size, temp1At2x, temp1At2xSize },     { temp2, temp2Size, temp2At2x, temp2At2xSize },
        { temp3, temp3Size, temp3At2x, temp3At2xSize },     { temp4, temp4Size, temp4At2x, temp4At2xSize },
        { temp5, temp5Size, temp5At2x, temp5At2xSize },     { temp6, temp6Size, temp6At2x, temp6At2xSize },
        { temp7, temp7Size, temp7At2x, temp7At2xSize },     { temp8, temp8Size, temp8At2x, temp8At2xSize },
        { temp9, temp9Size, temp9At2x, temp9At2xSize },     { temp10, temp10Size, temp10At2x, temp10At2xSize },
        { temp11, temp11Size, temp11At2x, temp11At2xSize }, { temp12, temp12Size, temp12At2x, temp12At2xSize },
        { temp13, temp13Size, temp13At2x, temp13At2xSize }, { temp14, temp14Size, temp14At2x, temp14At2xSize },
        { temp15, temp15Size, temp15At2x, temp15At2xSize }, { temp16, temp16Size, temp16At2x, temp16At2xSize },
        { temp17, temp17Size, temp17At2x, temp17At2xSize }, { temp18, temp18Size, temp18At2x, temp18At2xSize },
        { temp19, temp19Size, temp19At2x, temp19At2xSize }, { temp20, temp20Size, temp20At2x, temp20At2xSize },
        { temp21, temp21Size, temp21At2x, temp21At2xSize }, { temp22, temp22Size, temp22At2x, temp22At2xSize },
        { temp23, temp23Size, temp23At2x, temp23At2xSize }, { temp24, temp24Size, temp24At2x, temp24At2xSize },
        { temp25, temp25Size, temp25At2x, temp25At2xSize }, { temp26, temp26Size, temp26At2x, temp26At2xSize },
        { temp27, temp27Size, temp27At2x, temp27At2xSize }, { temp28, temp28Size, temp28At2x, temp28At2xSize },
    } };
    // Numbers start at 1, not 0, and this check vanishes when NDEBUG is defined, so callers must
    // keep the number within 1 to 28 themselves.
    assert(number >= 1 && number <= static_cast<int>(pictures.size()));
    // For example, picture(1) reads entry 0, which holds temp1 and temp1At2x, and picture(28)
    // reads entry 27.
    return pictures[static_cast<std::size_t>(number - 1)];
}
} // namespace korvo::artwork
