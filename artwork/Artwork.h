/*
 * Declares 28 numbered pictures, each stored at normal and double resolution as a byte array with
 * its own int length. A Picture bundles the four values that belong to one number. The picture
 * function is the single lookup: given a number from 1 to 28, it returns that number's arrays and
 * lengths, so callers never name the 56 arrays themselves. Nothing here decodes an image or owns
 * memory, and the arrays are read-only for the whole program.
 */
#pragma once

// The window's images, compiled in: each array holds one complete PNG file (see artwork/README.md for
// what each one shows), and temp<N>Size is the file's length in bytes. temp<N>At2x is the same picture
// drawn at double resolution (twice the width and height) for screens with more than one pixel to a
// window pixel. Decode them with juce::ImageCache::getFromMemory(data, size) at each use; the cache keeps
// the picture.
namespace korvo::artwork
{
// Declared without a bound, so sizeof cannot give the length; temp1Size is the only source of it,
// and every array here has such a companion int.
extern const unsigned char temp1[];
// Kept as int because that is the size type passed to juce::ImageCache::getFromMemory next to the
// data pointer.
extern const int temp1Size;
extern const unsigned char temp2[];
extern const int temp2Size;
extern const unsigned char temp3[];
extern const int temp3Size;
extern const unsigned char temp4[];
extern const int temp4Size;
extern const unsigned char temp5[];
extern const int temp5Size;
extern const unsigned char temp6[];
extern const int temp6Size;
extern const unsigned char temp7[];
extern const int temp7Size;
extern const unsigned char temp8[];
extern const int temp8Size;
extern const unsigned char temp9[];
extern const int temp9Size;
extern const unsigned char temp10[];
extern const int temp10Size;
extern const unsigned char temp11[];
extern const int temp11Size;
extern const unsigned char temp12[];
extern const int temp12Size;
extern const unsigned char temp13[];
extern const int temp13Size;
extern const unsigned char temp14[];
extern const int temp14Size;
extern const unsigned char temp15[];
extern const int temp15Size;
extern const unsigned char temp16[];
extern const int temp16Size;
extern const unsigned char temp17[];
extern const int temp17Size;
extern const unsigned char temp18[];
extern const int temp18Size;
extern const unsigned char temp19[];
extern const int temp19Size;
extern const unsigned char temp20[];
extern const int temp20Size;
extern const unsigned char temp21[];
extern const int temp21Size;
extern const unsigned char temp22[];
extern const int temp22Size;
extern const unsigned char temp23[];
extern const int temp23Size;
extern const unsigned char temp24[];
extern const int temp24Size;
extern const unsigned char temp25[];
extern const int temp25Size;
extern const unsigned char temp26[];
extern const int temp26Size;
extern const unsigned char temp27[];
extern const int temp27Size;
extern const unsigned char temp28[];
extern const int temp28Size;
// The double-resolution set follows in the same order as the normal set, so tempNAt2x pairs with
// tempN for each N from 1 to 28.
extern const unsigned char temp1At2x[];
extern const int temp1At2xSize;
extern const unsigned char temp2At2x[];
extern const int temp2At2xSize;
extern const unsigned char temp3At2x[];
extern const int temp3At2xSize;
extern const unsigned char temp4At2x[];
extern const int temp4At2xSize;
extern const unsigned char temp5At2x[];
extern const int temp5At2xSize;
extern const unsigned char temp6At2x[];
extern const int temp6At2xSize;
extern const unsigned char temp7At2x[];
extern const int temp7At2xSize;
extern const unsigned char temp8At2x[];
extern const int temp8At2xSize;
extern const unsigned char temp9At2x[];
extern const int temp9At2xSize;
extern const unsigned char temp10At2x[];
extern const int temp10At2xSize;
extern const unsigned char temp11At2x[];
extern const int temp11At2xSize;
extern const unsigned char temp12At2x[];
extern const int temp12At2xSize;
extern const unsigned char temp13At2x[];
extern const int temp13At2xSize;
extern const unsigned char temp14At2x[];
extern const int temp14At2xSize;
extern const unsigned char temp15At2x[];
extern const int temp15At2xSize;
extern const unsigned char temp16At2x[];
extern const int temp16At2xSize;
extern const unsigned char temp17At2x[];
extern const int temp17At2xSize;
extern const unsigned char temp18At2x[];
extern const int temp18At2xSize;
extern const unsigned char temp19At2x[];
extern const int temp19At2xSize;
extern const unsigned char temp20At2x[];
extern const int temp20At2xSize;
extern const unsigned char temp21At2x[];
extern const int temp21At2xSize;
extern const unsigned char temp22At2x[];
extern const int temp22At2xSize;
extern const unsigned char temp23At2x[];
extern const int temp23At2xSize;
extern const unsigned char temp24At2x[];
extern const int temp24At2xSize;
extern const unsigned char temp25At2x[];
extern const int temp25At2xSize;
extern const unsigned char temp26At2x[];
extern const int temp26At2xSize;
extern const unsigned char temp27At2x[];
extern const int temp27At2xSize;
extern const unsigned char temp28At2x[];
extern const int temp28At2xSize;

// One picture at both resolutions.
struct Picture
{
    // Points into one of the arrays above, which exist for the whole program, so a Picture can be
    // copied and kept freely and nothing ever needs freeing.
    const unsigned char* at1x;
    // Length in bytes of the data at at1x, the value to pass as the size together with that
    // pointer.
    int at1xSize;
    // The same picture at twice the width and height, whose length is the separate at2xSize below,
    // not at1xSize.
    const unsigned char* at2x;
    int at2xSize;
};

// The picture temp<number>, 1 to 28.
Picture picture(int number);
} // namespace korvo::artwork
