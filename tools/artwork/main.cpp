// korvo-artwork: draws the window's 28 images (temp1.png ... temp28.png, and the same at double
// resolution, temp1@2x.png ...) into a folder, and a contact sheet of each set for reviewing them. The images are
// committed; run this after changing how they are drawn. With --icons it draws the app's icon instead, in
// every hicolor size (FOLDER/NxN/apps/korvo.png), as the packages install it.
#include "tools/artwork/AppIcon.h"
#include "tools/artwork/Catalogue.h"
#include "tools/artwork/ContactSheet.h"
#include "tools/artwork/Typography.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
bool writePng(const juce::File& file, const juce::Image& image)
{
    // A FileOutputStream appends to an existing file, so start from none.
    if (!file.deleteFile())
        return false;
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}
int writeIcons(const juce::File& themeFolder)
{
    for (const int size : korvo::art::kAppIconSizes)
    {
        const auto folder = themeFolder.getChildFile(juce::String(size) + "x" + juce::String(size) + "/apps");
        const auto file = folder.getChildFile("korvo.png");
        if (!folder.createDirectory() || !writePng(file, korvo::art::drawAppIcon(size)))
        {
            std::cerr << "korvo-artwork: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    std::cout << "korvo-artwork: wrote the app's icons to " << themeFolder.getFullPathName() << "\n";
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    const bool icons = argc == 3 && juce::String(argv[1]) == "--icons";
    if (argc != 3)
    {
        std::cerr << "usage: korvo-artwork ARTWORK_FOLDER CONTACT_SHEET_PNG\n"
                     "       korvo-artwork --icons HICOLOR_FOLDER\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto here = juce::File::getCurrentWorkingDirectory();
    if (icons)
        return writeIcons(here.getChildFile(argv[2]));
    const auto artworkFolder = here.getChildFile(argv[1]);
    const auto contactSheet = here.getChildFile(argv[2]);

    const korvo::art::Typography type;
    if (const auto* missing = type.missingFace())
    {
        std::cerr << "korvo-artwork: cannot load the font " << missing->path << " (install the Debian package "
                  << missing->debianPackage << ")\n";
        return 1;
    }

    if (!artworkFolder.createDirectory())
    {
        std::cerr << "korvo-artwork: cannot create " << artworkFolder.getFullPathName() << "\n";
        return 1;
    }
    // The window's own resolution, then double resolution: tempN.png and tempN@2x.png, and a contact sheet
    // of each.
    for (const int resolution : { 1, 2 })
    {
        const auto suffix = resolution == 1 ? juce::String() : "@" + juce::String(resolution) + "x";
        const auto catalogue = korvo::art::drawCatalogue(type, resolution);
        for (const auto& entry : catalogue)
        {
            const auto file = artworkFolder.getChildFile(entry.name + suffix + ".png");
            if (!writePng(file, entry.image))
            {
                std::cerr << "korvo-artwork: cannot write " << file.getFullPathName() << "\n";
                return 1;
            }
        }
        const auto sheet = contactSheet.getSiblingFile(contactSheet.getFileNameWithoutExtension() + suffix +
                                                       contactSheet.getFileExtension());
        if (!sheet.getParentDirectory().createDirectory() ||
            !writePng(sheet, korvo::art::drawContactSheet(catalogue, type, resolution)))
        {
            std::cerr << "korvo-artwork: cannot write " << sheet.getFullPathName() << "\n";
            return 1;
        }
    }
    std::cout << "korvo-artwork: wrote the images at 1x and 2x to " << artworkFolder.getFullPathName()
              << " and their contact sheets beside " << contactSheet.getFullPathName() << "\n";
    return 0;
}
