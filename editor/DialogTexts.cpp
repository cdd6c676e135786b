#include "editor/DialogTexts.h"

namespace korvo
{
namespace
{
const char* const kProduct = "Korvo";

juce::String utf8(const char* text)
{
    // The `char*` constructor of `juce::String` is meant for ASCII, so literals holding Japanese
    // text are decoded explicitly as UTF-8.
    return juce::String::fromUTF8(text);
}

juce::String aboutMessage(bool japanese)
{
    struct Credit
    {
        const char* english;
        const char* japanese;
        const char* name;
    };
    // Each credit holds its label in both languages and one shared name; rows appear in the
    // message in this order.
    const Credit credits[] = {
        { "Sound design", "サウンドデザイン", "Korvo team" },
        { "UI Design", "UIデザイン", "Korvo team" },
        { "Development", "開発", "TARVIK-AUDIO" },
        { "Distribute", "販売", "TARVIK-AUDIO" },
    };

    juce::String message = juce::String("Version:") + KORVO_VERSION_STRING + "\n\n";
    // Only the label is language-dependent; the name column is appended as a raw ASCII `char*` in
    // both languages.
    for (const auto& credit : credits)
        message << utf8(japanese ? credit.japanese : credit.english) << " : " << credit.name << "\n";
    message << "\n"
            << "Copyright TARVIK-AUDIO, maker and distributor of Korvo. All rights reserved.";
    return message;
}
} // namespace

DialogTexts dialogTexts(bool japanese)
{
    DialogTexts t;
    t.aboutMessage = aboutMessage(japanese);
    // The padded label is the same in both languages.
    t.aboutButton = "  OK  ";
    if (japanese)
    {
        t.aboutTitle = juce::String(kProduct) + utf8("について");
        t.updateTitle = utf8("新しいバージョンの") + kProduct + utf8("がリリースされています");
        t.updateMessage = utf8("Webサイトから新しいバージョンを入手しますか？ ");
        t.updateYes = utf8("はい");
        t.updateNo = utf8("いいえ");
    }
    else
    {
        t.aboutTitle = juce::String("About ") + kProduct;
        t.updateTitle = juce::String("New ") + kProduct + " is released";
        t.updateMessage = "Do you want to get the new version ? ";
        t.updateYes = "Yes, open the webpage";
        t.updateNo = "No, check later";
    }
    return t;
}
} // namespace korvo
