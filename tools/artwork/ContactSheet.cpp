/*
 * Builds a review sheet from a finished catalogue. composeWindow stacks the background, a roller
 * frame, chosen button frames, fader caps and the logo into one window image. It finds each image
 * by its catalogue number, so it relies on drawCatalogue's order. drawContactSheet first lays out
 * a tile for every image to learn the sheet's height, then allocates the sheet. It draws the
 * title, the composed window and each tile on a checkerboard with two label lines.
 */
#include "tools/artwork/ContactSheet.h"

#include "artwork/LayoutRectangle.h"
#include "tools/artwork/Drawing.h"

namespace korvo::art
{
namespace
{
constexpr int margin = 20;
// The window's 960 units plus a margin on each side, making the sheet 1000 wide.
constexpr int sheetWidth = 960 + 2 * margin;
constexpr int labelHeight = 28;

// Catalogue images by their number, temp1 being the first.
const juce::Image& numbered(const std::vector<ArtworkImage>& catalogue, size_t number)
{
    // Converts from 1-based to 0-based. at() throws std::out_of_range for 0 or any number past the
    // end.
    return catalogue.at(number - 1).image;
}

void drawFrame(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> bounds, bool on)
{
    const int resolution = resolutionOf(g);
    // The image holds two stacked frames. The size is divided by the resolution to get window
    // units, and the source rectangle stays in image pixels. Example: a 120 x 192 panel button at
    // resolution 2 is drawn 60 x 48, taken from source y 96 when on.
    const int frameHeight = image.getHeight() / 2;
    g.drawImage(image, bounds.getX(), bounds.getY(), image.getWidth() / resolution, frameHeight / resolution, 0,
                on ? frameHeight : 0, image.getWidth(), frameHeight);
}

void drawCap(juce::Graphics& g, const std::vector<ArtworkImage>& catalogue, juce::Rectangle<int> slider, float position)
{
    // The offset along the cap's travel is truncated to whole units, so position 0 puts the cap at
    // capTravelTop and position 1 at capTravelBottom.
    const int top = slider.getY() + layout::capTravelTop +
                    static_cast<int>(position * static_cast<float>(layout::capTravelBottom - layout::capTravelTop));
    // The cap (26) goes down first, then the upper (28) and lower (27) shades on top of it, all at
    // the same point.
    for (const size_t number : { size_t { 26 }, size_t { 28 }, size_t { 27 } })
        placeImage(g, numbered(catalogue, number), slider.getX(), top);
}

juce::Image composeWindow(const std::vector<ArtworkImage>& catalogue, int resolution)
{
    auto window = blankImage(juce::Image::RGB, layout::window.getWidth(), layout::window.getHeight(), resolution);
    const auto context = drawingOn(window, resolution);
    auto& g = *context;
    // The background goes first and covers the whole window. The roller's slow frame A is then
    // drawn over the background's own roller.
    placeImage(g, numbered(catalogue, 1), 0, 0);
    placeImage(g, numbered(catalogue, 10), layout::roller.getX(), layout::roller.getY());

    drawFrame(g, numbered(catalogue, 9), rect(layout::enableButton), true);
    for (const auto& button : layout::panelOnButtons)
        drawFrame(g, numbered(catalogue, 2), rect(button), button != layout::panelOnButtons[1]);
    drawFrame(g, numbered(catalogue, 3), rect(layout::highPassLinkButton), false);
    drawFrame(g, numbered(catalogue, 3), rect(layout::lowPassLinkButton), true);
    drawFrame(g, numbered(catalogue, 25), rect(layout::reverseButton), true);
    drawFrame(g, numbered(catalogue, 14), rect(layout::halfButton), false);
    drawFrame(g, numbered(catalogue, 8), rect(layout::doubleButton), true);
    drawFrame(g, numbered(catalogue, 19), rect(layout::linkButton), false);
    for (size_t i = 0; i < 4; ++i)
    {
        // Left note images 15–18 and right ones 21–24 follow the layout's button order. Only the
        // left eighth (i = 1) and the right dotted eighth (i = 2) are shown on.
        drawFrame(g, numbered(catalogue, 15 + i), rect(layout::leftNoteButtons[i]), i == 1);
        drawFrame(g, numbered(catalogue, 21 + i), rect(layout::rightNoteButtons[i]), i == 2);
    }
    drawCap(g, catalogue, rect(layout::sliders[0]), 0.62f);
    drawCap(g, catalogue, rect(layout::sliders[1]), 0.5f);
    drawCap(g, catalogue, rect(layout::sliders[2]), 0.3f);
    placeImage(g, numbered(catalogue, 20), layout::logo.getX(), layout::logo.getY());
    return window;
}

void drawCheckerboard(juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour(juce::Colour(0xff9a9a9a));
    g.fillRect(area);
    g.setColour(juce::Colour(0xff6e6e6e));
    // The area is filled light, then dark 8 x 8 squares go every 16 units. Each 8-unit row shifts
    // by 8: in an area starting at x 20, row 0 has squares at 20, 36, … and row 1 at 28, 44, ….
    // Squares are cut to the area so none overhangs the tile.
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + ((y - area.getY()) / 8 % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect(juce::Rectangle<int>(x, y, 8, 8).getIntersection(area));
}

juce::String describe(const ArtworkImage& entry)
{
    // Sizes are the image's own pixels, not window units, so a 960 x 512 background reads "1920 x
    // 1024" at resolution 2.
    return entry.name + "  " + juce::String(entry.image.getWidth()) + " x " + juce::String(entry.image.getHeight()) +
           (entry.image.hasAlphaChannel() ? "  RGBA" : "  RGB");
}
} // namespace

juce::Image drawContactSheet(const std::vector<ArtworkImage>& catalogue, const Typography& type, int resolution)
{
    // Lay the tiles out in rows first, to know the sheet's height.
    struct Tile
    {
        const ArtworkImage* entry;
        juce::Rectangle<int> bounds;
    };
    std::vector<Tile> tiles;
    // The grid starts below the title line (30) and the 512-high window, plus a 40 gap: 20 + 30 +
    // 512 + 40 = 602.
    const int gridTop = margin + 30 + 512 + 40;
    int x = margin;
    int y = gridTop;
    int rowHeight = 0;
    for (const auto& entry : catalogue)
    {
        const int imageWidth = entry.image.getWidth() / resolution;
        const int imageHeight = entry.image.getHeight() / resolution;
        // Each tile takes at least 130 units across so its labels have room. Its drawn bounds
        // still use the image's real size.
        const int width = juce::jmax(imageWidth, 130);
        // A tile wraps to a new row when it would pass x 980. A 960-wide first image just fits (20
        // + 960 = 980). The next tile starts at 996 and so wraps.
        if (x + width > sheetWidth - margin)
        {
            x = margin;
            y += rowHeight + labelHeight + 14;
            rowHeight = 0;
        }
        tiles.push_back({ &entry, { x, y, imageWidth, imageHeight } });
        x += width + 16;
        rowHeight = juce::jmax(rowHeight, imageHeight);
    }
    // The last row's height plus room for its two label lines and the bottom margin.
    const int sheetHeight = y + rowHeight + labelHeight + margin;

    auto sheet = blankImage(juce::Image::RGB, sheetWidth, sheetHeight, resolution);
    const auto context = drawingOn(sheet, resolution);
    auto& g = *context;
    g.fillAll(juce::Colour(0xff2b2d31));
    g.setColour(juce::Colours::white);
    g.setFont(type.bold(16.0f));
    g.drawText("Korvo artwork: the window as the editor assembles it", margin, margin, 900, 22,
               juce::Justification::centredLeft);
    placeImage(g, composeWindow(catalogue, resolution), margin, margin + 30);
    g.drawText("The 28 images at their own size", margin, gridTop - 32, 900, 22, juce::Justification::centredLeft);

    for (const auto& tile : tiles)
    {
        drawCheckerboard(g, tile.bounds);
        placeImage(g, tile.entry->image, tile.bounds.getX(), tile.bounds.getY());
        g.setColour(juce::Colours::white);
        g.setFont(type.bold(11.0f));
        // The two label lines sit at 2 and 15 below the image, 13 and 12 high, so both fit in the
        // 28-unit label band.
        g.drawText(describe(*tile.entry), tile.bounds.getX(), tile.bounds.getBottom() + 2, 300, 13,
                   juce::Justification::centredLeft);
        g.setColour(juce::Colour(0xffb8bcc4));
        g.setFont(type.condensed(10.5f));
        g.drawText(tile.entry->role, tile.bounds.getX(), tile.bounds.getBottom() + 15, 300, 12,
                   juce::Justification::centredLeft);
    }
    return sheet;
}
} // namespace korvo::art
