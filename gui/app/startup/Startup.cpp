/*
 * Holds the start-up's shared state and its small decision rules. The rules take what they need as
 * arguments and leave the globals alone; only HandOverPath looks outside them, at the disk.
 */
#include <gui/app/startup/Startup.h>

#include <platform/vcl/SysUtils.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

uint8_t AutoOutput = 0;
uint8_t LanguageLoaded = 0;
std::string LanguageFileName;
std::string SkinFileName;
std::function<void(StartupPhase)> OnStartupPhase;

namespace {

constexpr std::u16string_view kVersionPrefix = u"Version : ";
constexpr size_t kVersionPrefixLimit = 255;

} // namespace

bool IsAutoOutputRequest(const ProgramArguments& arguments)
{
    // The size test comes first, so a shorter argument list is never indexed.
    return arguments.size() >= 2 && arguments[1] == "/P:01";
}

LanguageChoice ChooseLanguage(int languageIndex)
{
    switch (languageIndex) {
    case 0:
        return {u"English", kResSplashPicture, 112};
    case 1:
        return {u"Chinese", kResAboutBitmapCh, 141};
    case 2:
        return {u"ChineseBIG", kResAboutBitmapHk, 141};
    // Negative indexes land here too, and the -1 keeps the notice where it is.
    default:
        return {u"English", kResAboutBitmapEn, -1};
    }
}

std::u16string SplashVersionCaption(bool languageLoaded, std::u16string_view languagePrefix,
                                    std::u16string_view version)
{
    std::u16string caption;
    if (languageLoaded) {
        // substr takes a shorter prefix whole; one of 300 characters gives 255, then the blank and
        // the version.
        caption = languagePrefix.substr(0, kVersionPrefixLimit);
        caption += u' ';
    } else {
        caption = kVersionPrefix;
    }
    caption += version;
    return caption;
}

std::optional<std::string> HandOverPath(const ProgramArguments& arguments)
{
    if (arguments.empty() || arguments[0].empty() || !FileExists(ToUtf16(arguments[0])))
        return std::nullopt;
    return arguments[0];
}
