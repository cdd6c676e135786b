#pragma once

// The window's images, compiled in: each array holds one complete PNG file (see artwork/README.md for
// what each one shows), and temp<N>Size is the file's length in bytes. Decode them with
// juce::ImageCache::getFromMemory(temp<N>, temp<N>Size) at each use; the cache keeps the picture.
namespace korvo::artwork
{
extern const unsigned char temp1[];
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
} // namespace korvo::artwork
