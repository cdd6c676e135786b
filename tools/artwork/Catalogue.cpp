/*
 * Draws every artwork image at one resolution and returns them in a fixed order. The band is drawn
 * once, and the four roller frames are drawn over it. The two backgrounds use the band and the
 * last fast roller frame. The delay buttons are then cut from both backgrounds. Other code reads
 * entries by position, so the list order is part of the contract, not just the names.
 */
#include "tools/artwork/Catalogue.h"

#include "artwork/LayoutRectangle.h"
#include "tools/artwork/Background.h"
#include "tools/artwork/Band.h"
#include "tools/artwork/ButtonFaces.h"
#include "tools/artwork/DelayCells.h"
#include "tools/artwork/FaderCap.h"
#include "tools/artwork/Logo.h"
#include "tools/artwork/Roller.h"

namespace korvo::art
{
std::vector<ArtworkImage> drawCatalogue(const Typography& type, int resolution)
{
    const auto band = drawBand(resolution);
    // Each roller frame is drawn on the band, so its steel matches the plate around it.
    const auto rollerSlowA = drawRollerFrame(band, type, RollerFrame::slowA, resolution);
    const auto rollerFastA = drawRollerFrame(band, type, RollerFrame::fastA, resolution);
    const auto rollerSlowB = drawRollerFrame(band, type, RollerFrame::slowB, resolution);
    const auto rollerFastB = drawRollerFrame(band, type, RollerFrame::fastB, resolution);
    // The background shows the roller's last fast frame, which the editor always covers anyway.
    const auto background = drawBackground(band, rollerFastB, type, CellSymbols::unlit, resolution);
    // This copy has no cell symbols and is used only as the ground of the delay buttons' lit
    // frames.
    const auto bareBackground = drawBackground(band, rollerFastB, type, CellSymbols::none, resolution);

    const auto& cells = delayCells();
    // The index follows the order of delayCells(): 0 half, 1 double, 2 link, 3–6 the left notes
    // and 7–10 the right notes.
    const auto cellButton = [&](size_t index)
    { return drawDelayButton(background, bareBackground, type, cells[index], resolution); };
    // The stop layout runs 1/8, 1/4, 1/2, so the click areas below read it backwards. Each area is
    // a stop's width by the roller's full height.
    const auto& stops = layout::stopButtons;
    const auto rollerHeight = layout::roller.getHeight();

    // The names run temp1 to temp28 in list order. The contact sheet looks images up by these
    // numbers, so reordering the list changes what it places where.
    return {
        { "temp1", "window background", background },
        { "temp2", "panel on/off button", drawPanelOnButton(type, resolution) },
        { "temp3", "delay-link button", drawDelayLinkButton(type, resolution) },
        { "temp4", "stop 1/2 click area", drawClickArea(stops[2].getWidth(), rollerHeight, resolution) },
        { "temp5", "stop 1/4 click area", drawClickArea(stops[1].getWidth(), rollerHeight, resolution) },
        { "temp6", "stop 1/8 click area", drawClickArea(stops[0].getWidth(), rollerHeight, resolution) },
        { "temp7", "distortion-mode click area",
          drawClickArea(layout::distortionModeButton.getWidth(), layout::distortionModeButton.getHeight(),
                        resolution) },
        { "temp8", "delay double", cellButton(1) },
        { "temp9", "master enable", drawEnableButton(resolution) },
        { "temp10", "roller, slow frame A", rollerSlowA },
        { "temp11", "roller, fast frame A", rollerFastA },
        { "temp12", "roller, slow frame B", rollerSlowB },
        { "temp13", "roller, fast frame B", rollerFastB },
        { "temp14", "delay half", cellButton(0) },
        { "temp15", "left sixteenth", cellButton(3) },
        { "temp16", "left eighth", cellButton(4) },
        { "temp17", "left dotted eighth", cellButton(5) },
        { "temp18", "left quarter", cellButton(6) },
        { "temp19", "delay link", cellButton(2) },
        { "temp20", "logo", drawLogo(type, resolution) },
        { "temp21", "right sixteenth", cellButton(7) },
        { "temp22", "right eighth", cellButton(8) },
        { "temp23", "right dotted eighth", cellButton(9) },
        { "temp24", "right quarter", cellButton(10) },
        { "temp25", "delay reverse", drawReverseButton(type, resolution) },
        { "temp26", "fader cap", drawFaderCap(resolution) },
        { "temp27", "fader lower shade", drawLowerShade(resolution) },
        { "temp28", "fader upper shade", drawUpperShade(resolution) },
    };
}
} // namespace korvo::art
